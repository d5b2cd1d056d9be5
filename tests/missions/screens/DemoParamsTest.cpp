// The demo pack's parameter screen, run as the headless runner runs it: the hidden
// three-finger entry, the hub, the mission parameters, saving, and back to the game.

#include "engine/content/Pack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "frontend/CommandLine.h"
#include "missions/ParamManager.h"
#include "missions/screens/ParamChoiceView.h"
#include "missions/screens/ParamSlot.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/DemoScriptRun.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace game {
namespace {

std::string demoPack() {
    if (const char* s = std::getenv("ROOMQUEST_SOURCE_DIR"))
        return std::string(s) + "/content/demo";
    for (auto p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "content/demo/project.json"))
            return (p / "content/demo").string();
        if (p == p.parent_path())
            break;
    }
    return "content/demo";
}

std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every line of `text` that contains `needle`, in order.
std::vector<std::string> linesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            out.push_back(line.substr(line.find(']') + 2));
    return out;
}

TEST(DemoParams, TheScriptOpensTheScreenEditsSavesAndTheGameLoadsItPerLevel) {
    const std::string demo = demoPack();
    engine::test::TempFolder prefs;
    auto run = [&] {
        std::ostringstream out, err;
        std::vector<std::string> args = {"run",
                                         demo,
                                         "--script",
                                         demo + "/scripts/params.json",
                                         "--prefs",
                                         (prefs / "prefs.json").string(),
                                         "--fail-on-error"};
        EXPECT_EQ(engine::content::runCommandLine(args, out, err), 0) << err.str() << out.str();
        return out.str();
    };
    std::string first = run();
    EXPECT_EQ(linesWith(first, "Touches count"), (std::vector<std::string>{"start3Touches count"}));
    EXPECT_EQ(linesWith(first, "scene 'PARAMS"),
              (std::vector<std::string>{"roomquest: scene 'PARAMS HUB' loaded",
                                        "roomquest: scene 'PARAMS' loaded",
                                        "roomquest: scene 'PARAMS HUB' loaded"}));
    // Nothing saved for Normal: the set order comes from the widgets.
    EXPECT_EQ(linesWith(first, "Default set orderd list param => ").size(), 5u);
    // Two missions, the turret one in the rest room (saveId 1) instead of the laser one,
    // then set order with the first mission dragged to the third place.
    EXPECT_EQ(linesWith(first, "SAVE missionNumber => "),
              (std::vector<std::string>{"SAVE missionNumber => 2", "SAVE missionNumber => 2"}));
    auto random = linesWith(first, "SAVE json_randomMissionList => ");
    ASSERT_EQ(random.size(), 2u);
    EXPECT_NE(random[0].find("\"missionId\":4,\"roomId\":1}]}"), std::string::npos) << random[0];
    EXPECT_EQ(random[0].find("\"missionId\":0,"), std::string::npos) << random[0];
    EXPECT_EQ(linesWith(first, "SAVE isRandomOrder => ").back(), "SAVE isRandomOrder => 0");
    auto ordered = linesWith(first, "SAVE json_orderedMissionList => ").back();
    auto at = [&](int id) { return ordered.find("\"missionId\":" + std::to_string(id) + ","); };
    EXPECT_TRUE(at(2) < at(1) && at(1) < at(0) && at(0) < at(3)) << ordered;
    // Back in the game, Init loads the saved set of the level chosen.
    EXPECT_EQ(linesWith(first, "LOADED isRandomOrder => "),
              (std::vector<std::string>{"LOADED isRandomOrder => False"}));

    // The next start: Facile has nothing saved, Normal has; the screen restores itself.
    std::string second = run();
    EXPECT_EQ(linesWith(second, "No Param data saved").size(), 1u); // Facile, at the start
    EXPECT_EQ(linesWith(second, "Default set orderd list param => ").size(), 0u);
    EXPECT_EQ(linesWith(second, "LOADED missionNumber => 2").size(), 2u); // hub, then game
}

