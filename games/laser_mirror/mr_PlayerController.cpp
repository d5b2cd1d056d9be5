/*
 * Runs a game on the board: it lets the player slide a piece by one cell, snaps it, waits for the
 * beams to settle and tests the goal, while a clock counts towards a loss. PollPointer or
 * OnPieceDrag chooses dragingObject and startDragingPos, UpdateDragedObjetPos slides the piece,
 * and OnPieceDrop starts SnapObjectToTile, which ends in CheckEnd. The piece's draging flag links
 * these steps, and each of the later ones returns early without it. Init has to fill the piece
 * lists first; StartGame calls it if that has not happened. played_ and gameOver_ tell a running
 * game from a finished one.
 */
#include "games/laser_mirror/mr_PlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/utilities/FlashMark.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/WiringError.h"
#include "games/laser_mirror/mr_GameManager.h"
#include "games/laser_mirror/mr_LaserController.h"

#include <cmath>
#include <string>

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kType = "mr_PlayerController";
// Small against the one-unit step between neighbours, so a probe at a cell's centre does not reach
// into the next cell.
constexpr Vec2 kProbe{0.1f, 0.1f};
// Up, down, right, left.
constexpr Vec2 kNeighbours[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr engine::Color kMarkerShown{0.7317352f, 1, 1, 1};

// Zero stays zero, so an axis without displacement adds nothing to a direction.
float sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Vector2 as the log writes it: "(1.00, 2.00)".
std::string text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

} // namespace

// ---- lifecycle ----

void mr_PlayerController::onEnable() {
    if (!m_GameManager)
        return logWiringError(*this, kType, "m_GameManager is not set");
    m_GameManager->onPointerDrag.add(this, &mr_PlayerController::OnPieceDrag);
    m_GameManager->onPointerDrop.add(this, &mr_PlayerController::OnPieceDrop);
}

void mr_PlayerController::onDisable() {
    if (m_GameManager) {
        m_GameManager->onPointerDrag.removeLast(this, &mr_PlayerController::OnPieceDrag);
        m_GameManager->onPointerDrop.removeLast(this, &mr_PlayerController::OnPieceDrop);
    }
    // Stops the clock and any slide under way; onEnable does not start them again.
    stopAllRoutines();
}

// Records each piece with its position and dragable flag under the same index in three lists,
// which ResetAllPos and resetBoard rely on. Calling it again takes the pieces' present places as
// the new start. If several pieces have isEnd, the last one found becomes the goal.
void mr_PlayerController::Init() {
    laserList.clear();
    defautlLaserPos.clear();
    dragableAtStart_.clear();
    for (mr_LaserController* piece : world().findObjectsOfType<mr_LaserController>()) {
        laserList.emplace_back(piece);
        defautlLaserPos.push_back(positionOf(*piece));
        dragableAtStart_.push_back(piece->dragable);
        if (piece->isEnd)
            theEndLazer = piece;
    }
    initialised_ = true;
    // Together these two mean that no game has been played yet. StartGame flips both, and QuitGame
    // does nothing until then.
    played_ = false;
    gameOver_ = true;
    stopAllRoutines();
    UpdateUi();
    ResetAllPos();
}

// ---- helpers ----

bool mr_PlayerController::screenToBoard(Vec2 screen, Vec2& out) const {
    engine::Camera* camera = engine::Camera::main(world());
    // On failure out is left untouched, so callers have to test the result before using the point.
    if (!camera) {
        logWiringError(*this, kType, "no main camera to turn the pointer into a board point");
        return false;
    }
    out = camera->screenToWorldPoint(Vec3{screen.x, screen.y, 0}).xy();
    return true;
}

Vec2 mr_PlayerController::pointerOnBoard() const {
    Vec2 w;
    screenToBoard(world().input().primaryPointerPosition(), w);
    return w;
}

Vec2 mr_PlayerController::positionOf(const mr_LaserController& piece) const {
    return piece.transform().position().xy();
}

void mr_PlayerController::placeAt(mr_LaserController& piece, Vec2 p) const {
    piece.transform().setPosition(Vec3{p.x, p.y, 0});
}

