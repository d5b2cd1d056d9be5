#pragma once
// The loading canvas of a scene: hidden before the first frame. While enabled it follows
// the mission manager's onLoadGameScene; what a game-scene load should show is not
// settled yet, so answering it changes nothing.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
}

namespace game {

class MissionManager;

class SceneController : public engine::Component {
public:
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // The answer to onLoadGameScene: no effect.
    void LoadScene();

    MissionManager* m_MissionManager = nullptr;
    engine::Ref<engine::Canvas> loadingCanvas;
};

} // namespace game
