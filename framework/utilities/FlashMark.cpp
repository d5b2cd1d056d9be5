/*
 * A countdown drives the renderer: ShowAt fills it, update drains it, and Hide clears it whether
 * time ran out or content asked.
 */
#include "framework/utilities/FlashMark.h"

#include "engine/content/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void FlashMark::ShowAt(engine::Vec3 point) {
    engine::SpriteRenderer* r = look.get();
    if (!r)
        return logWiringError(*this, "FlashMark", "look is not set: nothing is shown");
    transform().setPosition(point);
    r->setEnabled(true);
    left_ = seconds;
}

void FlashMark::Hide() {
    // Cleared even without a renderer, so showing() turns false in either case.
    left_ = 0;
    if (engine::SpriteRenderer* r = look.get())
        r->setEnabled(false);
}

void FlashMark::update() {
    if (left_ <= 0)
        return;
    // With 0.6 seconds and frames of 0.25, the rest goes 0.35, 0.10, -0.15, and the third update
    // hides the mark.
    left_ -= world().time().deltaTime();
    if (left_ <= 0)
        Hide();
}

} // namespace game

ROOMQUEST_REGISTER(game::FlashMark, "FlashMark") {
    t.field("look", &game::FlashMark::look).required("the mark is never shown");
    t.field("seconds", &game::FlashMark::seconds);
    t.op("Hide", &game::FlashMark::Hide);
}
