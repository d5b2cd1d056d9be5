#pragma once
// A state hook that moves an app state machine: when the animator enters the state
// that carries it, m_AppStateManager changes to newState (which may be unset, "no
// state"). It does nothing on update or exit.

#include "engine/animation/StateHook.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/DenumVariable.h"

namespace game {

class SetStateManagerBehabior : public engine::StateHookOf<SetStateManagerBehabior> {
public:
    AppStateManager* m_AppStateManager = nullptr;
    DenumVariable* newState = nullptr;

    void stateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                    int layer) override;
};

} // namespace game
