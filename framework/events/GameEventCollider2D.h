#pragma once
// Turns 2D contacts (when `isTrigger` is false) or 2D trigger overlaps (when it is
// true) of its scene object into callback-list invocations: a beginning runs the
// matching packs of `enterPack`, an end those of `exitPack`. A pack matches when the
// other object's layer bit is set in its mask; every matching pack is invoked, in
// array order, with the other scene object.

#include "engine/scene/Component.h"
#include "framework/events/CallbackLists.h"

#include <cstdint>
#include <vector>

namespace game {

struct ColliderEventPack {
    // One bit per physics layer, 0 to 31.
    uint32_t layer = 0;
    SceneObjectCallbackList callbackList;
};

class GameEventCollider2D : public engine::Component {
public:
    bool isTrigger = false;
    std::vector<ColliderEventPack> enterPack;
    std::vector<ColliderEventPack> exitPack;

    // A contact (trigger false) or trigger overlap (trigger true) with `other` began
    // (begin true) or ended.
    void handleContact(bool trigger, bool begin, engine::SceneObject& other);

    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    void onCollisionEnter2D(const engine::Collision2D& contact) override;
    void onCollisionExit2D(const engine::Collision2D& contact) override;
};

} // namespace game
