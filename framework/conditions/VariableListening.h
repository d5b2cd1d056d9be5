#pragma once
// How the condition components follow a variable: the compare operation is added to the
// variable's change list when the component is enabled and removed when it is disabled.
// The subscription remembers the variable it was made on, so that it is removed from
// that one even if the field or the listening flags changed in between.

#include "engine/events/CallbackList.h"

namespace game {

template <class C> class VariableListening {
public:
    template <class V> void listen(C* self, V* variable, void (C::*compare)()) {
        stop();
        if (!variable)
            return;
        list_ = &variable->onChange;
        key_ = engine::DelegateKey::of(self, compare);
        list_->add(engine::Delegate<>::bind(self, compare));
    }
    void stop() {
        if (list_)
            list_->removeLast(key_);
        list_ = nullptr;
    }
    bool active() const { return list_ != nullptr; }

private:
    engine::CallbackList<>* list_ = nullptr; // variables are assets: they outlive us
    engine::DelegateKey key_;
};

} // namespace game
