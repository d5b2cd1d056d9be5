/*
 * Switches the loading canvas off at start and holds a subscription to the mission manager's load
 * event between enable and disable.
 */
#include "missions/SceneController.h"

#include "engine/content/Registry.h"
#include "engine/ui/Canvas.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/WiringError.h"
#include "missions/MissionManager.h"

namespace game {

void SceneController::start() {
    if (engine::Canvas* canvas = loadingCanvas.get())
        canvas->setEnabled(false);
    else
        logWiringError(*this, "SceneController", "loadingCanvas is not set");
}

void SceneController::onEnable() {
    // With either pointer null the subscription is skipped silently, unlike the missing canvas in
    // start.
    if (m_MissionManager && m_MissionManager->onLoadGameScene)
        m_MissionManager->onLoadGameScene->RegisterDelegate(this, &SceneController::LoadScene);
}

void SceneController::onDisable() {
    // Reads m_MissionManager again, so it must still be the manager used in onEnable, or the
    // earlier registration stays behind.
    if (m_MissionManager && m_MissionManager->onLoadGameScene)
        m_MissionManager->onLoadGameScene->UnRegisterDelegate(this, &SceneController::LoadScene);
}

// Must exist even though empty: both delegate calls and the registered operation name it.
void SceneController::LoadScene() {}

} // namespace game

ROOMQUEST_REGISTER(game::SceneController, "SceneController") {
    t.field("m_MissionManager", &game::SceneController::m_MissionManager);
    t.field("loadingCanvas", &game::SceneController::loadingCanvas)
        .required("no loading screen is shown between scenes");
    t.op("LoadScene", &game::SceneController::LoadScene);
}
