#include "engine/tiles/Grid.h"

#include "engine/content/Registry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
int cellIndex(float v, float size) {
    if (!(size > 0))
        return 0;
    // A tiny tolerance keeps points computed as corners (3 × 0.1 ...) in their cell.
    double cell = std::floor(v / size + 1e-5f);
    // A point beyond every cell (or not a point at all) is held at the outermost one.
    if (!(cell == cell))
        return 0;
    return static_cast<int>(std::clamp(cell, double(INT_MIN), double(INT_MAX)));
}
} // namespace

Vec3Int Grid::localToCell(Vec3 local, Vec3 size) {
    return {cellIndex(local.x, size.x), cellIndex(local.y, size.y),
            size.z > 0 ? cellIndex(local.z, size.z) : 0};
}

Vec3 Grid::cellToLocal(Vec3Int cell, Vec3 size) {
    return {static_cast<float>(cell.x) * size.x, static_cast<float>(cell.y) * size.y,
            static_cast<float>(cell.z) * size.z};
}

Vec3Int Grid::localToCell(Vec3 local) const {
    return localToCell(local, cellSize);
}
Vec3 Grid::cellToLocal(Vec3Int cell) const {
    return cellToLocal(cell, cellSize);
}
Vec3Int Grid::worldToCell(Vec3 world) const {
    return localToCell(transform().inverseTransformPoint(world));
}
Vec3 Grid::cellToWorld(Vec3Int cell) const {
    return transform().transformPoint(cellToLocal(cell));
}

Vec3 Grid::getCellCenterLocal(Vec3Int cell) const {
    return cellToLocal(cell) + Vec3{cellSize.x / 2, cellSize.y / 2, 0};
}

Vec3 Grid::getCellCenterWorld(Vec3Int cell) const {
    return transform().transformPoint(getCellCenterLocal(cell));
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Grid, "Grid") {
    t.field("cellSize", &engine::Grid::cellSize);
}
