/*
 * Guards the speech state hooks against unset references: wiredOrReport tests a pointer and logs
 * the hook's place and field when it is null, and raiseOrReport raises an event only after that
 * test passes. Neither remembers earlier reports, so a repeated failure is reported again.
 */
#include "speech/SpeechHooks.h"

#include "engine/animation/Animator.h"
#include "framework/animator/HookSupport.h"
#include "framework/variables/WiringError.h"

#include <string>

namespace game {

bool wiredOrReport(const void* target, engine::Animator& animator,
                   const engine::AnimatorStateInfo& info, const char* hook, const char* field) {
    if (target)
        return true;
    logWiringError(animator.world(), hook, hookPlace(animator, info),
                   std::string(field) + " is unset");
    return false;
}

void raiseOrReport(GameEvent* event, engine::Animator& animator,
                   const engine::AnimatorStateInfo& info, const char* hook, const char* field) {
    if (wiredOrReport(event, animator, info, hook, field))
        event->Raise();
}

} // namespace game
