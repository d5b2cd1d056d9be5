/*
 * Turns the end of a drag into a sibling position of the item's cell, or of an ancestor above it,
 * and hands it to the listeners of OnDropEvent_SiblingIndex together with the mission.
 */
#include "missions/screens/DragAndDropItemExtendSiblingIndex.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/WiringError.h"

namespace game {

void DragAndDropItemExtendSiblingIndex::onEndDrag(engine::PointerEventData& /*event*/) {
    resetDragState();
    engine::Transform* node = transform().parent();
    // The walk begins at the item's parent, so parentSiblingIndex 0 takes no step and 2 ends three
    // levels above the item. Running out of ancestors leaves node null.
    for (int up = 0; node && up < parentSiblingIndex; ++up)
        node = node->parent();
    if (!node) {
        logWiringError(*this, "DragAndDropItemExtendSiblingIndex",
                       engine::cat("no ancestor ", parentSiblingIndex + 1,
                                   " levels above the item; no position reported"));
        return;
    }
    int position = node->siblingIndex();
    world().log().info(std::to_string(position));
    OnDropEvent_SiblingIndex.invoke(mission, position);
}

} // namespace game

ROOMQUEST_REGISTER(game::DragAndDropItemExtendSiblingIndex, "DragAndDropItemExtendSiblingIndex") {
    using D = game::DragAndDropItemExtendSiblingIndex;
    t.base<engine::DragAndDropItem>();
    t.field("mission", &D::mission);
    t.field("parentSiblingIndex", &D::parentSiblingIndex);
    t.field("OnDropEvent_SiblingIndex", &D::OnDropEvent_SiblingIndex);
}
