/*
 * Writes the fixed end-of-level message into the wired text when LevelComplete is called, and
 * tells the registry the class's enum, its fields and that call.
 */
#include "games/laser_mirror/mr_GoalController.h"

#include "engine/content/Registry.h"
#include "engine/ui/Text.h"
#include "framework/variables/WiringError.h"

namespace game {

void mr_GoalController::LevelComplete() {
    engine::Text* text = levelComplet_text.get();
    // With no text wired, the call logs the wiring error and changes nothing.
    if (!text)
        return logWiringError(*this, "mr_GoalController", "levelComplet_text is not set");
    text->text = "Bravo !";
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::mr_GoalController::GoalType, "GoalType",
                        {{"PLAYER", game::mr_GoalController::GoalType::PLAYER},
                         {"ENEMY", game::mr_GoalController::GoalType::ENEMY}});

ROOMQUEST_REGISTER(game::mr_GoalController, "mr_GoalController") {
    t.field("levelComplet_text", &game::mr_GoalController::levelComplet_text)
        .required("the goal's text is not shown");
    t.field("goal", &game::mr_GoalController::goal);
    t.op("LevelComplete", &game::mr_GoalController::LevelComplete);
}
