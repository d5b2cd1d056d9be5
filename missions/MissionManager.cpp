/*
 * Runs a play-through from the chosen missions to the player's rank. Init takes the list from the
 * parameter manager and makes its first mission current; the later steps (start, scans, mini-game,
 * answer, next mission) act on that current mission, so Init has to come first. Progress is
 * written into the mission assets, while the rest of the app learns of it through state machines,
 * a speech variable, shared values and events. Those events run listeners in the middle of a step,
 * and a listener may change the current mission, so the order inside each step matters. A missing
 * reference that a step needs is logged and, as a rule, only that part is skipped.
 */
#include "missions/MissionManager.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "framework/events/GameEvent.h"
#include "framework/events/Trace.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/DenumNames.h"
#include "missions/MiniGameContract.h"
#include "missions/MissionData.h"
#include "missions/ParamManager.h"
#include "speech/SpeechGlobalManager.h"
#include "speech/SpeechTextVariable.h"

#include <algorithm>
#include <optional>

namespace game {

// ---- helpers -------------------------------------------------------------------------

MissionData* MissionManager::current(const char* operation) const {
    // Steps that cannot go on without a mission ask here, so that the error line names the step.
    // The caller must still test for null. Plain queries such as IsMissionStarted read
    // currentMissionData themselves and log nothing.
    if (!currentMissionData)
        logWiringError(world(), "MissionManager", name(),
                       engine::cat("there is no current mission (", operation, ")"));
    return currentMissionData;
}

// Gives -1 when the current mission is not in the list; NextMission then goes to position 0 and
// PreviousMission to the last one. The first match counts, so moving forward relies on a mission
// being in the list only once.
int MissionManager::indexOfCurrent() const {
    auto it = std::find(missionDataList.begin(), missionDataList.end(), currentMissionData);
    return it == missionDataList.end() ? -1 : static_cast<int>(it - missionDataList.begin());
}

// Has to follow each change of currentMissionData, or whatever shows the room and colour names
// keeps those of the mission before. Both variables are optional, so an unset one is passed over
// without an error line.
void MissionManager::publishCurrent() {
    if (!currentMissionData)
        return;
    if (currentMissionRoomName)
        currentMissionRoomName->SetValue(currentMissionData->room);
    if (currentMissionColorName)
        currentMissionColorName->SetValue(currentMissionData->colorName);
}

// Only the machine is checked. A null state is a real request, to be at no state, which StartGame
// and CheckToDisplayTutorial use to close the menu pages.
void MissionManager::changeState(AppStateManager* machine, const char* field, DenumVariable* state,
                                 const char* operation) {
    if (!machine) {
        logWiringError(world(), "MissionManager", name(),
                       engine::cat(field, " is not set (", operation, ")"));
        return;
    }
    machine->ChangeAppState(state);
}

// An unset event is allowed and passed over silently, unlike a missing state machine. The trace
// cause stays in scope until Raise returns, so what the listeners do falls under this manager's
// name.
void MissionManager::raise(GameEvent* event) {
    if (!event)
        return;
    engine::TraceCause cause(world().log(), [&] { return "MissionManager " + traceName(*this); });
    event->Raise();
}

void MissionManager::trace(const std::string& text) const {
    if (tracing(*this))
        world().log().trace("mission", text);
}

// Positions are shown from 1: index 2 in a list of 5 reads "mission 3 of 5". A current mission
// outside the list reads "mission 0".
std::string MissionManager::currentLabel() const {
    if (!currentMissionData)
        return "no mission";
    return engine::cat("mission ", indexOfCurrent() + 1, " of ", missionDataList.size(), " ",
                       traceName(*currentMissionData), " in room '", currentMissionData->room, "'");
}

// A speech is started by putting its graph into the speech manager's variable. The error line
// tells which of the two links is missing; the graph itself is handed on unchecked, even when
// null.
void MissionManager::PlaySpeech(engine::AnimatorController* graph, const char* operation) {
    if (!m_SpeechGlobalManager || !m_SpeechGlobalManager->autoSpeechAnimatorController) {
        logWiringError(world(), "MissionManager", name(),
                       engine::cat(m_SpeechGlobalManager
                                       ? "m_SpeechGlobalManager.autoSpeechAnimatorController"
                                       : "m_SpeechGlobalManager",
                                   " is not set (", operation, ")"));
        return;
    }
    m_SpeechGlobalManager->autoSpeechAnimatorController->SetValue(graph);
}

// Logged under the mission's name and not the manager's, because the field to fill in belongs to
// the mission.
void MissionManager::setGameState(MissionData& mission, int value, const char* operation) {
    if (!mission.gameState) {
        logWiringError(world(), "MissionData", mission.name(),
                       engine::cat("gameState is not set (", operation, ")"));
        return;
    }
    mission.gameState->SetValue(value);
}

// ---- the sequence ----------------------------------------------------------------------

void MissionManager::Init() {
    // Without a parameter manager nothing is touched: the list and the current mission stay as
    // they were.
    if (!m_ParamManager) {
        logWiringError(world(), "MissionManager", name(), "m_ParamManager is not set (Init)");
        return;
    }
    missionDataList = m_ParamManager->GetMissionDataList();
    // With no mission chosen, the player is sent to the parameter scene and the rest of Init is
    // left out, so neither the current mission nor the event delegates change here.
    if (missionDataList.empty()) {
        if (!world().scenes().hasScene("PARAMS"))
            logWiringError(world(), "MissionManager", name(),
                           "no mission is chosen and the pack has no scene 'PARAMS' to choose "
                           "them (saved parameters are read only when the ParamManager's "
                           "currentBuild is set and not 1)");
        LoadScene("PARAMS");
        return;
    }
    // The shuffle must come before the first mission is taken, because the current mission is
    // chosen by its position.
    if (m_ParamManager->isRandomOrder && m_ParamManager->isRandomOrder->Value())
        SetRandomMissionDataOrder();
    currentMissionData = missionDataList.front();
    publishCurrent();
    world().log().info("MissionManager: " + currentLabel());
    trace("selected " + currentLabel());
    // Lets CheckToDisplayTutorial show the tutorial once more in the new play-through.
    tutorialDisplayed = false;
    // Init runs again each time the experience scene starts: the games' ends are heard
    // once, not once per start.
    if (onWinGame) {
        onWinGame->UnRegisterDelegate(this, &MissionManager::OnWinGame);
        onWinGame->RegisterDelegate(this, &MissionManager::OnWinGame);
    }
    if (onLoseGame) {
        onLoseGame->UnRegisterDelegate(this, &MissionManager::OnLoseGame);
        onLoseGame->RegisterDelegate(this, &MissionManager::OnLoseGame);
    }
    // Gives the screens the limit as text. It is written only here, so a limit changed later does
    // not show until the next Init. A missing limit is reported by IsAllMissionDone.
    if (maxMissionLimitString && maxMissionLimitInt)
        maxMissionLimitString->SetValue(std::to_string(maxMissionLimitInt->Value()));
}

// Changes only the order of the list. The current mission stays the same but may end up at another
// index, which shifts what NextMission and PreviousMission lead to.
void MissionManager::SetRandomMissionDataOrder() {
    // Each position swaps with one drawn from 0 ... n - 2 (the draw excludes its upper
    // bound n - 1), so the last position is never drawn.
    int n = static_cast<int>(missionDataList.size());
    for (int i = 0; i < n; ++i) {
        // With 3 missions j is 0 or 1 each time. Position 2 is therefore touched only in the last
        // round, when its mission moves to place 0 or 1.
        int j = world().random().range(0, n - 1);
        std::swap(missionDataList[i], missionDataList[j]);
    }
}

// Only hands a mission out: the current one stays, and an empty list gives null, which the caller
// has to expect.
MissionData* MissionManager::GetRandomMissionData() {
    if (missionDataList.empty())
        return nullptr;
    int n = static_cast<int>(missionDataList.size());
    return missionDataList[world().random().range(0, n - 1)];
}

// Makes the following mission current without starting it; missionStarted is set by StartMission.
void MissionManager::NextMission() {
    int i = indexOfCurrent();
    // The limit is tested before the end of the list, so a play-through can finish with missions
    // left over. With 5 missions and a limit of 3, the call after the third confirmed answer goes
    // to finalAppState.
    if (IsAllMissionDone()) {
        world().log().info("MissionManager: all missions are done");
        trace("all missions done");
        changeState(m_GlobalAppStateManager, "m_GlobalAppStateManager", finalAppState,
                    "NextMission");
        return;
    }
    // Reached when the list is used up below the limit: with 3 missions and 2 of them done against
    // a limit of 3, index 2 gives 3 >= 3. For a current mission outside the list, i is -1 and the
    // step leads to the first one.
    if (i + 1 >= static_cast<int>(missionDataList.size())) {
        world().log().error(engine::cat("MissionManager '", name(), "': NextMission: mission ",
                                        i + 1, " of ", missionDataList.size(),
                                        " has no following mission while the limit of ",
                                        maxMissionLimitInt ? maxMissionLimitInt->Value() : 0,
                                        " is not reached; the current mission stays"));
        return;
    }
    currentMissionData = missionDataList[i + 1];
    publishCurrent();
    world().log().info("MissionManager: next: " + currentLabel());
    trace("next: " + currentLabel());
    PlaySpeech(nextMissionAniamtorController, "NextMission");
}

// Counts done missions wherever they stand in the list, so stepping back with PreviousMission
// loses none. Right and wrong answers count alike, and a limit of 0 is reached from the start.
bool MissionManager::IsAllMissionDone() const {
    long done = std::count_if(missionDataList.begin(), missionDataList.end(),
                              [](const MissionData* m) { return m && m->missionDone; });
    if (!maxMissionLimitInt) {
        // No limit to reach: the play-through is over at once, and the author is told why.
        logWiringError(world(), "MissionManager", name(), "maxMissionLimitInt is not set");
        return true;
    }
    return done >= maxMissionLimitInt->Value();
}

// Goes round: from the first mission, or from one outside the list (index -1), it leads to the
// last. Unlike NextMission it looks at no limit and plays no speech.
void MissionManager::PreviousMission() {
    if (missionDataList.empty())
        return;
    int i = indexOfCurrent();
    currentMissionData = i <= 0 ? missionDataList.back() : missionDataList[i - 1];
    publishCurrent();
}

// First means first in the order now in use, that is, after a shuffle.
bool MissionManager::IsFirstMission() const {
    return !missionDataList.empty() && currentMissionData == missionDataList.front();
}

// Shows the tutorial once per Init and only at the first mission; otherwise the menu machine is
// put at no state. Coming back to the first mission with PreviousMission does not show it again.
void MissionManager::CheckToDisplayTutorial() {
    if (!IsFirstMission() || tutorialDisplayed) {
        changeState(m_menuAppStateManager, "m_menuAppStateManager", nullptr,
                    "CheckToDisplayTutorial");
        return;
    }
    changeState(m_menuAppStateManager, "m_menuAppStateManager", tutorialAppState,
                "CheckToDisplayTutorial");
    tutorialDisplayed = true;
    PlaySpeech(tutorialAniamtorController, "CheckToDisplayTutorial");
}

// Once per mission, where the tutorial is once per play-through: the flag is kept in the mission
// and cleared when that asset is enabled. It is set before the speech starts, so a call made in
// reaction to the speech finds it already set.
void MissionManager::CheckToDisplayBlackHatSpeech() {
    MissionData* m = current("CheckToDisplayBlackHatSpeech");
    if (!m || m->blackHatDIsplayed)
        return;
    m->blackHatDIsplayed = true;
    PlaySpeech(blackHatAniamtorController, "CheckToDisplayBlackHatSpeech");
}

void MissionManager::StartMission() {
    MissionData* m = current("StartMission");
    if (!m)
        return;
    // Set before the scan below raises its events, so that their listeners already find the
    // mission started.
    m->missionStarted = true;
    trace("started " + currentLabel());
    // The previous mission's choice is not this one's.
    selectedAnswer = -1;
    // The start target was scanned to get here, so it counts as seen. This raises onScanTarget,
    // and onAllStargetsScanned if no pack is left, before onMissionStart. The steps after it use
    // m, which stays the mission being started even if a listener changes the current one.
    SetTargetAsScanned(TargetType::START);
    setGameState(*m, 0, "StartMission");
    // The mission's name variable serves as the state of this machine, so its states have to be
    // the same variables as the missions' names.
    changeState(m_TargetMissionRoomStateManager, "m_TargetMissionRoomStateManager", m->missionName,
                "StartMission");
    // Comes last, so that listeners find the choice cleared, the game state at 0 and the room
    // machine already moved.
    raise(onMissionStart);
}

// Must be called before ConfirmAnswer, which colours and disables the recorded button. A later
// call for the same mission replaces the button.
void MissionManager::SetLastMissionButton(engine::Button* button) {
    if (MissionData* m = current("SetLastMissionButton"))
        m->btn_lastMissionButton = button;
}

bool MissionManager::IsMissionStarted() const {
    return currentMissionData && currentMissionData->missionStarted;
}

// ---- targets ---------------------------------------------------------------------------

void MissionManager::RegisterTarget(DenumVariable* missionName, const std::string& trackableName,
                                    TargetType type) {
    // Each raise of onSelectMissionMap registers the room's targets again; a second pack of
    // one target would never be seen (a scan marks the first of its kind), and the mission
    // could not be completed. A target already held is kept once.
    for (MissionData* m : missionDataList) {
        // Looks through the whole list, not just the current mission, so targets can register for
        // missions that are still to come.
        if (!m || !sameName(m->missionName, missionName))
            continue;
        // The pack that is kept also keeps its allreadySeen, so registering the targets again does
        // not undo a scan.
        const bool held =
            std::any_of(m->targetPacks.begin(), m->targetPacks.end(), [&](const TargetPack& p) {
                return p.type == type && p.name == trackableName;
            });
        if (!held)
            m->targetPacks.emplace_back(trackableName, type);
    }
}

// Marks the target, then raises the general event, the one for its type, and last the one for a
// finished set. A type with no registered pack marks nothing, yet its events are still raised, as
// they are for a target scanned a second time.
void MissionManager::SetTargetAsScanned(TargetType type) {
    MissionData* m = current("SetTargetAsScanned");
    if (!m)
        return;
    for (auto& pack : m->targetPacks) {
        if (pack.type == type) {
            pack.allreadySeen = true;
            break;
        }
    }
    trace(engine::cat(traceName(*m), ": target ", targetTypeName(type), " seen"));
    raise(onScanTarget);
    // START and NONE raise nothing beyond onScanTarget in this switch.
    switch (type) {
    case TargetType::GAME:
        raise(onGame_Scan);
        break;
    case TargetType::TOOL_01:
        raise(onTool_01Scan);
        break;
    case TargetType::TOOL_02:
        raise(onTool_02Scan);
        break;
    case TargetType::TOOL_03:
        raise(onTool_03Scan);
        break;
    case TargetType::START:
    case TargetType::NONE:
        break;
    }
    // A listener of the events above may have moved to another mission.
    if (currentMissionData && AllTargetScanned()) {
        // Runs after every scan that finds the set complete, not just the first. With 4 packs, the
        // scan that marks the fourth raises the event, and so does a fifth scan of any target, so
        // listeners must bear being called again.
        currentMissionData->allTargetsScanned = true;
        raise(onAllStargetsScanned);
    }
}

// A mission with no registered packs counts as fully scanned, since the loop finds none unseen. No
// current mission gives false.
bool MissionManager::AllTargetScanned() {
    if (!currentMissionData)
        return false;
    for (auto& pack : currentMissionData->targetPacks)
        if (!pack.allreadySeen)
            return false;
    world().log().info("All Targets Scanned !");
    return true;
}

// Compares the variables themselves by address, where RegisterTarget goes by sameName.
bool MissionManager::IsTargetInActualMission(DenumVariable* missionName) const {
    return currentMissionData && currentMissionData->missionName == missionName;
}

// Null means either no current mission or a type without a graph (START, GAME, NONE). Neither is
// logged, so the caller has to test the result.
engine::AnimatorController*
MissionManager::GetCurrentMissionAiTargetInfoAnimatorController(TargetType type) const {
    if (!currentMissionData)
        return nullptr;
    switch (type) {
    case TargetType::TOOL_01:
        return currentMissionData->tool01_AITargetInfoAnimatorController;
    case TargetType::TOOL_02:
        return currentMissionData->tool02_AITargetInfoAnimatorController;
    case TargetType::TOOL_03:
        return currentMissionData->tool03_AITargetInfoAnimatorController;
    default:
        return nullptr;
    }
}

// ---- scenes and games ------------------------------------------------------------------

void MissionManager::LoadScene(const std::string& sceneName) {
    world().scenes().loadScene(sceneName);
}

void MissionManager::StartGame() {
    MissionData* m = current("StartGame");
    if (!m)
        return;
    // Only reported: the steps below still run, and the global machine is given a null state.
    if (!m->game)
        logFieldError(world(), *m, "MissionData", "game",
                      "game is not set (StartGame): the app moves to no state and no mini-game "
                      "opens");
    // Both machines move and the result goes back to 0 before onStartGame is raised, so the
    // event's listeners find the state that the mini-game contract promises. The old result is
    // cleared here, so a game played again starts as not finished.
    changeState(m_GlobalAppStateManager, "m_GlobalAppStateManager", m->game, "StartGame");
    changeState(m_menuAppStateManager, "m_menuAppStateManager", nullptr, "StartGame");
    trace(traceName(*m) + ": game started");
    setGameState(*m, 0, "StartGame");
    raise(onStartGame);
}

void MissionManager::ExitGame() {
    trace("game exited (the game target counts as seen again)");
    // Raises onScanTarget and onGame_Scan again, and onAllStargetsScanned if the set is complete,
    // all before onExitGame. Listeners of the game scan therefore also run when the player leaves
    // a game.
    SetTargetAsScanned(TargetType::GAME);
    raise(onExitGame);
}

// Nothing is left to record here or in OnLoseGame: EndMiniGame writes the result into the
// mission's gameState before it raises the event.
void MissionManager::OnWinGame() {
    world().log().info("Player Win Game");
}
void MissionManager::OnLoseGame() {
    world().log().info("Player Lose Game");
}

// ---- answers and rank ------------------------------------------------------------------

void MissionManager::SelectAnswer(int answer) {
    // Only remembers the choice, so it can be changed until ConfirmAnswer. A negative number
    // counts as no choice.
    selectedAnswer = answer;
    trace(engine::cat("answer ", answer, " chosen"));
}

void MissionManager::ConfirmAnswer() {
    MissionData* m = current("ConfirmAnswer");
    if (!m)
        return;
    // A confirmation with nothing chosen in this mission (StartMission clears the choice)
    // is a wrong answer, so that the play-through goes on.
    if (selectedAnswer < 0) {
        // Brings any negative value to -1, so that userAnswer has a single value for no answer.
        selectedAnswer = -1;
        world().log().info(engine::cat("MissionManager '", name(),
                                       "': ConfirmAnswer: no answer is chosen; it counts as "
                                       "a wrong answer"));
    }
    // The first test matters when correctAnswer is itself negative: with -1 on both sides, an
    // empty choice would otherwise count as right.
    bool correct = selectedAnswer >= 0 && m->correctAnswer == selectedAnswer;
    m->userAnswerIsCorrect = correct;
    m->userAnswer = selectedAnswer;
    // Set for a wrong answer too; NextMission needs it to count this mission towards the limit.
    m->missionDone = true;
    world().log().info(engine::cat("mission '", m->name(), "' answered ", selectedAnswer, ": ",
                                   correct ? "right" : "wrong"));
    trace(engine::cat(traceName(*m), " answered ", selectedAnswer, ": ",
                      correct ? "right" : "wrong"));
    // The button belongs to a scene and is only borrowed here, so it may be missing. In that case
    // the result is kept and the steps below still run.
    if (engine::Button* button = m->btn_lastMissionButton.get()) {
        // The result is shown through the button's disabled colour, so it becomes visible only
        // together with setInteractable(false), which also stops further presses.
        ColorVariable* color = correct ? greenColor : redColor;
        if (color)
            button->colors.disabledColor = color->Value();
        else
            logWiringError(
                world(), "MissionManager", name(),
                engine::cat(correct ? "greenColor" : "redColor", " is not set (ConfirmAnswer)"));
        button->setInteractable(false);
    } else {
        // The answer still counts; only the mission's button cannot show it.
        world().log().error(engine::cat("MissionManager '", name(), "': ConfirmAnswer: mission '",
                                        m->name(),
                                        "' has no button recorded by SetLastMissionButton; the "
                                        "answer is kept without colouring a button"));
    }
    // The text must be in the variable before PlaySpeech, because the speech starts at once and
    // would otherwise show the debrief of an earlier mission.
    if (m->speecheDebriefVar)
        m->speecheDebriefVar->SetValue(correct ? m->speechTextbriefCorrect
                                               : m->speechTextdebriefWrong);
    else
        logWiringError(world(), "MissionData", m->name(),
                       "speecheDebriefVar is not set (ConfirmAnswer)");
    PlaySpeech(!correct && m->missionDoneWrongSpeech ? m->missionDoneWrongSpeech
                                                     : m->missionDoneSpeech,
               "ConfirmAnswer");
    // Comes after userAnswerIsCorrect is stored, so that this answer is part of the count.
    UpdateGameRank();
}

// Spreads the right answers over the rank list, which therefore has to run from the lowest rank to
// the highest. They are measured against missionNumber of the parameter manager, not the length of
// the list or the mission limit. An unset missionNumber counts as 0.
void MissionManager::UpdateGameRank() {
    int32_t c = static_cast<int32_t>(
        std::count_if(missionDataList.begin(), missionDataList.end(),
                      [](const MissionData* m) { return m && m->userAnswerIsCorrect; }));
    int32_t r = static_cast<int32_t>(gameRankList.size());
    int32_t m = m_ParamManager && m_ParamManager->missionNumber
                    ? m_ParamManager->missionNumber->Value()
                    : 0;
    // Must come before the clamp below, whose upper bound r - 1 would be -1, less than its lower
    // bound 0.
    if (r == 0) {
        world().log().error(engine::cat("MissionManager '", name(),
                                        "': UpdateGameRank: gameRankList is empty; no rank"));
        return;
    }
    // Whole-number division rounds down. With 5 ranks and 3 missions, 2 right answers give 2 * 4 /
    // 3 = 2, all 3 give the last index, 4, and none gives 0. The test for 0 avoids a division by
    // zero.
    int32_t index = m == 0 ? 0 : (c * (r - 1)) / m;
    // Happens when more answers are right than missionNumber says: 4 right of 3 with 5 ranks gives
    // 16 / 3 = 5, and rank 4 is kept.
    if (index < 0 || index >= r) {
        int32_t kept = std::clamp(index, 0, r - 1);
        world().log().error(engine::cat("MissionManager '", name(), "': UpdateGameRank: ", c,
                                        " right answers of ", m, " give rank ", index,
                                        ", outside the ", r, " ranks; rank ", kept, " is shown"));
        index = kept;
    }
    world().log().info(engine::cat("rank: ", gameRankList[index], " (", c, " right of ", m, ")"));
    trace(engine::cat("rank ", gameRankList[index], " (", c, " right of ", m, ")"));
    if (userRank)
        userRank->SetValue(gameRankList[index]);
}

// ---- the mini-game contract -------------------------------------------------------------

void EndMiniGame(const engine::Object& manager, MissionManager* missionManager,
                 engine::AnimatorController* speech, GameEvent* outcomeEvent,
                 MiniGameOutcome outcome) {
    bool won = outcome == MiniGameOutcome::Won;
    engine::World* world = nullptr;
    // A manager that is an asset brings its own world, so errors can be logged even without a
    // mission flow. With neither, the error lines are left out.
    if (auto* asset = dynamic_cast<const engine::Asset*>(&manager))
        world = &asset->world();
    // Captures by reference, so a world taken from the mission flow further down is used too.
    auto wiring = [&](const char* problem) {
        if (world)
            logWiringError(*world, engine::content::Registry::instance().nameOf(typeid(manager)),
                           manager.name(), problem);
    };
    if (!missionManager) {
        wiring("m_MissionManager is not set (end of game)");
    } else {
        world = &missionManager->world();
        if (world->log().tracing())
            world->log().trace("mission",
                               engine::cat(missionManager->currentMissionData
                                               ? traceName(*missionManager->currentMissionData)
                                               : std::string("no mission"),
                                           ": game ", won ? "won" : "lost", " (",
                                           traceName(manager), ")"));
        // Speech and gameState come before the event, so a listener of the event, which may close
        // the game scene, already finds the result written.
        missionManager->PlaySpeech(speech, won ? "game won" : "game lost");
        if (MissionData* mission = missionManager->currentMissionData) {
            if (mission->gameState)
                mission->gameState->SetValue(static_cast<int>(outcome));
            else
                wiring("the current mission's gameState is not set (end of game)");
        } else {
            wiring("the mission flow has no current mission (end of game)");
        }
    }
    // Stands outside the branches above, so that the event is raised even when the mission flow or
    // its current mission is missing.
    if (outcomeEvent) {
        // The cause needs a log and so a world, while the event does not. The optional is declared
        // outside the test so that the cause lasts until Raise has returned.
        std::optional<engine::TraceCause> cause;
        if (world)
            cause.emplace(world->log(), [&] { return traceName(manager) + " (end of game)"; });
        outcomeEvent->Raise();
    } else
        wiring(won ? "onWinGame is not set (end of game)" : "onLoseGame is not set (end of game)");
}

// 0 can mean an unfinished game as well as missing wiring, and nothing is logged, so the value
// alone cannot tell them apart.
int CurrentMiniGameState(const MissionManager* missionManager) {
    if (!missionManager || !missionManager->currentMissionData ||
        !missionManager->currentMissionData->gameState)
        return 0;
    return missionManager->currentMissionData->gameState->Value();
}

} // namespace game

