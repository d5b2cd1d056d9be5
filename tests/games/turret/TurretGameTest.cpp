// The turret game: taps fire the turrets in turn, bullets take the target's lives and
// the last one wins, a target at a wall is a miss that starts the row again.

#include "tests/games/turret/TurretFixture.h"

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace test {
namespace {

using engine::Vec2;

bool hasError(const engine::LogCapture& log, const std::string& part) {
    for (auto& l : log.lines)
        if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_F(TurretGame, TapsFireTheTurretsInTurnAndTheLastStaysMarkedOnceAllHaveFired) {
    build({launcher(), {TurretType::BULLET, {0, -2}}, {TurretType::SOLIDE, {1, -2}}});
    world.step();
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    for (auto* t : turrets)
        EXPECT_EQ(t->gameController.get(), controller);

    tap();
    EXPECT_EQ(index->Value(), 1);
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
    ASSERT_EQ(targets().size(), 1u);
    EXPECT_EQ(targets()[0]->gameController.get(), controller);
    EXPECT_EQ(&targets()[0]->transform().parent()->object(), turrets[0]->spawnPos.get());

    tap();
    tap();
    EXPECT_EQ(index->Value(), 3);
    EXPECT_EQ(indexNotices, 3);
    EXPECT_EQ(shotsUnder(1), 1);
    EXPECT_EQ(shotsUnder(2), 1);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));

    // Every turret has fired: a fourth tap fires nothing and changes nothing.
    tap();
    EXPECT_EQ(index->Value(), 3);
    EXPECT_EQ(indexNotices, 3);
    EXPECT_EQ(shotsUnder(0) + shotsUnder(1) + shotsUnder(2), 3);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));
}

TEST_F(TurretGame, AGameLeftTakesItsShotsAwayAndStartsAgainFromTheFirstTurret) {
    build({launcher(), {TurretType::BULLET, {0, -2}}, {TurretType::SOLIDE, {1, -2}}});
    world.step();
    tap();
    tap();
    ASSERT_EQ(targets().size(), 1u);
    controller->QuitGame();
    EXPECT_TRUE(targets().empty());
    EXPECT_EQ(shotsUnder(0) + shotsUnder(1) + shotsUnder(2), 0);
    EXPECT_EQ(index->Value(), 0);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    tap();
    EXPECT_EQ(targets().size(), 1u);
}

TEST_F(TurretGame, OnlyThePrimaryPointerFiresAndATouchCountsOnce) {
    build({{TurretType::SOLIDE, {0, -2}},
           {TurretType::SOLIDE, {1, -2}},
           {TurretType::SOLIDE, {2, -2}}});
    world.step();
    world.input().pointerDown({1, 1}, 1); // the right button
    world.step();
    EXPECT_EQ(index->Value(), 0);
    world.input().pointerDown({1, 1}, 0); // a tap that comes as both touch and press
    world.input().touchDown(0, {1, 1});
    world.step();
    EXPECT_EQ(index->Value(), 1);
    world.input().touchDown(1, {2, 2}); // a second finger while the first is down
    world.step();
    EXPECT_EQ(index->Value(), 1);
    world.input().pointerUp({1, 1}, 0);
    world.input().touchUp(0, {1, 1});
    world.input().touchUp(1, {2, 2});
    world.step();
    world.input().touchDown(0, {1, 1});
    world.step();
    EXPECT_EQ(index->Value(), 2);
}

TEST_F(TurretGame, ATargetOfTwoLivesTakesTwoBulletsThenWinsAndTheWallTurnsGreenSilently) {
    bulletSpeed->Value(0); // the bullets wait on the target's line
    build({{TurretType::BULLET, {-1, 0}}, {TurretType::BULLET, {1, 0}}, launcher()});
    world.step();
    tap();
    tap();
    tap();
    ASSERT_EQ(targets().size(), 1u);
    game::ps_Target* t = targets()[0];
    EXPECT_EQ(t->myBodyRenderer->color, kLives[2]);

    // x = -3 + 2t: it reaches the first bullet after about 0.85 s.
    advance(1.0);
    ASSERT_EQ(targets().size(), 1u);
    EXPECT_EQ(t->lives, 1);
    EXPECT_EQ(t->myBodyRenderer->color, kLives[1]);
    EXPECT_EQ(bullets().size(), 1u); // the first bullet is gone
    EXPECT_EQ(wins, 0);

    advance(1.0);
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(controller->touchedCounter, 1);
    EXPECT_EQ(controller->missedCounter, 0);
    EXPECT_EQ(wallColor->Value(), engine::Color::green());
    EXPECT_EQ(wallNotices, 0);
    EXPECT_EQ(controller->wall->color, engine::Color::green()); // painted every frame
    EXPECT_EQ(index->Value(), 3); // a win does not start the row again
}

TEST_F(TurretGame, ATargetAtAWallIsAMissThatStartsTheRowAgain) {
    wall({4, 0}, {0.5f, 10});
    build({launcher(), {TurretType::SOLIDE, {1, -2}}, {TurretType::SOLIDE, {2, -2}}});
    world.step();
    tap();
    tap();
    tap();
    ASSERT_EQ(index->Value(), 3);
    const int noticesBefore = indexNotices;

    advance(3.5); // x = -3 + 2t reaches the wall at x = 3.75 after about 3.4 s
    EXPECT_TRUE(targets().empty());
    EXPECT_EQ(wallColor->Value(), engine::Color::red());
    EXPECT_EQ(wallNotices, 0);
    // The wall shows the miss, then fades back to its colour while play goes on; the
    // variable keeps the miss.
    EXPECT_GT(controller->wall->color.r, 0.8f);
    EXPECT_LT(controller->wall->color.g, 0.2f);
    EXPECT_EQ(controller->missedCounter, 1);
    EXPECT_EQ(controller->touchedCounter, 0);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(index->Value(), 0);
    EXPECT_EQ(indexNotices, noticesBefore + 1);
    // The marker follows the index: the next tap fires the first turret.
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));

    advance(controller->missFadeSeconds);
    EXPECT_EQ(controller->wall->color, kWallStart);
    EXPECT_EQ(wallColor->Value(), engine::Color::red());

    tap();
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(index->Value(), 1);
}

