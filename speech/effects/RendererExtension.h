#pragma once
// Corner distances between UI rectangles: how many of a rectangle's four world corners
// lie within `offset` (in the x-y plane) of the same corner of a container. Each
// distance is logged as "Distance => " and the number.

#include "engine/ui/RectTransform.h"

namespace game {

struct RendererExtension {
    static int CountCornersVisibleFrom(const engine::RectTransform& rect,
                                       const engine::RectTransform& container, float offset);
    // All four corners within the offset.
    static bool IsFullyVisibleFrom(const engine::RectTransform& rect,
                                   const engine::RectTransform& container, float offset);
    // At least one corner within the offset.
    static bool IsVisibleFrom(const engine::RectTransform& rect,
                              const engine::RectTransform& container, int offset);
};

} // namespace game