// The quoted names are how content sets the fields and calls the operations, so they must stay
// even if a member is renamed. The text given to required says what fails without the field.
ROOMQUEST_REGISTER(game::MissionManager, "MissionManager") {
    using M = game::MissionManager;
    t.field("currentMissionData", &M::currentMissionData);
    t.field("currentMissionRoomName", &M::currentMissionRoomName);
    t.field("currentMissionColorName", &M::currentMissionColorName);
    t.field("m_menuAppStateManager", &M::m_menuAppStateManager)
        .required("the mission pages do not change (tutorial, question, debrief)");
    t.field("m_GlobalAppStateManager", &M::m_GlobalAppStateManager)
        .required("no mini-game opens and the final page is never shown");
    t.field("m_TargetMissionRoomStateManager", &M::m_TargetMissionRoomStateManager)
        .required("the mission's room is not chosen for its targets");
    t.field("tutorialAppState", &M::tutorialAppState);
    t.field("finalAppState", &M::finalAppState);
    t.field("tutorialDisplayed", &M::tutorialDisplayed);
    t.field("m_SpeechGlobalManager", &M::m_SpeechGlobalManager);
    t.field("gameRankList", &M::gameRankList);
    t.field("userRank", &M::userRank);
    t.field("tutorialAniamtorController", &M::tutorialAniamtorController);
    t.field("blackHatAniamtorController", &M::blackHatAniamtorController);
    t.field("nextMissionAniamtorController", &M::nextMissionAniamtorController);
    t.field("allMissionDoneAniamtorController", &M::allMissionDoneAniamtorController);
    t.field("showAiTargetInfo", &M::showAiTargetInfo);
    // Matches IsAllMissionDone, which answers true when no limit is set, so the first NextMission
    // already leads to the final page.
    t.field("maxMissionLimitInt", &M::maxMissionLimitInt).required("the play-through ends at once");
    t.field("maxMissionLimitString", &M::maxMissionLimitString);
    t.field("greenColor", &M::greenColor);
    t.field("redColor", &M::redColor);
    t.field("onMissionStart", &M::onMissionStart);
    t.field("onSelectMissionMap", &M::onSelectMissionMap);
    t.field("onWinGame", &M::onWinGame).required("a won game is never told to the mission");
    t.field("onLoseGame", &M::onLoseGame).required("a lost game is never told to the mission");
    t.field("onStartGame", &M::onStartGame);
    t.field("onExitGame", &M::onExitGame);
    t.field("onLoadGameScene", &M::onLoadGameScene);
    t.field("onAllStargetsScanned", &M::onAllStargetsScanned);
    t.field("onScanTarget", &M::onScanTarget);
    t.field("onStart_Scan", &M::onStart_Scan);
    t.field("onTool_01Scan", &M::onTool_01Scan);
    t.field("onTool_02Scan", &M::onTool_02Scan);
    t.field("onTool_03Scan", &M::onTool_03Scan);
    t.field("onGame_Scan", &M::onGame_Scan);
    t.field("selectedAnswer", &M::selectedAnswer);
    t.field("m_ParamManager", &M::m_ParamManager).required("Init makes no play-through");
    // Operations that content can call by name. Queries such as IsAllMissionDone or
    // AllTargetScanned are not among them and are reached from code only.
    t.op("Init", &M::Init);
    t.op("NextMission", &M::NextMission);
    t.op("PreviousMission", &M::PreviousMission);
    t.op("SetRandomMissionDataOrder", &M::SetRandomMissionDataOrder);
    t.op("SelectAnswer", &M::SelectAnswer);
    t.op("ConfirmAnswer", &M::ConfirmAnswer);
    t.op("CheckToDisplayTutorial", &M::CheckToDisplayTutorial);
    t.op("CheckToDisplayBlackHatSpeech", &M::CheckToDisplayBlackHatSpeech);
    t.op("StartMission", &M::StartMission);
    t.op("SetLastMissionButton", &M::SetLastMissionButton);
    t.op("SetTargetAsScanned", &M::SetTargetAsScanned);
    t.op("RegisterTarget", &M::RegisterTarget);
    t.op("LoadScene", &M::LoadScene);
    t.op("StartGame", &M::StartGame);
    t.op("ExitGame", &M::ExitGame);
    t.op("UpdateGameRank", &M::UpdateGameRank);
    t.op("SetParamManager", &M::SetParamManager);
    t.op("OnWinGame", &M::OnWinGame);
    t.op("OnLoseGame", &M::OnLoseGame);
}
