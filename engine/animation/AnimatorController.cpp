/*
 * Builds an animation graph from parts added by code or read through the field registrations at
 * the end, and turns its names into indices that an animator can follow. Authored parts stay as
 * written. resolve() checks them and fills resolved_ and entry_, where slot i always matches
 * states[i]. prepared_ tells whether that result is current: the functions that add parameters,
 * states or transitions clear it, and prepare() does the work again only then. Direct edits to the
 * fields need invalidate() before the next prepare().
 */
#include "engine/animation/AnimatorController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine {

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "Float";
    case AnimatorParameterType::Int:
        return "Int";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Trigger:
        return "Trigger";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the type.
    return "?";
}

// A graph made empty by code is filled after it is enabled; it is checked on first use.
void AnimatorController::onEnable() {
    // If check() has already resolved the graph, prepare() returns at once and its problems are
    // not logged a second time.
    if (!states.empty())
        prepare();
}

// The returned reference points into the vector, so it holds only until the next parameter is
// added. Set the defaults through it before the next add.
AnimatorParameter& AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
    prepared_ = false;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

// Values are stored unchecked; resolve() judges length and speed later. The reference lasts until
// the next state is added.
AnimatorState& AnimatorController::addState(std::string name, double length, bool loop,
                                            double speed) {
    prepared_ = false;
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.speed = speed;
    states.push_back(std::move(s));
    return states.back();
}

// Both names may refer to states that are added later, since they are looked up only in resolve().
// The new transition has no condition and no exit time, so it is left out unless the caller fills
// in one of them.
AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to) {
    prepared_ = false;
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// The state must have been added already. prepared_ is left alone because hooks are not part of
// the resolved form.
void AnimatorController::addHook(std::string_view state, std::unique_ptr<StateHook> hook) {
    int i = findState(state);
    if (i < 0) {
        report(cat("no state '", state, "' to put a hook on"));
        return;
    }
    states[static_cast<size_t>(i)].hooks.push_back(std::move(hook));
}

// Compares the plain name exactly, not the full path. With duplicates the lowest index wins, which
// is what the duplicate check in resolve() relies on.
int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Pairs a condition mode with the parameter types it can test. A trigger can only be tested for
// being set, and equality is for ints only: Equals on a Float is refused, while Greater on it is
// accepted.
bool fits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
    case M::If:
        return type == T::Bool || type == T::Trigger;
    case M::IfNot:
        return type == T::Bool;
    case M::Greater:
    case M::Less:
        return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
        return type == T::Int;
    }
    return false;
}

const char* modeName(AnimatorConditionMode mode) {
    switch (mode) {
    case AnimatorConditionMode::If:
        return "If";
    case AnimatorConditionMode::IfNot:
        return "IfNot";
    case AnimatorConditionMode::Greater:
        return "Greater";
    case AnimatorConditionMode::Less:
        return "Less";
    case AnimatorConditionMode::Equals:
        return "Equals";
    case AnimatorConditionMode::NotEqual:
        return "NotEqual";
    }
    return "?";
}

} // namespace

void AnimatorController::prepare() {
    if (prepared_)
        return;
    resolve([this](const std::string& problem) { this->report(problem); });
}

// Resolves even when the graph is already prepared, and leaves it prepared, so a later prepare()
// does not repeat the same problems in the log.
void AnimatorController::check(const std::function<void(const std::string&)>& report) {
    resolve(report);
}

