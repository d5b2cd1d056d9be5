#pragma once
// Opens the AR scene beside the scene it is in: at its first frame (unless
// `loadOnStart` is off) or when Load is called, the scene of `buildIndex` is loaded
// additively, so that the printed targets are tracked while this scene's pages stay
// on screen. A load already made or under way is not made again.

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

#include <memory>

namespace engine::ar {

class ArSceneLoader : public Component {
public:
    int buildIndex = 2;
    bool loadOnStart = true;

    void start() override;
    void Load();

private:
    std::shared_ptr<SceneLoadOperation> pending_;
};

} // namespace engine::ar
