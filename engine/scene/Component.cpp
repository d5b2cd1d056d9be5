/*
 * Supplies the default update hooks, the enable switch and the routine calls, which go to the
 * world's scheduler with this component as owner. setEnabled stores the flag and refreshes the
 * cached active state, then activates or disables the component if its object is live and active.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

// Reached only by classes that do not override these: the world stops calling them.
void Component::update() {
    if (object_)
        world().leavePhase(*this, World::kUpdate);
}

void Component::lateUpdate() {
    if (object_)
        world().leavePhase(*this, World::kLateUpdate);
}

void Component::fixedUpdate() {
    if (object_)
        world().leavePhase(*this, World::kFixedUpdate);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_)
        return;
    enabled_ = enabled;
    // Done before the early return, so the cached value follows the flag even when no callback
    // runs.
    refreshActiveAndEnabled();
    if (!object_ || !object_->live_ || !object_->activeInHierarchy())
        return;
    if (enabled) {
        world().activateComponent(*this);
    } else if (enabledCalled_) {
        // Cleared before the callback, so code that re-enters from onDisable finds it already
        // down.
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::refreshActiveAndEnabled() {
    activeAndEnabled_ =
        enabled_ && awoken_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) {
        world().log().error(
            cat("Cannot start a routine on '", name(), "': its object is inactive"));
        // The refused routine never ran; its frame is destroyed with the parameter.
        return {};
    }
    return world().routines().start(std::move(routine), this);
}

void Component::stopRoutine(const RoutineHandle& handle) {
    world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    world().routines().stopAll(this);
}

size_t Component::routineCount() const {
    return world().routines().count(this);
}

} // namespace engine
