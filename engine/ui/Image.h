#pragma once
// A UI image: a sprite (none draws a plain rectangle of the colour), and for filled
// images the part shown, fillAmount in [0, 1].

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 fills from the left (bottom, or the start angle), 1 from the other end.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
