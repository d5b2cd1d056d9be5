// The demo pack's parameter screen, run as the headless runner runs it: the hidden
// three-finger entry, the hub, the mission parameters, saving, and back to the game.

#include "engine/content/Pack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "frontend/CommandLine.h"
#include "missions/ParamManager.h"
#include "missions/screens/ParamChoiceView.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/DemoScriptRun.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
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

struct DemoParamsScreen : ::test::TestWorld {};

TEST_F(DemoParamsScreen, TheValidityIsShownInWords) {
    std::vector<engine::content::LoadError> errors;
    auto pack = engine::content::Pack::load(world, demoPack(), errors);
    ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
    pack->start(world);
    world.scenes().loadScene("PARAMS");
    frames(2);
    auto* validity = world.assets().get<IntVariable>("missions/params/paramValidity");
    engine::SceneObject* shown = world.find("Params Canvas/Validity");
    ASSERT_TRUE(validity && shown);
    const std::pair<int, const char*> cases[] = {
        {1, "État : paramètres valides"},
        {-1, "État : paramètres invalides, à corriger"},
        {-2, "État : valides, à sauvegarder avant de jouer"},
        {0, "État : pas encore vérifiés"}};
    for (auto& [value, words] : cases) {
        validity->SetValue(value);
        EXPECT_EQ(shown->getComponent<engine::Text>()->text, words) << value;
    }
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
