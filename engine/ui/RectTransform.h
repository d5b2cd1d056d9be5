#pragma once
// The rectangle of a UI element, laid over its scene object's transform. The
// transform stays the one placement: its position is the element's pivot point, in
// the parent's space (on a screen-space canvas one unit is one pixel of the canvas,
// origin at the bottom-left of the screen). The rectangle's size is `sizeDelta` plus
// the part of the parent rectangle that the anchors span, so anchors 0..1 on both
// axes stretch an element with its parent and equal anchors keep a fixed size.
// FIXME: anchors only stretch the size; they do not move the pivot (an element whose
// anchors differ stays centred where its transform puts it).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine {

class RectTransform : public Component {
public:
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    // The element's width and height in its own units.
    Vec2 size() const;
    // Sets sizeDelta so that size() becomes `s` under the present parent.
    void setSize(Vec2 s);
    // The rectangle in local coordinates: the pivot is the origin.
    Rect rect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners() const;
    // True when the world point (x, y; z ignored) lies inside the rectangle.
    bool containsWorldPoint(Vec3 world) const;

    // The parent's rectangle transform, when the parent has one.
    RectTransform* parentRect() const;
    // The object's RectTransform, added when it has none.
    static RectTransform& ensure(SceneObject& object);
};

} // namespace engine
