#pragma once
// Collider2D: the base of the 2D colliders. A collider takes part in contacts and
// queries while it is active and enabled. It belongs to the nearest enabled
// Rigidbody2D on its object or an ancestor; without one it is static and stands
// where its object stands. Its layer and tag are those of its object. Moving the
// object (or any ancestor) by code moves the collider before the next query or
// physics step.
//
// Shape values are changed through the setters, which rebuild the shape; content sets
// them before the collider is first enabled.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <string>
#include <vector>

namespace engine {

class Physics2D;
class Rigidbody2D;

// A shape in the collider object's local units, before placement and scale.
struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points; // polygon corners or chain vertices; the circle's centre
    float radius = 0;         // circles
};

class Collider2D : public Component, private TransformWatcher {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    const std::string& tag() const { return object().tag(); }
    bool compareTag(std::string_view tag) const { return object().compareTag(tag); }
    int layer() const { return object().layer(); }

    // The body the collider belongs to, or null for a static collider (as the
    // objects stand now).
    Rigidbody2D* attachedRigidbody() const;
    // The point lies inside the collider (edges have no inside), as the physics
    // world stands (Physics2D::syncTransforms brings in moves made since).
    bool overlapPoint(Vec2 point) const;
    // World-space bounds of the collider as the physics world stands; empty (zero
    // size at the object) when it is not in the physics world.
    Rect bounds() const;

    // The shapes, in the object's local units with the offset applied. Empty when the
    // values make no shape (the error is logged when the collider is built).
    virtual std::vector<ColliderShape2D> shapes() const = 0;
    // Why the values make no shape, or empty when they are fine.
    virtual std::string shapeProblem() const { return {}; }

    void onEnable() override;
    void onDisable() override;

protected:
    // Shape values changed: rebuild before the next query or step.
    void shapeChanged();

private:
    friend class Box2DBridge;
    friend class Physics2D;
    void transformMoved(Transform& moved) override;
    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Physics2D* system_ = nullptr; // set while registered
    int slot_ = -1;               // index in the system's table
};

} // namespace engine
