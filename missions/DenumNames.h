#pragma once
// Missions and rooms are matched by asset name: the mission lists hold references
// that a saved list read back must find again among the authored assets.

#include "framework/variables/DenumVariable.h"

#include <string>

namespace game {

// True when both name the same asset name; two unset references match too.
inline bool sameName(const DenumVariable* a, const DenumVariable* b) {
    if (!a || !b)
        return a == b;
    return a->name() == b->name();
}

// For log lines: the asset's name, "<none>" when unset.
inline std::string nameOf(const DenumVariable* d) {
    return d ? d->name() : std::string("<none>");
}

} // namespace game
