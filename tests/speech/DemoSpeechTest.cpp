// The demo's speech, as a run shows it: two step graphs that type, skip, offer the
// next sentence and the next-step button, and hand over to each other; the guide's
// voice that speaks each line and stops when it is skipped or switched off.
#include "engine/animation/AnimatorController.h"
#include "engine/content/Pack.h"
#include "engine/media/AudioClip.h"
#include "engine/prefs/PreferenceService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "speech/SpeechGlobalManager.h"
#include "speech/SpeechTextBehavior.h"
#include "speech/SpeechVoice.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/DemoScriptRun.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace game;

namespace {

// The path hangs off the source directory, so the pack is found whatever directory the tests are
// started from.
std::string demoPack() {
    return test::sourceDir() + "/content/demo";
}

struct DemoSpeech : test::TestWorld {
    engine::test::TempFolder prefs;
    std::unique_ptr<engine::content::Pack> pack;
    void SetUp() override {
        device().language = engine::SystemLanguage::French;
        world.system<engine::PreferenceService>().setFile(prefs / "prefs.json");
        std::vector<engine::content::LoadError> errors;
        pack = engine::content::Pack::load(world, demoPack(), errors);
        ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
        world.scenes().loadScene("Experience");
        frames(1);
        log.clear();
    }
    std::string shown() {
        return world.find("Speech Canvas/Panel/Text")->getComponent<engine::Text>()->text;
    }
    void raise(const char* id) { world.assets().get<GameEvent>(id)->Raise(); }
    bool said(const std::string& needle) const { return log.contains(needle); }
};

TEST_F(DemoSpeech, TwoStepsTypeSkipAndHandOver) {
    auto* global = world.assets().get<SpeechGlobalManager>("speech/global");
    ASSERT_NE(global, nullptr);
    advance(0.75);
    EXPECT_TRUE(said("speech/graphs/welcome enters 'Hello'"));
    EXPECT_TRUE(said("======>OnSpeechStateEnter"));
    EXPECT_NE(shown(), "");
    EXPECT_NE(shown(), "Bonjour ! Je suis votre guide.");
    raise("speech/skip");
    frames(2);
    EXPECT_EQ(shown(), "Bonjour ! Je suis votre guide.");
    EXPECT_TRUE(said("speech panel: next sentence offered"));
    raise("speech/next");
    advance(3);
    EXPECT_TRUE(said("speech/graphs/welcome enters 'NextStepButton'"));
    auto* button = world.find("Speech Canvas/Next Step");
    EXPECT_EQ(world.find("Speech Canvas/Next Step/Label")->getComponent<engine::Text>()->text,
              "Suivant");
    EXPECT_TRUE(button->getComponent<engine::Button>()->interactable); // its graph made it usable
    raise("speech/next");
    frames(2);
    EXPECT_EQ(global->currentSpeechStep, world.assets().find("speech/graphs/rooms"));
    advance(3);
    EXPECT_EQ(shown(), "Votre première salle : Datacenter, couleur Jaune.");
    raise("speech/next");
    frames(2);
    EXPECT_EQ(global->currentSpeechStep, world.assets().find("speech/graphs/welcome"));
    for (auto& l : log.lines)
        if (l.level == engine::LogLevel::Error)
            ADD_FAILURE() << l.text;
}

// The clip the guide is saying, empty when silent.
std::string voice(engine::World& world) {
    auto* v = world.find("Speech Canvas/Panel")->getComponent<SpeechVoice>();
    auto* source = v ? v->voiceSource.get() : nullptr;
    return source && source->isPlaying() && source->clip ? source->clip->name() : "";
}

TEST_F(DemoSpeech, EachLineIsSpokenUntilSkippedOrReplaced) {
    advance(0.75);
    EXPECT_EQ(voice(world), "hello");
    raise("speech/skip"); // the typing jumps to its end and enters the state again
    frames(2);
    EXPECT_EQ(shown(), "Bonjour ! Je suis votre guide.");
    EXPECT_EQ(voice(world), "");
    raise("speech/next");
    frames(2);
    EXPECT_EQ(voice(world), "plan");
    // A new automatic speech silences the line at once, then says its own.
    auto* global = world.assets().get<SpeechGlobalManager>("speech/global");
    auto* tutorial =
        world.assets().get<engine::AnimatorController>("missions/speech/graphs/tutorial");
    global->autoSpeechAnimatorController->SetValue(tutorial);
    EXPECT_EQ(voice(world), "");
    advance(0.5);
    EXPECT_EQ(voice(world), "tutorial");
    // The facilitator's switch: off silences the line and the next ones, and is kept.
    auto* on = world.assets().get<BoolVariable>("speech/voiceOn");
    on->SetValue(false);
    EXPECT_EQ(voice(world), "");
    global->autoSpeechAnimatorController->SetValue(tutorial);
    advance(0.5);
    EXPECT_EQ(voice(world), "");
    // Written to the preference file, which the next start reads.
    std::ifstream saved(prefs / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"guideVoice\""), std::string::npos) << text;
    for (auto& l : log.lines)
        EXPECT_TRUE(l.level != engine::LogLevel::Warning && l.level != engine::LogLevel::Error)
            << l.text;
}

