// The types of variables, events and states as content sees them: registered by
// name, their fields read from JSON, their operations called from wired lists.
#include "engine/content/JsonNode.h"
#include "engine/content/Registry.h"
#include "framework/events/GameEventListener.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/CurveVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/LanguageVariable.h"
#include "framework/variables/SceneObjectVariable.h"
#include "tests/support/TestWorld.h"

#include <algorithm>

using namespace engine::content;

namespace {

// Serves the loader from a test world and collects errors instead of stopping, so a test can let a
// bad document run to its end and count what was reported.
struct Context : LoadContext {
    explicit Context(engine::World& w) : w_(w) {}
    engine::World& world() override { return w_; }
    void error(const Node& at, const std::string& m) override {
        // Each entry starts with the node's place in the JSON, so a failed assertion shows which
        // field was wrong.
        errors.push_back(at.pointer() + ": " + m);
    }
    std::string location(const Node& at) override { return at.pointer(); }
    // Takes the place as text, as location() returns it, so an error can be reported without the
    // node at hand.
    void errorAt(const std::string& where, const std::string& m) override {
        errors.push_back(where + ": " + m);
    }
    // Work put off here does not run until read() has gone through all the fields of the document.
    void defer(std::function<void()> f) override { fixups.push_back(std::move(f)); }
    // Names in content are looked up in the world's assets, so a test has to create an asset under
    // the same name that its JSON uses.
    engine::Asset* asset(const std::string& id) override { return w_.assets().find(id); }
    engine::SceneObject* sceneObject(const std::string& path) override { return w_.find(path); }
    // Every request for a file asset gets null, and packPath() below gives no path. Content in
    // these tests can refer only to assets and objects of the world.
    engine::Asset* fileAsset(const Node&, std::type_index, const std::string&) override {
        return nullptr;
    }
    std::optional<std::string> packPath(const Node&, const std::string&) override {
        return std::nullopt;
    }
    engine::World& w_;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> fixups;
};

struct Wiring : test::TestWorld {
    // One context serves all the reads of a test, so its errors add up from one read to the next.
    Context ctx{world};
    // Goes the way of a loader: parse, find the type by name, fill the fields, then run the
    // deferred work. The object arrives as void*, so `type` must name exactly the type that the
    // pointer was made from. Nothing here checks the pair.
    void read(const char* type, void* self, const std::string& json) {
        std::string err;
        auto doc = JsonDocument::parse(json, err);
        // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on
        // with the fields unread, and its own expectations fail as well.
        ASSERT_TRUE(doc) << err;
        const TypeInfo* t = Registry::instance().find(type);
        ASSERT_NE(t, nullptr) << type;
        Registry::instance().readFields(*t, self, *doc->root(), ctx);
        // Runs in the order of deferral, once every field has been read, so a deferred step can
        // count on the fields being filled.
        for (auto& f : ctx.fixups)
            f();
        // Emptied so that a second read in the same test does not run the steps of the first one
        // again.
        ctx.fixups.clear();
        // Keeps the parsed document alive until the fixture ends, beyond the read that made it.
        docs.push_back(std::move(doc));
    }
    std::vector<std::unique_ptr<JsonDocument>> docs;
};

TEST_F(Wiring, EveryTypeIsRegistered) {
    // EXPECT is used in the loop, so one run lists every missing name. The table in the next test
    // looks up its types by itself and holds some that are not here, such as RigidBody2DVariable.
    for (const char* name : {"BoolVariable",
                             "IntVariable",
                             "FloatVariable",
                             "LongVariable",
                             "StringVariable",
                             "ColorVariable",
                             "RectVariable",
                             "Vector2Variable",
                             "Vector3Variable",
                             "IntArrayVariable",
                             "Vector2ArrayVariable",
                             "Vector3ArrayVariable",
                             "SceneObjectVariable",
                             "TransformVariable",
                             "ComponentVariable",
                             "AnimatorVariable",
                             "AnimatorControllerVariable",
                             "CurveVariable",
                             "LanguageVariable",
                             "DenumVariable",
                             "MinMaxVariable",
                             "LerpFloatVariable",
                             "LocalizationVariable",
                             "BuildVersionVariable",
                             "BuildOptions",
                             "FloatReference",
                             "IntReference",
                             "Vector3Reference",
                             "AnimationCurve",
                             "Keyframe",
                             "GameEvent",
                             "BoolEvent",
                             "FloatEvent",
                             "StringEvent",
                             "SceneObjectEvent",
                             "GameEventListener",
                             "GameEventPack",
                             "GlogalGameEventListener",
                             "SceneObjectListener",
                             "GameEventCollider2D",
                             "ColliderEventPack",
                             "TimedEvent",
                             "BasicsEvent",
                             "AppStateManager",
                             "AppStateController",
                             "ResetAsset"})
        EXPECT_NE(Registry::instance().find(name), nullptr) << name;
}

// Every field and every operation that scene wiring may name, as each type
// lists them: fields in their order, operations by name.
struct Members {
    const char* type;
    // Order counts here: the registered fields must appear in this sequence.
    std::vector<std::string> fields;
    // Only presence is checked for these, so their order has no meaning.
    std::vector<std::string> ops;
};

TEST_F(Wiring, EveryFieldAndOperationIsRegisteredUnderItsName) {
    // The fields that come first in every variable type below. A type with more fields lists its
    // own after them.
    const std::vector<std::string> variable = {"DefaultValue", "currentValue", "restToDefaultValue",
                                               "onChange"};
    // Copies the shared list and appends to the copy, so the shared one stays as it is for the
    // other rows. CurveVariable, for instance, ends up with four shared fields followed by input,
    // output and response.
    auto with = [&](std::vector<std::string> own) {
        auto all = variable;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    // The operations of the types that also list "Value". Rows that leave it out spell out their
    // operations instead.
    const std::vector<std::string> write = {"Value", "SetValue", "Reset", "OnChange"};
    auto plus = [&](std::vector<std::string> own) {
        auto all = write;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    const std::vector<std::string> reference = {"UseConstant", "ConstantValue", "Variable"};
    // The check goes one way: everything listed must be registered, but a registered name that is
    // not listed passes unnoticed. A row without "Value" therefore does not prove that the type
    // lacks it, and an empty row such as DenumVariable's proves only that the type exists. A new
    // field or operation needs an entry here to be covered.
    const Members table[] = {
        {"BoolVariable", variable, plus({"ToggleValue"})},
        {"IntVariable", variable, plus({"ApplyChange"})},
        {"FloatVariable", variable, plus({"ApplyChange", "MultiplyBy"})},
        {"LongVariable", variable, write},
        {"StringVariable", variable, write},
        {"ColorVariable", variable, {"SetValue", "Reset", "OnChange", "ChangeColor"}},
        {"RectVariable", variable, {"SetValue", "Reset", "OnChange"}},
        {"Vector2Variable", variable, {"SetValue", "Reset", "OnChange"}},
        {"Vector3Variable", variable, {"SetValue", "Reset", "OnChange"}},
        {"IntArrayVariable", variable, {"SetValue", "Reset", "OnChange"}},
        {"Vector2ArrayVariable", variable, {"SetValue", "Reset", "OnChange"}},
        {"Vector3ArrayVariable", variable, {"SetValue", "Reset", "OnChange"}},
        {"SceneObjectVariable", variable, write},
        {"TransformVariable", variable, write},
        {"ComponentVariable", variable, write},
        {"AnimatorVariable", variable, write},
        {"RigidBody2DVariable", variable, write},
        {"AnimatorControllerVariable", variable, write},
        {"MinMaxCurveVariable", variable, {"SetValue", "Reset", "OnChange"}},
        {"CurveVariable",
         with({"input", "output", "response"}),
         {"SetValue", "Reset", "OnChange", "EvaluateOutput", "RandomizeCurve"}},
        {"LanguageVariable", with({"isDebug"}), plus({"ChangeLanguage", "CheckSystemLanguage"})},
        {"DenumVariable", {}, {}},
        {"MinMaxVariable", {"minValue", "maxValue"}, {}},
        {"LerpFloatVariable", {"a", "b", "c", "output", "response"}, {"DoLerp"}},
        {"LocalizationVariable", {"actualLanguage", "fullCap", "fr", "en"}, {}},
        {"BuildVersionVariable", {"buildVersion"}, {}},
        {"BuildOptions", {"buildOption"}, {}},
        {"FloatReference", reference, {}},
        {"IntReference", reference, {}},
        {"Vector3Reference", reference, {}},
        {"GameEvent", {}, {"Raise"}},
        {"BoolEvent", {}, {"Raise"}},
        {"FloatEvent", {}, {"Raise"}},
        {"StringEvent", {}, {"Raise"}},
        {"SceneObjectEvent", {}, {"Raise"}},
        {"GameEventListener", {"eventPacks"}, {}},
        {"GameEventPack", {"Event", "delay", "Response"}, {}},
        {"GlogalGameEventListener", {"gameEvent", "response"}, {}},
        {"SceneObjectListener", {}, {}},
        {"GameEventCollider2D", {"isTrigger", "enterPack", "exitPack"}, {}},
        {"ColliderEventPack", {"layer", "callbackList"}, {}},
        {"TimedEvent", {"delay", "interval", "onTimeIsTime"}, {}},
        {"BasicsEvent",
         {"onCreated", "onFirstFrame", "onPhysicsStep", "onFrame", "onAfterFrame"},
         {}},
        {"AppStateManager",
         {"onStateChange", "startState", "actualState", "lastState"},
         {"ChangeAppState", "QuitApp"}},
        {"AppStateController",
         {"stateManager", "state", "nextState", "onInitState", "onEnterState", "onLeaveState",
          "forceInit"},
         {"ChangeAppState", "GoNextState", "OnStateChange"}},
        {"ResetAsset", {"intList", "floatList"}, {"LevelWasLoaded"}},
        {"ColorVariableToImage",
         {"image", "color", "isRealTime", "initOnStart", "currentComponent"},
         {"UpdateColor"}},
        {"FloatVariableToImageFill", {"myImage", "value"}, {"UpdateValue"}},
        {"FloatVariableToSlider", {"mySlider", "value"}, {"UpdateValue"}},
        {"FloatVariableToText",
         {"text", "value", "prefixe", "format", "decimalRound", "multiply", "initOnStart"},
         {"UpdateText"}},
        {"IntVariableToText",
         {"text", "value", "prefixe", "format", "initOnStart", "isRealTime"},
         {"UpdateText"}},
        {"TextVariableToText", {"myText", "variable"}, {"UpdateText"}},
        {"TextExtend", {"myText"}, {"SetAlpha", "SetColor"}},
        {"ImageExtend", {"myImage"}, {"SetAlpha", "SetColor"}},
        {"SpriteExtend", {"mySprite", "onColorChange"}, {"ChangeColor"}},
        {"ToggleExtend", {"myToggle", "onTrue", "onFalse"}, {}},
        {"DropdownExtend",
         {"myDropdown", "mission", "denumList", "onTrue", "onFalse"},
         {"OnChange", "UpdateOnce"}},
        {"AudioSourceExtend", {"myAudio", "onAudioSourceEnd", "isEnded"}, {}},
        {"VideoPlayerEvents", {"player", "onVideoFinish", "onVideoAdvance"}, {"SetFrame"}},
    };
    auto& reg = Registry::instance();
    for (const auto& m : table) {
        const TypeInfo* t = reg.find(m.type);
        // The type is dereferenced below, so a missing one ends the test at once.
        ASSERT_NE(t, nullptr) << m.type;
        // The listed fields, in their order (a component also has the engine's own).
        std::vector<std::string> names = reg.fieldNames(*t), listed;
        // Walks the registered names in their own order and keeps those the row lists. With delay
        // and interval swapped in the registry, the result would start with interval and the
        // comparison would fail. A missing field makes the result shorter, and a field registered
        // twice makes it longer.
        for (auto& n : names)
            if (std::find(m.fields.begin(), m.fields.end(), n) != m.fields.end())
                listed.push_back(n);
        EXPECT_EQ(listed, m.fields) << m.type;
        // The lookup returns a collection, and one entry is enough. Nothing is called here; the
        // tests below run some of the operations.
        for (auto& op : m.ops)
            EXPECT_FALSE(reg.ops(*t, op, nullptr).empty()) << m.type << "." << op;
    }
}

// Follows a whole chain: JSON fills the packs, enabling registers them, and a raise calls the
// wired operations in their order.
TEST_F(Wiring, FieldsAndOperationsFromContent) {
    auto* score = world.assets().create<game::IntVariable>("score");
    auto* bonus = world.assets().create<game::IntVariable>("bonus");
    auto* hit = world.assets().create<game::GameEvent>("hit");
    auto* language = world.assets().create<game::LanguageVariable>("language");
    // The default and the current value differ on purpose. The score ends at 0 + 1 + 2 = 3, and it
    // would be 6 if the default were added.
    read("IntVariable", bonus,
         R"({"DefaultValue": 5, "currentValue": 2, "restToDefaultValue": false})");
    // The language is given by its name here, and the wired call below uses lower case "english",
    // so both spellings have to be understood.
    read("LanguageVariable", language, R"({"currentValue": "French", "isDebug": true})");
    // Raising `hit` adds 1 and then the bonus to the score, and switches the language.
    auto* listener = world.createObject("listener")->addComponent<game::GameEventListener>();
    // Disabled while its packs are read, so that it registers only once the event and the
    // responses are in place.
    listener->setEnabled(false);
    read("GameEventListener", listener,
         R"({"eventPacks": [{"Event": "hit", "delay": {"ConstantValue": 0},
        "Response": [{"target": "score", "op": "ApplyChange", "arg": 1},
                     {"target": "score", "op": "ApplyChange", "arg": {"asset": "bonus"}},
                     {"target": "language", "op": "ChangeLanguage", "arg": "english"}]}]})");
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    listener->setEnabled(true);
    EXPECT_EQ(bonus->GetDefaultValue(), 5);
    // Checked before the raise, so that the later change to English can only come from the event.
    EXPECT_EQ(language->Value(), engine::SystemLanguage::French);
    // With a delay of 0 the answers run inside this call, so the results can be checked without
    // stepping a frame.
    hit->Raise();
    EXPECT_EQ(score->Value(), 3);
    EXPECT_EQ(language->Value(), engine::SystemLanguage::English);
}

