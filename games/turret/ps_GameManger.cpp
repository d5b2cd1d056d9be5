/*
 * Registers the asset's two events as fields, so that content can wire them by name.
 */
#include "games/turret/ps_GameManger.h"

#include "engine/content/Registry.h"
#include "framework/events/GameEvent.h"

ROOMQUEST_REGISTER(game::ps_GameManger, "ps_GameManger") {
    t.field("onWinGame", &game::ps_GameManger::onWinGame);
    t.field("onLoseGame", &game::ps_GameManger::onLoseGame);
}
