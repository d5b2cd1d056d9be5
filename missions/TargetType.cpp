/*
 * Gives target kinds their text names, through a switch for C++ callers and a table for the
 * registry.
 */
#include "missions/TargetType.h"

#include "engine/content/Registry.h"

namespace game {

const char* targetTypeName(TargetType type) {
    switch (type) {
    case TargetType::START:
        return "START";
    case TargetType::GAME:
        return "GAME";
    case TargetType::TOOL_01:
        return "TOOL_01";
    case TargetType::TOOL_02:
        return "TOOL_02";
    case TargetType::TOOL_03:
        return "TOOL_03";
    // With no default label, a compiler can warn when a new kind is missing here.
    case TargetType::NONE:
        break;
    }
    return "NONE";
}

} // namespace game

// Repeats the names returned by targetTypeName, so a new kind belongs in both places.
ROOMQUEST_REGISTER_ENUM(game::TargetType, "TargetType",
                        {{"NONE", game::TargetType::NONE},
                         {"START", game::TargetType::START},
                         {"GAME", game::TargetType::GAME},
                         {"TOOL_01", game::TargetType::TOOL_01},
                         {"TOOL_02", game::TargetType::TOOL_02},
                         {"TOOL_03", game::TargetType::TOOL_03}});