// The parameter hides the member function of the same name, so every problem found here goes to
// the caller's function.
void AnimatorController::resolve(const std::function<void(const std::string&)>& report) {
    // Set before the checks, so that a graph with errors, or one without states, is not reported
    // again on each use.
    prepared_ = true;
    resolved_.clear();
    entry_ = -1;
    if (states.empty()) {
        report("has no states");
        return;
    }

    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string& n = parameters[i].name;
        // A name is a duplicate when its first match is at another index: with "a", "a" the second
        // looks itself up, finds 0 instead of 1 and is reported. Both keep their slots, so indices
        // still match the parameters.
        if (n.empty())
            report(cat("parameter ", i, " has no name"));
        else if (findParameter(n) != static_cast<int>(i))
            report(cat("parameter '", n, "' is declared twice; the first one is used"));
    }

    // One fresh slot per state, bad ones included, each starting at length 1 and speed 1. A
    // rejected value below simply leaves that default in place.
    resolved_.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        ResolvedState& r = resolved_[i];
        r.fullPath = s.fullPath();
        if (s.name.empty() || s.name == kAnyState)
            report(cat("state ", i, " needs a name other than '", kAnyState, "'"));
        else if (findState(s.name) != static_cast<int>(i))
            report(cat("state '", s.name, "' is declared twice; the first one is used"));
        // Written as a negated comparison so that NaN fails too; infinity needs the separate test.
        if (!(s.length > 0) || !std::isfinite(s.length))
            report(
                cat("state '", s.name, "': length ", s.length, " must be more than 0; 1 is used"));
        else
            r.length = s.length;
        if (!(s.speed >= 0) || !std::isfinite(s.speed))
            report(cat("state '", s.name, "': speed ", s.speed, " must be 0 or more; 1 is used"));
        else
            r.speed = s.speed;
        // Measured against the length in use, not the written one: if a length of -2 was replaced
        // by 1, an event at 0.5 passes and one at 1.5 is reported. The event is reported but stays
        // in the state.
        for (const AnimationEvent& e : s.events)
            if (!(e.time >= 0 && e.time <= r.length))
                report(cat("state '", s.name, "': animation event '", e.function, "' at ", e.time,
                           " s lies outside the state's length of ", r.length, " s"));
    }

    // There is at least one state at this point, so index 0 is a valid fallback.
    if (entryState.empty()) {
        entry_ = 0;
    } else {
        entry_ = findState(entryState);
        if (entry_ < 0) {
            report(cat("entry state '", entryState, "' is not a state; '", states[0].name,
                       "' is used"));
            entry_ = 0;
        }
    }

    // Any-state transitions first, then each state's own, in the order written.
    std::vector<std::pair<int, ResolvedTransition>> own;
    std::vector<ResolvedTransition> any;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        std::string where = cat("transition ", i, " (", t.from, " -> ", t.to, ")");
        bool fromAny = t.from == kAnyState;
        // -1 stands for both "any state" and "not found"; fromAny tells them apart below.
        int from = fromAny ? -1 : findState(t.from);
        ResolvedTransition r;
        r.to = findState(t.to);
        r.hasExitTime = t.hasExitTime;
        r.exitTime = t.exitTime;
        r.canTransitionToSelf = t.canTransitionToSelf;
        // Checking goes on after a problem, so one pass reports everything wrong with the
        // transition.
        bool ok = true;
        if (!fromAny && from < 0) {
            report(cat(where, ": '", t.from, "' is not a state"));
            ok = false;
        }
        if (r.to < 0) {
            report(cat(where, ": '", t.to, "' is not a state"));
            ok = false;
        }
        if (!t.hasExitTime && t.conditions.empty()) {
            report(cat(where, ": has neither an exit time nor a condition and never fires"));
            ok = false;
        }
        if (t.hasExitTime && !(t.exitTime >= 0 && std::isfinite(t.exitTime))) {
            report(cat(where, ": exit time ", t.exitTime, " must be 0 or more"));
            ok = false;
        }
        // One bad condition drops the whole transition. Keeping the others would let it fire under
        // looser rules than written.
        for (const AnimatorCondition& c : t.conditions) {
            int p = findParameter(c.parameter);
            if (p < 0) {
                report(cat(where, ": condition on unknown parameter '", c.parameter, "'"));
                ok = false;
                continue;
            }
            AnimatorParameterType type = parameters[static_cast<size_t>(p)].type;
            if (!fits(c.mode, type)) {
                report(cat(where, ": condition ", modeName(c.mode), " does not apply to ",
                           parameterTypeName(type), " parameter '", c.parameter, "'"));
                ok = false;
                continue;
            }
            // Holds the parameter's index, so reordering or removing parameters makes it stale
            // until the graph is resolved again.
            r.conditions.push_back({p, c.mode, c.threshold});
        }
        if (!ok)
            continue;
        if (fromAny)
            any.push_back(std::move(r));
        else
            own.emplace_back(from, std::move(r));
    }
    // Every state gets its own copy of the any-state list, the target state included;
    // canTransitionToSelf travels with it. For states A, B, C and transitions A -> B, * -> C, A ->
    // C, the lists become A: * -> C, A -> B, A -> C; B and C: * -> C.
    for (ResolvedState& rs : resolved_)
        rs.transitions = any;
    for (auto& [from, r] : own)
        resolved_[static_cast<size_t>(from)].transitions.push_back(std::move(r));
}

