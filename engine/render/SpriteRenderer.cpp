/*
 * Works out the world rectangle a sprite covers from its size, pivot, scale and position, and
 * registers the component's fields and one operation by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/content/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    if (!sprite)
        return {};
    Vec2 size = sprite->worldSize();
    Vec3 s = transform().lossyScale();
    Vec3 p = transform().position();
    // fabs keeps the size positive under a mirrored scale. A 2 by 1 sprite at (5, 5), scale 1,
    // pivot (0.5, 0.5), gives x 4 and y 4.5.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - w * sprite->pivot.x, p.y - h * sprite->pivot.y, w, h};
}

} // namespace engine

ROOMQUEST_REGISTER(engine::SpriteRenderer, "SpriteRenderer") {
    using engine::SpriteRenderer;
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.field("material", &SpriteRenderer::material);
    t.op("SetSprite", [](SpriteRenderer& r, engine::Sprite* s) { r.sprite = s; });
}
