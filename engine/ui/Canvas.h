#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: it places its own
// object at the screen's centre and sizes its rectangle to the screen, so that the
// world coordinates of its elements are screen pixels (origin bottom-left, y up).
// With a reference resolution it scales itself so that the layout authored for that
// resolution fits the screen (matchWidthOrHeight 0 follows the width, 1 the height).
// A world-space canvas is placed like any scene object and is seen through the main
// camera. Screen-space canvases are drawn and hit above world-space ones; among
// canvases of a kind, the higher sortingOrder is on top, then the later in the
// hierarchy; inside a canvas, later elements (hierarchy order) are on top.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // Zero: one canvas unit is one pixel.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;

    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    // The outermost active canvas above this one (itself when it is the root).
    Canvas* rootCanvas() const;
    // Pixels per canvas unit of a screen-space canvas.
    float scaleFactor() const;
    // Fits a screen-space root canvas to the present screen size; other canvases are
    // left alone.
    void fitToScreen();

    void awake() override;
    void onEnable() override { fitToScreen(); }
    void lateUpdate() override { fitToScreen(); }
};

} // namespace engine
