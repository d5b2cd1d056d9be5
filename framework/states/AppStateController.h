#pragma once
// Shows a scene object's part of one app state: before its first frame it runs
// onEnterState when its machine is in its state (or forceInit is set) and onInitState
// otherwise; from then on it runs onEnterState when the machine enters its state
// (again included) and onLeaveState when the machine leaves it.
//
// It follows its machine from its first frame until it is destroyed, also while it is
// disabled. Controllers answer a change in the order of their first frames, after
// the GameEventListener packs of the machine's event. A change made from inside an
// answer runs to its end before the outer change reaches the next controller, which
// then sees the newer states.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/states/AppStateManager.h"

namespace game {

class AppStateController : public engine::Component {
public:
    AppStateManager* stateManager = nullptr;
    DenumVariable* state = nullptr;
    DenumVariable* nextState = nullptr;
    engine::CallbackList<> onInitState;
    engine::CallbackList<> onEnterState;
    engine::CallbackList<> onLeaveState;
    bool forceInit = false;

    void ChangeAppState(DenumVariable* n);
    // Moves the machine to nextState.
    void GoNextState();
    // The answer to a change of the machine.
    void OnStateChange();

    void start() override;
    void onDestroy() override;

private:
    bool hasManager(const char* operation);
    GameEvent* registeredOn_ = nullptr;
};

} // namespace game