// Takes the centre of the cell that holds the point: with unit cells laid out from the origin,
// (2.3, 1.8) lies in cell (2, 1) and gives (2.5, 1.5). Without a tile map the point comes back
// unsnapped.
Vec2 mr_PlayerController::SnapToTileMap(Vec3 point) const {
    engine::Tilemap* map = tileMap.get();
    if (!map) {
        logWiringError(*this, kType, "tileMap is not set");
        return point.xy();
    }
    return map->getCellCenterWorld(map->worldToCell(point)).xy();
}

// ---- pointer ----

void mr_PlayerController::PollPointer() {
    if (!m_GameManager)
        return;
    if (!m_GameManager->IsGameStarted) {
        // Said once: the check runs every frame.
        if (!reportedNoGameStarted_)
            logWiringError(*this, kType, "m_GameManager's IsGameStarted is not set");
        reportedNoGameStarted_ = true;
        return;
    }
    if (!m_GameManager->IsGameStarted->Value())
        return;
    engine::Input& input = world().input();
    if (input.primaryPointerDown()) {
        Vec2 w;
        if (screenToBoard(input.primaryPointerPosition(), w)) {
            if (engine::Collider2D* hit = world().system<engine::Physics2D>().overlapPoint(w)) {
                // A collider with no piece above it leaves dragingObject empty, and a locked piece
                // is stored without draging, so the later drag steps ignore both.
                dragingObject = hit->object().getComponentInParent<mr_LaserController>();
                if (mr_LaserController* piece = dragingObject.get(); piece && piece->dragable) {
                    piece->draging = true;
                    pressDragged_ = false;
                    // ShowValidePos reads both draging and startDragingPos, so they have to be set
                    // before it is called.
                    startDragingPos = SnapToTileMap(w);
                    ShowValidePos();
                    if (auto* mask = blackBackgroundMaskAnimator.get())
                        mask->setBool("Visible", true);
                } else if (piece) {
                    // The mark is optional; the event fires for a locked piece with or without it.
                    if (FlashMark* mark = lockedMark.get())
                        mark->ShowAt(piece->transform().position());
                    onLockedPiecePressed.invoke();
                }
            }
        }
    }
    // After a real drag pressDragged_ is true and draging is left set, because OnPieceDrop ignores
    // a piece that is no longer held.
    if (input.primaryPointerUp()) {
        // A press that ends without a drag gets no drop: the piece is no longer held
        // (else it would hide its beam and light nothing until it is next dragged).
        if (mr_LaserController* piece = dragingObject.get();
            piece && piece->draging && !pressDragged_)
            piece->draging = false;
        SetValidePosVisibility(false);
        if (auto* mask = blackBackgroundMaskAnimator.get())
            mask->setBool("Visible", false);
    }
}

// Highlights the free cells around the start cell. From (2.5, 1.5) it probes (2.5, 2.5), (2.5,
// 0.5), (3.5, 1.5) and (1.5, 1.5), so the board needs cells one unit wide. A neighbour counts when
// the collider found there carries the free-cell tag.
void mr_PlayerController::ShowValidePos(engine::PointerEventData*) {
    mr_LaserController* piece = dragingObject.get();
    if (!piece || !piece->draging)
        return;
    // The old markers have to be reset before the list is cleared, or they would stay highlighted
    // with nothing left to reach them.
    SetValidePosVisibility(false);
    validePos.clear();
    auto& physics = world().system<engine::Physics2D>();
    for (Vec2 n : kNeighbours) {
        engine::Collider2D* c = physics.overlapBox(startDragingPos + n, kProbe, 0);
        if (!c || !c->compareTag(kFreeCellTag))
            continue;
        if (auto* marker = c->object().getComponent<engine::SpriteRenderer>())
            validePos.emplace_back(marker);
        else
            logWiringError(c->world(), kType, c->object().name(),
                           "free-cell marker has no SpriteRenderer");
    }
    SetValidePosVisibility(true);
}

