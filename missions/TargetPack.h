#pragma once
// One registered AR target of a mission: its name, its kind and whether it was seen.

#include "missions/TargetType.h"

#include <string>

namespace game {

struct TargetPack {
    TargetPack() = default;
    // A target not yet seen.
    TargetPack(std::string name, TargetType type) : name(std::move(name)), type(type) {}

    // The target is unseen again; its name and kind stay.
    void Reset() { allreadySeen = false; }

    std::string name;
    bool allreadySeen = false;
    TargetType type = TargetType::NONE;
};

} // namespace game
