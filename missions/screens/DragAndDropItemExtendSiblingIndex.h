#pragma once
// A draggable mission item of the set-order list. When a drag of it ends, it reports
// its mission and its new position: the position among its siblings of its cell, or
// of the ancestor parentSiblingIndex levels above the cell. The report is meant for
// the parameter manager's SetMissionIndex.

#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "framework/events/CallbackLists.h"

namespace game {

class DenumVariable;

class DragAndDropItemExtendSiblingIndex : public engine::DragAndDropItem {
public:
    DenumVariable* mission = nullptr;
    int parentSiblingIndex = 0;
    DenumIntCallbackList OnDropEvent_SiblingIndex;

    void onEndDrag(engine::PointerEventData& event) override;
};

} // namespace game
