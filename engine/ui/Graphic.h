#pragma once
// The drawn part of a UI element (Text, Image): a colour, an optional material, and
// whether the pointer can hit it. Selectables tint their target graphic through
// `tint` rather than `color`, so code writing the colour and a button's colour
// states never overwrite each other; the drawer shows color × tint. A disabled
// graphic component is neither drawn nor hit.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Material* material = nullptr;
    Color tint = Color::white();

    Color drawnColor() const;
    // The nearest active canvas at or above this element; null when it has none.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    void awake() override;
};

inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace engine
