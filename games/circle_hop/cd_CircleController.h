#pragma once
// A circle of the circle-hop game: its outline, a short collision arc that turns on
// the outline, the arc's trigger collider and the line towards the next circle.
//
// Everything is drawn in the circle's local frame. Angles run from the local up
// axis, counter-clockwise as the camera sees it, in degrees: the point at angle a on
// a circle of radius r is (-r sin a, r cos a, 0). The arc always starts at the local
// top and spans (k - 1) steps of 360 / segments degrees, k drawn from 2 to
// (segments + 1) / 4 (excluded); where it lies on screen depends only on how far it
// has turned.
//
// The arc's line and its collider turn together every frame by rotationSpeed
// degrees (not scaled by the frame time) while enableRotation holds. They may sit on
// one scene object or on two; an object that the other one already carries (the
// same object, or a child of it) is not turned a second time, so the collider always
// lies under the drawn arc.
//
// The component takes the trigger notices of its arc collider: put it on the
// circle's own object with a kinematic Rigidbody2D, the arc on a child. Every trigger
// contact that begins is a border hit told to the game controller, and the circle
// stands still for one second.

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class EdgeCollider2D;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
} // namespace engine

namespace game {

class cd_GameController;

class cd_CircleController : public engine::Component {
public:
    engine::Ref<cd_GameController> gameController;
    bool enableRotation = false;
    // Degrees a frame; positive turns counter-clockwise.
    float rotationSpeed = 0;
    engine::Ref<engine::LineRenderer> collisionLine;
    // Two points: from this circle towards the next one.
    engine::Ref<engine::LineRenderer> nextCircleLine;
    // Carries the outline's LineRenderer.
    engine::Ref<engine::SceneObject> linesContener;
    // Open polyline, a trigger.
    engine::Ref<engine::EdgeCollider2D> myArcCollider;
    int segments = 360;
    float radius = 1;
    float lineWidth = 1;
    engine::Ref<engine::ParticleSystem> myParticles;
    engine::Ref<engine::SpriteRenderer> centerRenderer;
    engine::Color blueColor = engine::Color::white();

    void RandomCircleBorders();
    // The outline on the holder's LineRenderer: segments + 1 points, the first and the
    // last at the top.
    void DrawCircle(engine::SceneObject* holder, float r, float width, int n = 360);
    void DrawRandomCollisionCircle();
    // rotationSpeed becomes a random value between 0.25 and 1.15 times itself.
    void RandomRotationSpeed();
    void SetNextCircleLine(engine::Vec3 offset);
    static std::vector<engine::Vec3> PointsTo3D(const std::vector<engine::Vec2>& points);
    // Stops the turning for `seconds`, then turns again, unless the arc is being
    // cleaned away by then (the course is over). A pause cut short because the circle
    // was hidden counts as over: shown again, the arc turns.
    engine::Routine PauseRotate(float seconds);
    // The arc's line loses a point every 0.2 second until one is left; the collider
    // keeps its points. Runs on whichever component starts it, so it checks that this
    // circle still exists after every wait.
    engine::Routine CleanCollisionLine();
    // Draws a new arc every half second, forever.
    engine::Routine TestBorder();
    // One frame's turn of the arc.
    void Rotate();

    void start() override;
    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onCollisionEnter2D(const engine::Collision2D& contact) override;
    void onDisable() override;

private:
    int pauses_ = 0;        // pauses under way
    bool cleaning_ = false; // CleanCollisionLine has begun
};

} // namespace game
