#pragma once
// The turret game's asset: the events it raises. The game only ever wins: a destroyed
// target raises onWinGame; onLoseGame is there for the wiring of the mission flow and
// is never raised. The game sets no speech and no mission state itself (the scene
// wires what should follow a win).

#include "engine/core/Asset.h"

namespace game {

class GameEvent;

class ps_GameManger : public engine::Asset {
public:
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;
};

} // namespace game
