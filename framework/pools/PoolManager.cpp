/*
 * Keeps inactive scene objects in lists keyed by name, so that a request can reuse one instead of
 * instantiating. Init fills the lists from objectsToPool; RequireObject takes from the end of a
 * list and falls back to CreateNew; ReturnObject compares the name with the templates and lets
 * AddToPool file the object. They share pooledObjects and mainPool, the parent of pooled objects,
 * both made on demand.
 */
#include "framework/pools/PoolManager.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void PoolManager::ensureMainPool() {
    if (!mainPool)
        mainPool = world().createObject(name() + "_MainPool");
}

bool PoolManager::hasTemplate(const std::string& n) const {
    for (const auto& e : objectsToPool)
        if (e.o && e.o->name() == n)
            return true;
    return false;
}

void PoolManager::Init() {
    // Replaces a map that already exists, so a repeated Init forgets the objects pooled so far and
    // fills new lists.
    pooledObjects.emplace();
    if (objectsToPool.empty())
        return;
    ensureMainPool();
    for (const auto& entry : objectsToPool) {
        if (entry.nbr <= 0)
            continue;
        if (!entry.o) {
            logWiringError(world(), "PoolManager", name(),
                           "an entry of objectsToPool has no template");
            continue;
        }
        for (int i = 0; i < entry.nbr; ++i) {
            engine::SceneObject* o = world().instantiate(*entry.o, &mainPool->transform());
            // A failed instantiation ends this entry only; the next entries are still filled.
            if (!o)
                break;
            // AddToPool files by the object's current name, so the name must be set before that
            // call.
            o->setName(entry.o->name());
            AddToPool(o);
        }
    }
}

void PoolManager::AddToPool(engine::SceneObject* o) {
    if (!o)
        return;
    if (!pooledObjects)
        pooledObjects.emplace();
    ensureMainPool();
    o->transform().setParent(&mainPool->transform());
    (*pooledObjects)[o->name()].emplace_back(o);
    o->setActive(false);
}

engine::SceneObject* PoolManager::RequireObject(const std::string& n) {
    // The pool's placement went with its scene: what was pooled under it is gone too.
    if (!pooledObjects || (!mainPool && !objectsToPool.empty()))
        Init();
    // Init creates the map before its early return, so there is one to search here even when
    // objectsToPool is empty.
    auto it = pooledObjects->find(n);
    if (it != pooledObjects->end()) {
        auto& list = it->second;
        while (!list.empty()) {
            // Copied before pop_back, which destroys the element in the list. With a live A
            // followed by a destroyed B, B is dropped and A is returned; a list without live
            // objects ends in CreateNew.
            engine::Ref<engine::SceneObject> last = list.back();
            list.pop_back();
            if (!last)
                continue; // destroyed while pooled
            last->setActive(true);
            return last.get();
        }
    }
    return CreateNew(n);
}

engine::SceneObject* PoolManager::CreateNew(const std::string& n) {
    for (const auto& entry : objectsToPool) {
        if (!entry.o || entry.o->name() != n)
            continue;
        ensureMainPool();
        engine::SceneObject* o = world().instantiate(*entry.o, &mainPool->transform());
        if (o)
            o->setName(n);
        // The new object is in no list yet; it enters one when it is returned.
        return o;
    }
    return nullptr;
}

void PoolManager::ReturnObject(engine::SceneObject* o) {
    if (!o)
        return;
    if (!pooledObjects)
        Init();
    if (hasTemplate(o->name()))
        AddToPool(o);
}

} // namespace game

ROOMQUEST_REGISTER(game::ObjectToPool, "ObjectToPool") {
    t.field("o", &game::ObjectToPool::o);
    t.field("nbr", &game::ObjectToPool::nbr);
}

ROOMQUEST_REGISTER(game::PoolManager, "PoolManager") {
    using game::PoolManager;
    t.field("objectsToPool", &PoolManager::objectsToPool);
    t.op("Init", &PoolManager::Init);
    t.op("RequireObject", [](PoolManager& p, std::string n) { p.RequireObject(n); });
    t.op("CreateNew", [](PoolManager& p, std::string n) { p.CreateNew(n); });
    t.op("ReturnObject", &PoolManager::ReturnObject);
    t.op("AddToPool", &PoolManager::AddToPool);
}
