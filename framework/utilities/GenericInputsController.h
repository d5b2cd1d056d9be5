#pragma once
// Keys to callback lists: every frame each pack tests its key (or mouse button) in its
// mode and, when the test holds, invokes its response. A facilitator's shortcut is one
// pack in the scene.

#include "engine/events/CallbackList.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace game {

enum class GenericInputMode : int32_t {
    keep = 0, // held down during the frame
    up = 1,   // released in the frame
    down = 2, // pressed in the frame
};

struct GenericInputsPack {
    engine::KeyCode key = engine::KeyCode::None;
    GenericInputMode mode = GenericInputMode::keep;
    engine::CallbackList<> response;
};

class GenericInputsController : public engine::Component {
public:
    std::vector<GenericInputsPack> packs;

    void update() override;

    // The key test of a pack in this frame. A key code outside the table, or a mode
    // outside keep/up/down, never holds.
    bool test(const GenericInputsPack& pack) const;

private:
    bool reportedBadKey_ = false;
};

} // namespace game
