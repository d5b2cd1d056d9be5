#pragma once
// A loaded scene: its name, build index and ordered root objects.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

struct Scene {
    std::string name;
    int buildIndex = -1;
    // A new number each time a scene is loaded.
    int handle = 0;
    bool isLoaded = false;
    // While the world takes many objects away at once (a batch, a scene's unload,
    // the end-of-frame destroys) a removed root leaves a null entry, closed when that
    // work ends.
    std::vector<SceneObject*> roots;
    size_t rootHoles = 0;
    bool persistent = false; // the scene of the objects that survive loads
};

enum class LoadSceneMode { Single, Additive };

} // namespace engine
