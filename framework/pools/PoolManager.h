#pragma once
// A pool asset for several templates, keyed by scene-object name: every instance it
// makes bears its template's name, and that name ties it to its list. Two templates of
// one name share one list; CreateNew uses the first. Built lazily like BasePoolManager.

#include "engine/core/Asset.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ObjectToPool {
    engine::ObjectTemplate* o = nullptr;
    int nbr = 0;
};

class PoolManager : public engine::Asset {
public:
    std::vector<ObjectToPool> objectsToPool;
    engine::Ref<engine::SceneObject> mainPool;
    std::optional<std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>>>
        pooledObjects;

    void Init();
    // An active instance of the named template: the last returned one, or a new one.
    // Null when no template bears the name.
    engine::SceneObject* RequireObject(const std::string& name);
    // Pools the object when a template bears its name; otherwise leaves it untouched.
    void ReturnObject(engine::SceneObject* o);
    // A new instance of the first template of that name, under mainPool, named `name`.
    engine::SceneObject* CreateNew(const std::string& name);
    void AddToPool(engine::SceneObject* o);

private:
    void ensureMainPool();
    bool hasTemplate(const std::string& name) const;
};

} // namespace game
