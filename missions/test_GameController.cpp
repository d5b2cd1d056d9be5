/*
 * Passes a scene name straight on to the world's scene loader and registers that call as the
 * operation LoadScene.
 */
#include "missions/test_GameController.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace game {

void test_GameController::LoadScene(const std::string& name) {
    world().scenes().loadScene(name);
}

} // namespace game

ROOMQUEST_REGISTER(game::test_GameController, "test_GameController") {
    t.op("LoadScene", &game::test_GameController::LoadScene);
}
