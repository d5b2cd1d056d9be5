/*
 * Hooks the asset's response onto its event once, however often onEnable runs.
 */
#include "framework/events/GlogalGameEventListener.h"

#include "engine/content/Registry.h"

namespace game {

void GlogalGameEventListener::onEnable() {
    if (!gameEvent || registered_)
        return;
    // Set only once an event is present, so enabling without one leaves a later onEnable free to
    // register.
    registered_ = true;
    gameEvent->RegisterDelegate(engine::Delegate<>::make([this] { response.invoke(); },
                                                         engine::DelegateKey::named(this, 0)));
}

} // namespace game

ROOMQUEST_REGISTER(game::GlogalGameEventListener, "GlogalGameEventListener") {
    t.field("gameEvent", &game::GlogalGameEventListener::gameEvent);
    t.field("response", &game::GlogalGameEventListener::response);
}
