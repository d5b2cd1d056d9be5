#pragma once
// The circle-hop game's manager asset: the time limit and the seconds spent, and the
// result reported to the mission flow (see missions/MiniGameContract.h).

#include "engine/core/Asset.h"

namespace engine {
class AnimatorController;
}

namespace game {

class GameEvent;
class MissionManager;

class cd_GameManager : public engine::Asset {
public:
    MissionManager* m_MissionManager = nullptr;
    engine::AnimatorController* AIOnWinSpeech = nullptr;
    engine::AnimatorController* AIOnLooseSpeech = nullptr;
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;
    // Seconds counted in the present game; the game controller's timer writes it.
    int timeSecoundSpend = 0;
    int timeSecoundLimit = 0;

    void onEnable() override { timeSecoundSpend = 0; }

    void Win();
    void Loose();
};

} // namespace game
