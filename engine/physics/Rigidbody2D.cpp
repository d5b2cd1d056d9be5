/*
 * Keeps a body's settings in the component and passes them on to the physics world. Enabling hands
 * the component to the bridge, which is asked to remove it again on disabling or destruction. The
 * setters store the value first and then call applySettings, so the fields hold the settings
 * whether or not a body exists.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/content/Registry.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"

namespace engine {

// Covers destruction while still registered, so that the bridge does not keep a pointer to a dead
// component. A null system_ means there is nothing to remove.
Rigidbody2D::~Rigidbody2D() {
    if (system_)
        system_->bridge().removeBody(*this);
}

void Rigidbody2D::onEnable() {
    world().system<Physics2D>().bridge().addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (system_)
        system_->bridge().removeBody(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    applySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    applySettings();
}

void Rigidbody2D::setMass(float mass) {
    mass_ = mass;
    applySettings();
}

void Rigidbody2D::setLinearDrag(float drag) {
    linearDrag_ = drag;
    applySettings();
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    applySettings();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    applySettings();
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::RigidbodyType2D, "RigidbodyType2D",
                        {{"Dynamic", engine::RigidbodyType2D::Dynamic},
                         {"Kinematic", engine::RigidbodyType2D::Kinematic},
                         {"Static", engine::RigidbodyType2D::Static}});

ROOMQUEST_REGISTER(engine::Rigidbody2D, "Rigidbody2D") {
    using engine::Rigidbody2D;
    // Loaded values go through the setters rather than straight into the fields, so each one also
    // reaches applySettings.
    t.fieldWith<engine::RigidbodyType2D>(
        "bodyType", [](Rigidbody2D& r, engine::RigidbodyType2D v) { r.setBodyType(v); });
    t.fieldWith<float>("gravityScale", [](Rigidbody2D& r, float v) { r.setGravityScale(v); });
    t.fieldWith<float>("mass", [](Rigidbody2D& r, float v) { r.setMass(v); });
    t.fieldWith<float>("linearDrag", [](Rigidbody2D& r, float v) { r.setLinearDrag(v); });
    t.fieldWith<float>("angularDrag", [](Rigidbody2D& r, float v) { r.setAngularDrag(v); });
    t.fieldWith<bool>("freezeRotation", [](Rigidbody2D& r, bool v) { r.setFreezeRotation(v); });
    t.fieldWith<engine::Vec2>("velocity", [](Rigidbody2D& r, engine::Vec2 v) { r.setVelocity(v); });
    t.op("SetGravityScale", [](Rigidbody2D& r, float v) { r.setGravityScale(v); });
    // False selects Dynamic, whatever the type was before: a Static body does not return to
    // Static.
    t.op("SetKinematic", [](Rigidbody2D& r, bool v) {
        r.setBodyType(v ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic);
    });
}
