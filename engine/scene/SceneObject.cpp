/*
 * Keeps a scene object's cached state in step with changes to its flags, parents and components.
 * Active flags are pushed down the hierarchy first, and only then is the world told to activate or
 * deactivate a live object. Component searches are remembered per type and dropped on attach.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : Object(std::move(name)), world_(world), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        world_.log().error(cat("SceneObject '", name(), "': layer ", layer, " is outside 0..31"));
        return;
    }
    if (layer_ != layer)
        ++world_.layerVersion_;
    layer_ = layer;
}

void SceneObject::refreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    // Children read this flag, so it is stored before the recursion. An unchanged flag ends the
    // walk: below a child that is itself switched off, nothing depends on what its parent does.
    bool now = activeSelf_ && (!p || p->object().activeInHierarchy_);
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    ++world_.lookupVersion_;
    for (auto& c : components_)
        c->refreshActiveAndEnabled();
    for (Transform* c : transform_.children())
        c->object().refreshActiveInHierarchy();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroying_)
        return;
    // Switching on an object under an inactive parent changes only activeSelf_: was and now are
    // both false, so the world is not called.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (live_ && was != now)
        world_.activate(*this, now);
}

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->object().scene_;
}

const SceneObject::TypedList& SceneObject::typedList(const std::type_info& type,
                                                     void* (*cast)(Component*)) const {
    // Types are matched by type_info address. An empty list is kept too, so a type without a match
    // is also searched once.
    for (const auto& [k, list] : typedLists_)
        if (k == &type)
            return list;
    TypedList list;
    for (const auto& c : components_)
        if (void* t = cast(c.get()))
            list.emplace_back(c.get(), t);
    typedLists_.emplace_back(&type, std::move(list));
    return typedLists_.back().second;
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The active flag is computed from the owner, so object_ is set first. Activation comes last,
    // when the component is in the list and stale lookups are gone, so its awake can find it
    // through getComponent.
    raw->object_ = this;
    raw->refreshActiveAndEnabled();
    raw->setName(name());
    components_.push_back(std::move(c));
    forgetLookups();
    ++world_.lookupVersion_;
    world_.registerComponent(raw);
    if (live_ && activeInHierarchy())
        world_.activateComponent(*raw);
    return raw;
}

} // namespace engine
