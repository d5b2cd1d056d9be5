/*
 * Forwards an animator's entry into a graph state to the app state machine, whose event then tells
 * the listeners.
 */
#include "framework/states/SetStateManagerBehabior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "framework/animator/HookSupport.h"
#include "framework/variables/WiringError.h"

namespace game {

void SetStateManagerBehabior::stateEnter(engine::Animator& animator,
                                         const engine::AnimatorStateInfo& info, int) {
    // The report is made through the animator, which supplies both the world and the place in the
    // graph to name.
    if (!m_AppStateManager) {
        logWiringError(animator.world(), "SetStateManagerBehabior", hookPlace(animator, info),
                       "m_AppStateManager is unset; no state change");
        return;
    }
    // An unset newState is passed on as it is, and entering the graph state again announces the
    // same app state again.
    m_AppStateManager->ChangeAppState(newState);
}

} // namespace game

ROOMQUEST_REGISTER(game::SetStateManagerBehabior, "SetStateManagerBehabior") {
    using game::SetStateManagerBehabior;
    t.base<engine::StateHook>();
    t.field("m_AppStateManager", &SetStateManagerBehabior::m_AppStateManager)
        .required("the graph state changes no app state");
    t.field("newState", &SetStateManagerBehabior::newState);
}
