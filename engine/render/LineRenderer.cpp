/*
 * Backs the polyline's point list and samples its width and colour; bad counts and indices are
 * logged and replaced by harmless values, so callers carry on.
 */
#include "engine/render/LineRenderer.h"

#include "engine/content/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
    // Must precede the cast below: -1 as size_t would be a huge size and make resize throw.
    if (count < 0) {
        world().log().error(cat("LineRenderer '", object().name(), "': position count ", count,
                                " is negative; 0 used"));
        count = 0;
    }
    positions.resize(static_cast<size_t>(count));
}

void LineRenderer::refusePoint(int index) const {
    world().log().error(cat("LineRenderer '", object().name(), "': point ", index,
                            " is outside the line of ", positionCount(), " points"));
}

Vec3 LineRenderer::worldPosition(int index) const {
    // A refused index yields the default point, which is still transformed when the line is in
    // local space.
    Vec3 p = getPosition(index);
    return useWorldSpace ? p : transform().transformPoint(p);
}

float LineRenderer::widthAt(float t) const {
    t = clamp01(t);
    // The multiplier scales the blended width: from 0.2 to 0.6 at t 0.25 with multiplier 2 gives
    // 0.3 * 2 = 0.6.
    return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

Color LineRenderer::colorAt(float t) const {
    return Color::lerp(startColor, endColor, clamp01(t));
}

} // namespace engine

ROOMQUEST_REGISTER(engine::LineRenderer, "LineRenderer") {
    using engine::LineRenderer;
    // Bound to the member itself, so writes through this pointer bypass setPositionCount and its
    // negative check.
    t.field("positions", &LineRenderer::positions);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("loop", &LineRenderer::loop);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.field("startColor", &LineRenderer::startColor);
    t.field("endColor", &LineRenderer::endColor);
    t.field("sortingOrder", &LineRenderer::sortingOrder);
    t.field("material", &LineRenderer::material);
}
