/*
 * Sets the done flag of each typewriter in the list, skipping unset entries; typing already under
 * way is not stopped and later sets done itself.
 */
#include "speech/effects/UITextTypeWriterEffectController.h"

#include "engine/content/Registry.h"

namespace game {

void UITextTypeWriterEffectController::SetAllDone(bool value) {
    for (auto& writer : list)
        if (writer)
            writer->done = value;
}

} // namespace game

ROOMQUEST_REGISTER(game::UITextTypeWriterEffectController, "UITextTypeWriterEffectController") {
    t.field("list", &game::UITextTypeWriterEffectController::list);
    t.op("SetAllDone", &game::UITextTypeWriterEffectController::SetAllDone);
}
