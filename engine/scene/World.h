#pragma once
// The world: the one frame loop and its services. A frame, in order:
//   1. scene loads requested during the previous frame
//   2. time advances (scaled time, frame count)
//   3. physics steps due at 0.02 s: fixedUpdate calls, then each system's physics step
//   4. start of components that have not started; then update
//   5. routines whose wait is over; due async tasks
//   6. systems' animation step (animators, state hooks)
//   7. lateUpdate; systems' after-frame step (drawing in the player)
//   8. end-of-frame routines; deferred destroys; input edges cleared

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/routines/Async.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// A service of the world that takes part in the frame (physics, animation, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void physicsStep(float /*dt*/) {}
    virtual void animate(float /*dt*/) {}
    virtual void afterFrame() {}
    // A scene object is about to be destroyed.
    virtual void objectDestroyed(SceneObject& /*object*/) {}
};

class World {
public:
    // Without a clock the world runs a virtual 60 fps clock; without a device, a
    // scripted one.
    explicit World(std::unique_ptr<Clock> clock = nullptr,
                   std::unique_ptr<Device> device = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Random& random() { return random_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Device& device() { return *device_; }
    Clock& clock() { return *clock_; }
    AssetDatabase& assets() { return assets_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    AsyncQueue& asyncTasks() { return async_; }

    // Running inside an authoring tool rather than on a device.
    bool isEditor = false;

    // Systems, made on first use, kept for the world's life. Each system type has a
    // slot number of its own, so finding one is an index, not a search.
    template <class S> S& system() {
        static_assert(std::is_base_of_v<WorldSystem, S>);
        const size_t slot = systemSlot<S>();
        if (slot < systemsBySlot_.size() && systemsBySlot_[slot])
            return static_cast<S&>(*systemsBySlot_[slot]);
        return static_cast<S&>(*addSystem(slot, typeid(S), [](World& w) {
            return std::unique_ptr<WorldSystem>(std::make_unique<S>(w));
        }));
    }
    template <class S> S* findSystem() {
        const size_t slot = systemSlot<S>();
        if (slot < systemsBySlot_.size() && systemsBySlot_[slot])
            return static_cast<S*>(systemsBySlot_[slot]);
        return static_cast<S*>(addSystem(slot, typeid(S), nullptr));
    }

    // Objects.
    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    SceneObject* instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
    SceneObject* instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // Ends a scene object (with its children) or a component at the end of the frame.
    void destroy(Object* target);
    void destroyImmediate(Object* target);
    // Moves a root object (the root of `object`) to the scene that survives loads.
    void dontDestroyOnLoad(SceneObject* object);

    // Objects made inside a batch get their lifecycle calls when the outermost batch
    // ends, in the order they were made, once every reference between them is set.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    struct Batch {
        explicit Batch(World& w) : world(w) { w.beginBatch(); }
        ~Batch() { world.endBatch(); }
        World& world;
    };

    // Finding.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Every component of type T on active objects, in hierarchy order. The world keeps
    // a list of the components of each type asked for (made on the first question,
    // kept up to date as components come and go), so the cost follows the number of
    // such components, not the size of the scenes.
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        static_assert(std::is_polymorphic_v<T>);
        TypeList& list = typeListOf<T>();
        std::vector<const TypeList::Item*> found;
        for (const TypeList::Item& item : list.items)
            if (eligible(*item.component, includeInactive))
                found.push_back(&item);
        if (found.size() > 1)
            sortInHierarchyOrder(found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (const TypeList::Item* item : found)
            out.push_back(static_cast<T*>(item->cast));
        return out;
    }
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        return findFirstObjectOfType<T>([](const T&) { return true; }, includeInactive);
    }
    // The first in hierarchy order of the components findObjectsOfType<T> gives that
    // `pass` takes. Nothing is sorted or allocated unless several pass.
    template <class T, class P>
    T* findFirstObjectOfType(P&& pass, bool includeInactive = false) const {
        static_assert(std::is_polymorphic_v<T>);
        TypeList& list = typeListOf<T>();
        const TypeList::Item* first = nullptr;
        std::vector<const TypeList::Item*> several;
        for (const TypeList::Item& item : list.items) {
            if (!eligible(*item.component, includeInactive) || !pass(*static_cast<T*>(item.cast)))
                continue;
            if (!first) {
                first = &item;
                continue;
            }
            if (several.empty())
                several.push_back(first);
            several.push_back(&item);
        }
        if (several.empty())
            return first ? static_cast<T*>(first->cast) : nullptr;
        sortInHierarchyOrder(several);
        return static_cast<T*>(several.front()->cast);
    }
    // Every live object, scene by scene, roots in order, depth first.
    void forEachObject(const std::function<void(SceneObject&)>& fn,
                       bool includeInactive = true) const;
    size_t objectCount() const { return objects_.size(); }

    // Running.
    void step();
    void stepFrames(int frames);
    // Steps frames until `seconds` of scaled time have passed.
    void stepSeconds(double seconds);
    void setApplicationPaused(bool paused);
    void setApplicationFocus(bool focused);
    // Inside a batch, an unload or the end-of-frame destroys: removed roots and children
    // leave holes in their lists, closed when that work ends (see Scene::roots).
    bool removingInBulk() const { return batchDepth_ > 0 || bulkDepth_ > 0; }
    // Bumped by every placement change; physics re-reads placements when it moved.
    uint64_t transformVersion() const { return transformVersion_; }
    // Bumped by every change of an object's layer.
    uint64_t layerVersion() const { return layerVersion_; }
    // Bumped by every change that can change what a component look-up
    // (getComponent, getComponentInParent, ...) answers: a component added or
    // destroyed, an object destroyed, moved to another parent, activated or
    // deactivated. An answer kept with the count it was found at is still the answer
    // while the count is the same (and what it names still exists).
    uint64_t lookupVersion() const { return lookupVersion_; }
    void shutdown();

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    // Slot numbers of system types, given out on first use.
    static size_t nextSystemSlot();
    template <class S> static size_t systemSlot() {
        static const size_t slot = nextSystemSlot();
        return slot;
    }
    // The system of `type`, made by `make` when there is none yet (none made when
    // `make` is null), and kept at `slot`.
    WorldSystem* addSystem(size_t slot, const std::type_info& type,
                           std::unique_ptr<WorldSystem> (*make)(World&));

    // The components of one type asked for by findObjectsOfType, in no order.
    struct TypeList {
        struct Item {
            Component* component;
            void* cast; // the component as the type asked for
        };
        void* (*cast)(Component*);
        std::vector<Item> items;
    };
    TypeList& typeList(const std::type_info& type, void* (*cast)(Component*)) const;
    template <class T> TypeList& typeListOf() const {
        return typeList(typeid(T), [](Component* c) -> void* {
            return const_cast<std::remove_cv_t<T>*>(dynamic_cast<const T*>(c));
        });
    }
    void addToTypeLists(Component* c) const;
    void removeFromTypeLists(Component* c) const;
    // Found by the walk of forEachObject: not going, and active unless asked.
    static bool eligible(const Component& c, bool includeInactive);
    void sortInHierarchyOrder(std::vector<const TypeList::Item*>& items) const;

    // The frame's call lists: every live component starts on each; one whose class
    // does not override that call leaves it the first time it is called (see
    // Component.cpp), so a frame only visits the components that do something.
    enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kPhaseCount };
    void leavePhase(Component& c, Phase phase);
    template <class F> void forEachInPhase(Phase phase, F&& fn);
    template <class F> void forEachSystem(F&& fn);
    // Takes a component going away off every list of the world.
    void retire(Component* c);

