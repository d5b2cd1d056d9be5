/*
 * Copies the world's clock into shared variables and runs callbacks on chosen frames. Publishing
 * needs a manager, while the packs run without one. Enabling records its own time separately, and
 * RefreshTime serves the first frame, the per-frame update and calls from content alike.
 */
#include "framework/utilities/TimeController.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/utilities/LocalClock.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

// Frame 7 with step 3 leaves 1 and fails; frame 9 leaves 0 and passes. Frame 0 passes for every
// nonzero step that is a number.
bool TimeController::isStepFrame(long frameCount, float frameStep) {
    // A zero (or NaN) step gives a NaN remainder, which is never 0. Double precision
    // keeps the count exact long after a float would have lost its last digits.
    return std::fmod(static_cast<double>(frameCount), static_cast<double>(frameStep)) == 0.0;
}

bool TimeController::haveManager() {
    if (m_TimeManager)
        return true;
    // An auto-updating component asks every frame, so the flag limits the report to one per
    // component.
    if (!reportedMissingManager_)
        logWiringError(*this, "TimeController", "m_TimeManager is not set");
    reportedMissingManager_ = true;
    return false;
}

void TimeController::onEnable() {
    if (haveManager() && m_TimeManager->enabledTime)
        m_TimeManager->enabledTime->SetValue(world().time().time());
}

void TimeController::start() {
    // When auto-updating, update does the publishing, and a refresh here as well would raise the
    // notices twice.
    if (!isAutoUpdate)
        RefreshTime();
}

void TimeController::update() {
    // Publishing comes before the packs so that their responses read this frame's values.
    if (isAutoUpdate)
        RefreshTime();
    const long frame = world().time().frameCount();
    for (auto& pack : packs)
        if (isStepFrame(frame, pack.frameStep))
            pack.response.invoke();
}

void TimeController::RefreshTime() {
    if (!haveManager())
        return;
    TimeManager& m = *m_TimeManager;
    if (m.date || m.longDate) {
        // One reading serves both variables, so the text and the ticks cannot straddle a second.
        const LocalStamp now = localStamp(world());
        if (m.date)
            m.date->SetValue(now.sortable);
        if (m.longDate)
            m.longDate->SetValue(now.ticks);
    }
    if (m.frameCount)
        m.frameCount->SetValue(static_cast<int32_t>(world().time().frameCount()));
    if (m.time)
        m.time->SetValue(world().time().time());
}

} // namespace game

ROOMQUEST_REGISTER(game::TimePack, "TimePack") {
    t.field("frameStep", &game::TimePack::frameStep);
    t.field("response", &game::TimePack::response);
}

ROOMQUEST_REGISTER(game::TimeController, "TimeController") {
    using game::TimeController;
    t.field("m_TimeManager", &TimeController::m_TimeManager).required("its time calls do nothing");
    t.field("isAutoUpdate", &TimeController::isAutoUpdate);
    t.field("packs", &TimeController::packs);
    // With isAutoUpdate off, this lets content publish again after the first frame.
    t.op("RefreshTime", &TimeController::RefreshTime);
}
