#pragma once
// What the speech state hooks share: raising an event of a channel or of the
// sequencer, with a wiring error naming the hook's place when it is unset.

#include "engine/animation/StateHook.h"
#include "framework/events/GameEvent.h"

namespace game {

void raiseOrReport(GameEvent* event, engine::Animator& animator,
                   const engine::AnimatorStateInfo& info, const char* hook, const char* field);
// False (and the wiring error) when `target` is unset.
bool wiredOrReport(const void* target, engine::Animator& animator,
                   const engine::AnimatorStateInfo& info, const char* hook, const char* field);

} // namespace game
