/*
 * Makes the clock variables assignable from content by field name; the asset has no operations,
 * because TimeController does the writing.
 */
#include "framework/utilities/TimeManager.h"

#include "engine/content/Registry.h"

ROOMQUEST_REGISTER(game::TimeManager, "TimeManager") {
    using game::TimeManager;
    t.field("enabledTime", &TimeManager::enabledTime);
    t.field("time", &TimeManager::time);
    t.field("frameCount", &TimeManager::frameCount);
    t.field("date", &TimeManager::date);
    t.field("longDate", &TimeManager::longDate);
}
