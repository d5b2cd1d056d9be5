#pragma once
// Content registration shared by the variable types and the reference records:
// included by their .cpp files only.

#include "engine/content/Registry.h"
#include "framework/variables/BaseVariable.h"
#include "framework/variables/WiringError.h"

#include <string>
#include <type_traits>

namespace game {

// Contents that a callback list can pass as an argument.
template <class T>
constexpr bool kIsContentArg =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// The registered name of V, for messages.
template <class V> std::string contentName() {
    return engine::content::Registry::instance().nameOf(typeid(V));
}

// Calls `f(v, *other)` when `other` is set, otherwise reports the wiring error.
template <class V, class O, class F> void withOther(V& v, O* other, const char* op, F f) {
    if (!other) {
        logWiringError(v.world(), contentName<V>(), v.name(),
                       std::string(op) + " was given no variable");
        return;
    }
    f(v, *other);
}

// The fields of BaseVariable and its operations SetValue (value and variable), the
// plain write Value, Reset and OnChange. `V` is the typed variable being registered.
template <class V> void registerVariable(engine::content::TypeBuilder<V>& t) {
    using T = typename V::ValueType;
    using B = BaseVariable<T>;
    t.field("DefaultValue", static_cast<T V::*>(&B::DefaultValue));
    t.field("currentValue", static_cast<T V::*>(&B::currentValue));
    t.field("restToDefaultValue", static_cast<bool V::*>(&B::restToDefaultValue));
    t.field("onChange", static_cast<engine::CallbackList<> V::*>(&B::onChange));
    if constexpr (kIsContentArg<T>) {
        t.op("SetValue", [](V& v, T value) { v.SetValue(std::move(value)); });
        // The plain write: stores without notifying.
        t.op("Value", [](V& v, T value) { v.Value(std::move(value)); });
    }
    t.op("SetValue", [](V& v, V* other) {
        withOther(v, other, "SetValue", [](V& self, V& o) { self.SetValue(o); });
    });
    t.op("Reset", [](V& v) { v.Reset(); });
    t.op("OnChange", [](V& v) { v.OnChange(); });
}

// A variable holding a reference to a scene-side object (scene object, component,
// animator...): its value is set from a pointer that callback lists pass.
template <class V, class Target>
void registerReferenceVariable(engine::content::TypeBuilder<V>& t) {
    registerVariable(t);
    t.op("SetValue", [](V& v, Target* target) { v.SetValue(engine::Ref<Target>(target)); });
    t.op("Value", [](V& v, Target* target) { v.Value(engine::Ref<Target>(target)); });
}

// The fields of a reference record (FloatReference, IntReference, Vector3Reference).
template <class R> void registerReference(engine::content::TypeBuilder<R>& t) {
    using Base = typename R::Base;
    t.field("UseConstant", static_cast<bool R::*>(&Base::UseConstant));
    t.field("ConstantValue", static_cast<typename Base::ValueType R::*>(&Base::ConstantValue));
    t.field("Variable", static_cast<typename Base::VariableType * R::*>(&Base::Variable));
}

} // namespace game
