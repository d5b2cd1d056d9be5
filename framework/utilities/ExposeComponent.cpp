/*
 * Hands a scene component to a shared variable once, so that other code can reach it through the
 * asset.
 */
#include "framework/utilities/ExposeComponent.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void ExposeComponent::start() {
    // There is no return here: destruction waits for the frame's end, so the empty reference below
    // still replaces whatever the variable held.
    if (!component)
        world().destroy(this);
    if (!componentVariable) {
        logWiringError(*this, "ExposeComponent", "componentVariable is not set");
        return;
    }
    componentVariable->Value(component);
}

} // namespace game

ROOMQUEST_REGISTER(game::ExposeComponent, "ExposeComponent") {
    t.field("component", &game::ExposeComponent::component);
    t.field("componentVariable", &game::ExposeComponent::componentVariable)
        .required("the component is exposed to nobody");
}
