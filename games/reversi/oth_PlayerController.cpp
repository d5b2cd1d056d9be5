/*
 * Drives a two-sided board game from its start, through taps and computer moves, to one result.
 * update() leads the player's tap to PlayAtPosition and IATurn leads the computer's cell there;
 * after a one-second wait both go on to EndMove and NextPayerTurn, and to CheckWiner when neither
 * side can move. TimeCounter reaches CheckWiner by itself when the time is up. Pawns, legal cells
 * and clock live in the shared m_PawnManager, while gameOver_, game_, movePending_ and passOwed_
 * tell a resumed wait whether it still counts. StartGame comes first: it calls Init and only then
 * starts the timer.
 */
#include "games/reversi/oth_PlayerController.h"
#include "games/reversi/oth_PawnController.h"

#include "engine/content/Registry.h"
#include "engine/input/Camera.h"
#include "engine/scene/World.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/utilities/FlashMark.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
constexpr const char* kType = "oth_PlayerController";

oth_PawnManager::PawnType other(oth_PawnManager::PawnType side) {
    using T = oth_PawnManager::PawnType;
    return side == T::PLAYER_ONE ? T::PLAYER_TOW : T::PLAYER_ONE;
}

const char* sideName(oth_PawnManager::PawnType side) {
    return side == oth_PawnManager::PawnType::PLAYER_ONE ? "player" : "computer";
}
} // namespace

// The text is already built when tracing() is tested here, so PlayAtPosition tests it first around
// its costlier messages.
void oth_PlayerController::trace(const std::string& text) const {
    if (world().log().tracing())
        world().log().trace("reversi", text);
}

// The board cell of a world point, as a script names it ("cell": [x, y]).
std::string oth_PlayerController::cellText(engine::Vec2 point) const {
    engine::Tilemap* map = m_PawnManager ? m_PawnManager->TileMap.get() : nullptr;
    if (!map)
        return "?";
    const engine::Vec3Int c = map->worldToCell(engine::Vec3{point.x, point.y, 0});
    return engine::cat("[", c.x, ", ", c.y, "]");
}

void oth_PlayerController::refuseTap(engine::Vec2 point) {
    engine::Tilemap* map = m_PawnManager ? m_PawnManager->TileMap.get() : nullptr;
    if (gameOver_ || !map)
        return;
    // On the board: a free cell inside the ring of wall tiles.
    const engine::Vec3Int cell = map->worldToCell(engine::Vec3{point.x, point.y, 0});
    const std::vector<engine::Vec3Int> walls = map->cells();
    // The empty test has to precede front() below, which is undefined on an empty vector.
    if (walls.empty() || map->hasTile(cell))
        return;
    engine::Vec3Int lo = walls.front(), hi = walls.front();
    for (const engine::Vec3Int& w : walls) {
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), 0};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), 0};
    }
    // Strict bounds leave out the ring and what lies beyond: with walls from 0 to 9 on x, columns
    // 1 to 8 pass and a tap at 12 is ignored.
    if (cell.x <= lo.x || cell.x >= hi.x || cell.y <= lo.y || cell.y >= hi.y)
        return;
    if (FlashMark* mark = refusedMark.get())
        mark->ShowAt(m_PawnManager->cellCentre(engine::Vec3{point.x, point.y, 0}));
    // Runs even when refusedMark is unset.
    onRefusedTap.invoke();
}

void oth_PlayerController::clearRefusedMark() {
    if (FlashMark* mark = refusedMark.get())
        mark->Hide();
}

bool oth_PlayerController::boardSet(const char* operation) const {
    if (m_PawnManager)
        return true;
    logWiringError(*this, kType, engine::cat(operation, ": m_PawnManager is not set"));
    return false;
}

// ---- starting ----

void oth_PlayerController::StartGame() {
    if (!boardSet("StartGame"))
        return;
    // The first start records the pawns and their sides before a move can change them; later
    // starts go back to that record. Only pawns below this object are taken, so another board in
    // the world is left alone.
    if (!startingPawnsTaken_) {
        startingPawnsTaken_ = true;
        for (oth_PawnController* pawn : world().findObjectsOfType<oth_PawnController>())
            if (pawn->transform().isChildOf(transform()))
                startingPawns_.emplace_back(pawn, pawn->pawnType);
    } else {
        restoreStartingPawns();
    }
    // Set before Init, which searches the legal cells of currentPlayerTurn.
    currentPlayerTurn = PawnType::PLAYER_ONE;
    Init();
    playing_ = true;
    // Has to follow Init, whose stopAllRoutines would end a timer started earlier.
    timeCounter_ = startRoutine(TimeCounter());
    if (m_PawnManager->isGameStarted)
        m_PawnManager->isGameStarted->SetValue(true);
    else
        logWiringError(*this, kType, "m_PawnManager's isGameStarted is not set");
}