// Every line the demo's scripts make the guide say has its voice, and the guide's face
// fits the debrief: happy after a right answer, sad after a wrong one.
TEST(DemoVoice, EveryScriptedLineIsSpokenAndTheDebriefFaceFitsTheAnswer) {
    size_t scripts = 0;
    for (const auto& file : std::filesystem::directory_iterator(demoPack() + "/scripts")) {
        const std::string name = "scripts/" + file.path().filename().string();
        if (name.find("camera_") != std::string::npos)
            continue; // they need a camera's frames; their lines are the play-through's
        ::test::DemoScriptRun run(name);
        std::string error;
        ASSERT_TRUE(run.load(error)) << name << ": " << error;
        std::set<std::string> faces; // "<debrief's first words> <avatar picture>"
        std::string before;
        run.run([&] {
            engine::SceneObject* text = run.world().find("Speech Canvas/Panel/Text");
            engine::SceneObject* avatar = run.world().find("Speech Canvas/Panel/Avatar");
            if (!text || !avatar)
                return;
            const std::string shown = text->getComponent<engine::Text>()->text;
            const engine::Sprite* face = avatar->getComponent<engine::Image>()->sprite;
            // While the debrief types (the next speech's face may come up before its
            // text replaces the debrief's).
            const bool typing = shown.size() > before.size();
            before = shown;
            for (const char* debrief : {"Bonne réponse", "Ce n'était pas"})
                if (typing && shown.rfind(debrief, 0) == 0 && face)
                    faces.insert(std::string(debrief) + " " +
                                 std::filesystem::path(face->path).filename().string());
        });
        for (const std::string& line : run.log().texts()) {
            EXPECT_EQ(line.find("no voice for"), std::string::npos) << name << ": " << line;
        }
        for (const std::string& f : faces) {
            EXPECT_TRUE(f == "Bonne réponse guide_happy.png" || f == "Ce n'était pas guide_sad.png")
                << name << ": " << f;
        }
        if (name == "scripts/playthrough.json") {
            EXPECT_EQ(faces, (std::set<std::string>{"Bonne réponse guide_happy.png",
                                                    "Ce n'était pas guide_sad.png"}));
        }
        ++scripts;
    }
    EXPECT_GT(scripts, 10u);
}

// The measures an author keeps on a text state are those CalculHeight gives for its
// text as it stands.
TEST_F(DemoSpeech, AuthoredTextMeasuresMatchTheTexts) {
    size_t measured = 0;
    for (auto* graph : world.assets().all<engine::AnimatorController>())
        for (auto& state : graph->states)
            for (auto& hook : state.hooks) {
                auto* text = dynamic_cast<SpeechTextBehavior*>(hook.get());
                // Two zeros mean that no measures were kept, and the state is skipped. A single
                // non-zero value is enough to have both compared.
                if (!text || (text->SpeechTextLenght == 0 && text->SpeechTextSugestedSpeed == 0))
                    continue;
                // CalculHeight overwrites the measures of the object it runs on, so it works on a
                // copy and the authored values stay there to compare with.
                SpeechTextBehavior fresh = *text;
                fresh.CalculHeight();
                EXPECT_EQ(text->SpeechTextLenght, fresh.SpeechTextLenght)
                    << graph->id() << " " << state.name;
                EXPECT_FLOAT_EQ(text->SpeechTextSugestedSpeed, fresh.SpeechTextSugestedSpeed)
                    << graph->id() << " " << state.name;
                ++measured;
            }
    // Without this the test would pass on a pack in which no state has measures.
    EXPECT_GT(measured, 0u);
}

} // namespace
