// The demo pack's UI sample panel, clicked as a player would.
#include "engine/content/Pack.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/variables/IntVariable.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

std::string demoPack() {
    return test::sourceDir() + "/content/demo";
}

struct DemoUi : test::TestWorld {
    std::unique_ptr<content::Pack> pack;
    Text* text(const char* name) {
        SceneObject* o = world.find(name);
        return o ? o->getComponent<Text>() : nullptr;
    }
    void click(Vec2 p) {
        world.input().pointerDown(p);
        world.step();
        world.input().pointerUp(p);
        world.step();
    }
};

TEST_F(DemoUi, ButtonsAndTogglesDriveTheBoundTexts) {
    world.input().setScreenSize(1080, 1920);
    std::vector<content::LoadError> errors;
    pack = content::Pack::load(world, demoPack(), errors);
    ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
    pack->start(world);
    world.scenes().loadScene(1);
    frames(2);
    world.input().keyDown(KeyCode::F3); // the developer widgets' overlay
    world.step();
    world.input().keyUp(KeyCode::F3);
    world.step();
    ASSERT_NE(text("Score"), nullptr);
    EXPECT_EQ(text("Score")->text, "Score : 0");
    EXPECT_EQ(text("Status")->text, "Prêt");
    click({540 + 120, 960 - 648}); // "+1"
    click({540 + 120, 960 - 648});
    EXPECT_EQ(text("Score")->text, "Score : 2");
    EXPECT_EQ(text("Progress Label")->text, "Progression : 20");
    click({540 + 270, 960 - 648}); // the sound toggle, on at start
    EXPECT_EQ(text("Status")->text, "Son coupé");
    EXPECT_FLOAT_EQ(text("Label")->color.a, 0.6f);
    click({540 + 270, 960 - 648});
    EXPECT_EQ(text("Status")->text, "Son activé");
    EXPECT_EQ(log.errorCount(), 0u);
}

} // namespace
