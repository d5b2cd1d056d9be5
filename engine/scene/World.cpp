/*
 * Runs a world from frame to frame and carries its objects and components through creation,
 * activation and destruction. createObject and instantiate make objects; inside a batch their
 * awake and onEnable calls wait until endBatch, when the whole hierarchy exists. Each step() then
 * drives the components through the phase lists that registerComponent fills, and finally performs
 * the destroys queued during the frame. Callbacks may create or destroy things at nearly every
 * point, so walks go by index or over Ref snapshots, and removals leave null holes that are closed
 * later. An index stored in an object or component must therefore always match its place in the
 * list.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace engine {

// A null clock or device is replaced by a VirtualClock at 60.0 or a ScriptedDevice, so the rest of
// the code can use both without checks.
World::World(std::unique_ptr<Clock> clock, std::unique_ptr<Device> device)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>(60.0)),
      device_(device ? std::move(device) : std::make_unique<ScriptedDevice>()), assets_(*this),
      scenes_(*this), routines_(*this) {}

World::~World() {
    shutdown();
}

void World::shutdown() {
    if (shutDown_)
        return;
    // Set before the work, so that a callback that calls shutdown again, or the destructor after
    // an explicit shutdown, returns at once. Scenes go first, so that components get their last
    // calls before the assets are disabled.
    shutDown_ = true;
    scenes_.unloadAll();
    assets_.disableAll();
}

// ---- systems ----------------------------------------------------------------

size_t World::nextSystemSlot() {
    // One counter for the whole process, shared by all worlds. A world's slot table can thus have
    // null entries for systems it has not made.
    static std::atomic<size_t> next{0};
    return next++;
}

WorldSystem* World::addSystem(size_t slot, const std::type_info& type,
                              std::unique_ptr<WorldSystem> (*make)(World&)) {
    // A type may reach here under a second slot (a copy of the slot in another
    // module): the search by type keeps one system per type whatever the slot.
    const std::type_index key(type);
    WorldSystem* found = nullptr;
    for (auto& [k, s] : systems_)
        if (k == key)
            found = s.get();
    if (!found) {
        // With no make function this is a pure lookup: a missing system gives null and the slot
        // table is left alone.
        if (!make)
            return nullptr;
        auto made = make(*this);
        found = made.get();
        systems_.emplace_back(key, std::move(made));
    }
    // Slot 5 in a table of 3 grows it to 6, with nulls between. The table only points at systems;
    // systems_ owns them.
    if (slot >= systemsBySlot_.size())
        systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = found;
    return found;
}

// ---- objects ----------------------------------------------------------------

SceneObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    // The index lets destroyObjectNow find the owning entry without a search.
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        parent->appendChild(&o->transform_);
        // A new object's own flag is on, so its state in the hierarchy is simply its parent's.
        o->activeInHierarchy_ = parent->object().activeInHierarchy_;
    } else {
        attachRoot(o, buildingScene_);
    }
    // In a batch the object stays not live until endBatch, and batchIndex_ lets a destroy before
    // then blank its entry. Outside a batch it is live at once.
    if (batchDepth_ > 0) {
        o->inBatch_ = true;
        o->batchIndex_ = batch_.size();
        batch_.push_back(o);
    } else {
        o->live_ = true;
    }
    return o;
}

SceneObject* World::instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    if (!tmpl.builder) {
        log_.error(cat("ObjectTemplate '", tmpl.name(), "' has nothing to instantiate"));
        return nullptr;
    }
    // Keeps the lifecycle calls back until the builder has made the whole hierarchy.
    Batch batch(*this);
    return tmpl.builder(*this, parent);
}

SceneObject* World::instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation,
                                Transform* parent) {
    if (!tmpl.builder) {
        log_.error(cat("ObjectTemplate '", tmpl.name(), "' has nothing to instantiate"));
        return nullptr;
    }
    Batch batch(*this);
    SceneObject* o = tmpl.builder(*this, parent);
    if (o) {
        // Placed while the batch is still open, so awake and onEnable already see the final
        // placement. Both values are world values, even under a parent.
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
    }
    return o;
}

void World::endBatch() {
    // Only the outermost batch does the work: a template instantiated inside another builder takes
    // the depth from 2 to 1 and returns here.
    if (batchDepth_ <= 0 || --batchDepth_ > 0)
        return;
    // Refs, because a callback below may destroy objects that come later in the list; those
    // entries then read as null and are skipped.
    std::vector<Ref<SceneObject>> made;
    made.reserve(batch_.size());
    for (SceneObject* o : batch_) {
        if (!o)
            continue;
        o->inBatch_ = false;
        made.emplace_back(o);
    }
    // Emptied before any callback runs, since a callback may open a batch of its own and fill this
    // list again.
    batch_.clear();
    if (bulkDepth_ == 0)
        compactRoots();
    // All objects become live before the first callback, so an awake that reaches another object
    // of the batch finds it live too.
    for (auto& r : made)
        if (r)
            r->live_ = true;
    for (auto& r : made) {
        if (!r || r->destroying_ || !r->activeInHierarchy())
            continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : r->components_)
            comps.emplace_back(c.get());
        // Object and component are checked again each time, as the call before may have destroyed
        // or deactivated them. A component already activated by then is not called twice:
        // activateComponent keeps flags for that.
        for (auto& c : comps)
            if (c && r && r->activeInHierarchy())
                activateComponent(*c);
    }
}

void World::registerComponent(Component* c) {
    // Each index is the list size before the push, so it names the new entry. The component joins
    // the lists whether or not it is active; the walks test that.
    c->liveIndex_ = live_.size();
    live_.push_back(c);
    for (int p = 0; p < kPhaseCount; ++p) {
        c->phaseIndex_[p] = phases_[p].size();
        phases_[p].push_back(c);
    }
    c->startIndex_ = toStart_.size();
    toStart_.push_back(c);
    addToTypeLists(c);
}

void World::leavePhase(Component& c, Phase phase) {
    size_t& i = c.phaseIndex_[phase];
    auto& list = phases_[phase];
    // An index of kOff fails the range test, so leaving twice neither clears another entry nor
    // counts a second hole. Writing null instead of erasing keeps the other indexes right and lets
    // a walk in progress go on.
    if (i < list.size() && list[i] == &c) {
        list[i] = nullptr;
        ++phaseHoles_[phase];
    }
    i = Component::kOff;
}

void World::retire(Component* c) {
    // Takes the component off every list that holds a raw pointer to it, so this must run before
    // the component is freed. The identity test makes a repeated call harmless to the hole counts.
    if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
        live_[c->liveIndex_] = nullptr;
        ++deadComponents_;
    }
    for (int p = 0; p < kPhaseCount; ++p)
        leavePhase(*c, static_cast<Phase>(p));
    if (c->startIndex_ < toStart_.size() && toStart_[c->startIndex_] == c) {
        toStart_[c->startIndex_] = nullptr;
        ++toStartHoles_;
    }
    c->startIndex_ = Component::kOff;
    removeFromTypeLists(c);
}

// ---- type lists ---------------------------------------------------------------

World::TypeList& World::typeList(const std::type_info& type, void* (*cast)(Component*)) const {
    // The first question for a type casts every live component once; after that, addToTypeLists
    // and removeFromTypeLists keep the list current.
    const std::type_index key(type);
    for (auto& [k, list] : typeLists_)
        if (k == key)
            return *list;
    // Held by pointer, so a reference handed out stays valid when typeLists_ grows.
    auto list = std::make_unique<TypeList>();
    list->cast = cast;
    const auto id = static_cast<uint32_t>(typeLists_.size());
    for (Component* c : live_) {
        if (!c)
            continue;
        // The pointer is kept as the cast returned it, since with multiple inheritance a T* can
        // differ from the Component* of the same object.
        if (void* t = cast(c)) {
            c->typeSlots_.emplace_back(id, static_cast<uint32_t>(list->items.size()));
            list->items.push_back({c, t});
        }
    }
    typeLists_.emplace_back(key, std::move(list));
    return *typeLists_.back().second;
}

void World::addToTypeLists(Component* c) const {
    for (uint32_t id = 0; id < typeLists_.size(); ++id) {
        TypeList& list = *typeLists_[id].second;
        if (void* t = list.cast(c)) {
            c->typeSlots_.emplace_back(id, static_cast<uint32_t>(list.items.size()));
            list.items.push_back({c, t});
        }
    }
}

void World::removeFromTypeLists(Component* c) const {
    // Fills the gap with the last item, so no search of the list is needed. Removing B at 1 from
    // A, B, C, D moves D there, changes D's slot for this list from 3 to 1 and leaves A, D, C. The
    // last item is just popped. Order is lost this way, which is why results that need it go
    // through sortInHierarchyOrder.
    for (auto [id, pos] : c->typeSlots_) {
        auto& items = typeLists_[id].second->items;
        if (pos + 1 < items.size()) {
            items[pos] = items.back();
            for (auto& slot : items[pos].component->typeSlots_)
                if (slot.first == id)
                    slot.second = pos;
        }
        items.pop_back();
    }
    c->typeSlots_.clear();
}

// An object being destroyed never qualifies, not even when inactive ones are asked for.
bool World::eligible(const Component& c, bool includeInactive) {
    const SceneObject& o = c.object();
    return !o.destroying_ && (includeInactive || o.activeInHierarchy());
}

// Hierarchy order: scene by scene, roots in order, depth first, then the components
// of an object in order. Holes left in child and root lists keep the order of the
// indexes, so none need closing here.
void World::sortInHierarchyOrder(std::vector<const TypeList::Item*>& items) const {
    const std::vector<Scene*> scenes = scenes_.allScenes();
    // Each item's key, all in one buffer: scene, root, child indexes down to the
    // object (each + 1), then 0 and the component's index, so that an object's
    // components sort before its children.
    std::vector<size_t> keys;
    // Offsets rather than iterators, because keys may reallocate while it grows.
    std::vector<std::pair<size_t, size_t>> spans; // offset and length in keys
    spans.reserve(items.size());
    for (const TypeList::Item* item : items) {
        const SceneObject& o = item->component->object();
        const size_t start = keys.size();
        const Transform* t = &o.transform_;
        // Climbs from the object to its root, so the key is built backwards and then reversed. For
        // component 1 of the child at index 2 under root 0 of scene 1, the pushes 3, 1, 1 become
        // 1, 1, 3, and 0, 1 follow. A component of that root itself has 1, 1, 0, 0 and sorts
        // first, as 0 is below 3.
        for (; t->parent_; t = t->parent_)
            keys.push_back(t->indexInParent_ + 1);
        const SceneObject& root = t->object();
        keys.push_back(root.rootIndex_ + 1);
        // A scene that is not listed gets the position past the end, so its items sort last.
        auto sc = std::find(scenes.begin(), scenes.end(), root.scene_);
        keys.push_back(static_cast<size_t>(sc - scenes.begin()));
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
        size_t ci = 0;
        while (ci < o.components_.size() && o.components_[ci].get() != item->component)
            ++ci;
        keys.push_back(0);
        keys.push_back(ci);
        spans.emplace_back(start, keys.size() - start);
    }
    // Sorts positions instead of the items, so each one still leads to its key through spans.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const auto kx = keys.begin() + static_cast<std::ptrdiff_t>(spans[x].first);
        const auto ky = keys.begin() + static_cast<std::ptrdiff_t>(spans[y].first);
        return std::lexicographical_compare(kx, kx + static_cast<std::ptrdiff_t>(spans[x].second),
                                            ky, ky + static_cast<std::ptrdiff_t>(spans[y].second));
    });
    std::vector<const TypeList::Item*> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(items[i]);
    items.swap(sorted);
}

void World::activateComponent(Component& c) {
    if (c.destroyed_)
        return;
    // awake may destroy the component; the Ref tells, so that c is not read afterwards.
    Ref<Component> keep(&c);
    if (!c.awoken_) {
        // Set before the call, so a nested activation does not run awake twice. The refresh comes
        // first too, so that isActiveAndEnabled is already right inside awake.
        c.awoken_ = true;
        c.refreshActiveAndEnabled();
        c.awake();
    }
    // Read only now, because awake may have disabled the component or deactivated its object.
    // enabledCalled_ is set before onEnable, so a deactivation from inside it is still answered
    // with onDisable.
    if (keep && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void World::deactivateComponent(Component& c) {
    // onDisable runs only to match an earlier onEnable, and the flag is cleared first so a nested
    // call does not repeat it.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    // Outside the test, as awake can start routines without onEnable ever running. After
    // onDisable, so routines started there end too.
    routines_.stopAll(&c);
}

void World::activate(SceneObject& root, bool nowActive) {
    // Objects whose own flag is off are not affected by a change above them.
    std::vector<Ref<SceneObject>> objs;
    std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool isRoot) {
        // The root is taken whatever its own flag says, because when it is being switched off that
        // flag may already be false.
        if (!isRoot && !o.activeSelf_)
            return;
        objs.emplace_back(&o);
        for (Transform* ch : o.transform_.children())
            walk(ch->object(), false);
    };
    walk(root, true);
    for (auto& o : objs) {
        if (!o || o->destroying_)
            continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_)
            comps.emplace_back(c.get());
        for (auto& c : comps) {
            if (!c)
                continue;
            // The current state is compared with the requested one for each component: if a
            // callback switches the object back, the remaining calls of this pass are dropped.
            if (nowActive) {
                if (o->activeInHierarchy())
                    activateComponent(*c);
            } else if (!o->activeInHierarchy()) {
                deactivateComponent(*c);
            }
        }
    }
}

void World::collectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    // A parent always comes before its children; destroyObjectNow relies on this when it frees in
    // reverse.
    out.push_back(&o);
    for (Transform* ch : o.transform_.children())
        collectSubtree(ch->object(), out);
}

void World::destroy(Object* target) {
    if (!target)
        return;
    if (auto* o = dynamic_cast<SceneObject*>(target); o && o->destroying_)
        return;
    if (auto* c = dynamic_cast<Component*>(target); c && c->destroyed_)
        return;
    // Only queued; step() destroys at the end of the frame. An object queued twice does no harm,
    // since its second Ref is null by then.
    pendingDestroy_.emplace_back(target);
}

void World::destroyImmediate(Object* target) {
    if (auto* o = dynamic_cast<SceneObject*>(target))
        destroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(target))
        destroyComponentNow(c);
    else if (target)
        log_.error(
            cat("Only scene objects and components can be destroyed ('", target->name(), "')"));
}

void World::destroyObjectNow(SceneObject* root) {
    if (!root || root->destroying_)
        return;
    // Callbacks may add children while the subtree goes down: take those too.
    std::vector<SceneObject*> all;
    // Repeats until a round finds nothing new. If an onDestroy in round one adds a child, round
    // two takes just that child and round three ends the loop.
    for (;;) {
        std::vector<SceneObject*> sub, fresh;
        collectSubtree(*root, sub);
        for (SceneObject* o : sub)
            if (!o->destroying_)
                fresh.push_back(o);
        if (fresh.empty())
            break;
        // All are marked before any callback, so a destroy of one of them from inside a callback
        // returns at once.
        for (SceneObject* o : fresh)
            o->destroying_ = true;
        // Callbacks may destroy components of these objects at once: walk a snapshot
        // and skip the ones gone, so every component that remains gets onDisable
        // before onDestroy.
        std::vector<Ref<Component>> comps;
        for (SceneObject* o : fresh)
            for (auto& c : o->components_)
                comps.emplace_back(c.get());
        for (auto& c : comps)
            if (c)
                deactivateComponent(*c);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->destroyed_)
                continue;
            // Set before onDestroy, so destroying the component again from there does nothing. A
            // component that never had awake gets no onDestroy. The second stopAll ends routines
            // that onDestroy started.
            c->destroyed_ = true;
            c->refreshActiveAndEnabled();
            if (c->awoken_)
                c->onDestroy();
            routines_.stopAll(c);
        }
        all.insert(all.end(), fresh.begin(), fresh.end());
    }
    // Systems are told while the object and its components still exist, and retire clears the raw
    // pointers before the memory goes.
    for (SceneObject* o : all) {
        forEachSystem([o](WorldSystem& s) { s.objectDestroyed(*o); });
        for (auto& c : o->components_)
            retire(c.get());
    }
    // Only the top of the subtree is unlinked; the links below it vanish with their objects.
    if (Transform* p = root->transform_.parent_)
        p->removeChild(&root->transform_);
    else
        detachRoot(root);
    // An open batch still points at objects made in it; the null makes endBatch pass over them.
    for (SceneObject* o : all)
        if (o->inBatch_ && o->batchIndex_ < batch_.size() && batch_[o->batchIndex_] == o)
            batch_[o->batchIndex_] = nullptr;
    // Backwards, so children are freed before their parents. Each object is swapped with the last
    // and popped: with 5 objects, removing index 1 moves the one at 4 to 1. The index is read
    // afresh each turn because an earlier swap may have changed it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        size_t idx = (*it)->worldIndex_;
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
    }
    ++transformVersion_;
    ++lookupVersion_;
}

void World::destroyComponentNow(Component* c) {
    if (!c || c->destroyed_)
        return;
    deactivateComponent(*c);
    c->destroyed_ = true;
    c->refreshActiveAndEnabled();
    if (c->awoken_)
        c->onDestroy();
    routines_.stopAll(c);
    // Before the erase below, which frees the component. The object's kept lookup answers hold raw
    // pointers to it and must go as well.
    retire(c);
    c->object_->forgetLookups();
    auto& comps = c->object_->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; }),
                comps.end());
    ++lookupVersion_;
}

void World::dontDestroyOnLoad(SceneObject* object) {
    if (!object)
        return;
    // Scenes list only roots, so the whole hierarchy around the object moves, not just the object.
    // A root that is already persistent keeps its place.
    SceneObject& root = object->transform_.root().object();
    if (root.scene_ && root.scene_->persistent)
        return;
    detachRoot(&root);
    attachRoot(&root, &scenes_.persistentScene());
}

void World::attachRoot(SceneObject* o, Scene* s) {
    // A null scene means the active one or, when there is none, the persistent one, so a root
    // always has a scene.
    if (!s)
        s = scenes_.activeScene();
    if (!s)
        s = &scenes_.persistentScene();
    o->scene_ = s;
    o->rootIndex_ = s->roots.size();
    s->roots.push_back(o);
}

void World::detachRoot(SceneObject* o) {
    Scene* s = o->scene_;
    o->scene_ = nullptr;
    if (!s)
        return;
    auto& r = s->roots;
    size_t i = o->rootIndex_;
    if (i >= r.size() || r[i] != o)
        return;
    // With roots A, B, C, removing C only pops. Removing B in bulk leaves A, null, C with C still
    // at 2; otherwise the list becomes A, C and C's index drops to 1.
    if (i + 1 == r.size()) {
        r.pop_back();
    } else if (removingInBulk()) {
        r[i] = nullptr;
        ++s->rootHoles;
        rootsWithHoles_ = true;
    } else {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = i; j < r.size(); ++j)
            if (r[j])
                r[j]->rootIndex_ = j;
    }
}

void World::compactRoots(Scene& s) {
    if (s.rootHoles == 0)
        return;
    size_t n = 0;
    // Compacts in place: n never passes the entry being read, so nothing unread is overwritten.
    for (SceneObject* o : s.roots)
        if (o) {
            o->rootIndex_ = n;
            s.roots[n++] = o;
        }
    s.roots.resize(n);
    s.rootHoles = 0;
}

void World::compactRoots() {
    // Most frames take no root away: the scenes are not even listed then.
    if (!rootsWithHoles_)
        return;
    rootsWithHoles_ = false;
    for (Scene* s : scenes_.allScenes())
        if (s)
            compactRoots(*s);
}

void World::endBulk() {
    // With a batch still open the holes stay, and endBatch closes them; endBatch in turn leaves
    // them to an open bulk. Whichever ends last does it.
    if (--bulkDepth_ == 0 && batchDepth_ == 0)
        compactRoots();
}

// ---- finding ----------------------------------------------------------------

void World::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        // The object's own flag is enough, since the walk only gets here through active ancestors.
        // An inactive object hides its whole subtree.
        if (o.destroying_ || (!includeInactive && !o.activeSelf_))
            return;
        fn(o);
        for (Transform* ch : o.transform_.children())
            walk(ch->object());
    };
    auto scenes = scenes_.allScenes();
    for (Scene* s : scenes) {
        if (!s)
            continue;
        // A copy, so that a root added by fn, which may reallocate the list, does not disturb the
        // loop.
        auto roots = s->roots;
        for (SceneObject* r : roots)
            if (r)
                walk(*r);
    }
}

SceneObject* World::find(std::string_view name) const {
    auto slash = name.find('/');
    // For "a/b/c" the head is "a" and "b/c" is looked up below it. Without a slash the head is the
    // whole name. Any object may match the head, not just a root, and if the path fails below one
    // match the next is tried.
    std::string_view head = name.substr(0, slash);
    SceneObject* found = nullptr;
    forEachObject(
        [&](SceneObject& o) {
            if (found || o.name() != head)
                return;
            if (slash == std::string_view::npos) {
                found = &o;
            } else if (Transform* t = o.transform().find(name.substr(slash + 1));
                       t && t->object().activeInHierarchy()) {
                found = &t->object();
            }
        },
        false);
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(
        [&](SceneObject& o) {
            if (o.tag() == tag)
                out.push_back(&o);
        },
        false);
    return out;
}

// ---- the frame --------------------------------------------------------------

template <class F> void World::forEachInPhase(Phase phase, F&& fn) {
    auto& list = phases_[phase];
    // The length is fixed at the start, so components added by a callback wait for the next walk.
    // The list is indexed afresh each turn because such an addition may move it.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->isActiveAndEnabled())
            fn(*c);
    }
}

// By index over the systems there were when the walk began: a system made during it
// (a component's onEnable asks for one) joins the end of the list, which may move the
// list, and takes its first turn in the next walk.
template <class F> void World::forEachSystem(F&& fn) {
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i)
        fn(*systems_[i].second);
}

void World::forEachLiveComponent(const std::function<void(Component&)>& fn) {
    const size_t n = live_.size();
    for (size_t i = 0; i < n && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->isActiveAndEnabled())
            fn(*c);
    }
}

void World::step() {
    Ticks delta = clock_->nextDelta();

    // 1. scene loads
    scenes_.performPending();

    // 2. time
    time_.advance(delta);
    log_.setTimestamp(time_.timeAsDouble(), time_.frameCount());

    // 3. physics
    while (time_.fixedTimeTicks() + Time::kFixedStep <= time_.timeTicks()) {
        // Catches up in whole steps and leaves the rest for later frames: with a step of 20 ticks
        // and time at 50, it runs at 20 and 40 and keeps 10. A short frame may run none, a long
        // one several.
        time_.advanceFixed();
        // Unlike update, this does not test started_, so a component's first fixedUpdate can come
        // before its start.
        forEachInPhase(kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([this](WorldSystem& s) { s.physicsStep(time_.fixedDeltaTime()); });
    }

    // 4. start, then update
    {
        // Components registered by a start() here wait for the next frame. Inactive ones keep
        // their entry until they are active when this pass comes by.
        const size_t n = toStart_.size();
        for (size_t i = 0; i < n && i < toStart_.size(); ++i) {
            Component* c = toStart_[i];
            if (c && !c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                // The entry is given up before start() runs, so if start() destroys the component,
                // retire finds kOff and does not count the hole again.
                toStart_[i] = nullptr;
                c->startIndex_ = Component::kOff;
                ++toStartHoles_;
                c->start();
            }
        }
        forEachInPhase(kUpdate, [](Component& c) {
            // A component created or enabled during the start pass may be on the update list
            // already; it is held back until its start has run.
            if (c.started_)
                c.update();
        });
    }

    // 5. routines, async tasks
    routines_.resumeDue();
    async_.resumeDue(time_.unscaledTimeTicks());

    // 6. animation
    forEachSystem([this](WorldSystem& s) { s.animate(time_.deltaTime()); });

    // 7. late update, drawing
    forEachInPhase(kLateUpdate, [](Component& c) {
        // Components created during this frame's updates are on this list but have not started
        // yet, so they are skipped.
        if (c.started_)
            c.lateUpdate();
    });
    forEachSystem([](WorldSystem& s) { s.afterFrame(); });

    // 8. end of frame
    routines_.resumeEndOfFrame();
    // Taken out first, so a destroy requested by a callback below joins the new queue and waits
    // for the end of the next frame.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // In bulk, taking away many siblings or roots closes each list once instead of once per
    // removal.
    beginBulk();
    for (auto& r : pending)
        if (r)
            destroyImmediate(r.get());
    endBulk();
    // After the walks and the destroys, as it shifts entries and would upset a walk by index.
    compact();
    input_.endFrame();
}

// Closes the holes of a component list, keeping the order and each entry's index.
static void closeHoles(std::vector<Component*>& list, size_t& holes,
                       size_t& (*indexOf)(Component&)) {
    if (holes == 0)
        return;
    // A, null, B, null becomes A, B, with B's stored index changed from 2 to 1 through indexOf.
    size_t n = 0;
    for (Component* c : list)
        if (c) {
            indexOf(*c) = n;
            list[n++] = c;
        }
    list.resize(n);
    holes = 0;
}

void World::compact() {
    // The type lists need no pass here, since removal from them leaves no holes.
    closeHoles(live_, deadComponents_, [](Component& c) -> size_t& { return c.liveIndex_; });
    closeHoles(toStart_, toStartHoles_, [](Component& c) -> size_t& { return c.startIndex_; });
    closeHoles(phases_[kFixedUpdate], phaseHoles_[kFixedUpdate],
               [](Component& c) -> size_t& { return c.phaseIndex_[kFixedUpdate]; });
    closeHoles(phases_[kUpdate], phaseHoles_[kUpdate],
               [](Component& c) -> size_t& { return c.phaseIndex_[kUpdate]; });
    closeHoles(phases_[kLateUpdate], phaseHoles_[kLateUpdate],
               [](Component& c) -> size_t& { return c.phaseIndex_[kLateUpdate]; });
}

void World::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        step();
}

void World::stepSeconds(double seconds) {
    // With time stopped (scale 0) the span is measured in unscaled time instead.
    Ticks span = secondsToTicks(seconds);
    // Whole frames run until the target is reached, so the span is rounded up: 0.11 seconds in
    // frames of 1/60 takes 7. A span of zero runs none. The scale is read before every frame, so
    // if a callback stops time midway, the unscaled target ends the loop.
    Ticks target = time_.timeTicks() + span;
    Ticks realTarget = time_.unscaledTimeTicks() + span;
    while (time_.timeTicks() < target &&
           (time_.timeScale() > 0 || time_.unscaledTimeTicks() < realTarget))
        step();
}

void World::setApplicationPaused(bool paused) {
    // Only active and enabled components are told; one that is disabled at this moment does not
    // get the notice later.
    forEachLiveComponent([&](Component& c) { c.onApplicationPause(paused); });
}

void World::setApplicationFocus(bool focused) {
    forEachLiveComponent([&](Component& c) { c.onApplicationFocus(focused); });
}

} // namespace engine
