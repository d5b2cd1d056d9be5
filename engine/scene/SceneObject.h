#pragma once
// A scene object: name, tag, layer, active flag, placement and components. Owned by
// the world; destroyed with its scene or on request.

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;
struct Scene;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // 0 to 31; other values are refused with an error line.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by setActive and setParent: a flag read, not a walk.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // The scene of its root object.
    Scene* scene() const;
    bool isDestroyed() const { return destroying_; }

    // Adds a component; on a live, active object its created and enabled calls run now.
    template <class T, class... A> T* addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    // The first component of type T. Answers are kept per type until a component is
    // added or removed, so asking again is a short search without casts.
    template <class T> T* getComponent() const {
        const std::type_info* key = &typeid(T);
        for (const auto& [k, found] : lookups_)
            if (k == key)
                return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get())))
                break;
        lookups_.emplace_back(key, const_cast<std::remove_cv_t<T>*>(found));
        return found;
    }
    // Every component of type T, in order: `fn(T&, Component&)` for each. The list is
    // kept per type like getComponent's answers, so a walk after the first one makes
    // no casts. `fn` must not add or remove components of this object.
    template <class T, class F> void forEachComponentOf(F&& fn) const {
        for (const auto& [c, t] :
             typedList(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); }))
            fn(*static_cast<T*>(t), *c);
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // On this object or the nearest ancestor (active ones unless includeInactive).
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const SceneObject& o = t->object();
            if (!includeInactive && !o.activeInHierarchy())
                continue;
            if (auto* c = o.getComponent<T>())
                return c;
        }
        return nullptr;
    }
    // On this object or a descendant, depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(*this, includeInactive, out);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c);
    // The components of one type, each with its pointer as that type (see
    // forEachComponentOf); made on the first question, dropped with lookups_.
    using TypedList = std::vector<std::pair<Component*, void*>>;
    const TypedList& typedList(const std::type_info& type, void* (*cast)(Component*)) const;
    // Recomputes the active-in-hierarchy flag here and below, from the parent's.
    void refreshActiveInHierarchy();
    template <class T>
    static void collect(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy())
            return;
        for (auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* ch : o.transform_.children())
            collect<T>(ch->object(), includeInactive, out);
    }

    World& world_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;       // lifecycle calls run (not under construction in a batch)
    bool destroying_ = false; // destroy requested or under way
    Scene* scene_ = nullptr;  // for root objects
    size_t worldIndex_ = 0;
    size_t rootIndex_ = 0;  // in scene_->roots, for root objects
    size_t batchIndex_ = 0; // in the world's activation batch while it waits there
    bool inBatch_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers: the type asked for, the component as that type or null.
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
    mutable std::vector<std::pair<const std::type_info*, TypedList>> typedLists_;
    // Drops every kept answer (a component came or went).
    void forgetLookups() {
        lookups_.clear();
        typedLists_.clear();
    }
};

} // namespace engine
