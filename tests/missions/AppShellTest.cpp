/*
 * Exercises the components around the missions: restarting and quitting, the version label, the
 * scene controller and loading a scene by name. Each test puts a component on an object in the
 * test world, triggers it, and reads the effect from the recorded bridge calls, the log or the
 * world. Components that need their fields at start are added to an inactive object, wired, and
 * only then activated.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BuildVersionVariable.h"
#include "missions/MissionManager.h"
#include "missions/QuitController.h"
#include "missions/SceneController.h"
#include "missions/VersionManager.h"
#include "missions/test_GameController.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class AppShellTest : public test::TestWorld {
protected:
    // The object is active from the start, so this suits components that need no field set before
    // they wake.
    template <class C> C* component(const std::string& name) {
        return world.createObject(name)->addComponent<C>();
    }
};

TEST_F(AppShellTest, RestartInsideTheEditorDoesNothing) {
    world.isEditor = true;
    component<QuitController>("menu")->RestartExperience();
    EXPECT_TRUE(device().recordingBridge()->calls.empty());
}

TEST_F(AppShellTest, RestartOnADeviceRecreatesTheTaskAndKillsTheOldProcess) {
    component<QuitController>("menu")->RestartExperience();
    const auto& calls = device().recordingBridge()->calls;
    // The checks below go by position. Object #4 gets its flags before it is passed to
    // startActivity, and the new start is requested before the old activity finishes and the
    // process is killed.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[5], "setFlags #4 268468224");
    EXPECT_EQ(calls[6], "startActivity #2 #4");
    EXPECT_EQ(calls[7], "finish #2");
    EXPECT_EQ(calls[10], "killProcess #5 4242");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(AppShellTest, ABridgeFailureIsLoggedAndTheAppGoesOn) {
    // Counted from one: the seventh call is calls[6] in the test above.
    device().recordingBridge()->failAtCall = 7; // startActivity
    auto* quit = component<QuitController>("menu");
    quit->RestartExperience();
    EXPECT_TRUE(log.containsError("QuitController 'menu': RestartExperience failed: call 7 failed: "
                                  "startActivity"));
    // The failure comes midway, yet the classes opened before it must still be released.
    EXPECT_EQ(device().recordingBridge()->openClasses, 0);
    // With no bridge at all, a restart only logs an error and does not turn into a quit; Quit()
    // itself works without one.
    device().setAndroidBridge(nullptr);
    quit->RestartExperience();
    EXPECT_TRUE(log.containsError("the device has no Android bridge"));
    EXPECT_FALSE(device().quitRequested());
    quit->Quit();
    EXPECT_TRUE(device().quitRequested());
}

TEST_F(AppShellTest, VersionLabelShowsVersionSpaceAndPrefix) {
    auto* version = world.assets().create<BuildVersionVariable>("version");
    version->buildVersion = "1.2.0";
    struct Case {
        bool withAsset;
        const char* prefix;
        const char* shown;
    };
    // An empty prefix still leaves the space after the version, and without the asset the authored
    // text stays and no error is logged.
    for (Case c : {Case{true, "beta", "1.2.0 beta"}, Case{true, "", "1.2.0 "},
                   Case{false, "beta", "authored"}}) {
        auto* object = world.createObject("label");
        // Inactive while the fields are set: the label is checked straight after activation, with
        // no frame in between.
        object->setActive(false);
        auto* text = object->addComponent<engine::Text>();
        text->text = "authored";
        auto* label = object->addComponent<VersionManager>();
        label->prefix = c.prefix;
        label->buildVersion = c.withAsset ? version : nullptr;
        label->txt_version = text;
        object->setActive(true);
        EXPECT_EQ(text->text, c.shown);
    }
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(AppShellTest, SceneControllerHidesTheLoadingCanvasAndIgnoresGameSceneLoads) {
    auto* manager = world.assets().create<MissionManager>("missions");
    manager->onLoadGameScene = world.assets().create<GameEvent>("onLoadGameScene");
    auto* object = world.createObject("scene");
    object->setActive(false);
    auto* canvas = world.createObject("loading")->addComponent<engine::Canvas>();
    auto* controller = object->addComponent<SceneController>();
    controller->m_MissionManager = manager;
    controller->loadingCanvas = canvas;
    object->setActive(true);
    // Activation alone subscribes, and exactly once.
    EXPECT_EQ(manager->onLoadGameScene->delegateCount(), 1u);
    frames(1);
    EXPECT_FALSE(canvas->enabled());
    // Taken before the event is raised, so that a scene built in answer to it would show as a
    // changed count.
    size_t objects = world.objectCount();
    manager->onLoadGameScene->Raise();
    frames(1);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(world.scenes().loadPending());
    EXPECT_EQ(world.objectCount(), objects);
    controller->setEnabled(false);
    // Disabling must give the delegate back, or the event would still call a disabled component.
    EXPECT_EQ(manager->onLoadGameScene->delegateCount(), 0u);
}

TEST_F(AppShellTest, TestGameControllerLoadsASceneByName) {
    bool built = false;
    // The scene's builder sets the flag, so it turns true only if the name was found and the scene
    // really built.
    world.scenes().addScene(-1, "Reversi", [&](engine::World&, engine::Scene&) { built = true; });
    component<test_GameController>("tester")->LoadScene("Reversi");
    frames(1);
    EXPECT_TRUE(built);
}

} // namespace
} // namespace game
