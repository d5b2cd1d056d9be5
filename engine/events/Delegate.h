#pragma once
// A callback with an identity and an owner. The identity (target object and
// operation) lets "remove the last equal callback" find it again; the owner, when it
// is destroyed, takes the callback with it: a dead owner's callback is never called.

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

namespace engine {

struct DelegateKey {
    const void* target = nullptr;
    std::array<unsigned char, 16> op{};

    bool isSet() const { return target != nullptr; }
    bool operator==(const DelegateKey&) const = default;

    // The identity of `method` called on `target`.
    template <class T, class M> static DelegateKey of(const T* target, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large for a delegate key");
        DelegateKey k;
        k.target = target;
        std::memcpy(k.op.data(), &method, sizeof(M));
        return k;
    }
    // An identity made of a target and a small number naming the operation.
    static DelegateKey named(const void* target, uint64_t operation) {
        DelegateKey k;
        k.target = target;
        std::memcpy(k.op.data(), &operation, sizeof operation);
        return k;
    }
};

template <class... Args> struct Delegate {
    std::function<void(Args...)> fn;
    DelegateKey key;
    // When `owned` is true, the delegate dies with `owner`.
    Ref<Object> owner;
    bool owned = false;

    bool alive() const { return fn && (!owned || owner.isSet()); }

    // `target->method(args...)`, identified by (target, method), owned by target when it
    // is an engine Object.
    template <class T, class R, class... P> static Delegate bind(T* target, R (T::*method)(P...)) {
        Delegate d;
        d.fn = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
        d.key = DelegateKey::of(target, method);
        if constexpr (std::is_base_of_v<Object, T>) {
            d.owner = static_cast<Object*>(target);
            d.owned = true;
        }
        return d;
    }
    // Any callable, with an optional identity and owner.
    template <class F> static Delegate make(F&& f, DelegateKey key = {}, Object* owner = nullptr) {
        Delegate d;
        d.fn = std::function<void(Args...)>(std::forward<F>(f));
        d.key = key;
        if (owner) {
            d.owner = owner;
            d.owned = true;
        }
        return d;
    }
};

} // namespace engine
