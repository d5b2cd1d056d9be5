/*
 * Keeps a register of scene builders and turns load requests into built scenes. loadScene only
 * looks up an entry and queues it; performPending later unloads what a single-mode load replaces,
 * runs the builder and invokes sceneLoaded. Scene records live in a std::list, so active_ and
 * persistent_ stay valid while other records are added or erased. The persistent record is made
 * once and is kept by each erase, even after unloadAll has destroyed its objects.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    // Objects made before any scene is loaded (tests, tools) live in an untitled scene.
    Scene& untitled = scenes_.emplace_back();
    // Handles count up from 1: the untitled scene gets 1, the persistent one 2 and the first
    // loaded scene 3.
    untitled.handle = nextHandle_++;
    untitled.isLoaded = true;
    active_ = &untitled;
    Scene& persistent = scenes_.emplace_back();
    persistent.name = "DontDestroyOnLoad";
    persistent.handle = nextHandle_++;
    persistent.isLoaded = true;
    persistent.persistent = true;
    persistent_ = &persistent;
}

void SceneManager::addScene(int buildIndex, const std::string& name, Builder builder) {
    entries_.push_back({buildIndex, name, std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() const {
    int n = 0;
    for (auto& e : entries_)
        n += e.buildIndex >= 0 ? 1 : 0;
    return n;
}

// A negative index matches nothing, so entries registered by name only, which may all share -1,
// are not found here.
const SceneManager::Entry* SceneManager::findEntry(int buildIndex) const {
    for (auto& e : entries_)
        if (buildIndex >= 0 && e.buildIndex == buildIndex)
            return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::findEntry(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

bool SceneManager::hasScene(int buildIndex) const {
    return findEntry(buildIndex) != nullptr;
}
bool SceneManager::hasScene(const std::string& name) const {
    return findEntry(name) != nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneManager::request(const Entry* e, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    requests_.push_back({e, mode, op});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
    const Entry* e = findEntry(buildIndex);
    if (!e) {
        world_.log().error(cat("Scene with build index ", buildIndex, " is not in the build"));
        return nullptr;
    }
    return request(e, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadScene(const std::string& name,
                                                            LoadSceneMode mode) {
    const Entry* e = findEntry(name);
    if (!e) {
        world_.log().error(cat("Scene '", name, "' is not in the build"));
        return nullptr;
    }
    return request(e, mode);
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (!s.persistent && s.isLoaded)
            out.push_back(const_cast<Scene*>(&s));
    return out;
}

std::vector<Scene*> SceneManager::allScenes() const {
    auto out = loadedScenes();
    out.push_back(persistent_);
    return out;
}

// Unlike loadedScenes, this can return the persistent scene. With duplicate names the first in
// list order wins.
Scene* SceneManager::sceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.isLoaded && s.name == name)
            return const_cast<Scene*>(&s);
    return nullptr;
}

void SceneManager::unload(Scene& s) {
    // Destroying a root takes it out of s.roots, so the loop below runs over a copy. Its test
    // skips null entries.
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* r : s.roots)
        roots.emplace_back(r);
    world_.beginBulk();
    for (auto& r : roots)
        if (r)
            world_.destroyObjectNow(r.get());
    world_.endBulk();
    // The record stays in the list because the callers are iterating over it; they erase unloaded
    // records afterwards. active_ is cleared so that it does not outlive the record.
    s.isLoaded = false;
    if (active_ == &s)
        active_ = nullptr;
}

void SceneManager::performPending() {
    // Taking the queue first makes a load requested by a builder or a sceneLoaded callback wait
    // for the next call, instead of growing the vector being walked. Requests run in order: a
    // single A and then an additive B leave both loaded with A active, while two single ones build
    // the first and then unload it.
    auto requests = std::move(requests_);
    requests_.clear();
    for (auto& req : requests) {
        if (req.mode == LoadSceneMode::Single) {
            for (auto& s : scenes_)
                if (!s.persistent && s.isLoaded)
                    unload(s);
            scenes_.remove_if([](const Scene& s) { return !s.persistent && !s.isLoaded; });
        }
        Scene& s = scenes_.emplace_back();
        s.name = req.entry->name;
        s.buildIndex = req.entry->buildIndex;
        s.handle = nextHandle_++;
        s.isLoaded = true;
        // An additive load leaves the active scene alone unless there is none.
        if (req.mode == LoadSceneMode::Single || !active_)
            active_ = &s;
        Scene* previous = world_.buildingScene_;
        world_.buildingScene_ = &s;
        {
            World::Batch batch(world_);
            if (req.entry->builder)
                req.entry->builder(world_, s);
            // Restored before the batch closes, so the created and enabled calls do not run with s
            // still marked as the scene being built.
            world_.buildingScene_ = previous;
        }
        req.op->isDone = true;
        req.op->progress = 1.0f;
        sceneLoaded.invoke(s, req.mode);
    }
}

void SceneManager::unloadAll() {
    for (auto& s : scenes_)
        if (s.isLoaded)
            unload(s);
    scenes_.remove_if([](const Scene& s) { return !s.persistent && !s.isLoaded; });
    // The persistent scene was emptied like the rest but its record is kept, so it counts as
    // loaded again. With active_ null, the next load becomes active in either mode.
    if (persistent_)
        persistent_->isLoaded = true;
    active_ = nullptr;
}

} // namespace engine
