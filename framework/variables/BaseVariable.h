#pragma once
// A variable: shared state held by an asset, with a change notice. A notifying write
// stores first and then invokes onChange, so every listener reads the new value; the
// value is never compared, so SetValue with the value already held and Reset at the
// default still notify. A write through Value(v) never notifies, nor does the reset
// to the default when the asset is enabled.
//
// Contents are held by value: a copy of the default into the current value (enable,
// Reset) is a copy, also for texts, arrays and curves, so run-time writes into the
// current value never change the authored default.

#include "engine/core/Asset.h"
#include "framework/events/Trace.h"
#include "framework/variables/ITrackGameEvent.h"

#include <utility>

namespace game {

template <class T> class BaseVariable : public engine::Asset, public ITrackGameEvent {
public:
    using ValueType = T;

    // The value the variable returns to. Authored; code reads it through
    // GetDefaultValue().
    T DefaultValue{};
    T currentValue{};
    // When true, enabling the asset replaces the current value by the default.
    bool restToDefaultValue = true;
    engine::CallbackList<> onChange;

    const T& Value() const { return currentValue; }
    // Stores without notifying.
    void Value(T value) { currentValue = std::move(value); }

    void SetValue(T value) {
        currentValue = std::move(value);
        OnChange();
    }
    void SetValue(const BaseVariable& other) { SetValue(T(other.Value())); }
    void Reset() {
        currentValue = DefaultValue;
        OnChange();
    }
    const T& GetDefaultValue() const { return DefaultValue; }
    engine::CallbackList<>& GetEvent() override { return onChange; }
    // The notification itself.
    void OnChange() {
        if (tracing(*this))
            traceSet(*this, traceValue(currentValue), traceFrame_, traceQuiet_);
        onChange.invoke();
    }

    operator const T&() const { return currentValue; }

    void onEnable() override {
        if (restToDefaultValue)
            currentValue = DefaultValue;
    }

private:
    long traceFrame_ = -10;
    bool traceQuiet_ = false;
};

} // namespace game
