#pragma once
// An event that carries one value of type T: like GameEvent, each listener object
// (last registered first) and then each delegate (in registration order) receives the
// raised value.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/events/IEventListener.h"
#include "framework/events/ListenerList.h"
#include "framework/events/Trace.h"

namespace game {

template <class T> class BaseEvent : public engine::Asset {
public:
    using ValueType = T;

    void Raise(const T& o) {
        if (tracing(*this))
            traceRaise(*this, traceValue(o));
        eventListeners.walk([&o](IEventListenerOf<T>& l) { l.OnEventRaised(o); });
        actions.invoke(o);
    }

    void RegisterListener(IEventListenerOf<T>* listener) { eventListeners.add(listener); }
    void UnregisterListener(IEventListenerOf<T>* listener) { eventListeners.remove(listener); }

    void RegisterDelegate(engine::Delegate<const T&> callback) { actions.add(std::move(callback)); }
    template <class C, class R, class P> void RegisterDelegate(C* target, R (C::*method)(P)) {
        actions.add(engine::Delegate<const T&>::bind(target, method));
    }
    // Removes the last occurrence of the callback with this identity. (Code that
    // listens only while enabled needs it; delegates bound to an object also go
    // with that object.)
    void UnRegisterDelegate(const engine::DelegateKey& key) { actions.removeLast(key); }
    template <class C, class R, class P> void UnRegisterDelegate(C* target, R (C::*method)(P)) {
        actions.removeLast(engine::DelegateKey::of(target, method));
    }

    size_t listenerCount() const { return eventListeners.size(); }
    size_t delegateCount() const { return actions.size(); }

private:
    detail::ListenerList<IEventListenerOf<T>> eventListeners;
    engine::CallbackList<const T&> actions;
};

} // namespace game
