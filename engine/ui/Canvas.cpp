/*
 * Keeps a screen-space root canvas matched to the screen, on enable and again at each late update,
 * so a resized window is followed. The object is scaled by the scale factor and its rectangle is
 * the screen size divided by it, so the two together cover the screen exactly.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Canvas::awake() {
    RectTransform::ensure(object());
}

// The walk goes on to the top of the hierarchy, so the last match is the outermost canvas.
// Disabled canvases on the way are passed over.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->object().getComponent<Canvas>(); c && c->isActiveAndEnabled())
            root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    const Input& in = const_cast<Canvas*>(this)->world().input();
    // Blending logarithms weighs doubling and halving equally. For a reference of 800 by 600 on a
    // 1600 by 600 screen, w is 1 and h is 0; a match of 0.5 gives 2^0.5, about 1.41.
    float w = std::log2(static_cast<float>(in.screenWidth()) / referenceResolution.x);
    float h = std::log2(static_cast<float>(in.screenHeight()) / referenceResolution.y);
    float m = clamp01(matchWidthOrHeight);
    return std::exp2(w + (h - w) * m);
}

void Canvas::fitToScreen() {
    if (!isScreenSpace() || rootCanvas() != this)
        return;
    const Input& in = world().input();
    float k = scaleFactor();
    // A screen side of zero can make the factor zero or NaN, and it is a divisor below.
    if (!(k > 0) || !std::isfinite(k))
        k = 1.0f;
    RectTransform& r = RectTransform::ensure(object());
    Vec2 screen{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = screen / k;
    Transform& t = transform();
    Vec3 centre{screen.x / 2, screen.y / 2, 0};
    if (t.position() != centre)
        t.setPosition(centre);
    if (t.localScale() != Vec3{k, k, 1})
        t.setLocalScale({k, k, 1});
    if (t.rotation() != Quat::identity())
        t.setRotation(Quat::identity());
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::CanvasRenderMode, "CanvasRenderMode",
                        {{"ScreenSpaceOverlay", engine::CanvasRenderMode::ScreenSpaceOverlay},
                         {"WorldSpace", engine::CanvasRenderMode::WorldSpace}});

ROOMQUEST_REGISTER(engine::Canvas, "Canvas") {
    using engine::Canvas;
    t.field("renderMode", &Canvas::renderMode);
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}
