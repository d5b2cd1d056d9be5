#pragma once
// One hit of a 2D ray or segment cast. The pointers are valid for the frame of the
// query only: keep a Ref to the collider if it is needed later.

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // The body the collider is attached to; null for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    // The collider's object placement.
    Transform* transform = nullptr;
    Vec2 point;
    Vec2 normal;
    // From the cast's origin to the point, in world units.
    float distance = 0;
    // The same as a share of the cast's length (0 at the origin, 1 at its end).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine
