#pragma once
// A contact between two solid colliders, as told to the components of one side:
// `otherCollider` is that side's own collider and `collider` the one it touched.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
    Vec2 point;
    // Points from the other collider towards this side's collider.
    Vec2 normal;
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;      // the other side's collider
    Collider2D* otherCollider = nullptr; // this side's collider
    Rigidbody2D* rigidbody = nullptr;    // the other side's body, or null
    Rigidbody2D* otherRigidbody = nullptr;
    // Velocity of the other side relative to this side at the time of the notice.
    Vec2 relativeVelocity;
    // Contact points at the beginning of the contact; empty for an end.
    std::vector<ContactPoint2D> contacts;

    // The other side's scene object.
    SceneObject* gameObject() const;
};

} // namespace engine