TEST_F(TurretGame, ALaterTargetDestroyedWinsAgain) {
    lives = 1;
    bulletSpeed->Value(0);
    build({{TurretType::BULLET, {0, 0}}, launcher(), {TurretType::BULLET, {0, 0}}, launcher()});
    world.step();
    tap();
    tap();
    advance(2.0);
    EXPECT_EQ(wins, 1);
    tap();
    tap();
    advance(2.0);
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(controller->touchedCounter, 2);
}

TEST_F(TurretGame, ABulletVanishesAtItsFirstContactWhateverItTouches) {
    bulletSpeed->Value(0);
    // A bullet fired into an untagged solid block is spent there; the target then
    // passes through the block (a trigger takes no push) and meets no bullet.
    engine::SceneObject* block = wall({0, 0}, {0.5f, 0.5f}, "Untagged");
    build({{TurretType::BULLET, {0, 0}}, launcher()});
    world.step();
    tap();
    EXPECT_EQ(shotsUnder(0), 0);
    tap();
    advance(3.0);
    ASSERT_EQ(targets().size(), 1u);
    EXPECT_GT(targets()[0]->transform().position().x, 1.0f);
    EXPECT_EQ(targets()[0]->lives, 2);
    EXPECT_EQ(wins, 0);
    EXPECT_TRUE(block->activeSelf());
}

// A slow frame runs many physics steps before the end-of-frame destroy: a spent bullet
// and a finished target must not meet anything in the steps that follow.
TEST_F(TurretGame, ASpentShotTakesPartInNothingMoreInTheSameFrame) {
    lives = 1;
    wall({2, 0}, {0.5f, 10});
    bulletSpeed->Value(0);
    build({launcher(), {TurretType::BULLET, {-2, 0.25f}}, {TurretType::BULLET, {-2, -0.25f}}});
    world.step();
    tap();
    // Two bullets side by side (apart, or they would spend each other): the target
    // meets both in one step. Then, within the same slow frame, it flies on to the wall.
    tap();
    tap();
    dynamic_cast<engine::VirtualClock&>(world.clock()).setFrameRate(0.5);
    world.step(); // 2 s: 100 physics steps
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(controller->touchedCounter, 1);
    EXPECT_EQ(controller->missedCounter, 0);
    EXPECT_EQ(wallColor->Value(), engine::Color::green());
}

TEST_F(TurretGame, LivesWithNoColourAreAnErrorLineAndTheGameGoesOn) {
    lives = 0; // authored without lives: the first bullet takes it below zero
    colours = {kLives[0]};
    bulletSpeed->Value(0);
    build({{TurretType::BULLET, {0, 0}}, launcher()});
    world.step();
    tap();
    tap();
    advance(2.0);
    EXPECT_TRUE(hasError(log, "ps_Target 'Target': no colour for -1 lives"));
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(targets().empty());
}

TEST_F(TurretGame, AnIndexBelowTheListFiresTheFirstTurret) {
    index->Value(-2);
    build({{TurretType::SOLIDE, {0, -2}}, {TurretType::SOLIDE, {1, -2}}});
    world.step();
    EXPECT_EQ(marked(), (std::vector<bool>{true, false}));
    tap();
    EXPECT_TRUE(hasError(log, "nextTurretIndex -2 is below 0; the first turret fires"));
    EXPECT_EQ(shotsUnder(0), 1);
    EXPECT_EQ(index->Value(), 1);
    EXPECT_EQ(marked(), (std::vector<bool>{false, true}));
}

TEST_F(TurretGame, WiringErrorsNameTheTurretAndTheFieldAndTheRowGoesOn) {
    build({{TurretType::BULLET, {0, -2}},
           {TurretType::TARGET, {1, -2}},
           {TurretType::SOLIDE, {2, -2}}});
    turrets[0]->bulletTemplate = nullptr;
    turrets[1]->targetTemplate = solid; // its root has no ps_Target
    turrets[2]->spawnPos = nullptr;
    world.step();
    tap();
    tap();
    tap();
    EXPECT_TRUE(hasError(log, "ps_Turret 'Turret 0': bulletTemplate is not set"));
    EXPECT_TRUE(
        hasError(log, "ps_Turret 'Turret 1': the shot 'Solid' has no ps_Target on its root"));
    EXPECT_TRUE(hasError(log, "ps_Turret 'Turret 2': spawnPos is not set"));
    EXPECT_EQ(index->Value(), 3);
}

TEST_F(TurretGame, ATargetWithNoControllerStillEndsAtTheWall) {
    wall({-2, 0}, {0.5f, 10});
    engine::SceneObject* spawn = world.createObject("Spawn");
    spawn->transform().setPosition(Vec2{-3, 0});
    spawn->transform().setUp(Vec2{1, 0});
    world.instantiate(*target, &spawn->transform());
    advance(1.0);
    EXPECT_TRUE(hasError(log, "ps_Target 'Target': gameController is not set"));
    EXPECT_TRUE(targets().empty());
    EXPECT_EQ(wallColor->Value(), engine::Color::red());
}

} // namespace
} // namespace test
