#pragma once
// The laser-mirror game's manager asset: the timer values and move count, the result
// reported to the mission flow (see missions/MiniGameContract.h), and the relays that
// carry pointer drags of the pieces to the board controller.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"

namespace engine {
class AnimatorController;
class PointerEventData;
} // namespace engine

namespace game {

class BoolVariable;
class ColorVariable;
class GameEvent;
class MissionManager;

class mr_GameManager : public engine::Asset {
public:
    // A callback list with the pointer event of a drag.
    using WrappWrapp = engine::CallbackList<engine::PointerEventData*>;

    MissionManager* m_MissionManager = nullptr;
    // The board's per-frame pointer check runs only while true.
    BoolVariable* IsGameStarted = nullptr;
    // Colour of the goal piece, published by the board.
    ColorVariable* endColor = nullptr;
    engine::AnimatorController* AIOnWinSpeech = nullptr;
    engine::AnimatorController* AIOnLooseSpeech = nullptr;
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;
    int moves = 0;
    int timeSecoundSpend = 0;
    int timeSecoundLimit = 0;
    // While a piece is dragged; when its drag begins; when it ends.
    WrappWrapp onPointerDraging;
    WrappWrapp onPointerDrag;
    WrappWrapp onPointerDrop;

    void onEnable() override;

    void Win();
    void Loose();
    void OnPointerDragin(engine::PointerEventData* event) { onPointerDraging.invoke(event); }
    void OnPointerDrag(engine::PointerEventData* event) { onPointerDrag.invoke(event); }
    void OnPointerDrop(engine::PointerEventData* event) { onPointerDrop.invoke(event); }
};

} // namespace game
