// The demo's text effects, pools, spawners, conditions and maths, as a run shows them.
#include "engine/content/Pack.h"
#include "engine/culture/CultureSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/pools/PoolManager.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "speech/effects/UIImageFlickering.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

std::string demoPack() {
    return test::sourceDir() + "/content/demo";
}

// Loads the demo pack into a fresh world for each test and runs one frame, so the tests begin with
// the first scene started. The pack is a member of the derived class and is therefore destroyed
// before the world it was loaded into.
struct DemoEffects : test::TestWorld {
    std::unique_ptr<engine::content::Pack> pack;
    void SetUp() override {
        // Online: the notice scene stays.
        device().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        device().language = engine::SystemLanguage::French;
        // Date and time are fixed before loading, so that the date label and the clock text have
        // one right answer on any day.
        world.system<engine::CultureSystem>().pinClock(
            *engine::DateTime::fromParts(2026, 12, 23, 14, 5, 9));
        std::vector<engine::content::LoadError> errors;
        pack = engine::content::Pack::load(world, demoPack(), errors);
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on a
        // loaded pack. The first load error, if there is one, becomes the failure message.
        ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
        pack->start(world);
        frames(1);
    }
    std::string text(const char* object) {
        engine::SceneObject* o = world.find(object);
        // An assertion that returns cannot be used in a function with a result; a missing object
        // therefore fails the test and reads as an empty text.
        EXPECT_NE(o, nullptr) << object;
        return o ? o->getComponent<engine::Text>()->text : "";
    }
    // The key is down for one frame and up for the next, so that repeated calls count as separate
    // presses. Each call moves time on by two frames.
    void press(engine::KeyCode key) {
        world.input().keyDown(key);
        frames(1);
        world.input().keyUp(key);
        frames(1);
    }
};

} // namespace

TEST_F(DemoEffects, DateInCapitalsAndTypedLinesOneAfterTheOther) {
    EXPECT_EQ(text("Date"), "MERCREDI 23 DÉCEMBRE 2026");
    // Half a second in, the first line is neither empty nor whole, and the second has not begun.
    // That it waits for the first is the point of the test; by 4.5 s both are complete.
    advance(0.5);
    EXPECT_NE(text("Welcome"), "");
    EXPECT_NE(text("Welcome"), "Bienvenue dans les salles !");
    EXPECT_EQ(text("Instructions"), "");
    advance(4);
    EXPECT_EQ(text("Welcome"), "Bienvenue dans les salles !");
    EXPECT_EQ(text("Instructions"), "Coupez le réseau de l'appareil pour commencer.");
    // Each error is reported with its text, so a failure says what went wrong and not only that
    // something did.
    for (auto& l : log.lines)
        if (l.level == engine::LogLevel::Error)
            ADD_FAILURE() << l.text;
}

TEST_F(DemoEffects, SpaceShowsAPooledSparkAndFiveStopTheFlicker) {
    auto* sparks = world.assets().get<PoolManager>("extras/sparks");
    ASSERT_NE(sparks, nullptr);
    press(engine::KeyCode::Space);
    ASSERT_TRUE(sparks->pooledObjects);
    // The pool counts what is waiting inside it, not what was made: 3 - 1 = 2 while the spark is
    // shown.
    EXPECT_EQ(sparks->pooledObjects->at("extras/spark").size(), 2u); // three made, one out
    advance(1);
    EXPECT_EQ(sparks->pooledObjects->at("extras/spark").size(), 3u); // back after its delay

    auto* icon = world.find("Offline Icon");
    ASSERT_NE(icon, nullptr);
    auto* flicker = icon->getComponent<UIImageFlickering>();
    // With the press above this makes five, the count at which the flicker is switched off and the
    // icon is white again.
    for (int i = 0; i < 4; ++i)
        press(engine::KeyCode::Space);
    EXPECT_EQ(world.assets().get<IntVariable>("extras/sparkCount")->Value(), 5);
    EXPECT_FALSE(flicker->enabled());
    EXPECT_EQ(icon->getComponent<engine::Image>()->color, engine::Color::white());
    for (auto& l : log.lines)
        if (l.level == engine::LogLevel::Error)
            ADD_FAILURE() << l.text;
}

