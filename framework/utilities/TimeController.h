#pragma once
// Publishes the clock into a TimeManager's variables and fires callback lists on
// frame steps. Every frame (or once, at the first frame, when not auto-updating) the
// variables are set, each raising its change notice; then each pack whose frame step
// divides the frame count fires. The division is a floating-point remainder, so a
// step of 2.5 fires on frames 0, 5, 10 ... and a step of 0 never fires.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/utilities/TimeManager.h"

#include <vector>

namespace game {

struct TimePack {
    float frameStep = 0;
    engine::CallbackList<> response;
};

class TimeController : public engine::Component {
public:
    TimeManager* m_TimeManager = nullptr;
    bool isAutoUpdate = true;
    std::vector<TimePack> packs;

    // Sets date, longDate, frameCount and time (each that is set), in this order.
    void RefreshTime();

    void onEnable() override;
    void start() override;
    void update() override;

    // True when `frameCount` is a whole multiple of `frameStep`.
    static bool isStepFrame(long frameCount, float frameStep);

private:
    bool reportedMissingManager_ = false;
    bool haveManager();
};

} // namespace game
