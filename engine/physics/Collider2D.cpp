/*
 * Holds the shared values of the 2D colliders and turns each concrete collider's own values into
 * local-space shapes. Enabling registers the collider with the physics bridge, and disabling or
 * destroying it takes it out again. Setters store a value and then go through `shapeChanged`,
 * which reports to the bridge only while `system_` is set. `shapeProblem` says why values make no
 * shape, and `shapes` adds the offset but leaves scale and placement to the caller. The
 * registrations at the end route content fields through the same setters.
 */
#include "engine/physics/Collider2D.h"

#include "engine/content/Registry.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine {

// Covers a collider destroyed while still registered, so the bridge keeps no pointer to it. The
// derived part is already gone here, so `shapes` and `shapeProblem` must not be called during this
// removal.
Collider2D::~Collider2D() {
    if (system_)
        system_->bridge().removeCollider(*this);
}

void Collider2D::onEnable() {
    // The system is looked up through the world because `system_` is set only while registered.
    world().system<Physics2D>().bridge().addCollider(*this);
}

void Collider2D::onDisable() {
    if (system_)
        system_->bridge().removeCollider(*this);
}

void Collider2D::shapeChanged() {
    // Without a registration there is nothing to rebuild; the stored values are read when the
    // shape is first built.
    if (system_)
        system_->bridge().colliderChanged(*this);
}

void Collider2D::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

// ---- box ----

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

std::string BoxCollider2D::shapeProblem() const {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size_.x > 0) || !(size_.y > 0))
        return cat("size (", size_.x, ", ", size_.y, ") must be positive");
    return {};
}

std::vector<ColliderShape2D> BoxCollider2D::shapes() const {
    // Corners run counter-clockwise from the lower left with y up: size (2, 1) at offset (3, 0)
    // gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
    Vec2 h = size_ / 2, o = offset();
    return {{ColliderShape2D::Kind::Polygon,
             {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}},
             0}};
}

// ---- circle ----

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::string CircleCollider2D::shapeProblem() const {
    if (!(radius_ > 0))
        return cat("radius ", radius_, " must be positive");
    return {};
}

std::vector<ColliderShape2D> CircleCollider2D::shapes() const {
    // A circle's single point is its centre, so the offset alone places it.
    return {{ColliderShape2D::Kind::Circle, {offset()}, radius_}};
}

// ---- edge ----

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

std::string EdgeCollider2D::shapeProblem() const {
    if (points_.size() < 2)
        return cat("needs at least 2 points, has ", points_.size());
    return {};
}

std::vector<ColliderShape2D> EdgeCollider2D::shapes() const {
    ColliderShape2D s{ColliderShape2D::Kind::Chain, {}, 0};
    // Vertices keep their given order, and no closing point is added.
    for (Vec2 p : points_)
        s.points.push_back(p + offset());
    return {s};
}

// ---- polygon ----

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

std::string PolygonCollider2D::shapeProblem() const {
    if (points_.size() < 3)
        return cat("needs at least 3 points, has ", points_.size());
    // Sums cross products around the outline, giving twice the signed area: a unit square yields 2
    // or -2 depending on winding.
    float area = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        // The modulo joins the last corner back to the first.
        Vec2 a = points_[i], b = points_[(i + 1) % points_.size()];
        area += a.x * b.y - a.y * b.x;
    }
    // The absolute value accepts either winding. Collinear points sum to about zero, as does a
    // figure of eight whose equal halves cancel.
    if (std::fabs(area) < 1e-6f)
        return "points enclose no area";
    return {};
}

std::vector<ColliderShape2D> PolygonCollider2D::shapes() const {
    ColliderShape2D s{ColliderShape2D::Kind::Polygon, {}, 0};
    for (Vec2 p : points_)
        s.points.push_back(p + offset());
    return {s};
}

} // namespace engine

namespace {
// Takes the concrete type, so each registration below shares these fields. Using setters lets a
// change on a registered collider reach the bridge.
template <class T> void colliderFields(engine::content::TypeBuilder<T>& t) {
    t.template fieldWith<bool>("isTrigger", [](T& c, bool v) { c.setIsTrigger(v); });
    t.template fieldWith<engine::Vec2>("offset", [](T& c, engine::Vec2 v) { c.setOffset(v); });
    t.template fieldWith<float>("friction", [](T& c, float v) { c.setFriction(v); });
    t.template fieldWith<float>("bounciness", [](T& c, float v) { c.setBounciness(v); });
    t.op("SetTrigger", [](T& c, bool v) { c.setIsTrigger(v); });
}
} // namespace

ROOMQUEST_REGISTER(engine::BoxCollider2D, "BoxCollider2D") {
    colliderFields(t);
    t.fieldWith<engine::Vec2>("size",
                              [](engine::BoxCollider2D& c, engine::Vec2 v) { c.setSize(v); });
}

ROOMQUEST_REGISTER(engine::CircleCollider2D, "CircleCollider2D") {
    colliderFields(t);
    t.fieldWith<float>("radius", [](engine::CircleCollider2D& c, float v) { c.setRadius(v); });
}

ROOMQUEST_REGISTER(engine::EdgeCollider2D, "EdgeCollider2D") {
    colliderFields(t);
    t.fieldWith<std::vector<engine::Vec2>>(
        "points",
        [](engine::EdgeCollider2D& c, std::vector<engine::Vec2> v) { c.setPoints(std::move(v)); });
}

ROOMQUEST_REGISTER(engine::PolygonCollider2D, "PolygonCollider2D") {
    colliderFields(t);
    t.fieldWith<std::vector<engine::Vec2>>(
        "points", [](engine::PolygonCollider2D& c, std::vector<engine::Vec2> v) {
            c.setPoints(std::move(v));
        });
}
