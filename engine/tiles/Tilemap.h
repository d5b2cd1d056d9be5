#pragma once
// Tilemap: one layer of tiles on a Grid (on its own object or the nearest ancestor),
// placed by its own object's transform with the grid's cell size. A cell holds a tile
// (a name; "tile" when content gives none) or nothing. Without a grid it uses cells
// of one unit and says so once in an error line.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tiles/Vec3Int.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Grid;

struct TileEntry {
    Vec3Int cell;
    std::string tile = "tile";
};

class Tilemap : public Component {
public:
    // The grid that lays this tilemap out, or null.
    Grid* layoutGrid() const;
    Vec3 cellSize() const;

    Vec3Int worldToCell(Vec3 world) const;
    Vec3 cellToWorld(Vec3Int cell) const; // lower-left corner
    Vec3 getCellCenterWorld(Vec3Int cell) const;
    Vec3 getCellCenterLocal(Vec3Int cell) const;

    bool hasTile(Vec3Int cell) const;
    // The tile's name, or empty for an empty cell.
    std::string getTile(Vec3Int cell) const;
    // An empty name clears the cell.
    void setTile(Vec3Int cell, std::string tile);
    void clearAllTiles() { tiles_.clear(); }
    size_t tileCount() const { return tiles_.size(); }
    // The occupied cells, in no particular order.
    std::vector<Vec3Int> cells() const;

    void setTiles(const std::vector<TileEntry>& tiles);

private:
    std::unordered_map<Vec3Int, std::string> tiles_;
    mutable bool missingGridLogged_ = false;
};

} // namespace engine
