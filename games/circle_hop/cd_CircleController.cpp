/*
 * Draws one ring of the board, turns the coloured arc on it and reports the ball's hits. At start
 * the outline is drawn into one LineRenderer, then an arc of random length goes both to a second
 * LineRenderer and to an edge collider, so what is seen and what is hit share the same points.
 * Each update turns the two together while enableRotation is set. A trigger notice is passed to
 * the game controller and stops the turning for a second. Pausing, cleaning and disabling meet in
 * enableRotation, pauses_ and cleaning_, so a change to one of these routines has to be checked
 * against the others.
 */
#include "games/circle_hop/cd_CircleController.h"

#include "engine/content/Registry.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "games/circle_hop/cd_GameController.h"

#include <cmath>

namespace game {

namespace {

constexpr const char* kType = "cd_CircleController";

// The point at `degrees` from the local up axis, counter-clockwise.
engine::Vec2 onCircle(float r, float degrees) {
    float a = degrees * engine::kDeg2Rad;
    return {-r * std::sin(a), r * std::cos(a)};
}

} // namespace

void cd_CircleController::start() {
    engine::LineRenderer* line = collisionLine.get();
    world().log().info(engine::cat("Pos count => ", line ? line->positionCount() : 0));
    RandomCircleBorders();
    // The second arc replaces the first.
    DrawRandomCollisionCircle();
    RandomRotationSpeed();
}

void cd_CircleController::update() {
    if (enableRotation)
        Rotate();
}

// A missing outline holder is only logged; the arc is drawn all the same.
void cd_CircleController::RandomCircleBorders() {
    engine::SceneObject* holder = linesContener.get();
    if (!holder)
        logWiringError(*this, kType, "linesContener is not set");
    else
        DrawCircle(holder, radius, lineWidth, segments);
    DrawRandomCollisionCircle();
}

void cd_CircleController::DrawCircle(engine::SceneObject* holder, float r, float width, int n) {
    if (!holder)
        return logWiringError(*this, kType, "DrawCircle needs an outline holder");
    auto* line = holder->getComponent<engine::LineRenderer>();
    if (!line)
        return logWiringError(
            *this, kType, engine::cat("outline holder '", holder->name(), "' has no LineRenderer"));
    // n divides the full turn below, so zero must not get through.
    if (n < 1)
        return logWiringError(*this, kType,
                              engine::cat("an outline needs at least one segment, not ", n));
    line->useWorldSpace = false;
    line->startWidth = width;
    line->endWidth = width;
    std::vector<engine::Vec3> points;
    points.reserve(static_cast<size_t>(n) + 1);
    // The loop runs to n inclusive, so the last point falls on the first and closes the outline: n
    // = 4 gives five points, at 0, 90, 180, 270 and 360 degrees.
    for (int i = 0; i <= n; ++i)
        points.emplace_back(onCircle(r, static_cast<float>(i) * 360.0f / static_cast<float>(n)));
    line->setPositions(std::move(points));
}

void cd_CircleController::DrawRandomCollisionCircle() {
    engine::LineRenderer* line = collisionLine.get();
    if (!line)
        return logWiringError(*this, kType, "collisionLine is not set");
    if (segments < 1)
        return logWiringError(*this, kType,
                              engine::cat("segments must be at least 1, not ", segments));
    line->useWorldSpace = false;
    line->endWidth = lineWidth + 0.12f;
    // Keeps the arc under a quarter turn unless segments is very small: 40 segments give an upper
    // bound of 10, and k = 5 then spans four steps of 9 degrees, 36 in all.
    int upper = static_cast<int>(std::floor(static_cast<float>(segments + 1) * 0.25f));
    // With few segments the range is empty and the draw gives its lower bound.
    int k = world().random().range(2, upper);
    std::vector<engine::Vec2> points;
    points.reserve(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        points.push_back(
            onCircle(radius, static_cast<float>(i) * 360.0f / static_cast<float>(segments)));
    // The line has to be fed first, because the points are moved into the collider afterwards.
    line->setPositions(PointsTo3D(points));
    if (engine::EdgeCollider2D* arc = myArcCollider.get())
        arc->setPoints(std::move(points));
    else
        logWiringError(*this, kType, "myArcCollider is not set");
}

// Scales the current speed, so repeated calls compound: 100 becomes something between 25 and 115,
// and the next call starts from that result.
void cd_CircleController::RandomRotationSpeed() {
    rotationSpeed = world().random().range(rotationSpeed * 0.25f, rotationSpeed * 1.15f);
}

void cd_CircleController::SetNextCircleLine(engine::Vec3 offset) {
    engine::LineRenderer* line = nextCircleLine.get();
    if (!line)
        return logWiringError(*this, kType, "nextCircleLine is not set");
    // The count is set first so that index 1 exists; point 0 is not written here.
    line->setPositionCount(2);
    line->setPosition(1, offset);
}

std::vector<engine::Vec3> cd_CircleController::PointsTo3D(const std::vector<engine::Vec2>& points) {
    return {points.begin(), points.end()};
}

void cd_CircleController::Rotate() {
    engine::LineRenderer* line = collisionLine.get();
    engine::EdgeCollider2D* arc = myArcCollider.get();
    engine::Transform* a = line ? &line->transform() : nullptr;
    engine::Transform* b = arc ? &arc->transform() : nullptr;
    // An object carried by the other turns with it already.
    if (a && b && b->isChildOf(*a))
        b = nullptr;
    if (a && b && a->isChildOf(*b))
        a = nullptr;
    // rotationSpeed is the turn for one update, not for one second.
    const engine::Vec3 turn{0, 0, rotationSpeed};
    if (a)
        a->rotate(turn);
    if (b)
        b->rotate(turn);
}

engine::Routine cd_CircleController::PauseRotate(float seconds) {
    enableRotation = false;
    // Counted so that onDisable can tell a rotation stopped by a pause from one switched off on
    // purpose.
    ++pauses_;
    co_await engine::WaitSeconds(seconds);
    if (pauses_ > 0)
        --pauses_;
    // Once cleaning has begun, the end of a pause no longer restarts the rotation.
    if (!cleaning_)
        enableRotation = true;
    co_await engine::NextFrame();
}

void cd_CircleController::onDisable() {
    // Hiding the circle stops its routines, pauses among them.
    if (pauses_ > 0 && !cleaning_)
        enableRotation = true;
    pauses_ = 0;
}

engine::Routine cd_CircleController::CleanCollisionLine() {
    // The ring or its line may be destroyed during a wait, so both are held as local references
    // and tested before the loop goes on.
    engine::Ref<cd_CircleController> self(this);
    cleaning_ = true;
    engine::Ref<engine::LineRenderer> line = collisionLine;
    if (!line) {
        logWiringError(*this, kType, "collisionLine is not set");
        co_return;
    }
    // Takes one point off the end every 0.2 seconds and stops with one left: five points take
    // about a second. The collider keeps its points.
    for (int c = line->positionCount(); c > 0; --c) {
        line->setPositionCount(c);
        co_await engine::WaitSeconds(0.2f);
        if (!self || !line)
            co_return;
    }
}

// Never ends by itself; it redraws the arc until the routine is stopped.
engine::Routine cd_CircleController::TestBorder() {
    for (;;) {
        DrawRandomCollisionCircle();
        co_await engine::WaitSeconds(0.5f);
    }
}

void cd_CircleController::onTriggerEnter2D(engine::Collider2D&) {
    world().log().info("Trigger");
    if (cd_GameController* controller = gameController.get())
        controller->BallHitCircleBorder();
    else
        logWiringError(*this, kType, "gameController is not set");
    // The pause starts even when no controller is wired.
    startRoutine(PauseRotate(1));
}

void cd_CircleController::onCollisionEnter2D(const engine::Collision2D&) {
    world().log().info("Collsion");
}

} // namespace game

ROOMQUEST_REGISTER(game::cd_CircleController, "cd_CircleController") {
    using C = game::cd_CircleController;
    t.field("gameController", &C::gameController).required("the ring reports no hop or miss");
    t.field("enableRotation", &C::enableRotation);
    t.field("rotationSpeed", &C::rotationSpeed);
    t.field("collisionLine", &C::collisionLine).required("the ring has no gap to pass");
    t.field("nextCircleLine", &C::nextCircleLine).required("the next ring is not shown");
    t.field("linesContener", &C::linesContener).required("the ring's borders are not drawn");
    t.field("myArcCollider", &C::myArcCollider).required("the ring stops no ball");
    t.field("segments", &C::segments);
    t.field("radius", &C::radius);
    t.field("lineWidth", &C::lineWidth);
    t.field("myParticles", &C::myParticles);
    t.field("centerRenderer", &C::centerRenderer);
    t.field("blueColor", &C::blueColor);
    t.op("RandomCircleBorders", &C::RandomCircleBorders);
    t.op("DrawRandomCollisionCircle", &C::DrawRandomCollisionCircle);
    t.op("RandomRotationSpeed", &C::RandomRotationSpeed);
    // This method and the two after it return a Routine, so each op hands it to startRoutine on
    // the same component instead of dropping it.
    t.op("PauseRotate", [](C& c, float seconds) { c.startRoutine(c.PauseRotate(seconds)); });
    t.op("CleanCollisionLine", [](C& c) { c.startRoutine(c.CleanCollisionLine()); });
    t.op("TestBorder", [](C& c) { c.startRoutine(c.TestBorder()); });
}
