#pragma once
// A pool asset of components of type T: inactive instances of a template kept under one
// parent placement, handed out last in, first out. The pool is built lazily by the
// first RequireObject or ReturnObject (or eagerly by Init); building it again forgets
// the instances recorded so far without destroying them. Instances destroyed while
// pooled (with their scene) are skipped, and a parent placement that went with its
// scene is made again.
//
// `obj` is an object template whose root carries a T; a concrete pool names its type:
//   class ImagePoolManager : public BasePoolManager<engine::Image> {};

#include "engine/core/Asset.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <optional>
#include <vector>

namespace game {

template <class T> class BasePoolManager : public engine::Asset {
public:
    int nbrToInit = 0;
    engine::ObjectTemplate* obj = nullptr;
    engine::Ref<engine::SceneObject> mainPoolPlacement;
    // Available instances; the end is taken first. Unset until the pool is built.
    std::optional<std::vector<engine::Ref<T>>> pool;

    void Init() {
        pool.emplace();
        if (!mainPoolPlacement)
            mainPoolPlacement = world().createObject(name() + "_MainPool");
        for (int i = 0; i < nbrToInit; ++i)
            if (T* o = instantiate())
                AddToPool(o);
    }

    // An active instance: the last one returned, or a fresh one when none is left (the
    // fresh one is not recorded). Null when the template cannot give a T.
    T* RequireObject() {
        if (!pool || !mainPoolPlacement)
            Init();
        while (!pool->empty()) {
            engine::Ref<T> last = pool->back();
            pool->pop_back();
            if (!last)
                continue; // destroyed while pooled
            last->object().setActive(true);
            return last.get();
        }
        return CreateNew();
    }

    void ReturnObject(T* o) {
        if (!o)
            return;
        if (!pool)
            Init();
        AddToPool(o);
    }
    // False when the object carries no T.
    bool ReturnObject(engine::SceneObject* o) {
        T* t = o ? o->getComponent<T>() : nullptr;
        if (!t)
            return false;
        ReturnObject(t);
        return true;
    }

    // A fresh instance under the pool's placement, not recorded anywhere.
    T* CreateNew() {
        if (!mainPoolPlacement)
            mainPoolPlacement = world().createObject(name() + "_MainPool");
        return instantiate();
    }

    void AddToPool(T* o) {
        if (!o)
            return;
        if (!pool)
            pool.emplace();
        if (!mainPoolPlacement)
            mainPoolPlacement = world().createObject(name() + "_MainPool");
        o->transform().setParent(&mainPoolPlacement->transform());
        pool->push_back(engine::Ref<T>(o));
        o->object().setActive(false);
    }

private:
    T* instantiate() {
        if (!obj) {
            logWiringError(world(), "BasePoolManager", name(), "obj is not set");
            return nullptr;
        }
        engine::SceneObject* o = world().instantiate(*obj, &mainPoolPlacement->transform());
        if (!o)
            return nullptr;
        if (T* t = o->getComponent<T>())
            return t;
        logWiringError(world(), "BasePoolManager", name(),
                       "the template '" + obj->name() + "' has no component of the pooled type");
        world().destroy(o);
        return nullptr;
    }
};

} // namespace game
