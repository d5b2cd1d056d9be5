/*
 * Keeps the pawns of a reversi board and the markers on the cells where the next pawn may go. Init
 * finds the grid, the tile map and the pawns; after that UpdateAllowedSpawnPos rebuilds the
 * markers for one side, CanSpawnPawn tests a point against them, and SpawnPawn places a pawn and
 * lets it capture. During a marker search the place queries use temporary indexes and
 * AddAllowedPos fills a queue, and marker objects are made only when the search ends. Places are
 * compared as cell centres, so points are snapped before they are tested.
 */
#include "games/reversi/oth_PawnManager.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/WiringError.h"
#include "games/reversi/oth_PawnController.h"
#include "missions/MiniGameContract.h"
#include "missions/MissionManager.h"

namespace game {

namespace {
constexpr const char* kType = "oth_PawnManager";
constexpr float kSamePlace = 1e-10f;
// The distance whose square is kSamePlace.
constexpr float kSamePlaceDistance = 1e-5f;
} // namespace

const char* PawnTypeName(oth_PawnManager::PawnType side) {
    return side == oth_PawnManager::PawnType::PLAYER_TOW ? "PLAYER_TOW" : "PLAYER_ONE";
}

// Centres worked out by different routes may differ by rounding, so points less than 1e-5 units
// apart count as one place.
bool oth_PawnManager::SamePlace(engine::Vec2 a, engine::Vec2 b) {
    return (a - b).sqrLength() < kSamePlace;
}

bool oth_PawnManager::SamePlace(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    return engine::Vec3::dot(d, d) < kSamePlace;
}

// Replaces the pawn list with the pawns found in the whole world, not just those under `root`, and
// lets boardReady log again.
void oth_PawnManager::Init(engine::SceneObject* root) {
    if (!root)
        return logWiringError(world(), kType, name(), "Init needs the board's root object");
    Grid = root->getComponentInChildren<engine::Grid>(true);
    TileMap = root->getComponentInChildren<engine::Tilemap>(true);
    reportedNoBoard_ = false;
    pawnsList.clear();
    for (oth_PawnController* pawn : root->world().findObjectsOfType<oth_PawnController>())
        pawnsList.emplace_back(pawn);
}

bool oth_PawnManager::boardReady(const char* operation) const {
    if (TileMap && Grid)
        return true;
    // Logged once until the next Init. When both parts are missing, the Tilemap is the one named.
    if (!reportedNoBoard_)
        logWiringError(world(), kType, name(),
                       engine::cat(operation, ": no ", TileMap ? "Grid" : "Tilemap",
                                   " on the board (Init finds them under its root)"));
    reportedNoBoard_ = true;
    return false;
}

engine::Vec2 oth_PawnManager::cellSize() const {
    engine::Grid* grid = Grid.get();
    if (!grid)
        return {1, 1};
    // The grid's own cell size times its world scale: a cell of 1 under a scale of 0.5 gives 0.5
    // world units.
    engine::Vec3 s = engine::Vec3::scale(grid->cellSize, grid->transform().lossyScale());
    return {s.x, s.y};
}

engine::Vec3 oth_PawnManager::cellCentre(engine::Vec3 point) const {
    engine::Tilemap* map = TileMap.get();
    if (!map) {
        boardReady("cellCentre");
        return point;
    }
    return map->getCellCenterWorld(map->worldToCell(point));
}

bool oth_PawnManager::isWall(engine::Vec3 point) const {
    engine::Tilemap* map = TileMap.get();
    // A tile on this map means a wall; cells open to play have none. Without a map nothing counts
    // as a wall.
    return map && map->hasTile(map->worldToCell(point));
}

bool oth_PawnManager::hasMarkerAt(engine::Vec2 point) const {
    // Cells queued by the running search have no marker object yet. Without this lookup, a cell
    // reached from two pawns would be queued twice.
    if (searching_ && pendingPlaces_.near(point, kSamePlaceDistance))
        return true;
    for (const auto& marker : allowedSpawnPos)
        if (marker && SamePlace(marker->transform().position().xy(), point))
            return true;
    return false;
}

bool oth_PawnManager::hasPawnAt(engine::Vec2 point) const {
    if (searching_)
        return pawnPlaces_.near(point, kSamePlaceDistance);
    for (const auto& pawn : pawnsList)
        if (pawn && SamePlace(pawn->position().xy(), point))
            return true;
    return false;
}

std::vector<engine::Vec3> oth_PawnManager::allowedPositions() const {
    std::vector<engine::Vec3> out;
    for (const auto& marker : allowedSpawnPos)
        if (marker)
            out.push_back(marker->transform().position());
    return out;
}

void oth_PawnManager::AddAllowedPos(engine::Vec3 cell, engine::Color tint) {
    // While a search runs, the cell is only queued; UpdateAllowedSpawnPos calls again afterwards
    // to make the object. Duplicates are not checked here, so a caller must ask hasMarkerAt first.
    if (searching_) {
        pendingMarkers_.emplace_back(cell, tint);
        pendingPlaces_.add(cell.xy());
        return;
    }
    if (!availablePawnPosTemplate)
        return logWiringError(world(), kType, name(), "availablePawnPosTemplate is not set");
    engine::Transform* parent = Grid ? &Grid->transform() : nullptr;
    engine::SceneObject* marker =
        world().instantiate(*availablePawnPosTemplate, cell, engine::Quat::identity(), parent);
    if (!marker)
        return;
    if (auto* look = marker->getComponentInChildren<engine::SpriteRenderer>(true))
        look->color = tint;
    allowedSpawnPos.emplace_back(marker);
}

void oth_PawnManager::UpdateAllowedSpawnPos(PawnType side) {
    // The old markers go before the board check, so a board that is not ready ends up with none
    // rather than with outdated ones.
    CleanAllowedPos();
    if (!boardReady("UpdateAllowedSpawnPos"))
        return;
    // A search only adds markers: the pawns stay where they are meanwhile, so their
    // places are read once.
    const engine::Vec2 cell = cellSize();
    // A mirrored grid gives a negative cell size, hence the absolute values. The index needs
    // squares wider than twice the 1e-5 tolerance.
    const float square = std::fmax(std::fabs(cell.x), std::fabs(cell.y));
    pawnPlaces_.reset(square);
    pendingPlaces_.reset(square);
    for (const auto& pawn : pawnsList)
        if (pawn)
            pawnPlaces_.add(pawn->position().xy());
    searching_ = true;
    for (size_t i = 0; i < pawnsList.size(); ++i)
        if (oth_PawnController* pawn = pawnsList[i].get(); pawn && pawn->pawnType == side)
            pawn->CheckAllowedPos(side);
    // Must be off before the loop below, or AddAllowedPos would queue the cells again instead of
    // making markers.
    searching_ = false;
    // The markers are made once the search is over, in the order their cells were
    // found: a new object moves no collider, but it would make every probe after it
    // bring the physics placements up to date again.
    std::vector<std::pair<engine::Vec3, engine::Color>> found;
    // The swap also leaves the queue empty for the next search.
    found.swap(pendingMarkers_);
    for (const auto& [cell, tint] : found)
        AddAllowedPos(cell, tint);
}

void oth_PawnManager::CleanAllowedPos() {
    for (auto& marker : allowedSpawnPos)
        if (marker)
            world().destroy(marker.get());
    allowedSpawnPos.clear();
}

// Relies on the markers of the last UpdateAllowedSpawnPos, which must have run for the side about
// to play; the side itself is not checked here.
bool oth_PawnManager::CanSpawnPawn(engine::Vec2 point) const {
    if (!TileMap)
        return false;
    engine::Vec3 c = cellCentre(engine::Vec3{point.x, point.y, 0});
    if (!hasMarkerAt(c.xy()))
        return false;
    // SpawnPawn leaves the markers standing, so a cell filled since the last update still has one
    // and is turned down here.
    for (const auto& pawn : pawnsList)
        if (pawn && SamePlace(pawn->position(), c))
            return false;
    return true;
}

// Does not ask CanSpawnPawn; legality is up to the caller. The new pawn's m_PawnManager is not set
// here either, and its captures need it.
void oth_PawnManager::SpawnPawn(PawnType side, engine::Vec3 point) {
    if (!pawnTemplate)
        return logWiringError(world(), kType, name(), "pawnTemplate is not set");
    if (!boardReady("SpawnPawn"))
        return;
    engine::Vec3 c = cellCentre(point);
    engine::SceneObject* o =
        world().instantiate(*pawnTemplate, c, engine::Quat::identity(), &Grid->transform());
    if (!o)
        return;
    oth_PawnController* pawn = o->getComponent<oth_PawnController>();
    if (!pawn) {
        logWiringError(world(), kType, name(), "pawnTemplate's root carries no oth_PawnController");
        world().destroy(o);
        return;
    }
    // The side must be set before the captures, which compare it with that of the pawns they meet.
    pawn->SetPawnType(side, 0);
    pawnsList.emplace_back(pawn);
    pawn->UpdateAllComptaminationDirections();
}

int oth_PawnManager::CountTotalPawnType(PawnType side) const {
    int n = 0;
    // A captured pawn counts for its new side at once, even while its look is still fading.
    for (const auto& pawn : pawnsList)
        if (pawn && pawn->pawnType == side)
            ++n;
    return n;
}

void oth_PawnManager::Win() {
    WinMiniGame(*this);
}

void oth_PawnManager::Loose() {
    LoseMiniGame(*this);
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::oth_PawnManager::PawnType, "oth_PawnType",
                        {{"PLAYER_ONE", game::oth_PawnManager::PawnType::PLAYER_ONE},
                         {"PLAYER_TOW", game::oth_PawnManager::PawnType::PLAYER_TOW}});

ROOMQUEST_REGISTER(game::oth_PawnManager, "oth_PawnManager") {
    using M = game::oth_PawnManager;
    t.field("m_MissionManager", &M::m_MissionManager);
    t.field("AIOnWinSpeech", &M::AIOnWinSpeech);
    t.field("AIOnLooseSpeech", &M::AIOnLooseSpeech);
    t.field("timeSecoundSpend", &M::timeSecoundSpend);
    t.field("timeSecoundLimit", &M::timeSecoundLimit);
    t.field("pawnTemplate", &M::pawnTemplate).required("no pawn is played");
    t.field("availablePawnPosTemplate", &M::availablePawnPosTemplate)
        .required("the player's moves are not shown");
    t.field("isBlackHatTurn", &M::isBlackHatTurn);
    t.field("isGameStarted", &M::isGameStarted);
    t.field("maxCheckDistance", &M::maxCheckDistance);
    t.field("maxPawnCount", &M::maxPawnCount);
    t.field("onWinGame", &M::onWinGame);
    t.field("onLoseGame", &M::onLoseGame);
    t.op("Init", [](M& m, engine::SceneObject* root) { m.Init(root); });
    t.op("UpdateAllowedSpawnPos", &M::UpdateAllowedSpawnPos);
    t.op("CleanAllowedPos", &M::CleanAllowedPos);
    t.op("Win", &M::Win);
    t.op("Loose", &M::Loose);
}
