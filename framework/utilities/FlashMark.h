#pragma once
// A mark shown for a moment where something happened (a tap that cannot act): ShowAt
// moves the object to a world point and shows its renderer for `seconds` of scaled
// time; a second ShowAt starts the moment again. The object stays active; only the
// renderer is switched, so the mark needs no routine of its owner.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FlashMark : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> look;
    float seconds = 0.6f;

    void ShowAt(engine::Vec3 point);
    void Hide();
    bool showing() const { return left_ > 0; }

    void awake() override { Hide(); }
    void update() override;

private:
    float left_ = 0;
};

} // namespace game
