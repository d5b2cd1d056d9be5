/*
 * Registers the name, seen flag and kind of a TargetPack under text names.
 */
#include "missions/TargetPack.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::TargetPack, "TargetPack") {
    using game::TargetPack;
    t.field("name", &TargetPack::name);
    t.field("allreadySeen", &TargetPack::allreadySeen);
    t.field("type", &TargetPack::type);
}