    void registerComponent(Component* c);
    void activate(SceneObject& o, bool nowActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyObjectNow(SceneObject* o);
    void destroyComponentNow(Component* c);
    void collectSubtree(SceneObject& o, std::vector<SceneObject*>& out);
    void forEachLiveComponent(const std::function<void(Component&)>& fn);
    void attachRoot(SceneObject* o, Scene* s);
    void detachRoot(SceneObject* o);
    // Closes the holes that removed roots left (see Scene::roots).
    static void compactRoots(Scene& s);
    void compactRoots();
    // Many objects go at once (an unload, the end-of-frame destroys): root lists are
    // closed once at the end.
    void beginBulk() { ++bulkDepth_; }
    void endBulk();
    void compact();

    Log log_;
    Random random_;
    Time time_;
    Input input_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Device> device_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> live_;
    size_t deadComponents_ = 0;
    std::vector<Component*> phases_[kPhaseCount];
    size_t phaseHoles_[kPhaseCount] = {};
    // Components that have not started yet, in registration order.
    std::vector<Component*> toStart_;
    size_t toStartHoles_ = 0;
    mutable std::vector<std::pair<std::type_index, std::unique_ptr<TypeList>>> typeLists_;
    std::vector<SceneObject*> batch_;
    int batchDepth_ = 0;
    int bulkDepth_ = 0;
    // Some scene's root list has holes left by removals in bulk.
    bool rootsWithHoles_ = false;
    std::vector<Ref<Object>> pendingDestroy_;
    Scene* buildingScene_ = nullptr;
    uint64_t transformVersion_ = 0;
    uint64_t layerVersion_ = 0;
    uint64_t lookupVersion_ = 0;
    bool shutDown_ = false;
    // In the order they were made (the order of their frame steps), and by slot.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::vector<WorldSystem*> systemsBySlot_;
    // Declared last: their destructors may reach the members above.
    AssetDatabase assets_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    AsyncQueue async_;
};

} // namespace engine
