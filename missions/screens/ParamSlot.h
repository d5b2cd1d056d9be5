#pragma once
// Keeps the parameter screen's widgets and the parameter manager's lists in step when
// the screen opens. orderList describes the set-order list, one slot per drop cell
// (the slot's dropdown belongs to the mission item first placed in that cell);
// randList the random-order list, one slot per mission. Every mission widget carries
// a DropdownExtend whose mission names the mission and whose denumList lists the
// rooms of the dropdown's options.
//
// Before its first frame: with parameters saved for the current level and build 3 the
// widgets are set from the lists (SyncWithParamData); otherwise the set-order list is
// rebuilt from the widgets as they stand.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Dropdown;
class Toggle;
} // namespace engine

namespace game {

class DenumVariable;
class DropdownExtend;
class ParamManager;

struct Slot {
    // A drop cell of the set-order list.
    engine::Ref<engine::SceneObject> cell;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Dropdown> dropdown;
};

class ParamSlot : public engine::Component {
public:
    ParamManager* m_ParamManager = nullptr;
    std::vector<Slot> orderList;
    std::vector<Slot> randList;

    void SyncWithParamData();

    void start() override;

private:
    // The DropdownExtend among the children of the slot dropdown's parent (hidden ones
    // included), or an error line naming the slot and null.
    DropdownExtend* orderExtend(const Slot& slot, size_t index, const char* operation) const;
    // The position of `room` in the extend's rooms; -1 with an error line when absent.
    int roomPosition(const DropdownExtend& extend, const DenumVariable* room) const;
    void setRoom(engine::Dropdown& dropdown, const DropdownExtend& extend,
                 const DenumVariable* room) const;
    void rebuildOrderedList();
};

} // namespace game
