/*
 * Plays one controller graph for a scene object: it keeps the current state, its time and the
 * parameter values, and calls state hooks and animation events as time passes. Setting a graph or
 * asking for a state only records the change; the next step() makes the owed exit and enter calls.
 * Hooks and event receivers may call back into the animator, swap its graph or destroy it, so
 * generation_ marks each such change and calls already under way stop when it has moved. Hook
 * copies taken out of use during a step are kept until no step is running.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine {

namespace {

// Tells callHooks which hook method to call; a value that is neither Enter nor Update ends in
// stateExit.
enum Which { Enter, Update, Exit };

// A shared empty list, so that hooksOf can return a reference even when no state matches.
const std::vector<std::unique_ptr<StateHook>> kNoHooks;

// How many of the points k + p (k = 0, 1, ... ; only k = 0 when not looping) are at or
// below x (strict: below x).
double pointsUpTo(double x, double p, bool loop, bool strict) {
    // Looping with p = 0.25 and x = 2.3, floor(2.05) = 2 gives 3 points: 0.25, 1.25 and 2.25.
    // Subtracting two such counts tells how often a stretch of time crossed p.
    bool reached = strict ? x > p : x >= p;
    if (!reached)
        return 0;
    if (!loop)
        return 1;
    // At x = 1.25 and p = 0.25 this gives k = 1, the point lying exactly on x; a strict count
    // steps back to k = 0 and returns 1.
    double k = std::floor(x - p);
    if (strict && p + k >= x)
        k -= 1;
    return k + 1;
}

} // namespace

// The cast relies on owner_ holding an Animator, which setController sees to for each copy it
// makes.
Animator* StateHook::animator() const {
    return static_cast<Animator*>(owner_.get());
}

// ---- graph ------------------------------------------------------------------

void Animator::awake() {
    // Starts the graph but calls no hook yet: setController only leaves needsEnter_ set for the
    // first step.
    world().system<AnimationSystem>().add(this);
    setController(controller);
}

void Animator::onEnable() {
    // The first enable follows awake, which already started the graph.
    // Being disabled left the state without exit calls.
    if (wasEnabled_ && controller && state_ >= 0) {
        // With both cleared, restart finds no exit to owe, and the next step goes straight to the
        // entry state's enter hooks. Parameter values keep what they had before the disabling.
        entered_ = false;
        owedExit_ = -1;
        restart(controller->entryIndex(), 0);
    }
    wasEnabled_ = true;
}

void Animator::onDestroy() {
    auto* s = world().findSystem<AnimationSystem>();
    if (!s)
        return;
    s->remove(this);
    // Destroyed at once by one of its hooks (or what a hook called): that hook is
    // still running and may read its own fields and callback lists when it returns.
    if (depth_ > 0) {
        // Copies retired earlier in the same step go along with the current ones, since the
        // running hook may belong to a graph that was replaced meanwhile.
        for (auto& list : hooks_)
            for (auto& h : list)
                retired_.push_back(std::move(h));
        hooks_.clear();
        s->keepUntilStepEnds(std::move(retired_));
        retired_.clear();
    }
}

// Starts over on a graph, or on none when null: parameters return to their defaults, and the old
// state gets no exit call, not even one already owed. Without an entry state, state_ stays -1 and
// step() does nothing.
void Animator::setController(AnimatorController* graph) {
    controller = graph;
    // Makes a callHooks or fireEvents further up the stack return Stop, before it reads the hook
    // list cleared below.
    ++generation_;
    for (auto& list : hooks_)
        for (auto& h : list)
            retired_.push_back(std::move(h));
    hooks_.clear();
    values_.clear();
    state_ = -1;
    entered_ = false;
    needsEnter_ = false;
    owedExit_ = -1;
    // At depth 0 no hook is on the stack, so the old copies can go now; otherwise one of them may
    // be the caller, and step() frees them when it ends.
    if (depth_ == 0)
        retired_.clear();
    if (!graph)
        return;
    int entry = graph->entryIndex();
    if (entry < 0)
        return; // reported by the graph
    values_.resize(graph->parameters.size());
    for (size_t i = 0; i < graph->parameters.size(); ++i) {
        const AnimatorParameter& p = graph->parameters[i];
        // A trigger starts unset whatever its defaultBool says; only a Bool parameter takes that
        // default.
        values_[i] = {p.defaultFloat, p.defaultInt,
                      p.type == AnimatorParameterType::Bool && p.defaultBool};
    }
    hooks_.resize(graph->states.size());
    for (size_t s = 0; s < graph->states.size(); ++s)
        for (auto& h : graph->states[s].hooks)
            if (h) {
                // Each animator runs its own copies, so hooks of two animators on the same graph
                // don't share fields.
                hooks_[s].push_back(h->clone());
                hooks_[s].back()->owner_ = this;
            }
    state_ = entry;
    startTime_ = 0;
    elapsed_ = 0;
    needsEnter_ = true;
}

// Moves to a state without calling anything; the next step does the exit and enter. The state must
// be a valid index, as the callers ensure.
void Animator::restart(int state, double normalizedTime) {
    ++generation_;
    // Only a state whose enter was begun is owed an exit, at the time it had reached. With two
    // plays between steps, from A to B and then C, the first records A's exit and clears entered_,
    // so B, never entered, is skipped and A's record stays.
    if (entered_ && owedExit_ < 0) {
        owedExit_ = state_;
        owedExitTime_ = normalizedTimeExact();
    }
    entered_ = false;
    state_ = state;
    startTime_ = normalizedTime;
    elapsed_ = 0;
    needsEnter_ = true;
}

void Animator::replay(float normalizedTime, int layer) {
    if (layer != 0)
        warn(cat("has only layer 0; replay on layer ", layer, " ignored"));
    else if (state_ < 0)
        warn("plays no state to replay");
    else
        restart(state_, normalizedTime);
}

// Returns whether the state was found and scheduled; each refusal logs a warning and leaves the
// current state playing. Playing the current state again restarts it, with exit and enter calls.
bool Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0) {
        warn(cat("has only layer 0; play on layer ", layer, " ignored"));
        return false;
    }
    if (!controller || state_ < 0) {
        warn(cat("plays no graph; play '", state, "' ignored"));
        return false;
    }
    int s = controller->findState(state);
    if (s < 0) {
        // The full name is tried first, so a state really named with this prefix wins; otherwise
        // "Base Layer.Idle" finds "Idle".
        constexpr std::string_view prefix = "Base Layer.";
        if (state.substr(0, prefix.size()) == prefix)
            s = controller->findState(state.substr(prefix.size()));
    }
    if (s < 0) {
        warn(cat("graph '", controller->id(), "' has no state '", state, "'"));
        return false;
    }
    restart(s, normalizedTime);
    return true;
}

// ---- state ------------------------------------------------------------------

std::string_view Animator::stateName(int state) const {
    if (!controller || state < 0 || static_cast<size_t>(state) >= controller->states.size())
        return {};
    return controller->states[static_cast<size_t>(state)].name;
}

// Time in lengths of the state, not wrapped: 2.25 is a quarter into the third pass of a loop. Half
// a second at speed 2 in a state 4 s long adds 0.5 * 2 / 4 = 0.25. Computing it from whole ticks
// each time keeps rounding errors from piling up.
double Animator::normalizedTimeExact() const {
    if (!controller || state_ < 0)
        return 0;
    const auto& r = controller->resolved();
    if (static_cast<size_t>(state_) >= r.size())
        return startTime_;
    const auto& s = r[static_cast<size_t>(state_)];
    return startTime_ + ticksToSeconds(elapsed_) * s.speed / s.length;
}

AnimatorStateInfo Animator::infoFor(int state, double normalizedTime) const {
    AnimatorStateInfo info;
    if (!controller || state < 0)
        return info;
    const auto& r = controller->resolved();
    if (static_cast<size_t>(state) >= r.size() ||
        static_cast<size_t>(state) >= controller->states.size())
        return info;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    const auto& rs = r[static_cast<size_t>(state)];
    // Points into the graph's own state list, so it must not be kept beyond the graph or a change
    // to that list.
    info.state = &s;
    info.name = s.name;
    info.fullPath = rs.fullPath;
    info.normalizedTime = static_cast<float>(normalizedTime);
    info.length = static_cast<float>(rs.length);
    info.speed = static_cast<float>(rs.speed);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer != 0)
        return {};
    return infoFor(state_, normalizedTimeExact());
}

// Gives the first state of that name. The reference lasts only until the next setController, which
// clears the lists.
const std::vector<std::unique_ptr<StateHook>>& Animator::hooksOf(std::string_view state) const {
    for (size_t s = 0; s < hooks_.size(); ++s)
        if (stateName(static_cast<int>(s)) == state)
            return hooks_[s];
    return kNoHooks;
}

// ---- stepping ---------------------------------------------------------------

Animator::Went Animator::callHooks(int state, double normalizedTime, int which) {
    if (state < 0 || static_cast<size_t>(state) >= hooks_.size())
        return Went::On;
    auto& list = hooks_[static_cast<size_t>(state)];
    if (list.empty())
        return Went::On;
    // Taken before the first call, so that a hook which plays a state or sets a graph can be
    // noticed after it returns.
    const uint64_t generation = generation_;
    // A hook may destroy this animator's object at once: nothing of it is read then.
    const Ref<Animator> self(this);
    AnimatorStateInfo info = infoFor(state, normalizedTime);
    for (size_t i = 0; i < list.size(); ++i) {
        StateHook* h = list[i].get();
        if (which == Enter)
            h->stateEnter(*this, info, 0);
        else if (which == Update)
            h->stateUpdate(*this, info, 0);
        else
            h->stateExit(*this, info, 0);
        // This test has to come first: the generation and isDestroyed() belong to the animator and
        // can be read only while it exists.
        if (!self)
            return Went::Gone;
        if (!stillCurrent(generation) || isDestroyed())
            return Went::Stop;
    }
    return Went::On;
}

// Calls the events whose time lies after lo and up to hi, or from lo on with includeLo. Leaving lo
// out keeps an event on a frame boundary from firing in both frames. Events go in list order, each
// with its repeats, not sorted by time.
Animator::Went Animator::fireEvents(int state, double lo, double hi, bool includeLo) {
    if (!controller || state < 0 || static_cast<size_t>(state) >= controller->states.size())
        return Went::On;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    if (s.events.empty())
        return Went::On;
    const double length = controller->resolved()[static_cast<size_t>(state)].length;
    const uint64_t generation = generation_;
    // Copied: a receiver may give the animator another graph.
    std::vector<AnimationEvent> events = s.events;
    for (const AnimationEvent& e : events) {
        double p = e.time / length;
        // For a loop with p = 0.25, going from 0.9 to 1.3 counts 2 - 1 = 1 call. On entering at 0
        // with includeLo, an event at 0 counts 1 - 0 = 1.
        double times = pointsUpTo(hi, p, s.loop, false) - pointsUpTo(lo, p, s.loop, includeLo);
        // A huge frame on a short looping state would call it without end; a count that is
        // not a number (an event on a state of no length) calls nothing.
        if (!(times >= 1.0))
            continue;
        int count = static_cast<int>(std::min(times, 16.0));
        for (int k = 0; k < count; ++k) {
            // Gathered afresh for each call and held as Refs, because a receiver may add or
            // destroy components while the list is walked.
            std::vector<Ref<Component>> receivers;
            for (auto& c : object().components())
                receivers.emplace_back(c.get());
            const Ref<Animator> self(this);
            for (auto& r : receivers)
                if (Component* c = r.get(); c && c->isActiveAndEnabled())
                    c->onAnimationEvent(e.function, e.intParameter);
            // Checked only after all receivers had this call, so one that plays another state
            // doesn't keep the rest from hearing the same event.
            if (!self)
                return Went::Gone;
            if (!stillCurrent(generation) || isDestroyed())
                return Went::Stop;
        }
    }
    return Went::On;
}

// The caller must have checked c.parameter against values_. If and IfNot read the flag shared by
// bools and triggers. Equals and NotEqual round the threshold first, so 2.6 compares as 3.
bool Animator::conditionHolds(const AnimatorController::ResolvedCondition& c) const {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    AnimatorParameterType type = controller->parameters[static_cast<size_t>(c.parameter)].type;
    double value = type == AnimatorParameterType::Float ? v.f : static_cast<double>(v.i);
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v.b;
    case AnimatorConditionMode::IfNot:
        return !v.b;
    case AnimatorConditionMode::Greater:
        return value > c.threshold;
    case AnimatorConditionMode::Less:
        return value < c.threshold;
    case AnimatorConditionMode::Equals:
        // Compared as doubles: a threshold beyond int's range equals no int.
        return static_cast<double>(v.i) == std::round(c.threshold);
    case AnimatorConditionMode::NotEqual:
        return static_cast<double>(v.i) != std::round(c.threshold);
    }
    return false;
}

// Returns the place in the current state's resolved transitions of the first one that may be
// taken, or -1. List order is therefore priority, and a transition with no conditions passes once
// its exit time allows.
int Animator::pickTransition(double prev, double now) const {
    const auto& r = controller->resolved();
    if (static_cast<size_t>(state_) >= r.size())
        return -1;
    const auto& list = r[static_cast<size_t>(state_)].transitions;
    const bool loop = controller->states[static_cast<size_t>(state_)].loop;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& t = list[i];
        if (!t.canTransitionToSelf && t.to == state_)
            continue;
        if (t.hasExitTime) {
            // In a loop, an exit time below 1 is due only in the frame that crosses it: at 0.75,
            // going from 1.7 to 1.8 counts 2 > 1, but 1.8 to 1.9 counts 2 > 2 and must wait for
            // the next pass. Otherwise it stays due once reached, so a condition may come true
            // later.
            bool due = loop && t.exitTime < 1 ? pointsUpTo(now, t.exitTime, true, false) >
                                                    pointsUpTo(prev, t.exitTime, true, false)
                                              : now >= t.exitTime;
            if (!due)
                continue;
        }
        bool all = true;
        for (const auto& c : t.conditions)
            all = all && c.parameter >= 0 && static_cast<size_t>(c.parameter) < values_.size() &&
                  conditionHolds(c);
        if (all)
            return static_cast<int>(i);
    }
    return -1;
}

void Animator::step(Ticks delta) {
    if (!controller || state_ < 0)
        return;
    // While this is above 0, setController and onDestroy keep replaced hook copies alive instead
    // of freeing them.
    ++depth_;
    // Each call out says whether the step goes on; Gone: one of the hooks or event
    // receivers destroyed the animator, and nothing of it may be read any more.
    auto run = [&]() -> Went {
        if (owedExit_ >= 0) {
            // Cleared before the call so that the exit is made once, even if a hook ends the step
            // here. needsEnter_ is still set then, and the next step enters the state.
            int s = owedExit_;
            owedExit_ = -1;
            if (Went w = callHooks(s, owedExitTime_, Exit); w != Went::On)
                return w;
        }
        if (needsEnter_) {
            // The flags change before the hooks run: a play() from an enter hook then finds
            // entered_ true and owes this state its exit.
            needsEnter_ = false;
            entered_ = true;
            noteEntered();
            // The entering step doesn't add delta, so the state shows its exact start time for one
            // frame, and events lying on that time fire.
            const double t = startTime_;
            if (Went w = callHooks(state_, t, Enter); w != Went::On)
                return w;
            if (Went w = fireEvents(state_, t, t, true); w != Went::On)
                return w;
            return callHooks(state_, normalizedTimeExact(), Update);
        }
        const double prev = normalizedTimeExact();
        elapsed_ += delta;
        const double now = normalizedTimeExact();
        if (Went w = fireEvents(state_, prev, now, false); w != Went::On)
            return w;
        if (Went w = callHooks(state_, now, Update); w != Went::On)
            return w;
        int pick = pickTransition(prev, now);
        if (pick < 0)
            return Went::On;
        const auto& t = controller->resolved()[static_cast<size_t>(state_)]
                            .transitions[static_cast<size_t>(pick)];
        // At most one transition is taken a step, and the new state begins at 0; time past the
        // exit point isn't carried over.
        const int to = t.to;
        // Only the transition taken uses up its triggers. Doing so before the exit hooks lets a
        // trigger set by one of them last until a later step.
        for (const auto& c : t.conditions)
            if (controller->parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)].b = false;
        // Cleared before the exit hooks, so that a play() from one of them doesn't owe this state
        // a second exit. That play() also yields Stop, and its state replaces the transition's
        // target.
        entered_ = false;
        if (Went w = callHooks(state_, now, Exit); w != Went::On)
            return w;
        state_ = to;
        startTime_ = 0;
        elapsed_ = 0;
        entered_ = true;
        noteEntered();
        if (Went w = callHooks(state_, 0, Enter); w != Went::On)
            return w;
        if (Went w = fireEvents(state_, 0, 0, true); w != Went::On)
            return w;
        return callHooks(state_, 0, Update);
    };
    // After Gone even depth_ may not be touched; after Stop the animator still exists and the
    // count must come down.
    if (run() == Went::Gone)
        return;
    --depth_;
    if (depth_ == 0)
        retired_.clear();
}

// Runs before the enter hooks, so the log names the state ahead of whatever they write.
void Animator::noteEntered() {
    if (!traceAs.empty() && world().log().tracing())
        world().log().trace(traceAs, cat("'", controller ? controller->id() : std::string(),
                                         "': state '", stateName(state_), "'"));
    if (logStates)
        world().log().info(cat("Animator '", object().name(), "': ", controller->id(), " enters '",
                               stateName(state_), "' at ", normalizedTimeExact()));
}

// ---- parameters -------------------------------------------------------------

void Animator::warn(const std::string& text) const {
    world().log().warning(cat("Animator '", object().name(), "' ", text));
}

// Finds the slot in values_ for an operation, or warns and returns -1, which callers take as "do
// nothing" or a zero result. op is both the name in the warning and, by its "get" prefix, what
// marks a read.
int Animator::parameterIndex(std::string_view name, AnimatorParameterType type,
                             const char* op) const {
    if (!controller || values_.empty()) {
        if (!controller)
            warn(cat("plays no graph; ", op, "('", name, "') ignored"));
        else
            warn(cat("has no parameter '", name, "'; ", op, " ignored"));
        return -1;
    }
    int i = controller->findParameter(name);
    if (i < 0 || static_cast<size_t>(i) >= values_.size()) {
        warn(cat("has no parameter '", name, "'; ", op, " ignored"));
        return -1;
    }
    AnimatorParameterType actual = controller->parameters[static_cast<size_t>(i)].type;
    // Bools and triggers share their storage and may be read either way.
    bool boolish =
        (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) &&
        (actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger);
    // Reading a trigger with getBool passes, but setBool on a trigger is refused. Ints and floats
    // are never converted into each other.
    if (actual != type && !(boolish && std::string_view(op).substr(0, 3) == "get")) {
        warn(cat("parameter '", name, "' is of type ", parameterTypeName(actual), ", not ",
                 parameterTypeName(type), "; ", op, " ignored"));
        return -1;
    }
    return i;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Bool, "setBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Bool, "getBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Int, "setInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
int Animator::getInteger(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Int, "getInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Float, "setFloat"); i >= 0)
        values_[static_cast<size_t>(i)].f = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Float, "getFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
// Stays set until a transition that has it as a condition is taken or resetTrigger clears it;
// leaving the state otherwise doesn't clear it.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "setTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "resetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}
bool Animator::isTriggerSet(std::string_view name) const {
    // Named "getTrigger" rather than after the method, so that parameterIndex treats it as a read
    // and lets it look at a bool.
    int i = parameterIndex(name, AnimatorParameterType::Trigger, "getTrigger");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
// Asks without a warning, unlike the getters, so it suits a parameter that may be missing.
bool Animator::hasParameter(std::string_view name) const {
    return controller && controller->findParameter(name) >= 0;
}

} // namespace engine

// ---- content ----------------------------------------------------------------

ROOMQUEST_REGISTER(engine::Animator, "Animator") {
    using engine::Animator;
    t.field("controller", &Animator::controller);
    t.field("logStates", &Animator::logStates);
    t.op("SetTrigger", [](Animator& a, std::string name) { a.setTrigger(name); });
    t.op("ResetTrigger", [](Animator& a, std::string name) { a.resetTrigger(name); });
    // The value is part of the name, so that content needs to pass only the parameter's name.
    t.op("SetBoolTrue", [](Animator& a, std::string name) { a.setBool(name, true); });
    t.op("SetBoolFalse", [](Animator& a, std::string name) { a.setBool(name, false); });
    // The result of play() is dropped; content learns of an unknown state only from the warning in
    // the log.
    t.op("Play", [](Animator& a, std::string state) { a.play(state); });
    t.op("Replay", [](Animator& a, float normalizedTime) { a.replay(normalizedTime); });
    // Goes through setController because writing the controller field alone would leave the old
    // hooks, values and state in place.
    t.op("SetController",
         [](Animator& a, engine::AnimatorController* graph) { a.setController(graph); });
}
