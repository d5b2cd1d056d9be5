/*
 * Plays missions against a manager wired by the shared fixture and checks what a player or script
 * would notice: the current mission, the app states, the speech, the rank, the raised events and
 * the log. Most tests follow one path: register targets, start the mission, scan, play the
 * mini-game, choose and confirm an answer, then move to the next mission. The fixture's `raised`
 * and `log` lists gather output across calls, so a test clears them before a step whose exact
 * output it compares. Two tests at the end use the bare fixture, one with a manager that has
 * nothing wired and one with too few authored missions.
 */
#include "tests/missions/MissionsFixture.h"

#include "engine/ui/Button.h"
#include "missions/MiniGameContract.h"

#include <algorithm>
#include <set>
#include <utility>

namespace game::test {
namespace {

// Starts each test on a three-mission list, so list positions and `missions` indices differ:
// position 0 is missions[1], position 1 is missions[0] and position 2 is missions[4].
class MissionManagerTest : public MissionsFixture {
protected:
    void SetUp() override {
        currentBuild->Value(1);
        params = makeParamManager();
        manager = makeMissionManager(params);
        // Must come before params->Init(), which fills the set-order list with defaults when this
        // is false; those defaults are then cleared to make room for the three missions below.
        isRandomOrder->Value(false);
        params->Init();
        params->orderedMissionList.clear(); // the defaults went to the set-order list
        // Set order: Reversi, Laser, Turret, each in its own room.
        params->AddOrderedMission(missionIds[1], roomIds[0]);
        params->AddOrderedMission(missionIds[0], roomIds[1]);
        params->AddOrderedMission(missionIds[4], roomIds[2]);
        manager->Init();
        // Several tests compare `raised` with an exact list, so events raised during the set-up
        // must not stay in it.
        raised.clear();
    }

    engine::Button* button(const std::string& name) {
        return world.createObject(name)->addComponent<engine::Button>();
    }

    // Plays the current mission to its answer.
    void answer(int choice, engine::Button* b) {
        // The button is recorded before the confirmation because ConfirmAnswer colours and
        // disables whichever button was recorded last.
        manager->SetLastMissionButton(b);
        manager->SelectAnswer(choice);
        manager->ConfirmAnswer();
    }

    ParamManager* params = nullptr;
    MissionManager* manager = nullptr;
};

TEST_F(MissionManagerTest, InitTakesTheListPublishesTheFirstMissionAndListensToTheGames) {
    ASSERT_EQ(manager->missionDataList.size(), 3u);
    EXPECT_EQ(manager->currentMissionData, missions[1]);
    EXPECT_EQ(manager->currentMissionRoomName->Value(), "Salle restRoom");
    EXPECT_EQ(manager->currentMissionColorName->Value(), "couleur 1");
    EXPECT_EQ(manager->maxMissionLimitString->Value(), "3");
    EXPECT_FALSE(manager->tutorialDisplayed);
    manager->onWinGame->Raise();
    manager->onLoseGame->Raise();
    EXPECT_TRUE(log.contains("Player Win Game"));
    EXPECT_TRUE(log.contains("Player Lose Game"));
    // Each return to the experience scene calls Init again: the games' ends are still
    // heard once each.
    const size_t win = manager->onWinGame->delegateCount();
    // Counts are compared before and after rather than with a fixed number, so other listeners on
    // these events do not matter.
    const size_t lose = manager->onLoseGame->delegateCount();
    manager->Init();
    EXPECT_EQ(manager->onWinGame->delegateCount(), win);
    EXPECT_EQ(manager->onLoseGame->delegateCount(), lose);
}

TEST_F(MissionManagerTest, AnEmptyListSendsTheAppToTheParameterScene) {
    // Registers an empty scene under the name Init asks for, so that the requested load has
    // something to open.
    world.scenes().addScene(-1, "PARAMS", [](engine::World&, engine::Scene&) {});
    params->orderedMissionList.clear();
    manager->Init();
    // Init only requests the scene. The load is still pending here and is carried out by the frame
    // that follows.
    EXPECT_TRUE(world.scenes().loadPending());
    frames(1);
    EXPECT_NE(world.scenes().sceneByName("PARAMS"), nullptr);
}

TEST_F(MissionManagerTest, TheShuffleNeverDrawsTheLastPositionAndKeepsEveryMission) {
    std::set<std::vector<MissionData*>> orders;
    MissionData* last = manager->missionDataList.back();
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        world.random().seed(seed);
        // The list is put back for each seed; otherwise each shuffle would start from the previous
        // result and `last` would no longer be the mission that began in position 2.
        manager->missionDataList = {missions[1], missions[0], missions[4]};
        manager->SetRandomMissionDataOrder();
        // Both copies are sorted by pointer, an order without meaning, only to show that the
        // shuffle neither loses nor repeats a mission.
        auto order = manager->missionDataList;
        auto sorted = order;
        std::sort(sorted.begin(), sorted.end());
        auto expected = std::vector<MissionData*>{missions[1], missions[0], missions[4]};
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected);
        // Position 2 is only ever swapped with 0 or 1 at the last step.
        EXPECT_NE(order[2], last);
        // The mission that began last ends in position 0 or 1, and the other two can stand in
        // either order around it: 2 x 2 = 4 of the 6 permutations. The 200 seeds are there to make
        // all four turn up.
        orders.insert(order);
        EXPECT_NE(manager->GetRandomMissionData(), manager->missionDataList.back());
    }
    // With draws 0 and 1 only, exactly four orders can come out.
    EXPECT_EQ(orders.size(), 4u);
    // With a single mission the rule about the last position gives way: the list stays as it is
    // and the draw returns that one mission.
    manager->missionDataList = {missions[2]};
    manager->SetRandomMissionDataOrder();
    EXPECT_EQ(manager->missionDataList, std::vector<MissionData*>{missions[2]});
    EXPECT_EQ(manager->GetRandomMissionData(), missions[2]);
}

