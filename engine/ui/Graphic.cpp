/*
 * Gives UI elements their final colour, their canvas and their rectangle, all looked up on demand.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Registry.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::drawnColor() const {
    return color * tint;
}

Canvas* Graphic::canvas() const {
    // A disabled canvas is passed over and the climb continues to the next one above.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->object().getComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

void Graphic::awake() {
    // Guarantees a rectangle, without which raycasts skip the graphic.
    RectTransform::ensure(object());
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Graphic, "Graphic") {
    using engine::Graphic;
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
    t.field("material", &Graphic::material);
}
