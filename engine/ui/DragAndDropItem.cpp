/*
 * Carries an item through a drag: onBeginDrag lifts it from its cell to the root canvas, onDrag
 * follows the pointer, and resetDragState finishes. Between the last two, a cell's onDrop may set
 * placed_ to claim the item. Disabling the item in mid-drag ends the drag the same way.
 */
#include "engine/ui/DragAndDropItem.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

DragAndDropCell* DragAndDropItem::cell() const {
    Transform* p = transform().parent();
    return p ? p->object().getComponent<DragAndDropCell>() : nullptr;
}

void DragAndDropItem::onBeginDrag(PointerEventData& event) {
    if (dragging_)
        return;
    // Read before the item is moved to the root canvas, after which its parent is no longer the
    // cell. The early returns come before any state changes, so a refused drag leaves nothing to
    // undo.
    DragAndDropCell* from = cell();
    if (from && from->cellType == DragAndDropCellType::DropOnly)
        return;
    Canvas* canvas = getComponentInParent<Canvas>();
    if (!canvas)
        return;
    Canvas* root = canvas->rootCanvas();
    dragging_ = true;
    placed_ = false;
    source_ = from;
    Vec3 pos = transform().position();
    // Held where it was grabbed: the offset is taken from the press, not from where the
    // drag threshold was passed.
    grabOffset_ = pos - EventSystem::screenToCanvasWorld(*root, event.pressPosition, pos.z);
    // Only x and y are offset; onDrag keeps the item's depth. On a screen-space canvas, an item at
    // (100, 50) pressed at (90, 45) has the offset (10, 5), so a pointer at (200, 100) puts it at
    // (210, 105).
    grabOffset_.z = 0;
    transform().setParent(&root->transform(), true);
    transform().setAsLastSibling();
    // The old flags are saved one by one, because some graphics may have ignored the pointer
    // before the drag.
    hits_.clear();
    for (Graphic* g : getComponentsInChildren<Graphic>(true)) {
        hits_.emplace_back(g, g->raycastTarget);
        g->raycastTarget = false;
    }
    // Comes after the item has left the cell; earlier, refill would still find it there and do
    // nothing.
    if (from && from->unlimitedSource)
        from->refill();
    onDragBegin.invoke();
}

void DragAndDropItem::onDrag(PointerEventData& event) {
    if (!dragging_)
        return;
    Canvas* canvas = getComponentInParent<Canvas>();
    if (!canvas)
        return;
    float z = transform().position().z;
    Vec3 p = EventSystem::screenToCanvasWorld(*canvas, event.position, z) + grabOffset_;
    transform().setPosition({p.x, p.y, z});
}

void DragAndDropItem::onEndDrag(PointerEventData& /*event*/) {
    resetDragState();
}

void DragAndDropItem::onDisable() {
    resetDragState();
}

void DragAndDropItem::resetDragState() {
    if (!dragging_)
        return;
    // Cleared first, so that a nested call, such as one from onDisable when the item is
    // deactivated below, returns at once.
    dragging_ = false;
    for (auto& [g, was] : hits_)
        if (Graphic* gr = g.get())
            gr->raycastTarget = was;
    hits_.clear();
    // An unplaced item that had no source cell stays where it was let go, under the root canvas.
    if (!placed_) {
        DragAndDropCell* from = source_.get();
        if (from && from->unlimitedSource && from->item()) {
            // The source refilled itself: an item dropped nowhere is spent.
            object().setActive(false);
            world().destroy(&object());
        } else if (from) {
            from->placeItem(*this);
        }
    }
    placed_ = false;
    onDragEnd.invoke();
}

std::vector<DragAndDropItem*> DragAndDropItem::itemsBelow(SceneObject& root, bool includeInactive) {
    return root.getComponentsInChildren<DragAndDropItem>(includeInactive);
}

} // namespace engine

ROOMQUEST_REGISTER(engine::DragAndDropItem, "DragAndDropItem") {
    using engine::DragAndDropItem;
    t.field("onDragBegin", &DragAndDropItem::onDragBegin);
    t.field("onDragEnd", &DragAndDropItem::onDragEnd);
}
