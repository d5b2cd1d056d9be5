#pragma once
// Animator: plays an animation graph (AnimatorController) on its scene object, one
// layer. It advances in the frame's animation step (scaled time), after routines.
//
// Giving it a graph (setController, or the authored `controller` field at creation)
// restarts it on the graph's entry state at normalized time 0 at once: the current
// state reads as the entry state from that call on, the parameters take the graph's
// defaults, the animator gets fresh copies of the graph's hooks (the previous graph's
// copies are dropped without exit calls), and the entry state's hooks enter in the
// next animation step. An empty graph leaves it playing nothing.
//
// In one animation step, for the current state:
//   - a state still to be entered (new graph, replay, re-enabled animator): the exit
//     hooks owed by a replayed state run, then the enter hooks, the animation events
//     at the start time, then the update hooks;
//   - otherwise: its time advances by the frame's delta × speed ÷ length, animation
//     events passed on the way fire, the update hooks run, then the first transition
//     that can fire does: the old state's exit hooks, then the new state (time 0) enter
//     hooks, its start events and update hooks, all in the same step.
// A state entered in a step takes its transitions from the next step on, so a graph
// moves at most one state a frame. Normalized time grows by 1 per play-through and
// keeps growing past 1 while the state lasts, looping or not.
//
// Replaying (play, replay) restarts a state at a normalized time: the state reads at
// that time at once; in the next step the replayed state's exit hooks run (when it had
// been entered), then the enter hooks. Hooks may set parameters, replay or give the
// animator another graph while it steps; what they change takes effect as above, and
// the rest of that step is dropped when the graph or state was replaced. A hook (or
// what it calls) may destroy the animator's object at once: the step stops, and the
// hook copies live until the animation step ends, so the running hook stays valid.
//
// A disabled animator (or one on an inactive object) does not step; enabled again it
// restarts on the entry state, keeping its parameters and its hooks' fields.
// Parameters unknown to the graph, or of another type, are a warning and ignored.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateHook.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    // Authored: the graph it plays. Read it through runtimeController().
    AnimatorController* controller = nullptr;
    // Logs every state it enters (for authors following a graph in the runner's log).
    bool logStates = false;
    // Set by code (not content): the trace's name for what this animator plays
    // ("speech"); while set, each state it enters is a trace line of that kind.
    std::string traceAs;

    AnimatorController* runtimeController() const { return controller; }
    void setController(AnimatorController* graph);

    // ---- parameters ----
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // A trigger stays set until a transition that names it fires, or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // ---- the current state (layer 0) ----
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    float normalizedTime() const { return static_cast<float>(normalizedTimeExact()); }
    double normalizedTimeExact() const;
    bool isPlaying() const { return state_ >= 0; }
    // Restarts the current state at `normalizedTime`.
    void replay(float normalizedTime, int layer = 0);
    // Restarts at `state` (a name or a full path); false (and a warning) when unknown.
    bool play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // ---- this animator's copies of the graph's hooks ----
    const std::vector<std::unique_ptr<StateHook>>& hooksOf(std::string_view state) const;
    // The first hook of type H, in `state` or (empty) in any state.
    template <class H> H* findHook(std::string_view state = {}) const {
        for (size_t s = 0; s < hooks_.size(); ++s) {
            if (!state.empty() && stateName(static_cast<int>(s)) != state)
                continue;
            for (auto& h : hooks_[s])
                if (auto* t = dynamic_cast<H*>(h.get()))
                    return t;
        }
        return nullptr;
    }

    // One animation step; called by the animation system in the frame.
    void step(Ticks delta);

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    int parameterIndex(std::string_view name, AnimatorParameterType type, const char* op) const;
    std::string_view stateName(int state) const;
    AnimatorStateInfo infoFor(int state, double normalizedTime) const;
    void restart(int state, double normalizedTime);
    void noteEntered();
    // What a step does after calling out: goes on, stops (graph or state replaced, or
    // the object destroyed at once but the animator still there), or ends at once
    // (the animator is gone).
    enum class Went { On, Stop, Gone };
    Went callHooks(int state, double normalizedTime, int which);
    Went fireEvents(int state, double lo, double hi, bool includeLo);
    int pickTransition(double prev, double now) const;
    bool conditionHolds(const AnimatorController::ResolvedCondition& c) const;
    void warn(const std::string& text) const;
    bool stillCurrent(uint64_t generation) const { return generation == generation_; }

    std::vector<Value> values_;
    std::vector<std::vector<std::unique_ptr<StateHook>>> hooks_;
    std::vector<std::unique_ptr<StateHook>> retired_; // dropped while a step may use them
    int state_ = -1;
    double startTime_ = 0; // normalized time the state (re)started at
    Ticks elapsed_ = 0;    // scaled time spent since
    bool entered_ = false; // the enter hooks of state_ ran
    bool needsEnter_ = false;
    int owedExit_ = -1;
    double owedExitTime_ = 0;
    uint64_t generation_ = 0;
    int depth_ = 0;
    bool wasEnabled_ = false;
};

} // namespace engine