// Changes the markers gathered by ShowValidePos and keeps the list, so the same ones can be
// switched off later. Markers that no longer exist are skipped.
void mr_PlayerController::SetValidePosVisibility(bool shown) {
    for (auto& ref : validePos) {
        engine::SpriteRenderer* marker = ref.get();
        if (!marker)
            continue;
        marker->color = shown ? kMarkerShown : engine::Color::white();
        if (auto* blink = marker->object().getComponent<engine::Animator>())
            blink->setBool("Blink", shown);
    }
}

// Looks up the piece under the pointer again when the drag begins, instead of relying on the
// press. Setting pressDragged_ tells PollPointer to leave the release to OnPieceDrop, and the
// chain behind the piece goes dark as it starts to move.
void mr_PlayerController::OnPieceDrag(engine::PointerEventData*) {
    Vec2 w;
    if (!screenToBoard(world().input().primaryPointerPosition(), w))
        return;
    engine::Collider2D* hit = world().system<engine::Physics2D>().overlapPoint(w);
    if (!hit)
        return;
    dragingObject = hit->object().getComponentInParent<mr_LaserController>();
    mr_LaserController* piece = dragingObject.get();
    if (!piece || !piece->dragable)
        return;
    piece->draging = true;
    pressDragged_ = true;
    startDragingPos = SnapToTileMap(w);
    if (piece->nextLaser)
        piece->DisableNextLaser(piece->nextLaser);
}

// An empty cell is free, and so is one where the probe finds the dragged piece itself, which may
// already have slid into it. That test compares the collider's direct parent, so a piece's
// collider has to sit on a child one level below it.
bool mr_PlayerController::isFree(Vec2 cell, const mr_LaserController& dragged) const {
    engine::Collider2D* c = world().system<engine::Physics2D>().overlapBox(cell, kProbe, 0);
    if (!c)
        return true;
    engine::Transform* parent = c->transform().parent();
    if (parent && &parent->object() == &dragged.object())
        return true;
    return c->compareTag(kFreeCellTag);
}

// Puts the piece in line with the drop cell if the move is allowed, then lets SnapObjectToTile
// settle it. A drop too far away changes nothing here, and the piece settles in the cell that its
// own position falls in.
void mr_PlayerController::OnPieceDrop(engine::PointerEventData* event) {
    mr_LaserController* piece = dragingObject.get();
    if (!piece || !piece->draging)
        return;
    if (!event)
        return logWiringError(*this, kType, "OnPieceDrop needs the pointer event");
    Vec2 w;
    if (!screenToBoard(event->position, w))
        return;
    Vec2 a = SnapToTileMap(w);
    // With unit cells this accepts the start cell and its four direct neighbours; a diagonal one
    // is about 1.41 away and fails.
    if (Vec2::distance(a, startDragingPos) <= 1) {
        // Points from the drop cell back to the start, so the signs are reversed: from (2.5, 1.5)
        // to (1.5, 1.5) gives (1, 0), a move to the left, which needs left to be free.
        dragingDirection = startDragingPos - a;
        bool up = isFree(startDragingPos + kNeighbours[0], *piece);
        bool down = isFree(startDragingPos + kNeighbours[1], *piece);
        bool right = isFree(startDragingPos + kNeighbours[2], *piece);
        bool left = isFree(startDragingPos + kNeighbours[3], *piece);
        // A move keeps the piece on the start cell's row or column.
        auto moveHorizontally = [&] {
            if (Vec2::distance(positionOf(*piece), startDragingPos) < 1)
                placeAt(*piece, {a.x, startDragingPos.y});
        };
        auto moveVertically = [&] {
            if (Vec2::distance(positionOf(*piece), startDragingPos) < 1)
                placeAt(*piece, {startDragingPos.x, a.y});
        };
        if (left && dragingDirection.x > 0)
            moveHorizontally();
        if (right && dragingDirection.x < 0)
            moveHorizontally();
        if (up && dragingDirection.y < 0)
            moveVertically();
        if (down && dragingDirection.y > 0)
            moveVertically();
    }
    SetValidePosVisibility(false);
    validePos.clear();
    dragingDirection = {};
    dragingDirectionNormalized = {};
    startRoutine(SnapObjectToTile());
}