void oth_PlayerController::restoreStartingPawns() {
    for (oth_PawnController* pawn : world().findObjectsOfType<oth_PawnController>()) {
        if (!pawn->transform().isChildOf(transform()))
            continue;
        bool starting = false;
        for (auto& [ref, side] : startingPawns_)
            starting = starting || ref.get() == pawn;
        // Destroyed at once, because StartGame goes on to the manager's Init in the same call, and
        // that gathers the pawns it finds.
        if (!starting)
            world().destroyImmediate(&pawn->object());
    }
    // A recorded pawn that has been destroyed since gives a null Ref and is skipped.
    for (auto& [ref, side] : startingPawns_)
        if (oth_PawnController* pawn = ref.get())
            pawn->SetPawnType(side, 0);
    if (m_PawnManager)
        m_PawnManager->CleanAllowedPos();
}

// Does nothing without a running game, so a second call, or one after the result, changes nothing.
void oth_PlayerController::QuitGame() {
    if (!playing_ || gameOver_)
        return;
    stopAllRoutines();
    clearRefusedMark();
    // With playing_ false, enabling the object again does not start ResumeGame.
    playing_ = false;
    gameOver_ = true; // a move still waiting for its second stays out
    enableInput = false;
    movePending_ = passOwed_ = false;
    if (m_PawnManager) {
        m_PawnManager->timeSecoundSpend = 0;
        m_PawnManager->CleanAllowedPos();
        if (m_PawnManager->isGameStarted)
            m_PawnManager->isGameStarted->SetValue(false);
    }
    world().log().info(
        engine::cat(kType, " '", object().name(), "': the game was left, no result"));
}

// Resets the turn state and searches the board, but neither picks the side nor starts the timer;
// StartGame does both.
void oth_PlayerController::Init() {
    stopAllRoutines();
    clearRefusedMark();
    enableInput = true;
    gameOver_ = false;
    movePending_ = false;
    passOwed_ = false;
    // A move placed in game 1 wakes from its delay, finds 2 here and passes no turn, although
    // gameOver_ is false again by then.
    ++game_;
    playerONENoValidePosAvailable = false;
    playerTOWNoValidePosAvailable = false;
    if (!boardSet("Init"))
        return;
    // Comes before the search and the count, which both work on the board and pawns found here.
    m_PawnManager->Init(&transform().root().object());
    m_PawnManager->UpdateAllowedSpawnPos(currentPlayerTurn);
    CalculatePoints();
}

void oth_PlayerController::onEnable() {
    // Back after the board was closed mid-game: its routines were stopped with it.
    if (playing_ && !gameOver_ && m_PawnManager)
        startRoutine(ResumeGame());
}

engine::Routine oth_PlayerController::ResumeGame() {
    // The pawns below this object come back after it: search once they all have.
    co_await engine::NextFrame();
    if (gameOver_)
        co_return;
    // timeSecoundSpend kept its value on the manager, so the count goes on from there: with 20 of
    // 60 spent, the first step makes it 21 and shows 39.
    timeCounter_ = startRoutine(TimeCounter());
    // A move still in its second matches neither branch, since its own delay leads to EndMove.
    // EndMove may start IATurn itself, hence the else: starting it here too would give two
    // computer turns.
    if (passOwed_) {
        passOwed_ = false;
        EndMove();
    } else if (currentPlayerTurn == PawnType::PLAYER_TOW && !movePending_) {
        startRoutine(IATurn());
    }
}

// ---- the player's taps ----

void oth_PlayerController::update() {
    if (!m_PawnManager)
        return;
    if (!m_PawnManager->isGameStarted) {
        // update() runs each frame; the flag keeps this error to a single log line.
        if (!reportedNoGameStarted_)
            logWiringError(*this, kType, "m_PawnManager's isGameStarted is not set");
        reportedNoGameStarted_ = true;
        return;
    }
    if (!m_PawnManager->isGameStarted->Value())
        return;
    if (currentPlayerTurn == PawnType::PLAYER_ONE)
        PlayerInput();
    else if (enableInput && engine::EventSystem::primaryPointerDownOnScene(world()))
        // The computer plays: the tap is answered, and plays nothing.
        if (engine::Camera* camera = engine::Camera::main(world())) {
            engine::Vec2 screen = world().input().primaryPointerPosition();
            refuseTap(camera->screenToWorldPoint(engine::Vec3{screen.x, screen.y, 0}).xy());
        }
}

