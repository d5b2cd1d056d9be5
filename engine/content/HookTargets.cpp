/*
 * Turns a callback target that names an animation state's hook into live hook objects, in three
 * stages. parseHookTarget reads the JSON shape into plain names and an index, resolveHookTarget
 * checks those against the loaded graphs, and hookCopiesInState finds the matching copies in the
 * world at the moment of a call. The resolved graph pointer and state index carry over from the
 * second stage to the third, so the graph must outlive them.
 */
#include "engine/content/HookTargets.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine::content::detail {

bool isHookTarget(const Node& n) {
    return n.isObject() && n.member("graph");
}

std::optional<HookTarget> parseHookTarget(const Node& n, LoadContext& ctx) {
    HookTarget target;
    for (auto& key : n.memberNames())
        if (key != "graph" && key != "state" && key != "hook")
            return ctx.error(*n.member(key),
                             "unknown member '" + key + "' of a hook target (graph, state, hook)"),
                   std::nullopt;
    auto graph = n.member("graph");
    auto state = n.member("state");
    auto hook = n.member("hook");
    // `graph` is used without a null check, so the node must have passed isHookTarget first.
    if (!graph->isString())
        return ctx.error(*graph, "a hook target's \"graph\" is the id of a graph"), std::nullopt;
    if (!state || !state->isString())
        return ctx.error(n, "a hook target needs the \"state\" of the graph that holds the hook"),
               std::nullopt;
    // fitsInt comes before the cast to int below, so 1.5, -1 and numbers too large for an int are
    // all refused here.
    if (!hook || !hook->isNumber() || !hook->isInteger() || hook->number() < 0 ||
        !Node::fitsInt(hook->number()))
        return ctx.error(hook ? *hook : n,
                         "a hook target needs the \"hook\": the place of the hook among the "
                         "state's hooks, from 0"),
               std::nullopt;
    target.graph = graph->text();
    target.state = state->text();
    target.hook = static_cast<int>(hook->number());
    return target;
}

ResolvedHook resolveHookTarget(const HookTarget& target, LoadContext& ctx,
                               const std::string& where) {
    ResolvedHook out;
    Asset* asset = ctx.asset(target.graph);
    // A cast of a null asset gives null too; `asset` is kept apart so the message can tell a wrong
    // type from a missing id.
    auto* graph = dynamic_cast<AnimatorController*>(asset);
    if (!graph) {
        ctx.errorAt(where, asset ? "asset '" + target.graph + "' is not a graph"
                                 : "no graph with id '" + target.graph + "'");
        return out;
    }
    const int state = graph->findState(target.state);
    if (state < 0) {
        std::string names;
        for (auto& s : graph->states)
            names += (names.empty() ? "" : ", ") + s.name;
        ctx.errorAt(where, "graph '" + target.graph + "' has no state '" + target.state +
                               "' (states: " + names + ")");
        return out;
    }
    // The copies skip empty slots; so does the count here.
    std::vector<StateHook*> hooks;
    for (auto& h : graph->states[static_cast<size_t>(state)].hooks)
        if (h)
            hooks.push_back(h.get());
    // With 2 hooks held, indexes 0 and 1 pass and 2 is reported.
    if (target.hook >= static_cast<int>(hooks.size())) {
        ctx.errorAt(where, "state '" + target.state + "' of graph '" + target.graph + "' has " +
                               std::to_string(hooks.size()) + " hooks, no hook " +
                               std::to_string(target.hook));
        return out;
    }
    out.graph = graph;
    out.state = state;
    out.hook = target.hook;
    out.authored = hooks[static_cast<size_t>(target.hook)];
    return out;
}

std::vector<StateHook*> hookCopiesInState(World& world, const ResolvedHook& hook) {
    std::vector<StateHook*> copies;
    if (!hook.graph || hook.state < 0)
        return copies;
    const AnimatorState& state = hook.graph->states[static_cast<size_t>(hook.state)];
    for (Animator* animator : world.findObjectsOfType<Animator>()) {
        // The state is matched by address, so an animator counts only when it runs this very graph
        // object, not one with an equally named state.
        if (animator->runtimeController() != hook.graph || !animator->enabled() ||
            animator->currentStateInfo().state != &state)
            continue;
        const auto& held = animator->hooksOf(state.name);
        // The index is checked again against what this animator holds; one with fewer hooks is
        // passed over.
        if (hook.hook < static_cast<int>(held.size()))
            copies.push_back(held[static_cast<size_t>(hook.hook)].get());
    }
    return copies;
}

} // namespace engine::content::detail
