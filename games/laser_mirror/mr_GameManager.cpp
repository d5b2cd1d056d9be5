/*
 * Clears the counters of a laser board when the asset is enabled and passes itself to the mission
 * flow when the board is won or lost. The time limit is not touched by the reset, so it keeps its
 * authored value.
 */
#include "games/laser_mirror/mr_GameManager.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/ui/PointerEventData.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "missions/MiniGameContract.h"
#include "missions/MissionManager.h"

namespace game {

void mr_GameManager::onEnable() {
    timeSecoundSpend = 0;
    // IsGameStarted and the callback lists are left as they are.
    moves = 0;
}

void mr_GameManager::Win() {
    WinMiniGame(*this);
}

void mr_GameManager::Loose() {
    LoseMiniGame(*this);
}

} // namespace game

ROOMQUEST_REGISTER(game::mr_GameManager, "mr_GameManager") {
    using M = game::mr_GameManager;
    t.field("m_MissionManager", &M::m_MissionManager);
    t.field("IsGameStarted", &M::IsGameStarted);
    t.field("endColor", &M::endColor);
    t.field("AIOnWinSpeech", &M::AIOnWinSpeech);
    t.field("AIOnLooseSpeech", &M::AIOnLooseSpeech);
    t.field("onWinGame", &M::onWinGame);
    t.field("onLoseGame", &M::onLoseGame);
    t.field("moves", &M::moves);
    t.field("timeSecoundSpend", &M::timeSecoundSpend);
    t.field("timeSecoundLimit", &M::timeSecoundLimit);
    t.field("onPointerDraging", &M::onPointerDraging);
    t.field("onPointerDrag", &M::onPointerDrag);
    t.field("onPointerDrop", &M::onPointerDrop);
    t.op("Win", &M::Win);
    t.op("Loose", &M::Loose);
    // The names are easily confused: OnPointerDragin invokes onPointerDraging for the steps of a
    // drag, OnPointerDrag invokes onPointerDrag for its beginning.
    t.op("OnPointerDragin", &M::OnPointerDragin);
    t.op("OnPointerDrag", &M::OnPointerDrag);
    t.op("OnPointerDrop", &M::OnPointerDrop);
}
