#pragma once
// Callback targets that name a state hook of an animation graph:
//   {"graph": "speech/graphs/welcome", "state": "Hello", "hook": 0}
// (`hook` counts the state's hooks from 0, in the order the graph writes them).
//
// The hooks written in a graph are templates; every animator given the graph plays
// its own copies. A call to such a target reaches the copy of that hook held by each
// animator that plays the graph and stands in that state when the call is made; with
// none there, the call does nothing. So an entry on the enter list of a state can call
// an operation of another hook of the same state (CheckRandom, SetTrigger...).

#include "engine/content/Node.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class StateHook;
class World;
} // namespace engine

namespace engine::content {

class LoadContext;

namespace detail {

struct HookTarget {
    std::string graph;
    std::string state;
    int hook = 0;
};

// A target object with a "graph" member is a hook target.
bool isHookTarget(const Node& n);
// Reads one; reports what is wrong with it.
std::optional<HookTarget> parseHookTarget(const Node& n, LoadContext& ctx);

// Where a hook target points once the pack's graphs exist.
struct ResolvedHook {
    const AnimatorController* graph = nullptr;
    int state = -1;
    int hook = 0;
    StateHook* authored = nullptr; // the graph's own hook, which the copies are made from
};
// Null `authored` after an error reported at `where`.
ResolvedHook resolveHookTarget(const HookTarget& target, LoadContext& ctx,
                               const std::string& where);

// The copies of the hook held by the active animators that play its graph and stand in
// its state now.
std::vector<StateHook*> hookCopiesInState(World& world, const ResolvedHook& hook);

} // namespace detail
} // namespace engine::content
