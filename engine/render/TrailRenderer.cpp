/*
 * Keeps a list of time-stamped world positions, oldest first: each late update drops the expired
 * points, then may append the current position. Enabling the component empties the list, so a new
 * trail is not joined to an old one.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/content/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void TrailRenderer::onEnable() {
    points_.clear();
}

void TrailRenderer::addPoint(double now) {
    points_.push_back({transform().position(), now});
}

void TrailRenderer::lateUpdate() {
    double now = world().time().timeAsDouble();
    // Comes before the emitting test, so a trail that no longer grows still ages away.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting)
        return;
    // The empty test must come first, since back() needs at least one point.
    if (points_.empty() ||
        Vec3::distance(points_.back().position, transform().position()) >= minVertexDistance)
        addPoint(now);
}

} // namespace engine

ROOMQUEST_REGISTER(engine::TrailRenderer, "TrailRenderer") {
    using engine::TrailRenderer;
    t.field("time", &TrailRenderer::time);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.field("emitting", &TrailRenderer::emitting);
    t.field("startWidth", &TrailRenderer::startWidth);
    t.field("endWidth", &TrailRenderer::endWidth);
    t.field("startColor", &TrailRenderer::startColor);
    t.field("endColor", &TrailRenderer::endColor);
    t.field("sortingOrder", &TrailRenderer::sortingOrder);
    t.field("material", &TrailRenderer::material);
    t.op("Clear", [](TrailRenderer& r) { r.clear(); });
    t.op("SetEmitting", [](TrailRenderer& r, bool on) { r.emitting = on; });
}
