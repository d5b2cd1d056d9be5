/*
 * Translates a dropdown's option index into a room and hands the mission and that room to onTrue
 * or onFalse. Enabling finds the dropdown and subscribes OnChange to its value list; disabling
 * releases it. OnChange and UpdateOnce both fetch the room through roomAt, which catches a
 * denumList shorter than the options.
 */
#include "framework/binders/DropdownExtend.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

bool DropdownExtend::roomAt(int index, DenumVariable*& room) {
    // The size is cast to int to keep the comparison signed. With 3 rooms, indexes 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(denumList.size())) {
        logWiringError(*this, "DropdownExtend",
                       engine::cat("denumList has no entry ", index, " (", denumList.size(),
                                   " entries for the dropdown's options)"));
        return false;
    }
    // The entry may itself be null and still counts as found: the result speaks only of the index,
    // and callers pass the null room on.
    room = denumList[static_cast<size_t>(index)];
    return true;
}

void DropdownExtend::OnChange(int index) {
    if (!myDropdown) {
        logWiringError(*this, "DropdownExtend",
                       "myDropdown is not set and there is no own dropdown");
        return;
    }
    int current = myDropdown->value();
    DenumVariable* room = nullptr;
    // With the dropdown at 2, OnChange(2) runs onTrue and OnChange(0), which a wired call can
    // make, runs onFalse. Both get denumList[2], the room of the present value.
    if (index == current) {
        if (roomAt(index, room))
            onTrue.invoke(mission, room);
    } else if (roomAt(current, room)) {
        onFalse.invoke(mission, room);
    }
}

void DropdownExtend::UpdateOnce() {
    if (!myDropdown) {
        logWiringError(*this, "DropdownExtend",
                       "myDropdown is not set and there is no own dropdown");
        return;
    }
    int current = myDropdown->value();
    world().log().info(engine::cat("Update dropdown index => ", current));
    DenumVariable* room = nullptr;
    if (roomAt(current, room))
        onTrue.invoke(mission, room);
}

void DropdownExtend::onEnable() {
    if (!myDropdown)
        myDropdown = getComponent<engine::Dropdown>();
    if (!myDropdown) {
        logWiringError(*this, "DropdownExtend",
                       "myDropdown is not set and there is no own dropdown");
        return;
    }
    // Remembers whose list was subscribed to, since myDropdown may point elsewhere by the time of
    // the disable.
    listened_ = myDropdown;
    subscription_.listen(&myDropdown->onValueChanged, this, &DropdownExtend::OnChange);
}

void DropdownExtend::onDisable() {
    // The subscription keeps a bare pointer into the dropdown, so stop may follow it only while
    // that dropdown exists. Otherwise the reset below just drops the pointer.
    if (listened_)
        subscription_.stop();
    subscription_ = {};
    listened_.reset();
}

} // namespace game

ROOMQUEST_REGISTER(game::DropdownExtend, "DropdownExtend") {
    using game::DropdownExtend;
    t.field("myDropdown", &DropdownExtend::myDropdown);
    t.field("mission", &DropdownExtend::mission);
    t.field("denumList", &DropdownExtend::denumList);
    t.field("onTrue", &DropdownExtend::onTrue);
    t.field("onFalse", &DropdownExtend::onFalse);
    t.op("OnChange", &DropdownExtend::OnChange);
    t.op("UpdateOnce", &DropdownExtend::UpdateOnce);
}
