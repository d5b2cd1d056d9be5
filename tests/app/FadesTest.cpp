// The player's fades: a panel that appears comes up under a veil that clears within
// 0.2 s; a small widget appears at once; a tap during the fade reaches the new panel.

#include "app/player/Fades.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

struct FadesTest : test::UiWorld {
    player::Fades fades;
};

TEST_F(FadesTest, APanelComesUpUnderAVeilThatClearsAndTapsActAtOnce) {
    engine::SceneObject* page = box("page", {500, 500}, {800, 600}); // 48 % of the screen
    engine::SceneObject* label = box("label", {500, 900}, {200, 60});
    page->setActive(false);
    label->setActive(false);
    frames(1);
    fades.update(world, 0.0); // what the first frame shows is no change
    EXPECT_TRUE(fades.update(world, 0.5).empty());

    page->setActive(true);
    label->setActive(true);
    int taps = 0;
    auto* button = page->addComponent<engine::Button>();
    button->onClick.add([&] { ++taps; });
    const auto& veils = fades.update(world, 1.0);
    ASSERT_EQ(veils.size(), 1u) << "the page alone, not the label";
    EXPECT_FLOAT_EQ(veils[0].alpha, 1);
    EXPECT_FLOAT_EQ(veils[0].corners[0].x, 100);
    EXPECT_FLOAT_EQ(veils[0].corners[2].y, 800);
    // A tap in the middle of the fade acts on the page.
    click({500, 500});
    EXPECT_EQ(taps, 1);
    const auto& half = fades.update(world, 1.1);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NEAR(half[0].alpha, 0.5f, 0.01f);
    EXPECT_TRUE(fades.update(world, 1.25).empty());
    // Hidden and shown again: a new fade.
    page->setActive(false);
    fades.update(world, 2.0);
    page->setActive(true);
    EXPECT_EQ(fades.update(world, 2.1).size(), 1u);
}

} // namespace
