// The demo pack's laser-mirror board, run as the headless runner runs its solving
// script: the dragged block follows the pointer through the manager's drag list
// (wired to the board's follow drag by the scene), then drops one cell down and the
// blue beam wins.

#include "framework/variables/IntVariable.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "tests/support/DemoScriptRun.h"

#include <gtest/gtest.h>
#include <optional>

namespace game {
namespace {

TEST(DemoLaserBoard, TheDraggedBlockFollowsThePointerThenDropsOneCellAndWins) {
    using namespace engine;
    ::test::DemoScriptRun run("scripts/laser_mirror_solve.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    World& world = run.world();

    // The script presses the block at 6.0, moves the pointer at 6.1 and 6.2 and
    // releases it at 6.3.
    std::optional<Vec2> start, midDrag;
    run.run([&] {
        double now = run.now();
        SceneObject* block = world.find("Laser Mirror/Board/Bloc");
        if (!block)
            return;
        if (now < 6.0 && !start)
            start = block->transform().position().xy();
        if (now > 6.22 && now < 6.28)
            midDrag = block->transform().position().xy();
    });
    ASSERT_TRUE(start && midDrag);
    // Mid-drag the block has left its cell centre downwards, along the column only and
    // by less than a whole cell.
    EXPECT_FLOAT_EQ(midDrag->x, start->x);
    EXPECT_LT(midDrag->y, start->y - 0.1f);
    EXPECT_GT(midDrag->y, start->y - 0.99f);

    auto* manager = world.assets().get<MissionManager>("missions/manager");
    ASSERT_TRUE(manager && !manager->missionDataList.empty());
    ASSERT_NE(manager->missionDataList[0]->gameState, nullptr);
    EXPECT_EQ(manager->missionDataList[0]->gameState->Value(), 1);
    for (auto& line : run.log().lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(DemoLaserBoard, ABoardLeftBeforeItsCheckHasNoResultAndIsWonWhenPlayedAgain) {
    using namespace engine;
    ::test::DemoScriptRun run("scripts/laser_mirror_quit.json");
    std::string error;
    ASSERT_TRUE(run.load(error)) << error;
    World& world = run.world();
    auto* manager = world.assets().get<MissionManager>("missions/manager");
    ASSERT_NE(manager, nullptr);
    auto gameState = [&] {
        const auto& missions = manager->missionDataList;
        return missions.empty() || !missions[0]->gameState ? -99 : missions[0]->gameState->Value();
    };

    // The board is left at 6.5 s, before the check of its winning move; the time
    // limit passes at 35 s; it is played again at 41 s.
    bool boardShownWhileLeft = false;
    int stateWhileLeft = 99;
    run.run([&] {
        double now = run.now();
        if (now > 7.0 && now < 40.5) {
            SceneObject* board = world.find("Laser Mirror/Board");
            boardShownWhileLeft = boardShownWhileLeft || (board && board->activeInHierarchy());
            stateWhileLeft = gameState();
        }
    });
    EXPECT_FALSE(boardShownWhileLeft);
    EXPECT_EQ(stateWhileLeft, 0);
    EXPECT_EQ(gameState(), 1);
    for (auto& line : run.log().lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

} // namespace
} // namespace game
