#pragma once
// Runs one laser-mirror board: collects the pieces, lets the players slide a piece
// one cell to a free neighbouring cell with a drag, shows the free cells, slides the
// moved piece onto its cell centre, relights the beams from the sources after every
// move and checks the goal, and counts the time down. Results go through the game
// manager.
//
// Cells are those of `tileMap`, one world unit apart. The four neighbours of a cell
// centre are probed in the order up, down, right, left with a 0.1 × 0.1 box query.
//
// A press on a piece that cannot move (a fixed one) is answered: `lockedMark` flashes
// on it and `onLockedPiecePressed` runs (a sound).
//
// A snap routine keeps the piece it was started for: a press or a drop on another
// piece while one still slides neither hands the slide over nor stops it, and a snap
// that ends clears the drag state only while that state is still its own piece's.
//
// The result is decided once a game: after a win, a loss or a quit, neither the timer
// nor a snap that was still sliding reports anything. QuitGame ends a game without a
// result; StartGame after an ended game puts the pieces back where the board began and
// plays afresh. StartGame may come before the board's first frame (when the board is
// shown and started by the same callback list): it collects the pieces first.

#include "engine/core/Math.h"
#include "engine/events/CallbackList.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Animator;
class PointerEventData;
class SpriteRenderer;
class Text;
class Tilemap;
} // namespace engine

namespace game {

class FlashMark;
class mr_GameManager;
class mr_LaserController;

class mr_PlayerController : public engine::Component {
public:
    mr_GameManager* m_GameManager = nullptr;
    std::vector<engine::Ref<mr_LaserController>> laserList;
    std::vector<engine::Vec2> defautlLaserPos;
    engine::Ref<mr_LaserController> theEndLazer;
    engine::Ref<mr_LaserController> dragingObject;
    engine::Vec2 startDragingPos;
    engine::Vec2 dragingDirection;
    engine::Vec2 dragingDirectionNormalized;
    float tolerenceDraging = 0.2f;
    engine::Ref<engine::Tilemap> tileMap;
    engine::Ref<engine::Text> timeText;
    std::vector<engine::Ref<engine::SpriteRenderer>> validePos;
    engine::Ref<engine::Animator> tutorialAnimator;
    engine::Ref<engine::Animator> blackBackgroundMaskAnimator;
    // Flashed on a pressed piece that cannot move; may be unset.
    engine::Ref<FlashMark> lockedMark;
    engine::CallbackList<> onLockedPiecePressed;

    void Init();
    // The per-frame pointer check.
    void PollPointer();
    void StartGame();
    // Ends the running game without a result (the players left it).
    void QuitGame();
    void OnPieceDrag(engine::PointerEventData* event);
    void OnPieceDrop(engine::PointerEventData* event);
    void ShowValidePos(engine::PointerEventData* event = nullptr);
    void UpdateDragedObjetPosUpdated(engine::PointerEventData* event) { ShowValidePos(event); }
    void UpdateDragedObjetPos();
    void OnPointerEndDrag(engine::PointerEventData* event);
    void SetValidePosVisibility(bool shown);
    // The centre of the tile grid's cell that holds `point`.
    engine::Vec2 SnapToTileMap(engine::Vec3 point) const;
    engine::Routine SnapObjectToTile();
    engine::Routine SnapObjectToPos(engine::Vec2 point);
    void ResetAllPos();
    void ResetAllLaser();
    void DisableDragingAllLaser();
    void CheckEnd();
    void UpdateUi();
    engine::Routine TimeCounter();

    void start() override {
        if (!initialised_)
            Init();
    }
    void update() override { PollPointer(); }
    void onEnable() override;
    void onDisable() override;

    static constexpr const char* kFreeCellTag = "ValidePos";

private:
    std::string cellText(engine::Vec2 point) const;
    void traceBeam() const;
    // The world point under a screen point, on the board (depth 0).
    bool screenToBoard(engine::Vec2 screen, engine::Vec2& out) const;
    engine::Vec2 pointerOnBoard() const;
    engine::Vec2 positionOf(const mr_LaserController& piece) const;
    void placeAt(mr_LaserController& piece, engine::Vec2 p) const;
    bool isFree(engine::Vec2 cell, const mr_LaserController& dragged) const;
    void endDragOf(const mr_LaserController* piece);

    // The pieces back on their cells and as draggable as the board began.
    void resetBoard();

    bool reportedNoGameStarted_ = false;
    bool initialised_ = false;
    // A game ran on this board since Init; it is over once won, lost or left.
    bool played_ = false;
    bool gameOver_ = true;
    // Whether each piece of laserList could be dragged when the board began.
    std::vector<bool> dragableAtStart_;
    // A drag began since the last press (its drop ends the hold).
    bool pressDragged_ = false;
};

} // namespace game