void oth_PlayerController::PlayerInput() {
    engine::Input& input = world().input();
    if (!input.primaryPointerDown() || !enableInput)
        return;
    world().log().info("PLAYER INPUT TURN");
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera)
        return logWiringError(*this, kType, "no main camera to turn the tap into a board point");
    engine::Vec2 screen = input.primaryPointerPosition();
    PlayAtPosition(camera->screenToWorldPoint(engine::Vec3{screen.x, screen.y, 0}).xy());
}

// ---- moves and turns ----

engine::Async oth_PlayerController::PlayAtPosition(engine::Vec2 point) {
    if (!boardSet("PlayAtPosition"))
        co_return;
    oth_PawnManager* board = m_PawnManager;
    if (gameOver_ || !board->CanSpawnPawn(point)) {
        if (world().log().tracing())
            trace(engine::cat(sideName(currentPlayerTurn), " taps cell ", cellText(point),
                              gameOver_ ? ": the game is over" : ": not a move"));
        // The computer's moves come through here too, so a refusal is answered only if a pointer
        // went down on the scene in this frame.
        if (engine::EventSystem::primaryPointerDownOnScene(world()))
            refuseTap(point);
        CalculatePoints();
        co_return;
    }
    board->CleanAllowedPos();
    if (engine::SceneObject* hint = tutorial.get())
        hint->setActive(false);
    // Kept for the trace: with 2 pawns before and 4 after, 4 - 2 - 1 gives 1 turned, the last 1
    // being the pawn just placed.
    const int before = board->CountTotalPawnType(currentPlayerTurn);
    board->SpawnPawn(currentPlayerTurn, engine::Vec3{point.x, point.y, 0});
    if (world().log().tracing())
        trace(engine::cat(sideName(currentPlayerTurn), " plays cell ", cellText(point), ": ",
                          board->CountTotalPawnType(currentPlayerTurn) - before - 1,
                          " pawns turned (player ", board->CountTotalPawnType(PawnType::PLAYER_ONE),
                          ", computer ", board->CountTotalPawnType(PawnType::PLAYER_TOW), ")"));

    // Both are locals of the coroutine, because after the delay this object may be gone, and its
    // members can be read only once self has shown that it still exists.
    const engine::Ref<oth_PlayerController> self(this);
    const int game = game_;
    movePending_ = true;
    co_await engine::Delay(*this, 1.0f);
    // The board may be gone, or the game ended or started anew, meanwhile.
    if (!self || self->game_ != game || self->gameOver_)
        co_return;
    movePending_ = false;
    // A closed board has no colliders to search: the turn passes when it opens again.
    if (!isActiveAndEnabled()) {
        passOwed_ = true;
        co_return;
    }
    EndMove();
}

void oth_PlayerController::EndMove() {
    if (!boardSet("EndMove"))
        return;
    oth_PawnManager* board = m_PawnManager;
    NextPayerTurn();
    if (board->allowedSpawnPos.empty() &&
        board->maxPawnCount == static_cast<int>(board->pawnsList.size()))
        CheckWiner();
    CalculatePoints();
}

// Switches sides until one has a legal cell, with two flags to remember who passed. If nobody can
// move after the player's turn, the computer's miss sets its flag, the player's miss sets the
// other, and the third search, the computer's again, finds both set and ends the game.
void oth_PlayerController::NextPayerTurn() {
    if (!boardSet("NextPayerTurn"))
        return;
    oth_PawnManager& board = *m_PawnManager;
    for (;;) {
        currentPlayerTurn = other(currentPlayerTurn);
        board.UpdateAllowedSpawnPos(currentPlayerTurn);
        if (!board.allowedSpawnPos.empty())
            break;
        trace(engine::cat(sideName(currentPlayerTurn), " has no move: passes"));
        if (playerONENoValidePosAvailable && playerTOWNoValidePosAvailable) {
            // The clock is kept on the manager and outlasts this game, so it is cleared for the
            // next one.
            board.timeSecoundSpend = 0;
            CheckWiner();
            return;
        }
        if (currentPlayerTurn == PawnType::PLAYER_TOW)
            playerTOWNoValidePosAvailable = true;
        else
            playerONENoValidePosAvailable = true;
    }
    // A side can move, so earlier passes no longer count: only passes in a row end the game.
    playerONENoValidePosAvailable = false;
    playerTOWNoValidePosAvailable = false;
    const bool computer = currentPlayerTurn == PawnType::PLAYER_TOW;
    if (computer)
        startRoutine(IATurn());
    // True for the computer's turn, false for the player's; set once the turn has settled, not for
    // a side that passes.
    if (board.isBlackHatTurn)
        board.isBlackHatTurn->SetValue(computer);
    else
        logWiringError(*this, kType, "m_PawnManager's isBlackHatTurn is not set");
}

