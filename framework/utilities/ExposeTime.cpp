/*
 * Copies the local time into the variables that are set, as text and as ticks.
 */
#include "framework/utilities/ExposeTime.h"

#include "engine/content/Registry.h"
#include "framework/utilities/LocalClock.h"

namespace game {

void ExposeTime::RefreshTime() {
    if (!date && !longDate)
        return;
    // Read once for both variables, so the text and the ticks describe the same moment.
    const LocalStamp now = localStamp(world());
    if (date)
        date->SetValue(now.sortable);
    if (longDate)
        longDate->SetValue(now.ticks);
}

} // namespace game

ROOMQUEST_REGISTER(game::ExposeTime, "ExposeTime") {
    t.field("date", &game::ExposeTime::date);
    t.field("longDate", &game::ExposeTime::longDate);
    t.op("RefreshTime", &game::ExposeTime::RefreshTime);
}
