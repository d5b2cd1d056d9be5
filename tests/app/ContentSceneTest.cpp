// A scene wired in content behaves like the same scene built in code: event listener
// packs (one delayed), an app state machine with its controllers, and callback lists
// that reach assets, scene objects and components.

#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "framework/states/AppStateController.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;
using namespace game;

namespace {

// Says when the score changes, for the runner's log.
struct ScoreLog : Component {
    // Null until the pack fills it; update() then does nothing.
    IntVariable* score = nullptr;
    // Starts at 0, so a score that is still 0 writes no line.
    int last = 0;
    void update() override {
        // Compares once per frame, so several changes within one frame give a single line with the
        // final value: +1, +10 and +100 together log "score 111". The assignment inside the
        // message stores the new value, which keeps the next frame quiet.
        if (score && score->Value() != last)
            world().log().info("score " + std::to_string(last = score->Value()));
    }
};

} // namespace

ROOMQUEST_REGISTER(ScoreLog, "ScoreLog") {
    // The key a pack uses for this field; its value there is an asset id, as in "score": "score".
    t.field("score", &ScoreLog::score);
}

namespace {

// The ids here are what kScene, trace() and the script look up, and they must match those passed
// to add() in buildInCode(). MAP and GAME serve as the states of the machine "global", which
// begins in MAP and has "changed" as its onStateChange event.
const char* kAssets = R"({"assets": [
    {"id": "MAP", "type": "DenumVariable"},
    {"id": "GAME", "type": "DenumVariable"},
    {"id": "changed", "type": "GameEvent"},
    {"id": "go", "type": "GameEvent"},
    {"id": "score", "type": "IntVariable", "DefaultValue": 0},
    {"id": "global", "type": "AppStateManager", "onStateChange": "changed", "startState": "MAP"}
]})";

// A plain string target names an asset. An object target names a scene object by path, and adding
// "type" picks a component on it, which is how MapPanel switches off the listener rather than its
// whole object.
const char* kScene = R"({"objects": [
    {"name": "Listener", "components": [{"type": "GameEventListener", "eventPacks": [
        {"Event": "go", "delay": {"UseConstant": true, "ConstantValue": 0.5}, "Response": [
            {"target": "global", "op": "ChangeAppState", "arg": {"asset": "GAME"}},
            {"target": "score", "op": "ApplyChange", "arg": 1}]},
        {"Event": "changed", "Response": [{"target": "score", "op": "ApplyChange", "arg": 100}]}]}]},
    {"name": "GamePanel", "components": [{"type": "AppStateController", "stateManager": "global", "state": "GAME",
        "onInitState": [{"target": {"object": "GamePanel/Content"}, "op": "SetActive", "arg": false}],
        "onEnterState": [{"target": {"object": "GamePanel/Content"}, "op": "SetActive", "arg": true},
                         {"target": "score", "op": "ApplyChange", "arg": 10}],
        "onLeaveState": [{"target": {"object": "GamePanel/Content"}, "op": "SetActive", "arg": false}]}],
     "children": [{"name": "Content"}]},
    {"name": "MapPanel", "components": [{"type": "AppStateController", "stateManager": "global", "state": "MAP",
        "onLeaveState": [{"target": {"object": "Listener", "type": "GameEventListener"}, "op": "SetEnabled",
                          "arg": false}]}]}
]})";

// The same, by hand.
void buildInCode(World& w) {
    // The raw pointer is read before the move, since the unique_ptr is empty afterwards and the
    // world's asset store holds the object from then on.
    auto add = [&](auto asset, const char* id) {
        auto* raw = asset.get();
        w.assets().add(std::move(asset), id, false);
        return raw;
    };
    auto* map = add(std::make_unique<DenumVariable>(), "MAP");
    auto* gameState = add(std::make_unique<DenumVariable>(), "GAME");
    auto* changed = add(std::make_unique<GameEvent>(), "changed");
    auto* go = add(std::make_unique<GameEvent>(), "go");
    // No default is set here, while the content states 0; both sides must begin at 0 for the
    // traces to match.
    auto* score = add(std::make_unique<IntVariable>(), "score");
    auto global = std::make_unique<AppStateManager>();
    global->onStateChange = changed;
    global->startState = map;
    auto* manager = add(std::move(global), "global");
    w.assets().enablePending();

    // Captures by value because the callbacks below run during trace(), after this function and
    // its local pointers are gone. Capturing by reference would leave them dangling.
    w.scenes().addScene(0, "Main", [=](World& world, Scene&) {
        SceneObject* listenerObject = world.createObject("Listener");
        auto* listener = listenerObject->addComponent<GameEventListener>();
        listener->eventPacks.resize(2);
        // Pack order and response order follow kScene, so both worlds do the same work in the same
        // sequence.
        listener->eventPacks[0].Event = go;
        listener->eventPacks[0].delay = FloatReference(0.5f);
        listener->eventPacks[0].Response.add([=] { manager->ChangeAppState(gameState); });
        listener->eventPacks[0].Response.add([=] { score->ApplyChange(1); });
        listener->eventPacks[1].Event = changed;
        listener->eventPacks[1].Response.add([=] { score->ApplyChange(100); });

        SceneObject* gamePanel = world.createObject("GamePanel");
        // Has to be the panel's first child, because trace() reads child(0).
        SceneObject* content = world.createObject("Content", &gamePanel->transform());
        Ref<SceneObject> contentRef(content);
        auto* gameController = gamePanel->addComponent<AppStateController>();
        gameController->stateManager = manager;
        gameController->state = gameState;
        gameController->onInitState.add([=] { contentRef->setActive(false); });
        gameController->onEnterState.add([=] { contentRef->setActive(true); });
        gameController->onEnterState.add([=] { score->ApplyChange(10); });
        // Mirrors the content, though this run never reaches it: the machine goes from MAP to GAME
        // and stays there.
        gameController->onLeaveState.add([=] { contentRef->setActive(false); });

        SceneObject* mapPanel = world.createObject("MapPanel");
        auto* mapController = mapPanel->addComponent<AppStateController>();
        mapController->stateManager = manager;
        mapController->state = map;
        Ref<Component> listenerRef(listener);
        mapController->onLeaveState.add([=] { listenerRef->setEnabled(false); });
    });
    w.scenes().loadScene(0);
}