// The operation "Value" sets the variable but does not run onChange. Wiring that has to tell
// listeners needs another operation.
TEST_F(Wiring, ContentWritesThroughValueWithoutNotice) {
    auto* score = world.assets().create<game::IntVariable>("score");
    auto* hero = world.assets().create<game::SceneObjectVariable>("hero");
    auto* hit = world.assets().create<game::GameEvent>("hit");
    // Created before the JSON names it, so that the reference by object name has something to
    // find.
    world.createObject("Knight");
    // One counter serves both variables, so the final 0 covers the number and the object reference
    // alike.
    int notices = 0;
    score->onChange.add([&] { ++notices; });
    hero->onChange.add([&] { ++notices; });
    auto* listener = world.createObject("listener")->addComponent<game::GameEventListener>();
    listener->setEnabled(false);
    // The pack gives no delay, and the raise below still answers at once, so the default adds no
    // wait.
    read("GameEventListener", listener,
         R"({"eventPacks": [{"Event": "hit", "Response": [
        {"target": "score", "op": "Value", "arg": 7},
        {"target": "hero", "op": "Value", "arg": {"object": "Knight"}}]}]})");
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    listener->setEnabled(true);
    hit->Raise();
    EXPECT_EQ(score->Value(), 7);
    // Stops the test when the reference is empty, because the next line goes through it.
    ASSERT_TRUE(hero->Value());
    EXPECT_EQ(hero->Value()->name(), "Knight");
    EXPECT_EQ(notices, 0);
}