// Moves the held piece with the pointer along one axis. The axis is chosen once the pointer leaves
// the tolerance around the start, and stays chosen until OnPieceDrop clears dragingDirection.
void mr_PlayerController::UpdateDragedObjetPos() {
    mr_LaserController* piece = dragingObject.get();
    if (!piece || !piece->draging)
        return;
    Vec2 p;
    if (!screenToBoard(world().input().primaryPointerPosition(), p))
        return;
    const float T = tolerenceDraging;
    if (std::fabs(dragingDirection.x) <= T && std::fabs(dragingDirection.y) <= T)
        dragingDirection = startDragingPos - p;
    Vec2 q = p;
    Vec2 at = positionOf(*piece);
    // The horizontal test comes first and zeroes y, so it wins when both axes pass. With a
    // tolerance of 0.1, a start of (2.5, 1.5) and the pointer at (2.2, 1.3), the direction (0.3,
    // 0.2) becomes (0.3, 0) and q is (2.2, 1.5).
    if (std::fabs(dragingDirection.x) > T) {
        dragingDirection.y = 0;
        q.y = at.y;
    }
    if (std::fabs(dragingDirection.y) > T) {
        dragingDirection.x = 0;
        q.x = at.x;
    }
    Vec2 away = startDragingPos - at;
    dragingDirectionNormalized = {sign(away.x), sign(away.y)};
    if (std::fabs(dragingDirection.x) <= T && std::fabs(dragingDirection.y) <= T)
        return;

    // Looks half a unit ahead of the piece, away from the start. For a start of (2.5, 1.5) and a
    // piece at (2.2, 1.5), the far end is (1.7, 1.5), which snaps to the next cell at (1.5, 1.5).
    auto hits = world().system<engine::Physics2D>().linecastAll(
        SnapToTileMap(startDragingPos), SnapToTileMap(at - dragingDirectionNormalized / 2));
    for (const engine::RaycastHit2D& hit : hits) {
        engine::Transform* parent = hit.collider->transform().parent();
        if (!parent)
            continue;
        mr_LaserController* other = parent->object().getComponent<mr_LaserController>();
        if (!other || other == piece)
            continue;
        float d = Vec2::distance(q, parent->position().xy());
        world().log().info(parent->object().name());
        world().log().info(engine::cat("Delta => ", d));
        // Pieces one unit apart just touch, so anything closer would overlap and the piece stays
        // where it is.
        if (std::fabs(d) < 1)
            return;
    }
    // Stops the slide just short of a whole cell, which also keeps the piece within the distance
    // below 1 that OnPieceDrop asks for before it places it.
    if (Vec2::distance(q, startDragingPos) >= 0.99f)
        return;
    placeAt(*piece, q);
}

void mr_PlayerController::OnPointerEndDrag(engine::PointerEventData* event) {
    if (!event)
        return logWiringError(*this, kType, "OnPointerEndDrag needs the pointer event");
    Vec2 delta = event->delta;
    if (delta.length() < 0.1f)
        return;
    // Takes the piece from the event rather than from dragingObject, so this step does not depend
    // on the drag state kept by the other methods.
    engine::SceneObject* dragged = event->pointerDrag.get();
    mr_LaserController* piece =
        dragged ? dragged->getComponentInParent<mr_LaserController>() : nullptr;
    if (!piece)
        return;
    Vec2 step = delta.x > delta.y ? Vec2{delta.x > 0 ? 1.0f : -1.0f, 0}
                                  : Vec2{0, delta.y > 0 ? 1.0f : -1.0f};
    piece->transform().translate(Vec3{step.x, step.y, 0});
}

// ---- moves ----

void mr_PlayerController::endDragOf(const mr_LaserController* piece) {
    // A press on another piece while this one slid made that one the dragged piece:
    // leave its drag alone.
    if (dragingObject.get() != piece)
        return;
    startDragingPos = {};
    dragingObject = nullptr;
}

std::string mr_PlayerController::cellText(Vec2 point) const {
    engine::Tilemap* map = tileMap.get();
    if (!map)
        return "?";
    const engine::Vec3Int c = map->worldToCell(Vec3{point.x, point.y, 0});
    return engine::cat("[", c.x, ", ", c.y, "]");
}

