#pragma once
// Grid: the layout of a board of rectangular cells of `cellSize` world units (before
// its object's scale), placed, turned and scaled by its object's transform. Cell
// (0, 0) has its lower-left corner at the object's position; a point belongs to the
// cell whose lower-left corner is the largest one at or below it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tiles/Vec3Int.h"

namespace engine {

class Grid : public Component {
public:
    Vec3 cellSize{1, 1, 0};

    // Cells in the grid's own (local) frame.
    Vec3Int localToCell(Vec3 local) const;
    Vec3 cellToLocal(Vec3Int cell) const; // the cell's lower-left corner
    // Cells in the world, through the object's placement.
    Vec3Int worldToCell(Vec3 world) const;
    Vec3 cellToWorld(Vec3Int cell) const; // the cell's lower-left corner
    Vec3 getCellCenterLocal(Vec3Int cell) const;
    Vec3 getCellCenterWorld(Vec3Int cell) const;

    // The same conversions for any cell size, in a local frame.
    static Vec3Int localToCell(Vec3 local, Vec3 cellSize);
    static Vec3 cellToLocal(Vec3Int cell, Vec3 cellSize);
};

} // namespace engine
