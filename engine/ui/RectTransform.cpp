/*
 * Derives an element's size from its own sizeDelta plus a share of its parent's size, and builds
 * the local rectangle, world corners and hit test on that. Nothing is cached, so each call climbs
 * the parents again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    // Only the direct parent counts; a parent without a RectTransform ends the chain.
    return p ? p->object().getComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
    Vec2 s = sizeDelta;
    if (RectTransform* p = parentRect()) {
        Vec2 ps = p->size();
        // With a parent 200 wide, anchors 0.25 to 0.75 and sizeDelta -20, the width is 100 - 20 =
        // 80. Equal anchors leave sizeDelta as the whole size.
        s.x += ps.x * (anchorMax.x - anchorMin.x);
        s.y += ps.y * (anchorMax.y - anchorMin.y);
    }
    return s;
}

void RectTransform::setSize(Vec2 s) {
    Vec2 stretch{};
    if (RectTransform* p = parentRect()) {
        Vec2 ps = p->size();
        stretch = {ps.x * (anchorMax.x - anchorMin.x), ps.y * (anchorMax.y - anchorMin.y)};
    }
    // The inverse of size: asking for 80 in that example stores -20.
    sizeDelta = s - stretch;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    // The pivot is the local origin: size 100 by 40 with pivot 0.5 starts at (-50, -20).
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::containsWorldPoint(Vec3 world) const {
    const Transform& t = transform();
    // Project along the element's normal: the point is taken in the element's plane.
    Vec3 local = t.inverseTransformPoint({world.x, world.y, t.position().z});
    Rect r = rect();
    // Edges count as inside.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

RectTransform& RectTransform::ensure(SceneObject& object) {
    if (auto* r = object.getComponent<RectTransform>())
        return *r;
    return *object.addComponent<RectTransform>();
}

} // namespace engine

ROOMQUEST_REGISTER(engine::RectTransform, "RectTransform") {
    using engine::RectTransform;
    t.field("sizeDelta", &RectTransform::sizeDelta);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
}
