#pragma once
// Scenes known by build index and by name. A load requested during a frame is
// performed at the start of the next one: the loaded scenes are unloaded (their
// objects disabled and destroyed; persistent objects stay), the new scene is built,
// its objects get their created and enabled calls, and then the scene-loaded notice
// runs.

#include "engine/events/CallbackList.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// What a load request reports while it waits.
struct SceneLoadOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
public:
    // Makes the scene's objects; called with the world inside an activation batch.
    using Builder = std::function<void(World&, Scene&)>;

    explicit SceneManager(World& world);

    // Registers a scene. A negative build index means "by name only".
    void addScene(int buildIndex, const std::string& name, Builder builder);
    int sceneCountInBuildSettings() const;
    bool hasScene(int buildIndex) const;
    bool hasScene(const std::string& name) const;

    // Requests a load; false with an error line when no such scene is registered.
    std::shared_ptr<SceneLoadOperation> loadScene(int buildIndex,
                                                  LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> loadScene(const std::string& name,
                                                  LoadSceneMode mode = LoadSceneMode::Single);
    bool loadPending() const { return !requests_.empty(); }

    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* s) { active_ = s; }
    // Loaded scenes in load order, without the persistent one.
    std::vector<Scene*> loadedScenes() const;
    // The loaded scenes, then the persistent one.
    std::vector<Scene*> allScenes() const;
    Scene* sceneByName(const std::string& name) const;
    Scene& persistentScene() { return *persistent_; }

    // Runs after each scene has loaded and its objects are enabled.
    CallbackList<Scene&, LoadSceneMode> sceneLoaded;

    // Frame step 1.
    void performPending();
    // Unloads every scene (shutdown).
    void unloadAll();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    struct Request {
        const Entry* entry;
        LoadSceneMode mode;
        std::shared_ptr<SceneLoadOperation> op;
    };
    const Entry* findEntry(int buildIndex) const;
    const Entry* findEntry(const std::string& name) const;
    std::shared_ptr<SceneLoadOperation> request(const Entry* e, LoadSceneMode mode);
    void unload(Scene& s);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<Request> requests_;
    std::list<Scene> scenes_; // stable addresses
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
};

} // namespace engine
