#pragma once
// Turns the lifecycle of its scene object into callback lists: created, first frame,
// every physics step, every frame, and every frame after all updates.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"

namespace game {

class BasicsEvent : public engine::Component {
public:
    engine::CallbackList<> onCreated;
    engine::CallbackList<> onFirstFrame;
    engine::CallbackList<> onPhysicsStep;
    engine::CallbackList<> onFrame;
    engine::CallbackList<> onAfterFrame;

    void awake() override { onCreated.invoke(); }
    void start() override { onFirstFrame.invoke(); }
    void fixedUpdate() override { onPhysicsStep.invoke(); }
    void update() override { onFrame.invoke(); }
    void lateUpdate() override { onAfterFrame.invoke(); }
};

} // namespace game
