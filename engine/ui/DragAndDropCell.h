#pragma once
// A drop cell of the UI drag-and-drop package: it holds at most one draggable item,
// as its child. What a drop does depends on the cell's kind:
//   Swap      takes a dropped item; an item it already holds goes to the dropped
//             item's former cell (or is destroyed when that cell refills itself)
//   DropOnly  takes a dropped item and keeps it (its items cannot be dragged out);
//             an item it already holds is destroyed
//   DragOnly  takes no drops; its items can be dragged out
// An unlimited source cell with a template refills itself with a new item when its
// item is dragged out; an item dragged back onto a source is destroyed.
// After an item has been placed by a drop, onItemPlaced runs (the scene wires
// checks to it).

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {

class DragAndDropItem;
class ObjectTemplate;

enum class DragAndDropCellType { Swap, DropOnly, DragOnly };

class DragAndDropCell : public Component, public IDropHandler {
public:
    DragAndDropCellType cellType = DragAndDropCellType::Swap;
    bool unlimitedSource = false;
    // Instantiated into an unlimited source cell when its item leaves.
    ObjectTemplate* itemTemplate = nullptr;
    CallbackList<> onItemPlaced;

    // The item the cell holds (its first child item); null when empty.
    DragAndDropItem* item() const;
    // Makes `item` a child of this cell at its centre, as a drop would.
    void placeItem(DragAndDropItem& item);
    void refill();

    void awake() override;
    void onDrop(PointerEventData& event) override;

    // Every cell below `root` (itself included), in hierarchy order.
    static std::vector<DragAndDropCell*> cellsBelow(SceneObject& root,
                                                    bool includeInactive = false);
};

} // namespace engine
