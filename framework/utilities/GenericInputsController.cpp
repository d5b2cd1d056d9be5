/*
 * Polls input once per update and runs the response of each pack whose key and mode match. update
 * walks the packs in order and asks test about each one; test combines the key's own state with
 * the pointer button that the key stands for, if any. Several packs may fire in one frame, also
 * for the same key.
 */
#include "framework/utilities/GenericInputsController.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

namespace {

// Accepts the codes strictly between 0 and Count; test refuses the others before asking the input
// system about them.
bool validKey(engine::KeyCode k) {
    const int v = static_cast<int>(k);
    return v > 0 && v < static_cast<int>(engine::KeyCode::Count);
}

// Mouse0..Mouse2 read the pointer buttons as well as any key feed of those codes.
int mouseButtonOf(engine::KeyCode k) {
    // The result -1 marks a key without a pointer button; test relies on it being below 0.
    switch (k) {
    case engine::KeyCode::Mouse0:
        return 0;
    case engine::KeyCode::Mouse1:
        return 1;
    case engine::KeyCode::Mouse2:
        return 2;
    default:
        return -1;
    }
}

} // namespace

bool GenericInputsController::test(const GenericInputsPack& pack) const {
    if (!validKey(pack.key))
        return false;
    const engine::Input& in = world().input();
    // The left button is the primary pointer, which a finger drives as well.
    const int button = mouseButtonOf(pack.key);
    switch (pack.mode) {
    case GenericInputMode::keep:
        // Button 0 asks the primary pointer and buttons 1 and 2 ask the mouse. For other keys
        // button is -1, so the right side is false and the key alone decides.
        return in.getKey(pack.key) ||
               (button == 0 ? in.primaryPointerHeld() : button > 0 && in.getMouseButton(button));
    case GenericInputMode::up:
        return in.getKeyUp(pack.key) ||
               (button == 0 ? in.primaryPointerUp() : button > 0 && in.getMouseButtonUp(button));
    case GenericInputMode::down:
        return in.getKeyDown(pack.key) ||
               (button == 0 ? in.primaryPointerDown()
                            : button > 0 && in.getMouseButtonDown(button));
    }
    // Reached only when mode holds a value outside the three cases; such a pack does not fire.
    return false;
}

void GenericInputsController::update() {
    for (auto& pack : packs) {
        // The flag belongs to the component, not to the pack: the first bad key is logged once,
        // instead of in every frame, and later ones stay silent. A key of None is not reported.
        if (!validKey(pack.key) && pack.key != engine::KeyCode::None && !reportedBadKey_) {
            reportedBadKey_ = true;
            logWiringError(*this, "GenericInputsController",
                           engine::cat("key code ", static_cast<int>(pack.key),
                                       " is not in the key table; the pack never fires"));
        }
        // The response runs inside the loop over packs, so a callback must not add or remove packs
        // here.
        if (test(pack))
            pack.response.invoke();
    }
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::GenericInputMode, "GenericInputMode",
                        {{"keep", game::GenericInputMode::keep},
                         {"up", game::GenericInputMode::up},
                         {"down", game::GenericInputMode::down}});

ROOMQUEST_REGISTER(game::GenericInputsPack, "GenericInputsPack") {
    t.field("key", &game::GenericInputsPack::key);
    t.field("mode", &game::GenericInputsPack::mode);
    t.field("response", &game::GenericInputsPack::response);
}

ROOMQUEST_REGISTER(game::GenericInputsController, "GenericInputsController") {
    t.field("packs", &game::GenericInputsController::packs);
}