TEST_F(MissionManagerTest, TheTutorialPlaysOnceOnTheFirstMission) {
    manager->CheckToDisplayTutorial();
    EXPECT_EQ(menu->actualState, manager->tutorialAppState);
    EXPECT_EQ(autoSpeech->Value(), graphs[0]);
    EXPECT_TRUE(manager->tutorialDisplayed);
    // Emptied so that a second playing of the tutorial speech would show up as a new value.
    autoSpeech->Value(nullptr);
    manager->CheckToDisplayTutorial();
    EXPECT_EQ(menu->actualState, nullptr);
    EXPECT_EQ(autoSpeech->Value(), nullptr);
    // Nor on a later mission.
    manager->tutorialDisplayed = false;
    // The flag has just been reset, so only the position in the list can hold the tutorial back
    // here.
    manager->NextMission();
    manager->CheckToDisplayTutorial();
    EXPECT_EQ(menu->actualState, nullptr);
}

TEST_F(MissionManagerTest, StartMissionScanAndGameMoveTheMachinesAndRaiseTheEvents) {
    std::vector<int> states;
    // The listener runs on every write, even one that leaves the value at 0, which is how repeated
    // zeros can appear in `states`.
    gameStates[1]->onChange.add([&] { states.push_back(gameStates[1]->Value()); });
    manager->RegisterTarget(missionIds[1], "reversi_start", TargetType::START);
    manager->RegisterTarget(missionIds[1], "reversi_tool", TargetType::TOOL_02);
    manager->RegisterTarget(missionIds[1], "reversi_game", TargetType::GAME);
    manager->RegisterTarget(missionIds[0], "laser_start", TargetType::START);
    EXPECT_EQ(missions[1]->targetPacks.size(), 3u);
    EXPECT_EQ(missions[0]->targetPacks.size(), 1u);
    EXPECT_TRUE(manager->IsTargetInActualMission(missionIds[1]));
    EXPECT_FALSE(manager->IsTargetInActualMission(missionIds[0]));

    manager->StartMission();
    EXPECT_TRUE(manager->IsMissionStarted());
    // StartMission scans the START target itself, so no separate SetTargetAsScanned call is needed
    // for it. That is also why onScanTarget comes before onMissionStart in the list below.
    EXPECT_TRUE(missions[1]->targetPacks[0].allreadySeen);
    EXPECT_EQ(targetRoom->actualState, missionIds[1]);
    manager->SetTargetAsScanned(TargetType::TOOL_02);
    EXPECT_EQ(raised, (std::vector<std::string>{"onScanTarget", "onMissionStart", "onScanTarget",
                                                "onTool_02Scan"}));
    raised.clear();

    // A mission without its game's state opens nothing, and says so.
    auto* game = std::exchange(missions[1]->game, nullptr);
    // Even without a state to open, this call resets the mini-game's result to 0; it accounts for
    // one of the three zeros checked at the end.
    manager->StartGame();
    EXPECT_TRUE(log.containsError(": game is not set (StartGame): the app moves to no state"));
    missions[1]->game = game;
    raised.clear();
    manager->StartGame();
    EXPECT_EQ(global->actualState, gameStateIds[1]);
    EXPECT_EQ(menu->actualState, nullptr);
    EXPECT_EQ(raised, std::vector<std::string>{"onStartGame"});
    // Ends the mini-game as lost with no speech, which writes -1 to the game state. The events it
    // raises are then cleared so that only those of ExitGame are compared.
    EndMiniGame(*manager, manager, nullptr, manager->onLoseGame, MiniGameOutcome::Lost);
    raised.clear();
    // Leaving the game counts as scanning the GAME target. START and TOOL_02 have been seen
    // already, so this is the last of the three packs and the mission's targets are complete
    // before onExitGame is raised.
    manager->ExitGame();
    EXPECT_TRUE(missions[1]->allTargetsScanned);
    EXPECT_EQ(raised, (std::vector<std::string>{"onScanTarget", "onGame_Scan",
                                                "onAllStargetsScanned", "onExitGame"}));
    EXPECT_TRUE(log.contains("All Targets Scanned !"));
    // Started, the game started twice (the first time without its state), lost.
    EXPECT_EQ(states, (std::vector<int>{0, 0, 0, -1}));
}

