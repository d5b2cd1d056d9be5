/*
 * Carries a bool from one run to the next: enabling loads the stored value, and each later
 * notification saves the current one. A plain Value(v) write is therefore not saved until
 * something notifies.
 */
#include "framework/variables/SavedBoolVariable.h"

#include "engine/prefs/PreferenceService.h"
#include "framework/variables/VariableRegistration.h"

namespace game {

void SavedBoolVariable::onEnable() {
    BoolVariable::onEnable();
    if (key.empty()) {
        logWiringError(world(), "SavedBoolVariable", name(), "key is empty; the value is not kept");
        return;
    }
    engine::PreferenceStore& prefs = engine::preferences(world());
    // Without a stored key the value left by the base onEnable stands; a stored number other than
    // 0 reads as true.
    if (prefs.hasKey(key))
        Value(prefs.getInt(key, DefaultValue ? 1 : 0) != 0);
    onChange.add(this, &SavedBoolVariable::store);
    listening_ = true;
}

void SavedBoolVariable::onDisable() {
    // With an empty key nothing was added, so there is nothing to remove.
    if (listening_)
        onChange.removeLast(this, &SavedBoolVariable::store);
    listening_ = false;
}

void SavedBoolVariable::store() {
    engine::PreferenceStore& prefs = engine::preferences(world());
    prefs.setInt(key, Value() ? 1 : 0);
    prefs.save();
}

} // namespace game

ROOMQUEST_REGISTER(game::SavedBoolVariable, "SavedBoolVariable") {
    game::registerVariable(t);
    t.field("key", &game::SavedBoolVariable::key);
    t.op("ToggleValue", [](game::SavedBoolVariable& v) { v.ToggleValue(); });
}
