#pragma once
// The orthographic camera. Its object's position is the centre of the view;
// orthographicSize is half the view's height in world units; the width follows the
// screen's aspect. The main camera is the first active one tagged "MainCamera".

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    static Camera* main(World& world);

    float aspect() const;
    // Screen pixels (origin bottom-left) to world units; z is kept from the input.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
};

} // namespace engine
