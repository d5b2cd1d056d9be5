#pragma once
// The reversi board's manager asset: the pawns on the board, the legal cells of a side
// (each shown by a marker), placing a pawn and turning over what it captures, the
// pawn counts, and the result reported to the mission flow (missions/MiniGameContract.h).
//
// The board is no array: pawns are scene objects with colliders, found at a point by a
// small box overlap query, and a wall is a cell of `TileMap` that holds a tile. Every
// collider a probe can meet belongs to a pawn (its oth_PawnController on the collider's
// object or above it) or is tagged "Solid" (walls, edges); markers carry no collider.
//
// Both searches and the computer's wall check step one cell of `Grid` at a time (cell
// width w), so boards of any cell size play alike: the legality search probes the
// cells k = 1, 2 ... away while k < maxCheckDistance, the capture search while
// k - 1 < maxCheckDistance (with 8: seven cells and eight).
//
// Pawns placed during a game and markers are made children of the grid's object, so
// that they come and go with the board. Two points are the same place when their
// squared distance is below 1e-10.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "games/reversi/PlaceIndex.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class AnimatorController;
class Grid;
class ObjectTemplate;
class SceneObject;
class Tilemap;
} // namespace engine

namespace game {

class BoolVariable;
class GameEvent;
class MissionManager;
class oth_PawnController;

class oth_PawnManager : public engine::Asset {
public:
    enum class PawnType : int32_t { PLAYER_ONE = 0, PLAYER_TOW = 1 };

    MissionManager* m_MissionManager = nullptr;
    engine::AnimatorController* AIOnWinSpeech = nullptr;
    engine::AnimatorController* AIOnLooseSpeech = nullptr;
    int timeSecoundSpend = 0;
    int timeSecoundLimit = 0;
    // A pawn: its root carries oth_PawnController.
    engine::ObjectTemplate* pawnTemplate = nullptr;
    // A legal-cell marker: it or a descendant carries a sprite renderer.
    engine::ObjectTemplate* availablePawnPosTemplate = nullptr;
    BoolVariable* isBlackHatTurn = nullptr;
    BoolVariable* isGameStarted = nullptr;
    // Every pawn on the board, in order of discovery and placement.
    std::vector<engine::Ref<oth_PawnController>> pawnsList;
    // The markers shown, in order of creation.
    std::vector<engine::Ref<engine::SceneObject>> allowedSpawnPos;
    float maxCheckDistance = 8;
    engine::Ref<engine::Grid> Grid;
    engine::Ref<engine::Tilemap> TileMap;
    int maxPawnCount = 64;
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;

    void onEnable() override { timeSecoundSpend = 0; }

    // Finds the board (first Grid and Tilemap under `root`, inactive ones included) and
    // every active pawn of the loaded scenes.
    void Init(engine::SceneObject* root);
    void SpawnPawn(PawnType side, engine::Vec3 point);
    bool CanSpawnPawn(engine::Vec2 point) const;
    void UpdateAllowedSpawnPos(PawnType side);
    void CleanAllowedPos();
    int CountTotalPawnType(PawnType side) const;
    void Win();
    void Loose();

    // ---- what the pawns and the controller share ----

    // Cell width and height in world units (one unit without a grid).
    engine::Vec2 cellSize() const;
    // The centre of the tile layer's cell that holds `point` (the point itself, with an
    // error line, when the tile layer is not found).
    engine::Vec3 cellCentre(engine::Vec3 point) const;
    // Whether the tile layer holds a tile (a wall) in the cell of `point`.
    bool isWall(engine::Vec3 point) const;
    // Whether a marker stands at `point`, or a pawn (compared in 2D).
    bool hasMarkerAt(engine::Vec2 point) const;
    bool hasPawnAt(engine::Vec2 point) const;
    // Shows `cell` as a legal cell (a marker tinted `tint`); during UpdateAllowedSpawnPos
    // the marker is made when the search ends.
    void AddAllowedPos(engine::Vec3 cell, engine::Color tint);
    // The markers' positions, in order (markers destroyed by someone else are skipped).
    std::vector<engine::Vec3> allowedPositions() const;

    static bool SamePlace(engine::Vec2 a, engine::Vec2 b);
    static bool SamePlace(engine::Vec3 a, engine::Vec3 b);

private:
    // Logs a missing board part once per Init.
    bool boardReady(const char* operation) const;
    mutable bool reportedNoBoard_ = false;
    // While UpdateAllowedSpawnPos searches: the places of the pawns, read once, and the
    // legal cells found so far, whose markers are made when the search ends; both kept
    // by cell for the look-ups of the search.
    bool searching_ = false;
    PlaceIndex pawnPlaces_;
    PlaceIndex pendingPlaces_;
    std::vector<std::pair<engine::Vec3, engine::Color>> pendingMarkers_;
};

const char* PawnTypeName(oth_PawnManager::PawnType side);

} // namespace game
