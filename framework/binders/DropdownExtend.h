#pragma once
// Links a dropdown to a mission and the rooms it offers: denumList holds one room per
// option, in option order. When the dropdown's value changes, onTrue runs with the
// mission and the chosen room; UpdateOnce reports the present choice the same way.

#include "engine/ui/Dropdown.h"
#include "framework/binders/ChangeSubscription.h"
#include "framework/events/CallbackLists.h"
#include "framework/variables/DenumVariable.h"

#include <vector>

namespace game {

class DropdownExtend : public engine::Component {
public:
    engine::Ref<engine::Dropdown> myDropdown;
    DenumVariable* mission = nullptr;
    std::vector<DenumVariable*> denumList;
    DenumDenumCallbackList onTrue;
    DenumDenumCallbackList onFalse;

    void OnChange(int index);
    void UpdateOnce();

    void onEnable() override;
    void onDisable() override;

private:
    // denumList[index], or an error line and null when the list has no such entry.
    bool roomAt(int index, DenumVariable*& room);
    engine::Ref<engine::Dropdown> listened_;
    ChangeSubscription<int> subscription_;
};

} // namespace game
