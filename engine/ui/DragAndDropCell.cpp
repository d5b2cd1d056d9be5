/*
 * Decides what happens to an item dropped on a cell. The item's own onBeginDrag has already lifted
 * it out of its source cell, and refilled that cell if it is an unlimited source. A drop that is
 * accepted sets placed_, which tells the item's resetDragState not to send it back, so the drop
 * has to be handled before the drag ends.
 */
#include "engine/ui/DragAndDropCell.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Takes an item out of every cell at once and ends it at the end of the frame, so
// that lookups later in this frame no longer see it.
void discard(DragAndDropItem& item) {
    SceneObject& o = item.object();
    o.setActive(false);
    o.transform().setParent(nullptr);
    o.world().destroy(&o);
}
} // namespace

void DragAndDropCell::awake() {
    RectTransform::ensure(object());
}

// Looks at direct children only. A destroyed object may still be attached until the frame ends, so
// it is skipped.
DragAndDropItem* DragAndDropCell::item() const {
    for (Transform* child : transform().children())
        if (auto* i = child->object().getComponent<DragAndDropItem>())
            if (!child->object().isDestroyed())
                return i;
    return nullptr;
}

// The position is set after the parent, so that it is measured from the new cell.
void DragAndDropCell::placeItem(DragAndDropItem& item) {
    item.transform().setParent(&transform(), true);
    item.transform().setLocalPosition({0, 0, 0});
}

// An occupied cell is left alone, so repeated calls cannot stack items.
void DragAndDropCell::refill() {
    if (!itemTemplate || item())
        return;
    if (SceneObject* made = world().instantiate(*itemTemplate, &transform()))
        made->transform().setLocalPosition({0, 0, 0});
}

void DragAndDropCell::onDrop(PointerEventData& event) {
    SceneObject* dragged = event.pointerDrag.get();
    DragAndDropItem* dropped = dragged ? dragged->getComponent<DragAndDropItem>() : nullptr;
    if (!dropped || !dropped->isDragging() || cellType == DragAndDropCellType::DragOnly)
        return;
    // placed_ is set before any discard, since a drag that ends while it is false would return the
    // item to its source. An item goes back into its own source only if that cell is empty, as
    // when it has no template.
    if (unlimitedSource) {
        // Back onto a source: the source already holds its own copy.
        dropped->placed_ = true;
        if (dropped->sourceCell() != this || item())
            discard(*dropped);
        else
            placeItem(*dropped);
        return;
    }
    // The occupant has to leave before the dropped item enters, as a cell holds one item. Dragging
    // from cell A to an occupied Swap cell B finds A empty, so B's item moves to A. If the dropped
    // item came from no cell or from an unlimited source, the occupant is destroyed.
    if (DragAndDropItem* occupant = item(); occupant && occupant != dropped) {
        DragAndDropCell* from = dropped->sourceCell();
        bool canSwap = cellType == DragAndDropCellType::Swap && from && from != this &&
                       !from->unlimitedSource && !from->item();
        if (canSwap)
            from->placeItem(*occupant);
        else
            discard(*occupant);
    }
    // An item dropped back on its own ordinary cell also gets here, so onItemPlaced runs for it
    // too.
    placeItem(*dropped);
    dropped->placed_ = true;
    onItemPlaced.invoke();
}

std::vector<DragAndDropCell*> DragAndDropCell::cellsBelow(SceneObject& root, bool includeInactive) {
    return root.getComponentsInChildren<DragAndDropCell>(includeInactive);
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::DragAndDropCellType, "DragAndDropCellType",
                        {{"Swap", engine::DragAndDropCellType::Swap},
                         {"DropOnly", engine::DragAndDropCellType::DropOnly},
                         {"DragOnly", engine::DragAndDropCellType::DragOnly}});

ROOMQUEST_REGISTER(engine::DragAndDropCell, "DragAndDropCell") {
    using engine::DragAndDropCell;
    t.field("cellType", &DragAndDropCell::cellType);
    t.field("unlimitedSource", &DragAndDropCell::unlimitedSource);
    t.field("itemTemplate", &DragAndDropCell::itemTemplate);
    t.field("onItemPlaced", &DragAndDropCell::onItemPlaced);
    t.op("Refill", [](DragAndDropCell& c) { c.refill(); });
}
