#pragma once
// AnimatorController: an animation graph (one layer). Parameters (bool, int, float,
// trigger), states (name, length of one play-through in seconds, speed, loop, state
// hooks, animation events), the entry state, and transitions from a state or from any
// state, with an exit time and conditions on the parameters.
//
// A transition is taken in the animation step after the state's time advanced:
//   - with an exit time e: in a looping state with e < 1, when the state's normalized
//     time crosses k + e for some whole k (each play-through); otherwise once the
//     normalized time is at or past e;
//   - and every condition holds (none: the exit time alone decides; a transition with
//     neither never fires and is reported).
// Transitions from any state are tried first, then the state's own, each in the order
// written; the first that can fire does, and the triggers its conditions name are
// consumed. Layer 0 is the only layer.
//
// The graph is checked when the asset is enabled (and on first use when built by
// code): every problem is one error line naming the asset, and the bad piece is left
// out (a transition to an unknown state never fires, a bad length counts as 1 s).

#include "engine/animation/StateHook.h"
#include "engine/core/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot: a bool is true / false, or a trigger is set (If only). Greater, Less:
// a float or int against the threshold. Equals, NotEqual: an int against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    // The state it leaves; "*" for any state.
    std::string from;
    std::string to;
    bool hasExitTime = false;
    double exitTime = 1;
    std::vector<AnimatorCondition> conditions;
    // For transitions from any state: whether it may fire while `to` is playing.
    bool canTransitionToSelf = true;
};

// Calls onAnimationEvent(function, intParameter) on the components of the animator's
// scene object when the play-through passes `time` (seconds from its start).
struct AnimationEvent {
    double time = 0;
    std::string function;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    // Doubles, so that a length written 0.1 makes whole frames add up to exactly 1.
    double length = 1;
    double speed = 1;
    bool loop = false;
    std::vector<std::unique_ptr<StateHook>> hooks; // empty slots are skipped
    std::vector<AnimationEvent> events;

    AnimatorState() = default;
    AnimatorState(AnimatorState&&) = default;
    AnimatorState& operator=(AnimatorState&&) = default;

    // "Base Layer.<name>".
    std::string fullPath() const { return "Base Layer." + name; }
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kAnyState = "*";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Name of the entry state; empty means the first state.
    std::string entryState;
    std::vector<AnimatorTransition> transitions;

    void onEnable() override;

    // Building by code (tests, tools). Each returns the added piece.
    AnimatorParameter& addParameter(std::string name, AnimatorParameterType type);
    AnimatorState& addState(std::string name, double length = 1, bool loop = false,
                            double speed = 1);
    AnimatorTransition& addTransition(std::string from, std::string to);
    // A hook on a state: the template that animators copy.
    template <class H> H& addHook(std::string_view state) {
        auto h = std::make_unique<H>();
        H& ref = *h;
        addHook(state, std::move(h));
        return ref;
    }
    void addHook(std::string_view state, std::unique_ptr<StateHook> hook);

    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

    // ---- resolved form, used by the animator ----
    struct ResolvedCondition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct ResolvedTransition {
        int to = -1;
        bool hasExitTime = false;
        double exitTime = 1;
        bool canTransitionToSelf = true;
        std::vector<ResolvedCondition> conditions;
    };
    struct ResolvedState {
        std::string fullPath;
        double length = 1;
        double speed = 1;
        std::vector<ResolvedTransition> transitions; // any-state ones first
    };
    // Checks and resolves the graph when it changed since the last time (reporting
    // each problem once); cheap otherwise.
    void prepare();
    const std::vector<ResolvedState>& resolved() {
        prepare();
        return resolved_;
    }
    int entryIndex() {
        prepare();
        return entry_;
    }
    // Forces the next prepare() to check the graph again (after editing the fields).
    void invalidate() { prepared_ = false; }
    // Checks and resolves the graph now, handing each problem to `report` instead of
    // the log (the pack loader reports them as load errors).
    void check(const std::function<void(const std::string&)>& report);

private:
    void resolve(const std::function<void(const std::string&)>& report);
    void report(const std::string& problem);
    bool prepared_ = false;
    int entry_ = -1;
    std::vector<ResolvedState> resolved_;
};

const char* parameterTypeName(AnimatorParameterType type);

} // namespace engine
