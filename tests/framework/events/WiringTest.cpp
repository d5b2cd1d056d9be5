// The types of variables, events and states as content sees them: registered by
// name, their fields read from JSON, their operations called from wired lists.
#include "engine/content/JsonNode.h"
#include "engine/content/Registry.h"
#include "framework/events/GameEventListener.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/CurveVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/LanguageVariable.h"
#include "tests/support/TestWorld.h"

using namespace engine::content;

namespace {

struct Context : LoadContext {
    explicit Context(engine::World& w) : w_(w) {}
    engine::World& world() override { return w_; }
    void error(const Node& at, const std::string& m) override {
        errors.push_back(at.pointer() + ": " + m);
    }
    std::string location(const Node& at) override { return at.pointer(); }
    void errorAt(const std::string& where, const std::string& m) override {
        errors.push_back(where + ": " + m);
    }
    void defer(std::function<void()> f) override { fixups.push_back(std::move(f)); }
    engine::Asset* asset(const std::string& id) override { return w_.assets().find(id); }
    engine::SceneObject* sceneObject(const std::string& path) override { return w_.find(path); }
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
    Context ctx{world};
    void read(const char* type, void* self, const std::string& json) {
        std::string err;
        auto doc = JsonDocument::parse(json, err);
        ASSERT_TRUE(doc) << err;
        const TypeInfo* t = Registry::instance().find(type);
        ASSERT_NE(t, nullptr) << type;
        Registry::instance().readFields(*t, self, *doc->root(), ctx);
        for (auto& f : ctx.fixups)
            f();
        ctx.fixups.clear();
        docs.push_back(std::move(doc));
    }
    std::vector<std::unique_ptr<JsonDocument>> docs;
};

TEST_F(Wiring, EveryTypeIsRegistered) {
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

TEST_F(Wiring, FieldsAndOperationsFromContent) {
    auto* score = world.assets().create<game::IntVariable>("score");
    auto* bonus = world.assets().create<game::IntVariable>("bonus");
    auto* hit = world.assets().create<game::GameEvent>("hit");
    auto* language = world.assets().create<game::LanguageVariable>("language");
    read("IntVariable", bonus,
         R"({"DefaultValue": 5, "currentValue": 2, "restToDefaultValue": false})");
    read("LanguageVariable", language, R"({"currentValue": "French", "isDebug": true})");
    // Raising `hit` adds 1 and then the bonus to the score, and switches the language.
    auto* listener = world.createObject("listener")->addComponent<game::GameEventListener>();
    listener->setEnabled(false);
    read("GameEventListener", listener,
         R"({"eventPacks": [{"Event": "hit", "delay": {"ConstantValue": 0},
        "Response": [{"target": "score", "op": "ApplyChange", "arg": 1},
                     {"target": "score", "op": "ApplyChange", "arg": {"asset": "bonus"}},
                     {"target": "language", "op": "ChangeLanguage", "arg": "english"}]}]})");
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    listener->setEnabled(true);
    EXPECT_EQ(bonus->GetDefaultValue(), 5);
    EXPECT_EQ(language->Value(), engine::SystemLanguage::French);
    hit->Raise();
    EXPECT_EQ(score->Value(), 3);
    EXPECT_EQ(language->Value(), engine::SystemLanguage::English);
}

TEST_F(Wiring, StatesAndCurvesFromContent) {
    auto* changed = world.assets().create<game::GameEvent>("changed");
    auto* map = world.assets().create<game::DenumVariable>("MAP");
    auto* machine = world.assets().create<game::AppStateManager>("global");
    auto* curve = world.assets().create<game::CurveVariable>("curve");
    auto* out = world.assets().create<game::FloatVariable>("out");
    read("AppStateManager", machine, R"({"onStateChange": "changed", "startState": "MAP"})");
    read("CurveVariable", curve,
         R"({"currentValue": {"keys": [{"time": 1, "value": 4}, {"time": 0, "value": 2}]},
        "input": {"UseConstant": true, "ConstantValue": 0}, "output": "out",
        "response": [{"target": "global", "op": "ChangeAppState", "arg": {"asset": "MAP"}}]})");
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    int raises = 0;
    changed->RegisterDelegate(engine::Delegate<>::make([&] { ++raises; }));
    curve->EvaluateOutput();
    EXPECT_EQ(out->Value(), 2);
    EXPECT_EQ(machine->actualState, map);
    EXPECT_EQ(raises, 1);

    read("CurveVariable", curve,
         R"({"output": 3, "response": [{"target": "global", "op": "Fly"}]})");
    EXPECT_EQ(ctx.errors.size(), 2u);
}

} // namespace