// Where the beam ends: the pieces it reaches from the source, lit in turn.
void mr_PlayerController::traceBeam() const {
    if (!world().log().tracing())
        return;
    const mr_LaserController* at = nullptr;
    for (auto& ref : laserList)
        if (ref && ref->isSource)
            at = ref.get();
    if (!at)
        return;
    std::string path = "'" + at->object().name() + "'";
    // Beams can run in a ring, so the number of pieces bounds the walk. It stops earlier at a
    // piece without a target or with an unlit one.
    for (int i = 0; i < static_cast<int>(laserList.size()) && at->nextLaser &&
                    at->nextLaser->enableProjectionLaser;
         ++i) {
        at = at->nextLaser.get();
        path += " -> '" + at->object().name() + "' " + cellText(positionOf(*at));
    }
    const mr_LaserController* goal = theEndLazer.get();
    const bool reached = goal && goal->enableProjectionLaser &&
                         goal->currentType == mr_LaserController::LaserType::BLUE;
    world().log().trace(
        "laser", "beam: " + path + (reached ? "; the goal is lit blue" : "; the goal is not lit"));
}

// Slides the released piece to the centre of its cell, frees the drag state, and then has the
// beams rebuilt before testing for a win. It runs over many frames, so it keeps its own piece and
// start: a new press may change the members meanwhile.
engine::Routine mr_PlayerController::SnapObjectToTile() {
    engine::Ref<mr_LaserController> piece = dragingObject;
    if (!piece)
        co_return;
    const Vec2 start = startDragingPos;
    if (start != SnapToTileMap(piece->transform().position())) {
        UpdateUi();
        if (auto* tutorial = tutorialAnimator.get())
            tutorial->setTrigger("Hide");
    }
    piece->draging = false;
    piece->enableProjectionLaser = false;
    const Vec2 target = SnapToTileMap(piece->transform().position());
    // Each step covers 30% of the remaining way, so a gap of 0.5 shrinks to 0.35, 0.245, 0.17,
    // 0.12 and 0.084, and the loop ends after five steps. The exact placement below closes the
    // rest. The piece is tested on each pass because it may be gone after a wait.
    while (piece && Vec2::distance(positionOf(*piece), target) >= 0.1f) {
        placeAt(*piece, Vec2::lerp(positionOf(*piece), target, 0.3f));
        co_await engine::WaitSeconds(0.01f);
    }
    if (piece)
        placeAt(*piece, target);
    if (piece && world().log().tracing())
        world().log().trace("laser", engine::cat("piece '", piece->object().name(), "' cell ",
                                                 cellText(start), " -> ", cellText(target),
                                                 start == target ? " (stays)" : ""));
    // Comes before PollPointer, which may pick up a new press on this very piece; clearing the
    // drag afterwards would lose it.
    endDragOf(piece.get());
    PollPointer();
    co_await engine::EndOfFrame();
    // Darkens the pieces so that light from the old layout does not count. The wait gives their
    // updates time to pass light along the chain again; testing at once would find the goal dark.
    ResetAllLaser();
    co_await engine::WaitSeconds(0.5f);
    traceBeam();
    CheckEnd();
    co_await engine::NextFrame();
}

// Like SnapObjectToTile, but slides to the cell of a given point, counts the move and waits a full
// second before the test. The move counts when the piece has already left its start cell at the
// time of the call.
engine::Routine mr_PlayerController::SnapObjectToPos(Vec2 point) {
    engine::Ref<mr_LaserController> piece = dragingObject;
    if (!piece)
        co_return;
    if (startDragingPos != SnapToTileMap(piece->transform().position())) {
        if (m_GameManager)
            ++m_GameManager->moves;
        if (auto* tutorial = tutorialAnimator.get())
            tutorial->setEnabled(false);
    }
    world().log().info("next pos => " + text(point));
    piece->draging = false;
    piece->enableProjectionLaser = false;
    const Vec2 target = SnapToTileMap(Vec3(point));
    while (piece && Vec2::distance(positionOf(*piece), target) >= 0.1f) {
        placeAt(*piece, Vec2::lerp(positionOf(*piece), target, 0.3f));
        co_await engine::WaitSeconds(0.01f);
    }
    if (piece)
        placeAt(*piece, target);
    endDragOf(piece.get());
    ResetAllLaser();
    co_await engine::WaitSeconds(1.0f);
    CheckEnd();
    co_await engine::NextFrame();
}

