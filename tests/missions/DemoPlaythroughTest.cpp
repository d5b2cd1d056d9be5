// The demo pack's play-through, run as the headless runner runs it: from the
// experience scene's Init to the final state, with answers right and wrong.

#include "engine/ar/ArRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "frontend/CommandLine.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/screens/MissionProgressView.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/DemoScriptRun.h"
#include "tests/support/SourceDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

using ::test::sourceDir;

TEST(DemoPlaythrough, RunsFromInitToTheFinalRank) {
    using namespace engine;
    ::test::DemoScriptRun run("scripts/playthrough.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    World& world = run.world();
    LogCapture& log = run.log();

    auto* manager = world.assets().get<MissionManager>("missions/manager");
    auto* global = world.assets().get<AppStateManager>("app/states/global");
    ASSERT_TRUE(manager && global);
    // What the players read of their progress, as each text first shows.
    // (The experience scene comes after the notice: the view is found once it is there.)
    Ref<MissionProgressView> view;
    std::vector<std::string> seen;
    auto note = [&](const Ref<Text>& ref) {
        if (Text* t = ref.get(); t && t->isActiveAndEnabled() && !t->text.empty() &&
                                 std::find(seen.begin(), seen.end(), t->text) == seen.end())
            seen.push_back(t->text);
    };
    run.run([&] {
        if (!view)
            if (auto views = world.findObjectsOfType<MissionProgressView>(); !views.empty())
                view = views.front();
        if (!view)
            return;
        note(view->nextStepText);
        note(view->debriefAnswerText);
        note(view->debriefRightText);
        for (auto& label : view->missionLabels)
            note(label);
    });
    for (const char* shown :
         {"Scannez la cible Départ — Datacenter", "Mission 1\n▶ Datacenter", "Mission 2",
          "Mission 1  ✓", "Votre réponse : Un miroir", "Bonne réponse : Un miroir", "Mission 2  ✗",
          "Votre réponse : La friction"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), shown), seen.end()) << shown;
    // The final page counts the score and lists the missions with their answers.
    ASSERT_TRUE(view && view->scoreText && view->summaryText);
    EXPECT_EQ(view->missionLabels.at(2)->text, "Mission 3  ✓");
    EXPECT_EQ(view->scoreText->text, "Score : 2 / 3");
    EXPECT_EQ(view->summaryText->text, "✓ Le faisceau perdu : Un miroir\n"
                                       "✗ Le saut des anneaux : La friction\n"
                                       "✓ Le duel du chapeau noir : 64");
    ASSERT_EQ(manager->missionDataList.size(), 3u);
    std::vector<bool> right;
    for (auto* m : manager->missionDataList) {
        EXPECT_TRUE(m->missionDone) << m->name();
        EXPECT_TRUE(m->missionStarted) << m->name();
        right.push_back(m->userAnswerIsCorrect);
    }
    EXPECT_EQ(right, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(global->actualState->name(), "FINAL");
    EXPECT_EQ(manager->userRank->Value(), "Agent confirmé");
    EXPECT_TRUE(log.contains("Fin du parcours"));
    // The first mission's game, the laser-mirror board, was won through the mini-game end.
    EXPECT_EQ(manager->missionDataList[0]->name(), "Mission_Laser");
    EXPECT_TRUE(log.contains("Player Win Game"));
    ASSERT_NE(manager->missionDataList[0]->gameState, nullptr);
    EXPECT_EQ(manager->missionDataList[0]->gameState->Value(), 1);
    // The second mission's circle-hop course was won too.
    EXPECT_EQ(manager->missionDataList[1]->name(), "Mission_CircleHop");
    ASSERT_NE(manager->missionDataList[1]->gameState, nullptr);
    EXPECT_EQ(manager->missionDataList[1]->gameState->Value(), 1);
    // Nor a warning: each pose the guide takes is a parameter of the panel's graph.
    for (auto& line : log.lines)
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// A game ends on a card that says what came of it and leads back to the mission: won
// in the play-through's laser board, lost on the colour-code board of its script.
TEST(DemoPlaythrough, AGameEndsOnACardOfItsResult) {
    using namespace engine;
    struct Case {
        const char* script;
        const char* shown;
        const char* never;
    };
    for (const Case c : {Case{"scripts/playthrough.json", "Win Card", "Loss Card"},
                         Case{"scripts/colour_code_lose.json", "Loss Card", "Win Card"}}) {
        SCOPED_TRACE(c.script);
        ::test::DemoScriptRun run(c.script);
        std::string error;
        ASSERT_TRUE(run.load(error)) << error;
        bool shown = false, never = false, backOnCard = false;
        run.run([&] {
            if (SceneObject* card = run.world().find(c.shown)) {
                shown = true;
                for (Transform* child : card->transform().children())
                    backOnCard = backOnCard || (child->object().name() == "Back" &&
                                                child->object().getComponent<Button>());
            }
            never = never || run.world().find(c.never);
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(backOnCard);
        EXPECT_FALSE(never);
    }
}

// A camera that cannot open is told on screen, in French, with what to do.
TEST(DemoPlaythrough, ACameraThatCannotOpenShowsAFrenchPanelSayingWhatToDo) {
    using namespace engine;
    ::test::DemoScriptRun run("scripts/playthrough.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    SceneObject* errors = nullptr;
    for (int i = 0; i < 600 && !errors; ++i) {
        run.frame();
        errors = run.world().find("AR Errors");
    }
    ASSERT_NE(errors, nullptr);
    ASSERT_FALSE(errors->transform().children().empty());
    SceneObject& panel = errors->transform().children().front()->object();
    EXPECT_FALSE(panel.activeSelf());
    ar::runtime(run.world()).initialisationError.invoke("no camera device 7");
    run.frame();
    EXPECT_TRUE(panel.activeSelf());
    auto* message = panel.getComponentInChildren<Text>(true);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->text.find("Vérifiez qu'elle est branchée"), std::string::npos);
    EXPECT_TRUE(run.log().contains("AR initialisation failed: no camera device 7"));
}

TEST(DemoPlaythrough, SavedParametersComeBackInTheNextRunWithTheSamePreferenceFile) {
    const std::string demo = sourceDir() + "/content/demo";
    engine::test::TempFolder prefs;
    auto run = [&](bool withPrefs) {
        std::ostringstream out, err;
        std::vector<std::string> args = {"run", demo, "--script",
                                         demo + "/scripts/missions_save_params.json",
                                         "--fail-on-error"};
        if (withPrefs) {
            args.push_back("--prefs");
            args.push_back((prefs / "prefs.json").string());
        }
        EXPECT_EQ(engine::content::runCommandLine(args, out, err), 0) << err.str();
        return out.str();
    };
    std::string first = run(true);
    EXPECT_NE(first.find("No Param data saved"), std::string::npos);
    EXPECT_NE(first.find("SAVE missionNumber => 2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(prefs / "prefs.json"));
    std::string second = run(true);
    EXPECT_EQ(second.find("No Param data saved"), std::string::npos);
    EXPECT_NE(second.find("LOADED missionNumber => 2"), std::string::npos);
    EXPECT_NE(second.find("DATA LOADED !"), std::string::npos);
    // Without --prefs a run starts from a fresh file, whatever was saved before.
    // Each fresh run has its own file, also when one before it saved in the same process.
    for (int i = 0; i < 2; ++i) {
        std::string fresh = run(false);
        EXPECT_NE(fresh.find("No Param data saved"), std::string::npos) << "run " << i;
    }
}

} // namespace
} // namespace game
