#pragma once
// A member of an open enumeration authored as assets (app states, missions, rooms,
// games, difficulty levels). It has no value: its identity is its value, so two
// references denote the same member exactly when they point at the same asset, and
// an unset reference means "none". Its name is its text form.

#include "engine/core/Asset.h"

namespace game {

class DenumVariable : public engine::Asset {};

} // namespace game
