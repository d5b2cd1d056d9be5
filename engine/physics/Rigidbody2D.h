#pragma once
// Rigidbody2D: a body in the 2D physics world. Colliders on its object and on its
// descendants (down to the next body) move with it. Dynamic bodies fall with
// gravity × gravityScale and are pushed by contacts and impulses; kinematic bodies
// move only by their velocity or by code; static bodies do not move by themselves.
// Contacts only arise where at least one side is dynamic. After each physics step
// the body's position and angle are written back to its object.
//
// Moving the object by code moves the body before the next query or step; a
// dynamic body moved that way keeps its velocity. Dynamic bodies never sleep, so
// they keep reporting contacts however they are moved.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class b2Body;

namespace engine {

class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component, private TransformWatcher {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Total mass, spread over the body's colliders; at least a small positive value.
    float mass() const { return mass_; }
    void setMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // A force acts over the next step; an impulse changes the velocity at once
    // (by impulse / mass). Only dynamic bodies respond.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Where the body is in the physics world: the object's placement as of the last
    // step or sync (Physics2D::syncTransforms brings in moves made since).
    Vec2 position() const;
    float rotation() const; // degrees

    void onEnable() override;
    void onDisable() override;

private:
    friend class Box2DBridge;
    friend class Physics2D;
    void applySettings();
    void transformMoved(Transform& moved) override;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // Kept while the body is not in the world, given to it when it is made.
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Physics2D* system_ = nullptr;
    int slot_ = -1; // index in the system's table
    b2Body* body_ = nullptr;
};

} // namespace engine
