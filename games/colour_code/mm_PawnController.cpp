/*
 * Keeps a pawn's image in the colour of its type; start() and ChangeType both go through tint,
 * which asks the manager for the colour.
 */
#include "games/colour_code/mm_PawnController.h"

#include "engine/content/Registry.h"
#include "engine/ui/Image.h"
#include "framework/variables/WiringError.h"

namespace game {

// The type is stored first because tint reads it, and it holds even if tint stops at a missing
// manager or image, so scoring still sees the new type.
void mm_PawnController::ChangeType(mm_PawnManager::PawnType t) {
    type = t;
    tint();
}

void mm_PawnController::tint() {
    if (!m_PawnManager)
        return logWiringError(*this, "mm_PawnController", "m_PawnManager is not set");
    engine::Image* image = myImage.get();
    if (!image)
        return logWiringError(*this, "mm_PawnController", "myImage is not set");
    image->color = m_PawnManager->ColorOf(type);
}

} // namespace game

ROOMQUEST_REGISTER(game::mm_PawnController, "mm_PawnController") {
    using P = game::mm_PawnController;
    t.field("m_PawnManager", &P::m_PawnManager).required("the pawn is placed in no row");
    // "type" names the component's own type in scene files.
    t.field("pawnType", &P::type);
    t.field("myImage", &P::myImage).required("the pawn shows no colour");
    t.op("ChangeType", &P::ChangeType);
}