TEST_F(MissionManagerTest, AllScannedWithNoPacksAndNeverWithTwoPacksOfOneKind) {
    // With no packs registered nothing is left unseen, so a scan of any kind, even NONE, completes
    // the targets.
    manager->SetTargetAsScanned(TargetType::NONE);
    EXPECT_EQ(raised, (std::vector<std::string>{"onScanTarget", "onAllStargetsScanned"}));
    EXPECT_TRUE(missions[1]->allTargetsScanned);

    manager->NextMission();
    // The names differ, so both packs are kept although their kind is the same. A scan marks only
    // the first pack of its kind, and repeating it marks that same one again, so `tool b` stays
    // unseen and the mission stays incomplete.
    manager->RegisterTarget(missionIds[0], "tool a", TargetType::TOOL_01);
    manager->RegisterTarget(missionIds[0], "tool b", TargetType::TOOL_01);
    raised.clear();
    for (int i = 0; i < 3; ++i)
        manager->SetTargetAsScanned(TargetType::TOOL_01);
    EXPECT_TRUE(missions[0]->targetPacks[0].allreadySeen);
    EXPECT_FALSE(missions[0]->targetPacks[1].allreadySeen);
    EXPECT_FALSE(missions[0]->allTargetsScanned);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "onAllStargetsScanned"), 0);
}

// The mission map chosen twice registers its room's targets twice; the mission must still
// be completed by scanning each once.
TEST_F(MissionManagerTest, ARepeatedRegistrationKeepsOnePackAndTheMissionCanBeCompleted) {
    for (int i = 0; i < 2; ++i) {
        manager->RegisterTarget(missionIds[1], "reversi_start", TargetType::START);
        manager->RegisterTarget(missionIds[1], "reversi_game", TargetType::GAME);
    }
    // Two packs, not four: a registration with the same mission, name and kind adds nothing. A
    // second copy would stay unseen, as in the test above, and block completion.
    ASSERT_EQ(missions[1]->targetPacks.size(), 2u);
    manager->StartMission();
    // START was marked by StartMission, so the GAME scan alone finishes the set.
    manager->SetTargetAsScanned(TargetType::GAME);
    EXPECT_TRUE(missions[1]->allTargetsScanned);
}

