#pragma once
// StateHook: behaviour attached to a state of an animation graph. The animator calls
// stateEnter when it enters the state, stateUpdate on every frame it spends in the
// state (the frame it entered included), and stateExit when it leaves it.
//
// The hooks written in a graph are templates: every animator that is given the graph
// gets its own copies (clone), which keep their fields from one run of the state to
// the next and are dropped when the animator is given another graph (without exit
// calls) or destroyed. Derive from StateHookOf<YourHook> to get clone from the
// hook's copy constructor; a copy is a new object with its own instance id.

#include "engine/core/Object.h"

#include <memory>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorState;

// What a hook is told about the state it runs in.
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr; // null when the animator plays no state
    std::string_view name;
    // "Base Layer.<name>".
    std::string_view fullPath;
    // 0 when the state starts, +1 per play-through; keeps growing while the state lasts.
    float normalizedTime = 0;
    float length = 0; // seconds of one play-through at speed 1
    float speed = 1;
    bool loop = false;

    bool isName(std::string_view n) const { return state && (n == name || n == fullPath); }
};

class StateHook : public Object {
public:
    StateHook() = default;
    ~StateHook() override = default;

    virtual std::unique_ptr<StateHook> clone() const = 0;

    // The animator whose copy this is; null for the template written in a graph, and
    // once that animator is gone.
    Animator* animator() const;

    virtual void stateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                            int /*layer*/) {}
    virtual void stateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                             int /*layer*/) {}
    virtual void stateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                           int /*layer*/) {}

protected:
    // A copy is a new object (new instance id) with the same name.
    StateHook(const StateHook& other) : Object(other.name()) {}

private:
    friend class Animator;
    Ref<Object> owner_;
};

template <class Derived> class StateHookOf : public StateHook {
public:
    std::unique_ptr<StateHook> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    StateHookOf() = default;
    StateHookOf(const StateHookOf&) = default;
};

} // namespace engine
