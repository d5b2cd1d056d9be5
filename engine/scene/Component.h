#pragma once
// Component: behaviour attached to a scene object. The world calls its lifecycle
// functions, each overridable:
//   awake        once, when its object first becomes active (created)
//   onEnable     each time it becomes active and enabled
//   onDisable    each time it stops being active and enabled, and before destroy
//   start        once, before its first update
//   update       every frame; lateUpdate after every update of the frame
//   fixedUpdate  every physics step, before the physics engine steps
//   onDestroy    once, when destroyed (after onDisable when it was enabled)
//   onTrigger*/onCollision*  2D trigger overlaps and contacts begin/end
//   onApplicationPause, onApplicationFocus
// Deactivating its object stops its routines; disabling only the component does not.

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    World& world() const { return object_->world(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awoken, not destroyed, and its object active in the hierarchy: a flag
    // kept up to date by each of those changes, read without reaching the object.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T> T* getComponent() const { return object_->getComponent<T>(); }
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        return object_->getComponentInParent<T>(includeInactive);
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        return object_->getComponentsInChildren<T>(includeInactive);
    }

    // Routines owned by this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    size_t routineCount() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update();
    virtual void lateUpdate();
    virtual void fixedUpdate();
    virtual void onDestroy() {}
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onTriggerExit2D(Collider2D& /*other*/) {}
    virtual void onCollisionEnter2D(const Collision2D& /*contact*/) {}
    virtual void onCollisionExit2D(const Collision2D& /*contact*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    // An animation event of the object's animator: the event's function name and int.
    virtual void onAnimationEvent(std::string_view /*function*/, int /*argument*/) {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not
    bool destroyed_ = false;
    bool activeAndEnabled_ = false;
    // Recomputes activeAndEnabled_ after one of its parts changed.
    void refreshActiveAndEnabled();
    size_t liveIndex_ = 0;
    // Places on the world's call lists (World::Phase) and start list; npos when off.
    static constexpr size_t kOff = static_cast<size_t>(-1);
    size_t phaseIndex_[3] = {kOff, kOff, kOff};
    size_t startIndex_ = kOff;
    // The world's type lists this component is on: list number, place in it.
    std::vector<std::pair<uint32_t, uint32_t>> typeSlots_;
};

} // namespace engine
