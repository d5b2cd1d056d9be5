/*
 * Keeps the parameter screen's widgets and the parameter manager's mission lists in step. At start
 * the data flows one way or the other: from the lists to the toggles, dropdowns and item
 * positions, or from the authored dropdowns to a fresh set-order list. A slot knows its mission
 * and rooms through the DropdownExtend found near its widgets, and both are matched with sameName,
 * not by pointer. Toggles and dropdown values are set without notice to listeners, so filling the
 * screen does not pass for a choice by the facilitator.
 */
#include "missions/screens/ParamSlot.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "framework/binders/DropdownExtend.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/DenumNames.h"
#include "missions/JSONMissionParamListWraper.h"
#include "missions/ParamManager.h"

#include <algorithm>

namespace game {

namespace {

// The DropdownExtend on `node` or below it, hidden objects included.
DropdownExtend* extendBelow(engine::SceneObject& node) {
    return node.getComponentInChildren<DropdownExtend>(true);
}

// The node a slot's dropdown hangs from: its parent (the mission item), or itself.
engine::SceneObject& itemOf(engine::Dropdown& dropdown) {
    // This item is also what SyncWithParamData moves from cell to cell, so the dropdown and the
    // DropdownExtend found below the item travel together.
    engine::Transform* parent = dropdown.transform().parent();
    return parent ? parent->object() : dropdown.object();
}

} // namespace

void ParamSlot::start() {
    if (!m_ParamManager) {
        logWiringError(*this, "ParamSlot", "m_ParamManager is not set");
        return;
    }
    IntVariable* build = m_ParamManager->currentBuild;
    // Edits not yet saved (the screen left with "Retour" and opened again) are shown as
    // they stand: the screen shows what the next save writes, never the authored
    // widgets over the edited lists.
    if (m_ParamManager->HasUnsavedEdits() && !m_ParamManager->orderedMissionList.empty()) {
        SyncWithParamData();
    } else if (m_ParamManager->HasSavedParams() && build && build->Value() == 3) {
        // With no unsaved list to show, saved parameters are used only if currentBuild is set and
        // holds 3; otherwise the authored widgets are read into the list.
        SyncWithParamData();
    } else {
        // The screen's own defaults are no edit of the facilitator's.
        const bool edited = m_ParamManager->HasUnsavedEdits();
        rebuildOrderedList();
        m_ParamManager->SetUnsavedEdits(edited);
    }
}

// Finds the DropdownExtend of one set-order slot, or logs which part is absent and returns null. A
// non-null result means slot.dropdown is set too, and the callers dereference it on that ground.
DropdownExtend* ParamSlot::orderExtend(const Slot& slot, size_t index,
                                       const char* operation) const {
    engine::Dropdown* dropdown = slot.dropdown.get();
    if (!dropdown) {
        logWiringError(*this, "ParamSlot",
                       engine::cat("orderList slot ", index, " has no dropdown (", operation, ")"));
        return nullptr;
    }
    DropdownExtend* extend = extendBelow(itemOf(*dropdown));
    if (!extend)
        logWiringError(*this, "ParamSlot",
                       engine::cat("orderList slot ", index,
                                   ": no DropdownExtend beside dropdown '",
                                   dropdown->object().name(), "' (", operation, ")"));
    return extend;
}

// Returns the first place in denumList that matches, which is also the option number: for rooms A,
// B, C, room B gives 1. A null room or no match gives -1.
int ParamSlot::roomPosition(const DropdownExtend& extend, const DenumVariable* room) const {
    for (size_t i = 0; i < extend.denumList.size(); ++i)
        if (room && sameName(extend.denumList[i], room))
            return static_cast<int>(i);
    return -1;
}

void ParamSlot::setRoom(engine::Dropdown& dropdown, const DropdownExtend& extend,
                        const DenumVariable* room) const {
    int position = roomPosition(extend, room);
    if (position < 0) {
        // No option shows this room: the dropdown keeps its choice rather than show
        // another room as if it were the chosen one.
        world().log().error(engine::cat("ParamSlot '", object().name(), "': room ", nameOf(room),
                                        " of mission ", nameOf(extend.mission),
                                        " is not offered by dropdown '", dropdown.object().name(),
                                        "'; the dropdown keeps its choice"));
        return;
    }
    dropdown.setValueWithoutNotify(position);
}

// Needs m_ParamManager set, which start has checked. Slot order becomes mission order, and a slot
// without a DropdownExtend is skipped: if slot 1 of 0, 1, 2 has none, slot 2's mission is added
// second.
void ParamSlot::rebuildOrderedList() {
    m_ParamManager->orderedMissionList.clear();
    for (size_t s = 0; s < orderList.size(); ++s) {
        DropdownExtend* extend = orderExtend(orderList[s], s, "default set-order list");
        if (!extend)
            continue;
        DenumVariable* mission = extend->mission;
        int value = orderList[s].dropdown->value();
        DenumVariable* room = nullptr;
        if (value >= 0 && value < static_cast<int>(extend->denumList.size())) {
            room = extend->denumList[static_cast<size_t>(value)];
        } else {
            // The mission keeps its place; the missing room shows in the validity message.
            world().log().error(engine::cat("ParamSlot '", object().name(), "': orderList slot ", s,
                                            " (", nameOf(mission), "): option ", value,
                                            " has no room in denumList (", extend->denumList.size(),
                                            " rooms); no room chosen"));
        }
        m_ParamManager->Log("Default set orderd list param => " +
                            JSONMissionParamListWraper::ToJson(MissionParamList(mission, room)));
        m_ParamManager->AddOrderedMission(mission, room);
    }
}

// Works in two passes: the random-choice toggles and dropdowns from randomMissionList, then the
// set-order rooms and item positions from orderedMissionList. It is also registered as an
// operation, so it checks the manager itself.
void ParamSlot::SyncWithParamData() {
    if (!m_ParamManager) {
        logWiringError(*this, "ParamSlot", "m_ParamManager is not set (SyncWithParamData)");
        return;
    }
    const auto& chosen = m_ParamManager->randomMissionList;
    // A toggle authored on for a mission the saved list does not hold would show it
    // as chosen: those are switched off first, without notices, like the others.
    for (const Slot& slot : randList) {
        engine::Toggle* toggle = slot.toggle.get();
        DropdownExtend* extend = toggle ? extendBelow(toggle->object()) : nullptr;
        if (!extend || std::any_of(chosen.begin(), chosen.end(), [&](const MissionParamList& e) {
                return sameName(e.mission, extend->mission);
            }))
            continue;
        toggle->setIsOnWithoutNotify(false);
        // The slot's own dropdown wins over the one the DropdownExtend names; it is locked because
        // its mission is not chosen.
        engine::Dropdown* dropdown = slot.dropdown ? slot.dropdown.get() : extend->myDropdown.get();
        if (dropdown)
            dropdown->setInteractable(false);
    }
    for (const MissionParamList& entry : chosen) {
        for (size_t s = 0; s < randList.size(); ++s) {
            const Slot& slot = randList[s];
            engine::Toggle* toggle = slot.toggle.get();
            DropdownExtend* extend = toggle ? extendBelow(toggle->object()) : nullptr;
            if (!extend) {
                logWiringError(*this, "ParamSlot",
                               engine::cat("randList slot ", s,
                                           toggle ? ": no DropdownExtend below its toggle"
                                                  : " has no toggle"));
                continue;
            }
            if (!sameName(entry.mission, extend->mission))
                continue;
            // Set before the dropdown is looked up, so the mission shows as chosen even if the
            // slot has no dropdown.
            toggle->setIsOnWithoutNotify(true);
            engine::Dropdown* dropdown =
                slot.dropdown ? slot.dropdown.get() : extend->myDropdown.get();
            if (!dropdown) {
                logWiringError(*this, "ParamSlot",
                               engine::cat("randList slot ", s, " has no dropdown"));
                continue;
            }
            setRoom(*dropdown, *extend, entry.room);
            dropdown->setInteractable(true);
        }
    }

    const auto& ordered = m_ParamManager->orderedMissionList;
    for (size_t i = 0; i < ordered.size(); ++i) {
        const MissionParamList& e = ordered[i];
        // The room goes to whichever slot carries this mission, not to slot i. This runs before
        // the check on i, so a mission without a cell at its position can still get its room.
        for (size_t s = 0; s < orderList.size(); ++s) {
            DropdownExtend* extend = orderExtend(orderList[s], s, "SyncWithParamData");
            if (extend && sameName(e.mission, extend->mission))
                setRoom(*orderList[s].dropdown, *extend, e.room);
        }
        if (i >= orderList.size()) {
            world().log().error(engine::cat("ParamSlot '", object().name(), "': orderList holds ",
                                            orderList.size(), " slots for ", ordered.size(),
                                            " set-order missions; the missions from position ", i,
                                            " on have no cell"));
            break;
        }
        const Slot& slot = orderList[i];
        DropdownExtend* extend = orderExtend(slot, i, "SyncWithParamData");
        if (!extend || sameName(e.mission, extend->mission))
            continue;
        // Slot i carries another mission than the list wants there, so look up where that one
        // belongs. Say the list is A, B, C and the slots carry B, A, C: slot 0 sends B's item to
        // cell 1, slot 1 sends A's to cell 0, and C stays. orderList is not reordered; items are
        // found through each slot's dropdown and not through a cell's contents, so a cell holding
        // two items in between does not confuse the search.
        int k = m_ParamManager->GetOrderedMissionIndex(extend->mission);
        if (k < 0 || k >= static_cast<int>(orderList.size()) ||
            !orderList[static_cast<size_t>(k)].cell) {
            world().log().error(
                engine::cat("ParamSlot '", object().name(), "': mission ", nameOf(extend->mission),
                            k < 0 ? " is not in the set-order list"
                                  : engine::cat(" belongs at position ", k, ", which has no cell"),
                            "; its item stays where it is"));
            continue;
        }
        engine::Transform& item = itemOf(*slot.dropdown).transform();
        item.setParent(&orderList[static_cast<size_t>(k)].cell->transform(), true);
        // Set after the parent, because a local position is relative to it; zero puts the item at
        // the cell's origin.
        item.setLocalPosition({0, 0, 0});
    }
}

} // namespace game

// An orderList slot uses cell and dropdown, a randList slot toggle and dropdown; the latter may
// leave dropdown unset if its DropdownExtend has myDropdown.
ROOMQUEST_REGISTER(game::Slot, "Slot") {
    t.field("cell", &game::Slot::cell);
    t.field("toggle", &game::Slot::toggle);
    t.field("dropdown", &game::Slot::dropdown);
}

ROOMQUEST_REGISTER(game::ParamSlot, "ParamSlot") {
    using P = game::ParamSlot;
    t.field("m_ParamManager", &P::m_ParamManager).required("the choice is saved nowhere");
    t.field("orderList", &P::orderList);
    t.field("randList", &P::randList);
    t.op("SyncWithParamData", &P::SyncWithParamData);
}