// Names the asset by its id, or by its name when it has no id.
void AnimatorController::report(const std::string& problem) {
    world().log().error(cat("AnimatorController '", id().empty() ? name() : id(), "': ", problem));
}

} // namespace engine

// ---- content ----------------------------------------------------------------

ROOMQUEST_REGISTER_ENUM(engine::AnimatorParameterType, "AnimatorParameterType",
                        {{"Float", engine::AnimatorParameterType::Float},
                         {"Int", engine::AnimatorParameterType::Int},
                         {"Bool", engine::AnimatorParameterType::Bool},
                         {"Trigger", engine::AnimatorParameterType::Trigger}});
ROOMQUEST_REGISTER_ENUM(engine::AnimatorConditionMode, "AnimatorConditionMode",
                        {{"If", engine::AnimatorConditionMode::If},
                         {"IfNot", engine::AnimatorConditionMode::IfNot},
                         {"Greater", engine::AnimatorConditionMode::Greater},
                         {"Less", engine::AnimatorConditionMode::Less},
                         {"Equals", engine::AnimatorConditionMode::Equals},
                         {"NotEqual", engine::AnimatorConditionMode::NotEqual}});

// All three defaults are registered whatever the type, and resolve() does not compare them with
// it.
ROOMQUEST_REGISTER(engine::AnimatorParameter, "AnimatorParameter") {
    using engine::AnimatorParameter;
    t.field("name", &AnimatorParameter::name);
    t.field("type", &AnimatorParameter::type);
    t.field("defaultFloat", &AnimatorParameter::defaultFloat);
    t.field("defaultInt", &AnimatorParameter::defaultInt);
    t.field("defaultBool", &AnimatorParameter::defaultBool);
}
ROOMQUEST_REGISTER(engine::AnimatorCondition, "AnimatorCondition") {
    using engine::AnimatorCondition;
    t.field("parameter", &AnimatorCondition::parameter);
    t.field("mode", &AnimatorCondition::mode);
    // A float even for int parameters, so whole numbers beyond 16777216 may be rounded.
    t.field("threshold", &AnimatorCondition::threshold);
}
ROOMQUEST_REGISTER(engine::AnimatorTransition, "AnimatorTransition") {
    using engine::AnimatorTransition;
    t.field("from", &AnimatorTransition::from);
    t.field("to", &AnimatorTransition::to);
    t.field("hasExitTime", &AnimatorTransition::hasExitTime);
    t.field("exitTime", &AnimatorTransition::exitTime);
    t.field("conditions", &AnimatorTransition::conditions);
    t.field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}
ROOMQUEST_REGISTER(engine::AnimationEvent, "AnimationEvent") {
    using engine::AnimationEvent;
    // In seconds from the start of the play-through, unlike a transition's exitTime, which is in
    // normalized time.
    t.field("time", &AnimationEvent::time);
    t.field("function", &AnimationEvent::function);
    t.field("intParameter", &AnimationEvent::intParameter);
}
ROOMQUEST_REGISTER(engine::AnimatorState, "AnimatorState") {
    using engine::AnimatorState;
    t.field("name", &AnimatorState::name);
    t.field("length", &AnimatorState::length);
    t.field("speed", &AnimatorState::speed);
    t.field("loop", &AnimatorState::loop);
    t.field("hooks", &AnimatorState::hooks);
    t.field("events", &AnimatorState::events);
}
// The base type has no authored fields; owner_ is private and stays out.
ROOMQUEST_REGISTER(engine::StateHook, "StateHook") {}
// Only authored parts are registered. resolved_, entry_ and prepared_ are derived from them and
// rebuilt by resolve().
ROOMQUEST_REGISTER(engine::AnimatorController, "AnimatorController") {
    using engine::AnimatorController;
    t.field("parameters", &AnimatorController::parameters);
    t.field("states", &AnimatorController::states);
    t.field("entryState", &AnimatorController::entryState);
    t.field("transitions", &AnimatorController::transitions);
}
