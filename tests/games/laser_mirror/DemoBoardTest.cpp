// The demo pack's laser-mirror board, run as the headless runner runs its solving
// script: the dragged block follows the pointer through the manager's drag list
// (wired to the board's follow drag by the scene), then drops one cell down and the
// blue beam wins.

#include "engine/content/CommandLine.h"
#include "engine/content/Pack.h"
#include "engine/content/Script.h"
#include "engine/prefs/PreferenceService.h"
#include "framework/variables/IntVariable.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <optional>

namespace game {
namespace {

using ::test::sourceDir;

TEST(DemoLaserBoard, TheDraggedBlockFollowsThePointerThenDropsOneCellAndWins) {
    using namespace engine;
    using namespace engine::content;
    const std::string demo = sourceDir() + "/content/demo";
    engine::test::TempFolder prefs;
    auto device = std::make_unique<ScriptedDevice>();
    ScriptedDevice* dev = device.get();
    World world(std::make_unique<VirtualClock>(60.0), std::move(device));
    world.system<PreferenceService>().setFile(prefs / "prefs.json");
    LogCapture log(world.log());
    CommandArgs args;
    args.command = "run";
    Session session{world, dev, demo, &args, {}, {}};

    std::vector<LoadError> errors;
    auto script = Script::load(demo + "/scripts/laser_mirror_solve.json", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front().text());
    auto pack = Pack::load(world, demo, errors);
    ASSERT_TRUE(pack) << (errors.empty() ? "" : errors.front().text());
    ASSERT_TRUE(script->checkAfterLoad(session, errors)) << errors.front().text();
    pack->start(world);

    // The script presses the block at 6.0, moves the pointer at 6.1 and 6.2 and
    // releases it at 6.3.
    const Ticks frame = secondsToTicks(1.0 / 60.0);
    const Ticks end = script->end() + secondsToTicks(1.0);
    std::optional<Vec2> start, midDrag;
    while (world.time().unscaledTimeTicks() < end) {
        auto later = std::move(session.nextFrame);
        session.nextFrame.clear();
        for (auto& f : later)
            f();
        script->runDue(world.time().unscaledTimeTicks() + frame, session);
        world.step();
        double now = ticksToSeconds(world.time().unscaledTimeTicks());
        SceneObject* block = world.find("Laser Mirror/Board/Bloc");
        if (!block)
            continue;
        if (now < 6.0 && !start)
            start = block->transform().position().xy();
        if (now > 6.22 && now < 6.28)
            midDrag = block->transform().position().xy();
    }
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
    for (auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    world.shutdown();
}

} // namespace
} // namespace game