void oth_PlayerController::CheckWiner() {
    if (!boardSet("CheckWiner"))
        return;
    enableInput = false;
    if (gameOver_)
        return; // decided already: the result is told once
    // Raised before the result is told, so that a later call from the turn flow, the timer or the
    // registered op stops above.
    gameOver_ = true;
    const int one = m_PawnManager->CountTotalPawnType(PawnType::PLAYER_ONE);
    const int tow = m_PawnManager->CountTotalPawnType(PawnType::PLAYER_TOW);
    trace(
        engine::cat("result: player ", one, ", computer ", tow, ": ", one < tow ? "lost" : "won"));
    // 31 to 33 calls Loose; 32 to 32 goes to Win.
    if (one < tow) {
        m_PawnManager->Loose();
        stopRoutine(timeCounter_);
    } else {
        // More pawns, or as many: a draw is the player's win.
        m_PawnManager->Win();
        stopAllRoutines();
    }
}

// Recounts the board instead of keeping a tally, since a capture changes both sides' numbers.
// Either variable may be unset.
void oth_PlayerController::CalculatePoints() {
    if (!boardSet("CalculatePoints"))
        return;
    if (playerPointCount)
        playerPointCount->SetValue(m_PawnManager->CountTotalPawnType(PawnType::PLAYER_ONE));
    if (enemyPointCount)
        enemyPointCount->SetValue(m_PawnManager->CountTotalPawnType(PawnType::PLAYER_TOW));
}

// Writes to the two labels directly, where CalculatePoints sets variables. The turn flow does not
// call it; it is reached through its registered op.
void oth_PlayerController::UpdatePawnCountText() {
    if (!boardSet("UpdatePawnCountText"))
        return;
    if (engine::Text* t = playerOneCount.get())
        t->text = std::to_string(m_PawnManager->CountTotalPawnType(PawnType::PLAYER_ONE));
    if (engine::Text* t = playerTowCount.get())
        t->text = std::to_string(m_PawnManager->CountTotalPawnType(PawnType::PLAYER_TOW));
}

// ---- the computer ----

engine::Routine oth_PlayerController::IATurn() {
    world().log().info("IA TURN");
    co_await engine::WaitSeconds(1.5f);
    // A lost game stops only the timer routine, so this turn can still wake after the result; the
    // flag keeps it from playing.
    if (gameOver_ || !m_PawnManager)
        co_return;
    // Having no cell left to play counts as a pass.
    if (!PlayComputerMove()) {
        NextPayerTurn();
        co_return;
    }
    co_await engine::NextFrame();
}

bool oth_PlayerController::PlayComputerMove() {
    if (!boardSet("PlayComputerMove"))
        return false;
    // A separate list of positions, needed because PlayAtPosition clears the markers before it
    // places the pawn.
    const std::vector<engine::Vec3> cells = m_PawnManager->allowedPositions();
    const int n = static_cast<int>(cells.size());
    if (n == 0)
        return false;
    engine::Random& random = world().random();
    // The draw leaves out the last cell unless it is the only one.
    int i = random.range(0, n - 1);
    // With n = 5, indexes 0 to 3 are drawn, and after 5 redraws the loop settles for a cell beside
    // a wall.
    for (int redraws = 0; CheckBorders(cells[static_cast<size_t>(i)]) && redraws < n; ++redraws)
        i = random.range(0, n - 1);
    // A corner cell also lies beside a wall, so this loop redraws only when the one above ran out
    // of tries. It does not test for plain borders again, so a border cell may be the final
    // choice.
    for (int redraws = 0; CheckCorners(cells[static_cast<size_t>(i)]) && redraws < n; ++redraws)
        i = random.range(0, n - 1);
    i = std::clamp(i, 0, n - 1);
    PlayAtPosition(cells[static_cast<size_t>(i)].xy());
    // Still the computer's side while the move waits: its next cells show until the
    // turn passes.
    m_PawnManager->UpdateAllowedSpawnPos(currentPlayerTurn);
    return true;
}

