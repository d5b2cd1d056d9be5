#pragma once
// Runs onTrue when its toggle switches on and onFalse when it switches off, while
// enabled.

#include "engine/events/CallbackList.h"
#include "engine/ui/Toggle.h"
#include "framework/binders/ChangeSubscription.h"

namespace game {

class ToggleExtend : public engine::Component {
public:
    engine::Ref<engine::Toggle> myToggle;
    engine::CallbackList<> onTrue;
    engine::CallbackList<> onFalse;

    void OnValueChanged(bool value);

    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<engine::Toggle> listened_;
    ChangeSubscription<bool> subscription_;
};

} // namespace game
