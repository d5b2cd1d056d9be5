/*
 * Stores tiles sparsely, as a map from cell to name, and converts between cells and world points.
 * A conversion runs through this object's own transform and takes only the cell size from the
 * grid, so a tilemap can be shifted or turned against its grid. Tiles loaded from content pass
 * through setTile like those set at run time.
 */
#include "engine/tiles/Tilemap.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"

#include <cmath>

namespace engine {

Grid* Tilemap::layoutGrid() const {
    return object().getComponentInParent<Grid>(true);
}

Vec3 Tilemap::cellSize() const {
    if (Grid* g = layoutGrid())
        return g->cellSize;
    // Every conversion asks for the cell size, so without this flag a missing grid would log an
    // error per call. It is mutable because the query is const.
    if (!missingGridLogged_) {
        missingGridLogged_ = true;
        world().log().error(
            cat("Tilemap '", object().name(),
                "': no Grid on its object or above it; cells of one unit are used"));
    }
    return {1, 1, 0};
}

// With cells of one unit, the local point (2.3, -0.4) falls in cell (2, -1), as indices round down
// and not towards zero.
Vec3Int Tilemap::worldToCell(Vec3 world) const {
    return Grid::localToCell(transform().inverseTransformPoint(world), cellSize());
}

Vec3 Tilemap::cellToWorld(Vec3Int cell) const {
    return transform().transformPoint(Grid::cellToLocal(cell, cellSize()));
}

Vec3 Tilemap::getCellCenterLocal(Vec3Int cell) const {
    Vec3 size = cellSize();
    return Grid::cellToLocal(cell, size) + Vec3{size.x / 2, size.y / 2, 0};
}

Vec3 Tilemap::getCellCenterWorld(Vec3Int cell) const {
    return transform().transformPoint(getCellCenterLocal(cell));
}

bool Tilemap::hasTile(Vec3Int cell) const {
    return tiles_.count(cell) != 0;
}

std::string Tilemap::getTile(Vec3Int cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? std::string() : it->second;
}

// Empty names are not stored, which lets hasTile, tileCount and cells treat presence in the map as
// occupied.
void Tilemap::setTile(Vec3Int cell, std::string tile) {
    if (tile.empty())
        tiles_.erase(cell);
    else
        tiles_[cell] = std::move(tile);
}

std::vector<Vec3Int> Tilemap::cells() const {
    std::vector<Vec3Int> out;
    out.reserve(tiles_.size());
    for (auto& [c, t] : tiles_)
        out.push_back(c);
    return out;
}

// Adds to the tiles already present. When a cell is listed twice, the later entry wins, and an
// entry with an empty name clears its cell.
void Tilemap::setTiles(const std::vector<TileEntry>& tiles) {
    for (auto& e : tiles)
        setTile(e.cell, e.tile);
}

} // namespace engine

// Cells are written [x, y] or [x, y, z] with whole numbers.
template <> struct engine::content::Codec<engine::Vec3Int> {
    static void read(const Node& n, engine::Vec3Int& out, LoadContext& ctx) {
        float v[3] = {0, 0, 0};
        if (n.isArray() && n.size() == 2)
            detail::readVec(n, v, 2, ctx, "a cell [x, y] or [x, y, z]");
        else
            detail::readVec(n, v, 3, ctx, "a cell [x, y] or [x, y, z]");
        for (float f : v) {
            // NaN fails the first test, as it differs from itself, and infinity fails the second.
            // The bound also keeps the casts below within the range of int. On failure the output
            // keeps its old value.
            if (f != std::floor(f) || std::fabs(f) > 1e8f) {
                ctx.error(n, "a cell needs whole numbers");
                return;
            }
        }
        out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
    }
    static std::string describe() { return "cell [x, y] or [x, y, z] (whole numbers)"; }
    static std::string show(const engine::Vec3Int& c) {
        return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) +
               "]";
    }
};

ROOMQUEST_REGISTER(engine::TileEntry, "TileEntry") {
    t.field("cell", &engine::TileEntry::cell);
    t.field("tile", &engine::TileEntry::tile);
}

ROOMQUEST_REGISTER(engine::Tilemap, "Tilemap") {
    using engine::Tilemap;
    // Each entry {"cell": [x, y], "tile": "wall"}; "cells" is the short form for
    // cells that hold the plain tile.
    t.fieldWith<std::vector<engine::TileEntry>>(
        "tiles", [](Tilemap& m, std::vector<engine::TileEntry> v) { m.setTiles(v); });
    t.fieldWith<std::vector<engine::Vec3Int>>("cells",
                                              [](Tilemap& m, std::vector<engine::Vec3Int> v) {
                                                  for (auto c : v)
                                                      m.setTile(c, "tile");
                                              });
}