// The facilitator leaves the mission screen with "Retour" without saving and opens it
// again: it shows the edits as they stand, with the note that they are not saved, and
// the save writes what it shows. One status line tells the parameters' state.
TEST(DemoParamsScreen, AfterRetourTheScreenShowsWhatTheSaveWrites) {
    std::string script = slurp(demoPack() + "/scripts/params.json");
    nlohmann::json steps = nlohmann::json::parse(script), kept = nlohmann::json::array();
    for (auto& step : steps)
        if (step["at"].get<double>() <= 9.0) // up to the mission screen
            kept.push_back(step);
    for (auto& step : nlohmann::json::parse(R"([
            {"at": 10.0, "do": "click", "position": [140, 1640], "comment": "one mission"},
            {"at": 10.5, "do": "click", "position": [120, 1340], "comment": "the laser leaves"},
            {"at": 11.0, "do": "click", "position": [800, 320], "comment": "Retour"},
            {"at": 12.0, "do": "click", "position": [540, 1060], "comment": "the screen again"},
            {"at": 13.5, "do": "click", "position": [280, 320], "comment": "save"}])"))
        kept.push_back(step);
    ::test::DemoScriptRun run("scripts/params.json");
    std::string error;
    ASSERT_TRUE(run.loadText(kept.dump(), error)) << error;
    auto* params = run.world().assets().get<ParamManager>("missions/params");
    ASSERT_TRUE(params);
    auto text = [&](const char* object) {
        engine::SceneObject* o = run.world().find(object);
        return o ? o->getComponent<engine::Text>()->text : std::string("(no ") + object + ")";
    };
    // The missions the screen shows chosen, by name.
    auto shownChosen = [&] {
        std::set<std::string> on;
        for (ParamSlot* slot : run.world().findObjectsOfType<ParamSlot>())
            for (const Slot& s : slot->randList)
                if (s.toggle && s.toggle->isOn())
                    on.insert(s.toggle->object().name().substr(std::string("Random ").size()));
        return on;
    };
    auto held = [&] {
        std::set<std::string> names;
        for (const MissionParamList& e : params->randomMissionList)
            names.insert(e.mission->name());
        return names;
    };
    bool looked = false, lookedAfterSave = false, lookedAtHub = false;
    std::set<std::string> shownBeforeSave;
    run.run([&] {
        if (!looked && run.now() >= 13.0) {
            looked = true;
            EXPECT_EQ(shownChosen(), held());
            EXPECT_EQ(held().count("Mission_Laser"), 0u);
            shownBeforeSave = shownChosen();
            EXPECT_EQ(text("Params Canvas/Count"), "Nombre de missions : 1");
            EXPECT_EQ(text("Params Canvas/Unsaved"), "modifications non enregistrées");
        }
        if (!lookedAtHub && run.now() >= 11.5) {
            lookedAtHub = true; // the hub, after Retour: the edits wait for a save
            EXPECT_EQ(text("Hub Canvas/Unsaved"), "modifications non enregistrées");
        }
        if (!lookedAfterSave && run.now() >= 14.0) {
            lookedAfterSave = true;
            EXPECT_EQ(text("Params Canvas/Unsaved"), "");
            EXPECT_EQ(text("Params Canvas/Info").rfind("paramètres sauvegardés ! ", 0), 0u)
                << text("Params Canvas/Info");
            // One status line: no other text of the screen tells the state.
            EXPECT_EQ(run.world().find("Params Canvas/Validity"), nullptr);
        }
    });
    ASSERT_TRUE(looked && lookedAfterSave && lookedAtHub);
    auto logged = [&](const std::string& needle) {
        std::vector<std::string> out;
        for (const std::string& line : run.log().texts())
            if (line.find(needle) != std::string::npos)
                out.push_back(line);
        return out;
    };
    auto saved = logged("SAVE json_randomMissionList => ");
    ASSERT_EQ(saved.size(), 1u);
    for (const auto& [name, id] :
         std::vector<std::pair<std::string, int>>{{"Mission_Laser", 0},
                                                  {"Mission_Reversi", 1},
                                                  {"Mission_CircleHop", 2},
                                                  {"Mission_ColourCode", 3},
                                                  {"Mission_Turret", 4}})
        EXPECT_EQ(saved[0].find("\"missionId\":" + std::to_string(id) + ",") != std::string::npos,
                  shownBeforeSave.count(name) == 1)
            << name << " in " << saved[0];
    EXPECT_EQ(logged("SAVE missionNumber => "),
              (std::vector<std::string>{"SAVE missionNumber => 1"}));
    EXPECT_EQ(logged("SAVE isRandomOrder => "),
              (std::vector<std::string>{"SAVE isRandomOrder => 1"}));
}

// The facilitator sees which level and which mission count hold: in the demo's
// parameter script, on every frame where the value is the one of the frame before,
// exactly the button of that value is selected.
TEST(DemoParamsChoices, TheChosenLevelAndCountAreSelected) {
    ::test::DemoScriptRun run("scripts/params.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    auto* count = run.world().assets().get<IntVariable>("missions/params/missionNumber");
    auto* params = run.world().assets().get<ParamManager>("missions/params");
    ASSERT_TRUE(count && params);
    int framesSeen = 0, last = count->Value();
    const DenumVariable* lastLevel = params->difficultyLevel;
    run.run([&] {
        for (ParamChoiceView* view : run.world().findObjectsOfType<ParamChoiceView>()) {
            if (count->Value() != last || params->difficultyLevel != lastLevel)
                continue;
            ++framesSeen;
            int selected = 0;
            for (size_t i = 0; i < view->buttons.size(); ++i) {
                engine::Button* b = view->buttons[i].get();
                ASSERT_NE(b, nullptr);
                const bool holds = view->number ? view->numbers.at(i) == count->Value()
                                                : view->levels.at(i) == params->difficultyLevel;
                EXPECT_EQ(b->selected, holds) << b->object().name() << " at " << run.now();
                selected += b->selected;
            }
            EXPECT_LE(selected, 1);
        }
        last = count->Value();
        lastLevel = params->difficultyLevel;
    });
    EXPECT_GT(framesSeen, 0);
}

} // namespace
} // namespace game