// One call runs through three assets: the curve writes its output, its response changes the state,
// and the state machine raises its event.
TEST_F(Wiring, StatesAndCurvesFromContent) {
    auto* changed = world.assets().create<game::GameEvent>("changed");
    auto* map = world.assets().create<game::DenumVariable>("MAP");
    auto* machine = world.assets().create<game::AppStateManager>("global");
    auto* curve = world.assets().create<game::CurveVariable>("curve");
    auto* out = world.assets().create<game::FloatVariable>("out");
    read("AppStateManager", machine, R"({"onStateChange": "changed", "startState": "MAP"})");
    // The keys are listed with the later time first. Evaluating at input 0 must still find the key
    // at time 0 and give 2, not 4.
    read("CurveVariable", curve,
         R"({"currentValue": {"keys": [{"time": 1, "value": 4}, {"time": 0, "value": 2}]},
        "input": {"UseConstant": true, "ConstantValue": 0}, "output": "out",
        "response": [{"target": "global", "op": "ChangeAppState", "arg": {"asset": "MAP"}}]})");
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    int raises = 0;
    // Attached after loading and just before the evaluation, so the count covers only the state
    // change made by the response.
    changed->RegisterDelegate(engine::Delegate<>::make([&] { ++raises; }));
    curve->EvaluateOutput();
    EXPECT_EQ(out->Value(), 2);
    EXPECT_EQ(machine->actualState, map);
    EXPECT_EQ(raises, 1);

    // Both mistakes must be reported from one read: a number where the output asset is named, and
    // an operation that the target does not have. The total is exactly 2 because the list was
    // empty after the first two reads.
    read("CurveVariable", curve,
         R"({"output": 3, "response": [{"target": "global", "op": "Fly"}]})");
    EXPECT_EQ(ctx.errors.size(), 2u);
}

} // namespace
