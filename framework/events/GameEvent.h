#pragma once
// An event without a value. Raising it calls the registered listener objects, the one
// registered last first, then the delegate chain in registration order. Raises are
// synchronous and re-entrant: a listener may raise this or another event, and that
// raise completes inside its call. Registrations are run-time state; nothing of them
// is stored with the asset.

#include "engine/core/Asset.h"
#include "engine/events/CallbackList.h"
#include "framework/events/IEventListener.h"
#include "framework/events/ListenerList.h"

namespace game {

class GameEvent : public engine::Asset {
public:
    void Raise();

    // Appends the listener unless it is already registered.
    void RegisterListener(IEventListener* listener) { eventListeners.add(listener); }
    // Removes the listener when it is registered.
    void UnregisterListener(IEventListener* listener) { eventListeners.remove(listener); }

    // Appends a callback to the delegate chain; registering one twice makes it run twice.
    // A callback bound to a component (or any engine object) goes when that object is
    // destroyed.
    void RegisterDelegate(engine::Delegate<> callback) { actions.add(std::move(callback)); }
    template <class T, class R> void RegisterDelegate(T* target, R (T::*method)()) {
        actions.add(engine::Delegate<>::bind(target, method));
    }
    // Removes the last occurrence of the callback with this identity (same target, same
    // operation); nothing when there is none.
    void UnRegisterDelegate(const engine::DelegateKey& key) { actions.removeLast(key); }
    template <class T, class R> void UnRegisterDelegate(T* target, R (T::*method)()) {
        actions.removeLast(engine::DelegateKey::of(target, method));
    }

    size_t listenerCount() const { return eventListeners.size(); }
    size_t delegateCount() const { return actions.size(); }

private:
    detail::ListenerList<IEventListener> eventListeners;
    engine::CallbackList<> actions;
};

} // namespace game