// Puts the pieces back at once, without a slide, and sets the move count to zero. The lists are
// matched by index, so neither may be reordered alone.
void mr_PlayerController::ResetAllPos() {
    dragingDirection = {};
    dragingDirectionNormalized = {};
    if (m_GameManager)
        m_GameManager->moves = 0;
    for (size_t i = 0; i < laserList.size() && i < defautlLaserPos.size(); ++i)
        if (mr_LaserController* piece = laserList[i].get())
            placeAt(*piece, defautlLaserPos[i]);
    UpdateUi();
}

// Sources keep their flag because a beam does not light a source, so nothing in the casting would
// switch it on again. Types stay as they are.
void mr_PlayerController::ResetAllLaser() {
    for (auto& ref : laserList)
        if (mr_LaserController* piece = ref.get(); piece && !piece->isSource)
            piece->enableProjectionLaser = false;
}

// resetBoard undoes this from dragableAtStart_, so pieces that were locked from the beginning stay
// locked in the next game.
void mr_PlayerController::DisableDragingAllLaser() {
    for (auto& ref : laserList)
        if (mr_LaserController* piece = ref.get())
            piece->dragable = false;
}

void mr_PlayerController::CheckEnd() {
    // A snap that started before the time ran out (or the players left) ends after it:
    // the game has its result already.
    if (played_ && gameOver_)
        return;
    mr_LaserController* goal = theEndLazer.get();
    if (!goal)
        return logWiringError(*this, kType, "the board has no goal piece (isEnd)");
    // Both tests are needed: a goal that was lit blue and then went dark still has the type BLUE,
    // and a goal lit by a red beam is lit but does not win.
    if (!goal->enableProjectionLaser || goal->currentType != mr_LaserController::LaserType::BLUE)
        return;
    DisableDragingAllLaser();
    // Stops the clock as well, so that TimeCounter cannot report a loss after the win.
    stopAllRoutines();
    gameOver_ = true;
    if (!m_GameManager)
        return logWiringError(*this, kType, "m_GameManager is not set");
    m_GameManager->Win();
}

void mr_PlayerController::UpdateUi() {
    if (!m_GameManager)
        return logWiringError(*this, kType, "m_GameManager is not set");
    // Shows the time left: a limit of 60 with 12 spent reads "48 Sec".
    if (engine::Text* t = timeText.get())
        t->text =
            std::to_string(m_GameManager->timeSecoundLimit - m_GameManager->timeSecoundSpend) +
            " Sec";
    else
        logWiringError(*this, kType, "timeText is not set");
    mr_LaserController* goal = theEndLazer.get();
    if (!goal)
        return;
    // Uses the first SpriteRenderer the search finds on the goal, so the order of its child
    // objects can decide which colour is published.
    auto* first = goal->object().getComponentInChildren<engine::SpriteRenderer>();
    if (!first)
        return;
    if (!m_GameManager->endColor)
        return logWiringError(*this, kType, "m_GameManager's endColor is not set");
    m_GameManager->endColor->SetValue(first->color);
}

// Starts a game, or starts over if one has been played or is still running. The first game needs
// no reset, because Init has just recorded the board as it stands.
void mr_PlayerController::StartGame() {
    if (!m_GameManager || !m_GameManager->IsGameStarted)
        return logWiringError(*this, kType, "m_GameManager or its IsGameStarted is not set");
    if (!initialised_)
        Init();
    if (played_) {
        // A new game on a board that was played: everything as it began.
        stopAllRoutines();
        resetBoard();
        // CheckEnd does not clear the time spent, so it is cleared here before the new clock
        // starts.
        m_GameManager->timeSecoundSpend = 0;
    }
    played_ = true;
    gameOver_ = false;
    m_GameManager->IsGameStarted->SetValue(true);
    startRoutine(TimeCounter());
}

