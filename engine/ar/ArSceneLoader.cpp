/*
 * Load asks for the scene additively unless a loaded scene has its build index or an earlier
 * request is still pending.
 */
#include "engine/ar/ArSceneLoader.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine::ar {

void ArSceneLoader::start() {
    if (loadOnStart)
        Load();
}

void ArSceneLoader::Load() {
    SceneManager& scenes = world().scenes();
    for (Scene* s : scenes.loadedScenes())
        if (s->buildIndex == buildIndex)
            return;
    // A finished request does not block: if the scene has been unloaded since, Load requests it
    // again.
    if (pending_ && !pending_->isDone)
        return;
    pending_ = scenes.loadScene(buildIndex, LoadSceneMode::Additive);
}

ROOMQUEST_REGISTER(ArSceneLoader, "ArSceneLoader") {
    t.field("buildIndex", &ArSceneLoader::buildIndex);
    t.field("loadOnStart", &ArSceneLoader::loadOnStart);
    t.op("Load", &ArSceneLoader::Load);
}

} // namespace engine::ar
