#pragma once
// What bullets and targets share: the launch along their own up axis, and leaving the
// game at once when destroyed.

namespace engine {
class Component;
class Rigidbody2D;
} // namespace engine

namespace game {

class IntVariable;

// An instantaneous impulse of the shot's up axis × speed's value on `body`. An unset
// body or speed is a wiring error of `type`.
void launchShot(const engine::Component& shot, const char* type, engine::Rigidbody2D* body,
                const IntVariable* speed);

// The shot's colliders leave the physics world now, so that the steps still to come in
// this frame report no contact of it; its object is destroyed at the end of the frame.
void retireShot(engine::Component& shot);

} // namespace game