// Leaves a running game without calling Win or Loose, and does nothing when none is running. The
// pieces stay where they are until StartGame resets the board.
void mr_PlayerController::QuitGame() {
    if (!played_ || gameOver_)
        return;
    gameOver_ = true;
    stopAllRoutines();
    DisableDragingAllLaser();
    for (auto& ref : laserList)
        if (mr_LaserController* piece = ref.get())
            piece->draging = false;
    dragingObject = nullptr;
    startDragingPos = {};
    SetValidePosVisibility(false);
    if (m_GameManager) {
        m_GameManager->timeSecoundSpend = 0;
        if (m_GameManager->IsGameStarted)
            m_GameManager->IsGameStarted->SetValue(false);
    }
    world().log().info(
        engine::cat(kType, " '", object().name(), "': the game was left, no result"));
}

// Restores places, dragable flags and darkness. draging has to be cleared too, since a piece still
// marked as held would hide its beam and light nothing.
void mr_PlayerController::resetBoard() {
    for (size_t i = 0; i < laserList.size() && i < dragableAtStart_.size(); ++i)
        if (mr_LaserController* piece = laserList[i].get()) {
            piece->dragable = dragableAtStart_[i];
            piece->draging = false;
        }
    dragingObject = nullptr;
    startDragingPos = {};
    ResetAllPos();
    ResetAllLaser();
}

// Counts a second before waiting for it, so with a limit of 3 the text reads 2, 1 and 0 at 0, 1
// and 2 seconds, and the loss comes at 3 seconds.
engine::Routine mr_PlayerController::TimeCounter() {
    for (;;) {
        if (!m_GameManager)
            co_return;
        if (m_GameManager->timeSecoundSpend < m_GameManager->timeSecoundLimit) {
            ++m_GameManager->timeSecoundSpend;
            UpdateUi();
            co_await engine::WaitSeconds(1.0f);
            continue;
        }
        DisableDragingAllLaser();
        m_GameManager->timeSecoundSpend = 0;
        // Set before Loose is called, so that a slide which finishes later finds the game over in
        // CheckEnd and cannot turn the loss into a win.
        gameOver_ = true;
        m_GameManager->Loose();
        co_await engine::NextFrame();
        co_return;
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::mr_PlayerController, "mr_PlayerController") {
    using P = game::mr_PlayerController;
    t.field("m_GameManager", &P::m_GameManager).required("no piece moves and the game never ends");
    t.field("tolerenceDraging", &P::tolerenceDraging);
    t.field("tileMap", &P::tileMap).required("no piece can be moved");
    t.field("timeText", &P::timeText).required("the time left is not shown");
    // The two animators and lockedMark may stay unset: the code that uses them skips them without
    // an error.
    t.field("tutorialAnimator", &P::tutorialAnimator);
    t.field("lockedMark", &P::lockedMark);
    t.field("onLockedPiecePressed", &P::onLockedPiecePressed);
    t.field("blackBackgroundMaskAnimator", &P::blackBackgroundMaskAnimator);
    t.op("Init", &P::Init);
    t.op("StartGame", &P::StartGame);
    t.op("QuitGame", &P::QuitGame);
    t.op("OnPieceDrag", &P::OnPieceDrag);
    t.op("OnPieceDrop", &P::OnPieceDrop);
    t.op("ShowValidePos", [](P& p) { p.ShowValidePos(); });
    t.op("UpdateDragedObjetPosUpdated", &P::UpdateDragedObjetPosUpdated);
    t.op("UpdateDragedObjetPos", &P::UpdateDragedObjetPos);
    t.op("OnPointerEndDrag", &P::OnPointerEndDrag);
    t.op("SetValidePosVisibility", &P::SetValidePosVisibility);
    t.op("ResetAllPos", &P::ResetAllPos);
    t.op("ResetAllLaser", &P::ResetAllLaser);
    t.op("DisableDragingAllLaser", &P::DisableDragingAllLaser);
    t.op("CheckEnd", &P::CheckEnd);
    t.op("UpdateUi", &P::UpdateUi);
    t.op("PollPointer", &P::PollPointer);
}