TEST_F(DemoEffects, ExperienceSliderLabelCelebrationAndEasedProgress) {
    // Offline, so that the connection policy keeps the experience open.
    device().reachability = engine::NetworkReachability::NotReachable;
    world.scenes().loadScene(1);
    frames(2);
    press(engine::KeyCode::F3); // the developer widgets' overlay
    EXPECT_EQ(text("Volume Label"), "65 %");
    EXPECT_EQ(text("Clock"), "2026-12-23T14:05:09");
    auto* volume = world.find("Volume")->getComponent<engine::Slider>();
    // The label is read before another frame runs, so it must follow the slider's change directly;
    // the material gets its value only with the next frame.
    volume->setValue(0.125f);
    EXPECT_EQ(text("Volume Label"), "12 %"); // 12.5 rounds to even
    frames(1);                               // the material is fed every frame
    EXPECT_FLOAT_EQ(world.assets().get<engine::Material>("extras/pipe")->getFloat("_Slider"),
                    0.125f);

    auto* score = world.assets().get<IntVariable>("ui/score");
    auto* star = world.find("Star")->getComponent<engine::Image>();
    // 9 hides the star, 10 shows it and 11 hides it again: the condition is equality with 10, not
    // a threshold.
    score->SetValue(9);
    EXPECT_FALSE(star->enabled());
    // Spawned confetti are found by counting untagged objects. The count is taken after the score
    // of 9, so the difference comes from the score of 10 alone.
    const size_t before = world.findAllWithTag("Untagged").size();
    score->SetValue(10);
    EXPECT_TRUE(star->enabled());
    EXPECT_EQ(world.assets().get<StringVariable>("ui/status")->Value(), "Dix points !");
    // One confetti from the event, one from the spawner's first point.
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), before + 2);
    score->SetValue(11);
    EXPECT_FALSE(star->enabled());
    advance(2.5); // the confetti go
    // Back to the earlier count: both confetti have gone, and the score of 11 added none.
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), before);

    // Progress clamped to 0..1, then eased by the curve.
    world.assets().get<FloatVariable>("ui/progress")->SetValue(1.7f);
    // Gives the value time to pass through both stages, the clamp that turns 1.7 into 1 and then
    // the curve.
    frames(6);
    EXPECT_FLOAT_EQ(world.assets().get<FloatVariable>("extras/clampedProgress")->Value(), 1.0f);
    EXPECT_FLOAT_EQ(world.assets().get<FloatVariable>("extras/easedProgress")->Value(), 1.0f);
    world.assets().get<FloatVariable>("ui/progress")->SetValue(0.5f);
    frames(6);
    // The curve is expected to map 0.5 to itself; the tolerance allows for rounding in its
    // evaluation.
    EXPECT_NEAR(world.assets().get<FloatVariable>("extras/easedProgress")->Value(), 0.5f, 1e-5);
    for (auto& l : log.lines)
        if (l.level == engine::LogLevel::Error)
            ADD_FAILURE() << l.text;
}

TEST_F(DemoEffects, UiLayerMakesNoContacts) {
    auto& physics = world.system<engine::Physics2D>();
    const int ui = physics.nameToLayer("UI");
    // The index has to be valid before it is used in the queries below.
    ASSERT_GE(ui, 0);
    // A mask of 0 has no layer bit set. The last check shows that layer 0 still meets itself, so
    // contacts are not simply off everywhere.
    EXPECT_EQ(physics.getLayerCollisionMask(ui), 0);
    EXPECT_TRUE(physics.getIgnoreLayerCollision(0, ui));
    EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 0));
}
