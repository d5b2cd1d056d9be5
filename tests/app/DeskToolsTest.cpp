// The player's desk tools without a window: finger ids for touch-screen and pinned
// mouse fingers, and the target prompt's reading of what was typed.

#include "app/player/DeskTools.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace player {
namespace {

using engine::Input;
using engine::TouchPhase;

std::vector<int> fingerIds(const Input& in) {
    std::vector<int> ids;
    for (auto& t : in.touches())
        ids.push_back(t.fingerId);
    return ids;
}

TEST(DeskFingers, EachFingerTakesTheLowestFreeIdAndPinnedOnesLiftTogether) {
    Input in;
    Fingers f;
    // SDL's finger ids are large and per device; the engine's are small.
    f.screen(TouchPhase::Began, 7, 9001, {10, 10}, in);
    f.screen(TouchPhase::Began, 8, 9001, {20, 20}, in);
    f.pin({30, 30}, in);
    EXPECT_EQ(fingerIds(in), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(in.primaryFinger(), 0);
    f.screen(TouchPhase::Moved, 8, 9001, {25, 25}, in);
    EXPECT_EQ(in.touches()[1].position.x, 25);
    f.screen(TouchPhase::Ended, 7, 9001, {10, 10}, in);
    f.screen(TouchPhase::Moved, 7, 9001, {99, 99}, in); // a lifted finger is forgotten
    // Lifted in the frame it touched, it is seen ending in the next one: its id is not
    // given away before.
    in.endFrame();
    f.screen(TouchPhase::Began, 7, 3, {35, 35}, in);
    EXPECT_EQ(fingerIds(in), (std::vector<int>{0, 1, 2, 3}));
    f.screen(TouchPhase::Ended, 7, 3, {35, 35}, in);
    in.endFrame();
    in.endFrame();
    EXPECT_EQ(fingerIds(in), (std::vector<int>{1, 2}));
    f.screen(TouchPhase::Began, 7, 4, {40, 40}, in); // id 0 is free again
    EXPECT_EQ(fingerIds(in).back(), 0);
    f.pin({50, 50}, in);
    EXPECT_EQ(f.pinnedCount(), 2u);
    in.endFrame();
    f.liftPinned(in);
    in.endFrame();
    EXPECT_EQ(f.pinnedCount(), 0u);
    EXPECT_EQ(fingerIds(in), (std::vector<int>{1, 0}));
}

TEST(DeskTargetPrompt, AnEntryNamesOneTargetByNumberNameOrCardLabelOrSaysWhyNot) {
    // The current room's targets as the cards show them, and two the cards do not show.
    const std::vector<DeskTarget> targets = {{"Datacenter_start", "Départ"},
                                             {"Datacenter_game", "Jeu"},
                                             {"Datacenter_tool1", "Indice 1"},
                                             {"restRoom_start", ""},
                                             {"restRoom_game", ""}};
    struct Case {
        const char* entry;
        const char* target;  // empty: none
        const char* problem; // a part of the problem shown
    } cases[] = {
        {"2", "Datacenter_game", ""},
        {" 3 ", "Datacenter_tool1", ""},
        {"0", "", "pas de cible numéro 0 (1 à 5)"},
        {"6", "", "pas de cible numéro 6"},
        {"99999999999999999999", "", "pas de cible numéro"},
        {"dep", "Datacenter_start", ""}, // the card's label, without case or accent
        {"DÉPART", "Datacenter_start", ""},
        {"jeu", "Datacenter_game", ""}, // a whole label wins over names holding it
        {"restroom_start", "restRoom_start", ""},
        {"tool1", "Datacenter_tool1", ""},
        {"_game", "", "« _game » désigne 2 cibles : Jeu (Datacenter_game), restRoom_game"},
        {"cuisine", "", "aucune cible imprimée « cuisine »"},
        {"", "", "tapez le nom, l'étiquette ou le numéro"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(TargetPrompt::resolve(targets, c.entry, problem, DeskLanguage::French), c.target)
            << c.entry;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.entry << ": " << problem;
        EXPECT_EQ(problem.empty(), *c.problem == '\0') << c.entry;
    }
    std::string problem;
    EXPECT_EQ(TargetPrompt::resolve({}, "1", problem, DeskLanguage::French), "");
    EXPECT_NE(problem.find("aucune cible imprimée n'est encore active"), std::string::npos);
    EXPECT_EQ(TargetPrompt::resolve(targets, "kitchen", problem, DeskLanguage::English), "");
    EXPECT_NE(problem.find("no printed target called 'kitchen'"), std::string::npos);
}

TEST(DeskTargetPrompt, FoldingDropsCaseAndAccentsOnly) {
    EXPECT_EQ(folded("Départ — salle d'Entraînement"), "depart — salle d'entrainement");
    EXPECT_EQ(folded("ÇA Œuvre ß ×÷"), "ca oeuvre ss ×÷");
    EXPECT_EQ(folded("\xC3"), "\xC3"); // a cut sequence stays as it is
}

TEST(DeskTargetPrompt, ErasingTakesOneWholeCharacter) {
    TargetPrompt p;
    p.start();
    p.type("sall\xC3\xA9"); // "sallé"
    p.erase();
    EXPECT_EQ(p.lines(0, DeskLanguage::French).at(1), "> sall_");
    p.close();
    EXPECT_TRUE(p.lines(0, DeskLanguage::French).empty());
}

} // namespace
} // namespace player