// A confirmation counts only an answer chosen in this mission: with none chosen, or only one
// chosen in the mission before, it is a wrong answer (-1), the mission is done and the
// play-through goes on to the final state.
TEST_F(MissionManagerTest, ConfirmingWithNoAnswerChosenInThisMissionIsAWrongAnswer) {
    // The right answer, but chosen too early: StartMission drops it, so the confirmation below
    // must record -1 and not this value.
    manager->SelectAnswer(missions[1]->correctAnswer);
    manager->StartMission();
    manager->SetLastMissionButton(button("first"));
    manager->ConfirmAnswer();
    EXPECT_TRUE(missions[1]->missionDone);
    EXPECT_FALSE(missions[1]->userAnswerIsCorrect);
    EXPECT_EQ(missions[1]->userAnswer, -1);
    EXPECT_TRUE(log.contains("ConfirmAnswer: no answer is chosen; it counts as a wrong answer"));
    // Scripts see the answer and the rank in the log.
    EXPECT_TRUE(log.contains("answered -1: wrong"));
    EXPECT_TRUE(log.contains("rank: "));

    manager->NextMission();
    manager->StartMission();
    answer(missions[0]->correctAnswer, button("second"));
    EXPECT_TRUE(missions[0]->userAnswerIsCorrect);
    EXPECT_TRUE(log.contains("answered " + std::to_string(missions[0]->correctAnswer) + ": right"));

    manager->NextMission();
    manager->StartMission();
    // The second mission's right answer was the last one chosen. Confirming here without a new
    // choice shows that it does not carry over into the third mission.
    manager->SetLastMissionButton(button("third"));
    manager->ConfirmAnswer();
    EXPECT_EQ(missions[4]->userAnswer, -1);
    manager->NextMission();
    EXPECT_EQ(global->actualState, manager->finalAppState);
    EXPECT_FALSE(log.containsError("has no following mission"));
}

