#pragma once
// The shared part of the binders: while enabled, the binder's update operation
// listens to the change notice of the variable it shows.

#include "engine/scene/Component.h"
#include "framework/binders/ChangeSubscription.h"

namespace game {

class VariableBinder : public engine::Component {
public:
    void onEnable() override {
        subscription_.listen(boundNotice(), this, &VariableBinder::refresh);
    }
    void onDisable() override { subscription_.stop(); }

protected:
    // The shown variable's onChange; null while no variable is set.
    virtual engine::CallbackList<>* boundNotice() = 0;
    // The binder's update operation.
    virtual void refresh() = 0;

private:
    ChangeSubscription<> subscription_;
};

} // namespace game
