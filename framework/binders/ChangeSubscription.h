#pragma once
// A component's hold on one change notice (a variable's onChange, a widget's
// value-changed list): taken when the component is enabled, released when it is
// disabled, from the very list it was added to even if the field has been changed
// since. The callback is owned by the component, so it dies with it.

#include "engine/events/CallbackList.h"

namespace game {

template <class... Args> class ChangeSubscription {
public:
    template <class C, class... P>
    void listen(engine::CallbackList<Args...>* list, C* owner, void (C::*method)(P...)) {
        stop();
        if (!list)
            return;
        list_ = list;
        key_ = engine::DelegateKey::of(owner, method);
        list->add(owner, method);
    }
    void stop() {
        if (list_)
            list_->removeLast(key_);
        list_ = nullptr;
    }
    bool isListening() const { return list_ != nullptr; }

private:
    engine::CallbackList<Args...>* list_ = nullptr;
    engine::DelegateKey key_;
};

} // namespace game
