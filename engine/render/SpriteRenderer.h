#pragma once
// Draws a sprite at its object's placement, tinted by `color`; shown while the
// component is enabled and its object active. Higher sortingOrder is drawn on top.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Sprite;

class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Material* material = nullptr;

    // The sprite's rectangle in world units around the object's position (scale
    // applied, rotation not); empty without a sprite.
    Rect worldBounds() const;
};

} // namespace engine
