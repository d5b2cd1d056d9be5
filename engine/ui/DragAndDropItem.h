#pragma once
// A draggable item of the UI drag-and-drop package. At rest it is a child of a drop
// cell. A drag lifts it to the top of its canvas and moves it with the pointer; its
// graphics let the pointer through meanwhile, so the drop lands on what lies below.
// When the drag ends, resetDragState puts things back: the item's graphics take the
// pointer again and an item that no cell took returns to its cell (or is destroyed
// when it came from an unlimited source). A derived component may replace
// onEndDrag; it calls resetDragState first.
// A disabled item cannot be dragged.

#include "engine/core/Math.h"
#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {

class DragAndDropCell;
class Graphic;

class DragAndDropItem : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    CallbackList<> onDragBegin;
    CallbackList<> onDragEnd;

    bool isDragging() const { return dragging_; }
    // The cell the item sat in when the drag began.
    DragAndDropCell* sourceCell() const { return source_.get(); }
    // The cell holding the item (its parent); null while dragged or loose.
    DragAndDropCell* cell() const;

    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    void onDisable() override;

    // Ends a drag: restores the pointer hits and returns an item no cell took.
    void resetDragState();

    // Every item below `root` (itself included), in hierarchy order.
    static std::vector<DragAndDropItem*> itemsBelow(SceneObject& root,
                                                    bool includeInactive = false);

private:
    friend class DragAndDropCell;
    bool dragging_ = false;
    bool placed_ = false;
    Ref<DragAndDropCell> source_;
    Vec3 grabOffset_;
    std::vector<std::pair<Ref<Graphic>, bool>> hits_;
};

} // namespace engine