// Raises res on a wall but does not clear it otherwise, so CheckBorders can pass one variable
// through four calls and learn whether any met a wall. The return value speaks for this direction
// alone.
bool oth_PlayerController::CheckIfIsBorder(engine::Vec3 point, engine::Vec3 direction,
                                           bool& res) const {
    if (!m_PawnManager)
        return false;
    // One cell away from the point along the direction.
    const float w = m_PawnManager->cellSize().x;
    // With cells 1 wide, a point at x = 2.5 probes 3.5 to the right, the centre of the next cell.
    if (!m_PawnManager->isWall(point + direction * w))
        return false;
    res = true;
    return true;
}

// Directions follow this object's own axes, so the probes turn with it.
bool oth_PlayerController::CheckBorders(engine::Vec3 point) const {
    bool res = false;
    const engine::Vec3 up = transform().up();
    const engine::Vec3 right = transform().right();
    CheckIfIsBorder(point, up, res);
    CheckIfIsBorder(point, right, res);
    CheckIfIsBorder(point, up * -1.0f, res);
    CheckIfIsBorder(point, right * -1.0f, res);
    return res;
}

// Needs walls on two perpendicular sides: above and left make a corner, above and below do not.
// res only satisfies the signature here; the return values decide.
bool oth_PlayerController::CheckCorners(engine::Vec3 point) const {
    const engine::Vec3 up = transform().up();
    const engine::Vec3 right = transform().right();
    const engine::Vec3 pairs[4][2] = {
        {up, right * -1.0f}, {up, right}, {up * -1.0f, right * -1.0f}, {up * -1.0f, right}};
    bool res = false;
    for (const auto& pair : pairs)
        if (CheckIfIsBorder(point, pair[0], res) && CheckIfIsBorder(point, pair[1], res))
            return true;
    return false;
}

// ---- the timer ----

engine::Routine oth_PlayerController::TimeCounter() {
    // Counts before showing: with a limit of 3 the text reads 2, 1, 0 at one-second steps, and
    // CheckWiner runs after 3 s.
    while (m_PawnManager && m_PawnManager->timeSecoundSpend < m_PawnManager->timeSecoundLimit) {
        ++m_PawnManager->timeSecoundSpend;
        UpdateUI();
        co_await engine::WaitSeconds(1.0f);
    }
    if (!m_PawnManager)
        co_return;
    // Reset before CheckWiner, which on a win stops all routines, this one included.
    m_PawnManager->timeSecoundSpend = 0;
    CheckWiner();
    co_await engine::NextFrame();
}

void oth_PlayerController::UpdateUI() {
    if (!boardSet("UpdateUI"))
        return;
    if (engine::Text* t = txt_time.get())
        t->text =
            std::to_string(m_PawnManager->timeSecoundLimit - m_PawnManager->timeSecoundSpend) +
            " Sec";
    else
        logWiringError(*this, kType, "txt_time is not set");
}

void oth_PlayerController::LoadScene(const std::string& sceneName) {
    world().scenes().loadScene(sceneName);
}

} // namespace game

// Binds members to string names that do not follow the C++ identifiers by themselves, so a rename
// has to consider both. A required field states what is lost without it; the other references and
// pointers are tested before use above.
ROOMQUEST_REGISTER(game::oth_PlayerController, "oth_PlayerController") {
    using P = game::oth_PlayerController;
    t.field("m_PawnManager", &P::m_PawnManager)
        .required("no move is played and the game never ends");
    t.field("currentPlayerTurn", &P::currentPlayerTurn);
    t.field("enableInput", &P::enableInput);
    t.field("playerOneCount", &P::playerOneCount);
    t.field("playerTowCount", &P::playerTowCount);
    t.field("playerPointCount", &P::playerPointCount);
    t.field("enemyPointCount", &P::enemyPointCount);
    t.field("txt_time", &P::txt_time).required("the time left is not shown");
    t.field("tutorial", &P::tutorial);
    t.field("refusedMark", &P::refusedMark);
    t.field("onRefusedTap", &P::onRefusedTap);
    t.op("StartGame", &P::StartGame);
    t.op("QuitGame", &P::QuitGame);
    t.op("Init", &P::Init);
    t.op("NextPayerTurn", &P::NextPayerTurn);
    t.op("CheckWiner", &P::CheckWiner);
    t.op("CalculatePoints", &P::CalculatePoints);
    t.op("UpdateUI", &P::UpdateUI);
    t.op("UpdatePawnCountText", &P::UpdatePawnCountText);
    t.op("LoadScene", &P::LoadScene);
}
