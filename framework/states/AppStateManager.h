#pragma once
// A state machine of the app: one current state, any move allowed, every move
// announced. States are DenumVariable assets compared by identity; an unset state is
// "no state". There is no transition table: whoever holds the machine may move it
// anywhere, and moving to the state already held is announced again.

#include "engine/core/Asset.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/DenumVariable.h"

namespace game {

class AppStateManager : public engine::Asset {
public:
    // Raised after every change.
    GameEvent* onStateChange = nullptr;
    // The state taken when the asset is enabled.
    DenumVariable* startState = nullptr;
    DenumVariable* actualState = nullptr;
    // The state held before the last change.
    DenumVariable* lastState = nullptr;

    // lastState becomes the current state, actualState becomes `n` (which may be
    // unset), then onStateChange is raised.
    void ChangeAppState(DenumVariable* n);
    // Ends the application.
    void QuitApp();

    // Takes startState without raising anything; lastState keeps its stored value.
    void onEnable() override;
};

} // namespace game
