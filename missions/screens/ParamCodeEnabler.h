#pragma once
// The hidden way into the parameter screen. Holding as many fingers on the screen as
// there are indicators for 3 seconds shows the numbered indicators under the fingers;
// they follow the fingers while all of them stay down. Lifting the fingers leaves the
// indicators 7 more seconds before everything resets. The indicators' toggles are
// wired to AddCode (on) and RemoveCode (off) with their numbers; keying the code in
// order loads "PARAMS HUB", a wrong sequence of the code's length resets at once.
//
// States: idle (startTouching false) -> waiting (startTouching, the 3-second show
// routine running) -> shown (showTouches) -> resetting (a reset routine pending) ->
// idle, with keyedInCodeList emptied.

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Toggle;
}

namespace game {

class ParamCodeEnabler : public engine::Component {
public:
    static constexpr const char* kParamsHubScene = "PARAMS HUB";
    static constexpr float kShowDelay = 3.0f;
    static constexpr float kResetDelay = 7.0f;

    // Run time: the right number of fingers was detected and the 3-second wait began.
    bool startTouching = false;
    // Run time: the indicators are shown and follow the fingers.
    bool showTouches = false;
    // Run time: a reset is pending.
    bool resetTimer = false;
    // The indicators, each carrying a toggle; their number is the number of fingers.
    std::vector<engine::Ref<engine::SceneObject>> touchesIndicatorList;
    // The code.
    std::vector<int> codeTofindList;
    // Run time: the code keyed in so far.
    std::vector<int> keyedInCodeList;

    void AddCode(int v);
    // Removes the first v.
    void RemoveCode(int v);
    // False while the keyed code is shorter or longer than the code; a wrong code of
    // the right length starts an immediate reset; the right one loads "PARAMS HUB".
    bool CompareCode();

    void start() override;
    void update() override;
    // Leaving stops the waits, and the enabler is idle again when it comes back, so that a
    // wait cut short never leaves it stuck half-way.
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine ShowTouchesRoutine();
    engine::Routine ResetRoutine(float wait);
    void startReset(float wait);
    void placeIndicators();
    // Switches every toggle off (its listeners hear it) and shows or hides the indicators.
    void setIndicatorsVisible(bool visible);
    engine::Toggle* toggleOf(engine::SceneObject& indicator) const;
    int indicatorCount() const { return static_cast<int>(touchesIndicatorList.size()); }

    engine::RoutineHandle showRoutine_;
    // Counts the resets done; a reset routine that outlived a later reset is stale.
    int resetsDone_ = 0;
    bool wired_ = true;
    bool started_ = false;
};

} // namespace game
