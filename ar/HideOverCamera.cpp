/*
 * Compares the runtime's picture state with hiding_ on each update and acts only when they differ,
 * keeping in hidden_ the objects it switched off itself.
 */
#include "ar/HideOverCamera.h"

#include "engine/ar/ArRuntime.h"
#include "engine/content/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void HideOverCamera::update() {
    const bool shown = engine::ar::runtime(world()).pictureShown();
    if (shown == hiding_)
        return;
    hiding_ = shown;
    if (shown) {
        hidden_.clear();
        for (auto& o : objects)
            if (engine::SceneObject* object = o.get(); object && object->activeSelf()) {
                object->setActive(false);
                hidden_.emplace_back(object);
            }
        return;
    }
    // A reference whose object is gone gives null and is skipped; clearing the list afterwards
    // lets the next picture start afresh.
    for (auto& o : hidden_)
        if (engine::SceneObject* object = o.get())
            object->setActive(true);
    hidden_.clear();
}

ROOMQUEST_REGISTER(game::HideOverCamera, "HideOverCamera") {
    t.field("objects", &game::HideOverCamera::objects);
}

} // namespace game