TEST_F(MissionManagerTest, ConfirmAnswerColoursTheButtonSetsTheDebriefAndPlaysTheSpeech) {
    auto* done = make<engine::AnimatorController>("missionDone");
    missions[1]->missionDoneSpeech = done;
    engine::Button* right = button("answer right");
    // A copy taken before the answer, used to show that only disabledColor is changed.
    engine::ColorBlock before = right->colors;
    answer(missions[1]->correctAnswer, right);
    EXPECT_TRUE(missions[1]->missionDone);
    EXPECT_TRUE(missions[1]->userAnswerIsCorrect);
    EXPECT_EQ(missions[1]->userAnswer, 1);
    // The button is made non-interactable by the confirmation, so the disabled colour is the one
    // that carries the verdict: green for right, red for wrong.
    EXPECT_EQ(right->colors.disabledColor, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(right->colors.normalColor, before.normalColor);
    EXPECT_EQ(right->colors.pressedColor, before.pressedColor);
    EXPECT_FALSE(right->interactable);
    EXPECT_EQ(debriefs[1]->value, "bravo 1");
    EXPECT_EQ(autoSpeech->Value(), done);
    EXPECT_EQ(manager->userRank->Value(), "Agent");

    manager->NextMission();
    EXPECT_EQ(autoSpeech->Value(), graphs[2]);
    engine::Button* wrong = button("answer wrong");
    // One more than the right answer is wrong whatever that answer is, so the test does not depend
    // on the mission's data.
    answer(missions[0]->correctAnswer + 1, wrong);
    EXPECT_FALSE(missions[0]->userAnswerIsCorrect);
    EXPECT_EQ(wrong->colors.disabledColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(debriefs[0]->value, "dommage 0");
    // One right answer out of two given leaves the rank where the first answer put it; a wrong
    // answer does not lower it.
    EXPECT_EQ(manager->userRank->Value(), "Agent");
}

TEST_F(MissionManagerTest, ConfirmAnswerWithoutARecordedButtonStillCountsTheAnswer) {
    manager->SelectAnswer(missions[1]->correctAnswer);
    manager->ConfirmAnswer();
    EXPECT_TRUE(log.containsError("has no button recorded by SetLastMissionButton"));
    EXPECT_TRUE(missions[1]->missionDone);
    EXPECT_EQ(manager->userRank->Value(), "Agent");
    // A recorded button destroyed since reads as none.
    manager->NextMission();
    engine::Button* gone = button("gone");
    manager->SetLastMissionButton(gone);
    world.destroyImmediate(&gone->object());
    // The first confirmation logged the same error, so the log is emptied to make sure the text
    // found below comes from the destroyed button.
    log.clear();
    manager->ConfirmAnswer();
    EXPECT_TRUE(log.containsError("has no button recorded"));
}

TEST_F(MissionManagerTest, RankTables) {
    // One row: the number of ranks, the mission limit, the right answers given and the expected
    // position in the rank list.
    struct Case {
        int ranks, missionNumber, right, index;
    };
    std::vector<Case> cases;
    for (int c = 0; c <= 3; ++c)
        cases.push_back({4, 3, c, c});
    // Expected ranks for 0 to 5 right answers of 5. They match right x (ranks - 1) / missions,
    // rounded down: 2 x 3 / 5 = 1.2 gives 1, and 4 x 3 / 5 = 2.4 gives 2. With 3 missions the same
    // sum gives the number of right answers itself.
    int five[] = {0, 0, 1, 1, 2, 3};
    for (int c = 0; c <= 5; ++c)
        cases.push_back({4, 5, c, five[c]});
    // A limit of zero missions must give the lowest rank, without an error, although two answers
    // are right.
    cases.push_back({4, 0, 2, 0});
    std::vector<MissionData*> all(missions.begin(), missions.end());
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.ranks << " ranks, " << c.missionNumber << " missions, "
                                        << c.right << " right");
        manager->gameRankList.clear();
        for (int r = 0; r < c.ranks; ++r)
            manager->gameRankList.push_back("rank" + std::to_string(r));
        missionNumber->Value(c.missionNumber);
        manager->missionDataList = all;
        // Writes all five flags, so right answers from the previous case are cleared as well as
        // new ones set.
        for (int i = 0; i < 5; ++i)
            missions[i]->userAnswerIsCorrect = i < c.right;
        manager->UpdateGameRank();
        EXPECT_EQ(manager->userRank->Value(), "rank" + std::to_string(c.index));
    }
    // An index outside the list is kept inside but logged as an error, so a log free of errors
    // shows that no case reached its rank that way.
    for (auto& line : log.lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(MissionManagerTest, RankOutsideTheListIsKeptInsideAndReported) {
    manager->missionDataList = missions;
    for (auto* m : missions)
        m->userAnswerIsCorrect = true;
    // 5 x (4 - 1) / 3 = 5 lies beyond the last index, 3, so the last rank is given and the error
    // names the figures.
    missionNumber->Value(3); // five right answers for three missions
    manager->UpdateGameRank();
    EXPECT_EQ(manager->userRank->Value(), "Chef");
    EXPECT_TRUE(log.containsError("5 right answers of 3 give rank 5, outside the 4 ranks"));
    // With no ranks there is nothing to choose from: the published rank keeps its old value and an
    // error is logged.
    manager->gameRankList.clear();
    manager->userRank->Value("unchanged");
    manager->UpdateGameRank();
    EXPECT_EQ(manager->userRank->Value(), "unchanged");
    EXPECT_TRUE(log.containsError("gameRankList is empty"));
}

TEST_F(MissionManagerTest, NextMissionEndsAtTheLimitAndWithoutAFollowingMission) {
    // The limit is now below the list's length of three, so the play-through must end after the
    // second mission and missions[4] is not reached.
    missionNumber->Value(2);
    // Choice 0 is wrong for this mission, whose right answer is 1. Only being done counts towards
    // the end of the play-through, not being right.
    answer(0, button("b1"));
    manager->NextMission();
    EXPECT_EQ(manager->currentMissionData, missions[0]);
    EXPECT_EQ(manager->currentMissionRoomName->Value(), "Salle drivingRoom");
    answer(0, button("b2"));
    EXPECT_TRUE(manager->IsAllMissionDone());
    manager->NextMission();
    EXPECT_EQ(global->actualState, manager->finalAppState);
    EXPECT_EQ(manager->currentMissionData, missions[0]);

    // A limit beyond the list: the last mission has no following one.
    missionNumber->Value(5);
    // This call still moves, from the second mission to the third. The next two find nothing after
    // it, so they log the error and leave the current mission in place.
    manager->NextMission();
    manager->NextMission();
    EXPECT_EQ(manager->currentMissionData, missions[4]);
    manager->NextMission();
    EXPECT_EQ(manager->currentMissionData, missions[4]);
    EXPECT_TRUE(log.containsError("NextMission: mission 3 of 3 has no following mission"));
}

TEST_F(MissionManagerTest, PreviousMissionFromTheFirstGoesToTheLastWithoutSpeech) {
    // Going back from position 0 wraps round to the end of the list. Unlike NextMission, going
    // back sets no speech, which is checked after the second step.
    manager->PreviousMission();
    EXPECT_EQ(manager->currentMissionData, missions[4]);
    EXPECT_EQ(manager->currentMissionRoomName->Value(), "Salle trainingRoom");
    manager->PreviousMission();
    EXPECT_EQ(manager->currentMissionData, missions[0]);
    EXPECT_EQ(autoSpeech->Value(), nullptr);
    EXPECT_FALSE(manager->IsFirstMission());
}

TEST_F(MissionManagerTest, BlackHatSpeechOncePerMissionAndToolSpeeches) {
    manager->CheckToDisplayBlackHatSpeech();
    EXPECT_EQ(autoSpeech->Value(), graphs[1]);
    // Emptied so that a second playing would be noticed; the speech is due only once in a mission.
    autoSpeech->Value(nullptr);
    manager->CheckToDisplayBlackHatSpeech();
    EXPECT_EQ(autoSpeech->Value(), nullptr);

    auto* info = make<engine::AnimatorController>("tool2 info");
    // Only the TOOL_02 graph is set, so the lookup must return it for that kind and null for GAME.
    missions[1]->tool02_AITargetInfoAnimatorController = info;
    EXPECT_EQ(manager->GetCurrentMissionAiTargetInfoAnimatorController(TargetType::TOOL_02), info);
    EXPECT_EQ(manager->GetCurrentMissionAiTargetInfoAnimatorController(TargetType::GAME), nullptr);
}

TEST_F(MissionManagerTest, MiniGameEndSetsSpeechThenGameStateThenRaises) {
    // Derives from Asset and from no mini-game class: WinMiniGame and LoseMiniGame reach these
    // members by name, so the names must stay exactly as spelled here.
    struct FakeGame : engine::Asset {
        MissionManager* m_MissionManager = nullptr;
        engine::AnimatorController* AIOnWinSpeech = nullptr;
        engine::AnimatorController* AIOnLooseSpeech = nullptr;
        GameEvent* onWinGame = nullptr;
        GameEvent* onLoseGame = nullptr;
    };
    auto* game = make<FakeGame>("fake_GameManager");
    game->m_MissionManager = manager;
    game->AIOnWinSpeech = make<engine::AnimatorController>("win");
    game->AIOnLooseSpeech = make<engine::AnimatorController>("loose");
    game->onWinGame = manager->onWinGame;
    game->onLoseGame = manager->onLoseGame;
    std::vector<std::string> order;
    // Reads the name of the new speech, so this listener needs a non-null speech at every change
    // made after this point.
    autoSpeech->onChange.add([&] { order.push_back("speech " + autoSpeech->Value()->name()); });
    gameStates[1]->onChange.add(
        [&] { order.push_back("gameState " + std::to_string(gameStates[1]->Value())); });
    manager->onWinGame->RegisterDelegate(engine::Delegate<>::make([&] { order.push_back("won"); }));
    manager->onLoseGame->RegisterDelegate(
        engine::Delegate<>::make([&] { order.push_back("lost"); }));

    WinMiniGame(*game);
    EXPECT_EQ(CurrentMiniGameState(manager), 1);
    LoseMiniGame(*game);
    // The order matters to listeners of the win and lose events: by the time they run, the speech
    // and the game state already hold the new result.
    EXPECT_EQ(order, (std::vector<std::string>{"speech win", "gameState 1", "won", "speech loose",
                                               "gameState -1", "lost"}));
    EXPECT_EQ(CurrentMiniGameState(manager), -1);
    // Without a manager the state reads as 0, the same value as a game that has not ended.
    EXPECT_EQ(CurrentMiniGameState(nullptr), 0);

    // Not wired to the mission flow: one error line, the event is still raised.
    game->m_MissionManager = nullptr;
    order.clear();
    WinMiniGame(*game);
    // The speech and the game state are left untouched, since their listeners would have added
    // entries before `won`.
    EXPECT_EQ(order, std::vector<std::string>{"won"});
    EXPECT_TRUE(log.containsError("'fake_GameManager': m_MissionManager is not set"));
}

TEST_F(MissionManagerTest, AFreshlyLoadedMissionStartsFromNothingAndItsListenersHearIt) {
    auto* state = make<IntVariable>("fresh_gameState");
    state->Value(1);
    int heard = 0;
    // Attached after the value was set to 1, so `heard` counts only what the loading does.
    state->onChange.add([&] { ++heard; });
    auto mission = std::make_unique<MissionData>();
    mission->gameState = state;
    mission->targetPacks.emplace_back("old", TargetType::GAME);
    mission->userAnswer = 2;
    mission->missionDone = mission->blackHatDIsplayed = mission->userAnswerIsCorrect = true;
    // Kept because the move below empties `mission`; the asset store owns the object from then on.
    MissionData* raw = mission.get();
    // Adding the asset to the store is what triggers the reset: packs, answer and flags filled in
    // above must all be gone afterwards.
    world.assets().add(std::move(mission), "fresh", true);
    EXPECT_TRUE(raw->targetPacks.empty());
    EXPECT_EQ(raw->userAnswer, -1);
    EXPECT_FALSE(raw->missionDone || raw->blackHatDIsplayed || raw->userAnswerIsCorrect);
    EXPECT_EQ(state->Value(), 0);
    // One notification shows that the state was reset through its setter, so listeners learn of
    // the change from 1 to 0.
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

// Uses the base fixture directly, so the set-up with three missions does not run. Each call below
// meets unset fields and must log or return an empty result instead of following a null pointer.
TEST_F(MissionsFixture, NothingWiredMeansErrorLinesAndNoCrash) {
    auto* bare = make<MissionManager>("bare");
    auto* params = std::make_unique<ParamManager>().release();
    // The asset store takes ownership of the released pointer; `params` stays usable as a plain
    // reference to it.
    world.assets().add(std::unique_ptr<engine::Asset>(params), "bareParams", true);
    bare->Init();
    bare->NextMission();
    bare->PreviousMission();
    bare->SetRandomMissionDataOrder();
    EXPECT_EQ(bare->GetRandomMissionData(), nullptr);
    bare->SelectAnswer(1);
    bare->ConfirmAnswer();
    bare->CheckToDisplayTutorial();
    bare->CheckToDisplayBlackHatSpeech();
    bare->StartMission();
    bare->SetLastMissionButton(nullptr);
    bare->SetTargetAsScanned(TargetType::GAME);
    bare->RegisterTarget(nullptr, "x", TargetType::TOOL_01);
    bare->StartGame();
    bare->ExitGame();
    bare->UpdateGameRank();
    EXPECT_FALSE(bare->IsMissionStarted());
    EXPECT_FALSE(bare->AllTargetScanned());
    // With no missions in the list, none is left undone, so the answer is true.
    EXPECT_TRUE(bare->IsAllMissionDone());
    EXPECT_TRUE(log.containsError("MissionManager 'bare': maxMissionLimitInt is not set"));
    bare->SetParamManager(params);
    bare->Init(); // no missions: the parameter scene is asked for
    params->Init();
    params->Save();
    params->Load();
    params->AddMission(missionIds[0]);
    params->SetMissionIndex(missionIds[0], 0);
    EXPECT_TRUE(params->GetMissionDataList().empty());
    params->UpdateSpeechSolveProblemes();
    params->SetDifficultyLevel(levels[0]);
    // A lower bound rather than an exact count, so adding or merging an error line does not break
    // the test.
    EXPECT_GT(log.errorCount(), 5u);
}

TEST_F(MissionsFixture, DefaultsStopAtTheEndOfTheAuthoredMissions) {
    auto* params = makeParamManager();
    // Two more than the five authored missions: the filling must stop at five and report the
    // shortfall. isRandomOrder is not set to false here, and the defaults land in
    // randomMissionList.
    params->missionNumberToInit = 7;
    params->Init();
    EXPECT_EQ(params->randomMissionList.size(), 5u);
    EXPECT_TRUE(log.containsError("7 default missions wanted, missionDataList holds only 5"));
    EXPECT_EQ(infoMessage->Value(), kHasard);
}

} // namespace
} // namespace game::test
