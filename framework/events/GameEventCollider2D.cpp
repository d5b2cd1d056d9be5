/*
 * Funnels the four physics callbacks into handleContact, with flags for the kind of contact and
 * for its beginning or end. The handler drops the kind that isTrigger does not select, then
 * invokes the packs whose mask holds the other object's layer.
 */
#include "framework/events/GameEventCollider2D.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace game {

void GameEventCollider2D::handleContact(bool trigger, bool begin, engine::SceneObject& other) {
    if (trigger != isTrigger)
        return;
    int layer = other.layer();
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // match no pack.
    if (layer < 0 || layer > 31)
        return;
    // Layer 3 gives bit value 8, so a mask of 10 (layers 1 and 3) matches.
    uint32_t bit = uint32_t{1} << layer;
    // The other object may be destroyed by a callback; it is passed as it was.
    engine::Ref<engine::SceneObject> keep(&other);
    auto& packs = begin ? enterPack : exitPack;
    for (size_t i = 0; i < packs.size(); ++i) {
        if (!(packs[i].layer & bit))
            continue;
        engine::SceneObject* o = keep.get();
        packs[i].callbackList.invoke(o);
    }
}

void GameEventCollider2D::onTriggerEnter2D(engine::Collider2D& other) {
    handleContact(true, true, other.gameObject());
}

void GameEventCollider2D::onTriggerExit2D(engine::Collider2D& other) {
    handleContact(true, false, other.gameObject());
}

void GameEventCollider2D::onCollisionEnter2D(const engine::Collision2D& contact) {
    // A contact that names no scene object is ignored, since handleContact needs a reference.
    if (engine::SceneObject* other = contact.gameObject())
        handleContact(false, true, *other);
}

void GameEventCollider2D::onCollisionExit2D(const engine::Collision2D& contact) {
    if (engine::SceneObject* other = contact.gameObject())
        handleContact(false, false, *other);
}

} // namespace game

ROOMQUEST_REGISTER(game::ColliderEventPack, "ColliderEventPack") {
    t.field("layer", &game::ColliderEventPack::layer);
    t.field("callbackList", &game::ColliderEventPack::callbackList);
}

ROOMQUEST_REGISTER(game::GameEventCollider2D, "GameEventCollider2D") {
    t.field("isTrigger", &game::GameEventCollider2D::isTrigger);
    t.field("enterPack", &game::GameEventCollider2D::enterPack);
    t.field("exitPack", &game::GameEventCollider2D::exitPack);
}
