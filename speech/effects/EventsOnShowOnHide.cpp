/*
 * Reduces two UI rectangles to upright boxes in world space and runs one of two callback lists by
 * whether the boxes overlap. start can supply the element's own rectangle, but the container has
 * to be wired. No earlier result is kept, so listeners must bear being run repeatedly with nothing
 * changed.
 */
#include "speech/effects/EventsOnShowOnHide.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <algorithm>

namespace game {

namespace {

struct Bounds {
    float minX, minY, maxX, maxY;
};

// The axis-aligned bounds of the rectangle's world corners.
Bounds worldBounds(const engine::RectTransform& r) {
    const auto c = r.worldCorners();
    // Seeded from a real corner: starting at zero would stretch a box spanning x 5 to 9 back to
    // the origin.
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

} // namespace

// A turned rectangle is judged by its enclosing box, which is larger than its shape: a unit square
// at 45 degrees counts as about 1.41 wide.
bool EventsOnShowOnHide::overlaps(const engine::RectTransform& a, const engine::RectTransform& b) {
    const Bounds r = worldBounds(a), c = worldBounds(b);
    // Boxes that only share an edge do not overlap: for x 0 to 10 and 10 to 20, 10 > 10 is false.
    return r.maxX > c.minX && r.minX < c.maxX && r.maxY > c.minY && r.minY < c.maxY;
}

void EventsOnShowOnHide::start() {
    if (!myRectTransform)
        myRectTransform = getComponent<engine::RectTransform>();
}

void EventsOnShowOnHide::update() {
    // Tested before the wiring, so an idle component reports nothing.
    if (!isFullVisibleForm)
        return;
    if (!myRectTransform || !myRectTransformContener) {
        if (!reported_)
            logWiringError(*this, "EventsOnShowOnHide",
                           "myRectTransform or myRectTransformContener is not set");
        reported_ = true;
        return;
    }
    if (overlaps(*myRectTransform, *myRectTransformContener)) {
        world().log().info("is visible");
        onVisible.invoke();
    } else {
        world().log().info("is NOT visible");
        onInvisible.invoke();
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::EventsOnShowOnHide, "EventsOnShowOnHide") {
    using game::EventsOnShowOnHide;
    t.field("myRectTransform", &EventsOnShowOnHide::myRectTransform)
        .required("the panel is not shown or hidden");
    t.field("myRectTransformContener", &EventsOnShowOnHide::myRectTransformContener)
        .required("the panel is not shown or hidden");
    t.field("isFullVisibleForm", &EventsOnShowOnHide::isFullVisibleForm);
    t.field("onVisible", &EventsOnShowOnHide::onVisible);
    t.field("onInvisible", &EventsOnShowOnHide::onInvisible);
    // Switching the flag off runs neither list, so the effect of the last callback stands.
    t.op("SetFullVisibleForm", [](EventsOnShowOnHide& e, bool v) { e.isFullVisibleForm = v; });
}
