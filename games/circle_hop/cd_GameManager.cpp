/*
 * Passes the game's win or loss on to the mini-game contract's functions, with this asset as the
 * argument, and registers its fields and both results by name.
 */
#include "games/circle_hop/cd_GameManager.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "framework/events/GameEvent.h"
#include "missions/MiniGameContract.h"
#include "missions/MissionManager.h"

namespace game {

void cd_GameManager::Win() {
    WinMiniGame(*this);
}

void cd_GameManager::Loose() {
    LoseMiniGame(*this);
}

} // namespace game

ROOMQUEST_REGISTER(game::cd_GameManager, "cd_GameManager") {
    using M = game::cd_GameManager;
    t.field("m_MissionManager", &M::m_MissionManager);
    t.field("AIOnWinSpeech", &M::AIOnWinSpeech);
    t.field("AIOnLooseSpeech", &M::AIOnLooseSpeech);
    t.field("onWinGame", &M::onWinGame);
    t.field("onLoseGame", &M::onLoseGame);
    t.field("timeSecoundSpend", &M::timeSecoundSpend);
    // With a limit of 0 the clock's loop does not run, and the loss comes without a second's wait.
    t.field("timeSecoundLimit", &M::timeSecoundLimit);
    t.op("Win", &M::Win);
    t.op("Loose", &M::Loose);
}
