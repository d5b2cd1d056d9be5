// The demo pack's turret board, played by its two scripts as the headless runner plays
// them: the facilitator keeps the turret mission alone, the players open its game and
// tap the row in turn.

#include "tests/support/DemoScriptRun.h"

#include "engine/physics/Rigidbody2D.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/IntVariable.h"

#include <gtest/gtest.h>

namespace test {
namespace {

std::vector<std::string> linesWith(const engine::LogCapture& log, const std::string& part) {
    std::vector<std::string> out;
    for (auto& l : log.lines)
        if (l.text.find(part) != std::string::npos)
            out.push_back(l.text);
    return out;
}

struct Outcome {
    int gameState = 0;
    engine::Color wall;
    bool crateSeen = false;
    bool crateLeft = false; // still there when the run ends
};

Outcome play(DemoScriptRun& run) {
    std::string error;
    EXPECT_TRUE(run.load(error)) << error;
    Outcome out;
    run.run([&] {
        if (run.world().find("Crate"))
            out.crateSeen = true;
    });
    for (auto* body : run.world().findObjectsOfType<engine::Rigidbody2D>(true))
        if (body->object().name() == "Crate")
            out.crateLeft = true;
    auto& assets = run.world().assets();
    out.gameState = assets.get<game::IntVariable>("missions/gameState/Mission_Turret")->Value();
    out.wall = assets.get<game::ColorVariable>("games/turret/wallColor")->Value();
    for (auto& line : run.log().lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    return out;
}

TEST(DemoTurret, TheWinningScriptHitsTheTargetTwiceAndWinsTheMissionGame) {
    DemoScriptRun run("scripts/turret_win.json");
    Outcome out = play(run);
    EXPECT_EQ(linesWith(run.log(), "' fires: "),
              (std::vector<std::string>{
                  "ps_Turret 'Lanceur' fires: Target", "ps_Turret 'Canon 1' fires: Bullet",
                  "ps_Turret 'Largueur' fires: Crate", "ps_Turret 'Canon 2' fires: Bullet"}));
    EXPECT_EQ(linesWith(run.log(), "' hit: ").size(), 2u);
    EXPECT_TRUE(run.log().contains("ps_GameController 'Board': target destroyed (1)"));
    EXPECT_TRUE(run.log().contains("Player Win Game"));
    EXPECT_TRUE(run.log().contains("games/turret/speech/win enters 'Text'"));
    EXPECT_EQ(out.gameState, 1);
    EXPECT_EQ(out.wall, engine::Color::green());
    // The dropped crate fell to the floor, which took it away.
    EXPECT_TRUE(out.crateSeen);
    EXPECT_FALSE(out.crateLeft);
}

TEST(DemoTurret, TheMissingScriptDropsTheCrateOnTheTargetAndTheRowStartsAgain) {
    DemoScriptRun run("scripts/turret_miss.json");
    Outcome out = play(run);
    auto misses =
        linesWith(run.log(), "'Board': a target reached a wall (1), back to the first turret");
    ASSERT_EQ(misses.size(), 1u);
    // It was the crate: launched at 18.5 s, the target would reach the right wall
    // about 4.9 s later.
    for (auto& l : run.log().lines) {
        if (l.text == misses[0]) {
            EXPECT_LT(l.time, 22.0);
        }
    }
    EXPECT_FALSE(run.log().contains("target destroyed"));
    EXPECT_EQ(linesWith(run.log(), "ps_Turret 'Lanceur' fires").size(), 2u);
    // The last tap lands on "Quitter le jeu", above the board: no turret fires from it.
    for (auto& l : run.log().lines)
        if (l.time >= 24.8) {
            EXPECT_EQ(l.text.find("' fires: "), std::string::npos) << l.time << " " << l.text;
        }
    EXPECT_TRUE(run.log().contains("script: click position=[540, 110]"));
    EXPECT_EQ(out.gameState, 0);
    EXPECT_EQ(out.wall, engine::Color::red());
    EXPECT_FALSE(out.crateLeft);
}

} // namespace
} // namespace test