// What the scene looks like, frame by frame: raises of "go" at 1 s and at 2.5 s.
std::vector<std::string> trace(World& w) {
    std::vector<std::string> out;
    for (int frame = 1; frame <= 240; ++frame) {
        // Raised before the step, so the raise of frame 60 comes after 59 steps. Half a second is
        // 30 frames here, counted from 60 to 89 inclusive.
        if (frame == 60 || frame == 150)
            w.assets().get<GameEvent>("go")->Raise();
        w.step();
        auto* manager = w.assets().get<AppStateManager>("global");
        SceneObject* panel = w.find("GamePanel");
        // A missing panel or child reads as "off", just like an inactive one, so the trace never
        // dereferences a null object.
        bool contentOn = panel && panel->transform().child(0) &&
                         panel->transform().child(0)->object().activeSelf();
        auto* listener = w.findObjectOfType<GameEventListener>();
        // The assets are used without a null check, so the world must hold "go", "global" and
        // "score" before trace() is called.
        out.push_back(std::to_string(frame) +
                      " score=" + std::to_string(w.assets().get<IntVariable>("score")->Value()) +
                      " state=" + (manager->actualState ? manager->actualState->name() : "none") +
                      " content=" + (contentOn ? "on" : "off") +
                      " listener=" + (listener && listener->enabled() ? "on" : "off"));
    }
    return out;
}

TEST(ContentScene, BehavesLikeTheSameSceneBuiltInCode) {
    World fromCode;
    buildInCode(fromCode);
    auto expected = trace(fromCode);

    test::PackFolder pack;
    pack.write(
        "project.json",
        R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes"}], "assets": "assets"})");
    pack.write("assets/app.json", kAssets);
    pack.write("scenes/main.json", kScene);
    World fromContent;
    std::vector<content::LoadError> errors;
    auto loaded = content::Pack::load(fromContent, pack.path(), errors);
    // Must be an ASSERT, as the next line dereferences the loaded pack.
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors.front().text());
    loaded->start(fromContent);
    auto actual = trace(fromContent);

    EXPECT_EQ(actual, expected);
    // And what that behaviour is: the delayed answer moves the machine half a second
    // after the raise (raised after frame 59, answered in frame 89); the listener is then switched
    // off by the map panel leaving its state, so the second raise changes nothing.
    EXPECT_EQ(expected[87], "88 score=0 state=MAP content=off listener=on");
    // Index 88 is frame 89. The score is 1 from "go", 10 from entering GAME and 100 from
    // "changed", so all three arrived even though the listener ends that frame switched off.
    EXPECT_EQ(expected[88], "89 score=111 state=GAME content=on listener=off");
    // A live listener would have answered the raise of frame 150 at about frame 179, so 240 frames
    // leave ample room for a wrong change to show.
    EXPECT_EQ(expected.back(), "240 score=111 state=GAME content=on listener=off");
}

TEST(ContentScene, RunsInTheRunnerDrivenByAScript) {
    test::PackFolder pack;
    pack.write(
        "project.json",
        R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes"}], "assets": "assets"})");
    pack.write("assets/app.json", kAssets);
    pack.write("scenes/main.json", kScene);
    // A second file in the same folder adds its object to the same scene, so kScene stays
    // identical in both tests.
    pack.write(
        "scenes/score.json",
        R"({"objects": [{"name": "Log", "components": [{"type": "ScoreLog", "score": "score"}]}]})");
    pack.write("script.json", R"([{"at": 1, "do": "call", "target": "go", "op": "Raise"},
                                  {"at": 2.5, "do": "call", "target": "go", "op": "Raise"}])");
    std::ostringstream out, err;
    int code = content::runCommandLine(
        {"run", pack.path(), "--script", pack.path() + "/script.json", "--fail-on-error"}, out,
        err);
    EXPECT_EQ(code, 0) << err.str();
    // One unbroken search string, so any other line logged between these three would fail it. The
    // gap from 1.000 to 1.500 is the listener's delay.
    EXPECT_NE(out.str().find("[    1.000] script: call target=go op=Raise\n[    1.500] score "
                             "111\n[    2.500] script: call"),
              std::string::npos)
        << out.str();

    // A call the pack cannot answer is found before the run starts.
    pack.write("script.json", R"([{"at": 1, "do": "call", "target": "go", "op": "Rise"},
                                  {"at": 1, "do": "call", "target": "gone", "op": "Raise"}])");
    // Fresh streams, because the first run's output already contains "script: call" and would
    // break the check below.
    std::ostringstream out2, err2;
    code = content::runCommandLine({"run", pack.path(), "--script", pack.path() + "/script.json"},
                                   out2, err2);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out2.str().find("script: call"), std::string::npos) << out2.str();
    // The number after the slash is the entry's index in the script. Both entries are expected in
    // the errors, so checking must carry on past the first bad one.
    EXPECT_NE(err2.str().find("script.json: /0: GameEvent has no operation 'Rise'"),
              std::string::npos)
        << err2.str();
    EXPECT_NE(err2.str().find("script.json: /1: no asset with id 'gone'"), std::string::npos)
        << err2.str();
}

} // namespace
