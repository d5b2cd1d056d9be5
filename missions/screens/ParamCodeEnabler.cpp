/*
 * Update() compares the number of touches with the number of indicators on every frame and drives
 * the states from that, while two timed routines do the delayed steps: one shows the indicators,
 * the other returns everything to idle. AddCode and RemoveCode edit a single ordered list and both
 * end in CompareCode, which loads the scene or starts a reset without delay. If start() finds
 * either list empty, it clears wired_ and update() does nothing.
 */
#include "missions/screens/ParamCodeEnabler.h"

#include "engine/content/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "framework/variables/WiringError.h"

#include <algorithm>

namespace game {

void ParamCodeEnabler::start() {
    started_ = true;
    if (touchesIndicatorList.empty()) {
        // No finger count means no way in: stay idle rather than open on no touch at all.
        logWiringError(*this, "ParamCodeEnabler", "touchesIndicatorList is empty");
        wired_ = false;
        return;
    }
    if (codeTofindList.empty()) {
        // An empty code would open the screen when a keyed value is taken back.
        logWiringError(*this, "ParamCodeEnabler", "codeTofindList is empty");
        wired_ = false;
    }
    // These checks only report. An unset entry still counts as a finger, so three entries with one
    // unset still need three touches.
    for (size_t i = 0; i < touchesIndicatorList.size(); ++i) {
        engine::SceneObject* indicator = touchesIndicatorList[i].get();
        if (!indicator)
            logWiringError(*this, "ParamCodeEnabler",
                           engine::cat("touchesIndicatorList entry ", i, " is not set"));
        else if (!toggleOf(*indicator))
            logWiringError(*this, "ParamCodeEnabler",
                           engine::cat("indicator '", indicator->name(), "' carries no toggle"));
    }
    setIndicatorsVisible(false);
}

// started_ holds this back until start() has checked the lists; after that, each return begins
// with the indicators hidden and their toggles off.
void ParamCodeEnabler::onEnable() {
    if (started_ && wired_)
        setIndicatorsVisible(false);
}

void ParamCodeEnabler::onDisable() {
    // The stopped routines never reach the lines that would clear these flags, so they are cleared
    // by hand.
    stopAllRoutines();
    startTouching = false;
    showTouches = false;
    resetTimer = false;
    keyedInCodeList.clear();
}

void ParamCodeEnabler::update() {
    if (!wired_)
        return;
    int n = world().input().touchCount();
    int required = indicatorCount();
    // Any other count matters only once the indicators are shown, whether there are more fingers
    // or fewer. Lifting them during the 3-second wait does not cancel it: the indicators still
    // appear, and a later update starts the reset.
    if (n != required) {
        if (showTouches && startTouching && !resetTimer) {
            startReset(kResetDelay);
            // Keeps the following frames from starting a reset each. Putting the fingers back does
            // not call the pending one off.
            resetTimer = true;
        }
    } else if (!startTouching) {
        world().log().info(engine::cat("start", required, "Touches count"));
        startTouching = true;
        showRoutine_ = startRoutine(ShowTouchesRoutine());
    }
    if (showTouches && startTouching && !resetTimer)
        placeIndicators();
}

engine::Routine ParamCodeEnabler::ShowTouchesRoutine() {
    co_await engine::WaitSeconds(kShowDelay);
    // Placed before they become visible, so that they do not appear at their old positions first.
    placeIndicators();
    setIndicatorsVisible(true);
    showTouches = true;
}

void ParamCodeEnabler::startReset(float wait) {
    startRoutine(ResetRoutine(wait));
}

engine::Routine ParamCodeEnabler::ResetRoutine(float wait) {
    // If a lift starts a wait at count 0 and a wrong code resets 2 seconds later, the count is 1
    // when the first wait ends, and that routine gives up.
    int resetsBefore = resetsDone_;
    co_await engine::WaitSeconds(wait);
    // Another reset ran meanwhile (a wrong code during the 7 seconds): this one is
    // stale and must not hide indicators that were shown again since.
    if (resetsDone_ != resetsBefore)
        co_return;
    ++resetsDone_;
    world().log().info(engine::cat("Stop", indicatorCount(), "Touches count"));
    // A show still waiting would show the indicators of an idle enabler.
    stopRoutine(showRoutine_);
    startTouching = false;
    showTouches = false;
    setIndicatorsVisible(false);
    resetTimer = false;
    keyedInCodeList.clear();
}

void ParamCodeEnabler::placeIndicators() {
    auto& input = world().input();
    // Besides freezing the indicators when a finger is lifted, this keeps getTouch(i) within the
    // touches present.
    if (input.touchCount() != indicatorCount())
        return;
    for (int i = 0; i < indicatorCount(); ++i) {
        engine::SceneObject* indicator = touchesIndicatorList[static_cast<size_t>(i)].get();
        if (!indicator)
            continue;
        engine::Vec2 screen = input.getTouch(i).position;
        engine::Transform& t = indicator->transform();
        float z = t.position().z;
        engine::Vec3 at{screen.x, screen.y, z};
        // Without a canvas above it, the indicator takes the raw screen coordinates and keeps its
        // own z.
        if (auto* canvas = indicator->getComponentInParent<engine::Canvas>(true))
            at = engine::EventSystem::screenToCanvasWorld(*canvas->rootCanvas(), screen, z);
        t.setPosition(at);
    }
}

engine::Toggle* ParamCodeEnabler::toggleOf(engine::SceneObject& indicator) const {
    if (auto* toggle = indicator.getComponent<engine::Toggle>())
        return toggle;
    return indicator.getComponentInChildren<engine::Toggle>(true);
}

void ParamCodeEnabler::setIndicatorsVisible(bool visible) {
    for (auto& ref : touchesIndicatorList) {
        engine::SceneObject* indicator = ref.get();
        if (!indicator)
            continue;
        // Off first, while the indicator is still active and its wiring listens.
        if (engine::Toggle* toggle = toggleOf(*indicator))
            toggle->setIsOn(false);
        indicator->setActive(visible);
    }
}

void ParamCodeEnabler::AddCode(int v) {
    keyedInCodeList.push_back(v);
    CompareCode();
}

void ParamCodeEnabler::RemoveCode(int v) {
    auto it = std::find(keyedInCodeList.begin(), keyedInCodeList.end(), v);
    if (it != keyedInCodeList.end())
        keyedInCodeList.erase(it);
    CompareCode();
}

bool ParamCodeEnabler::CompareCode() {
    // With the code 3, 1, 2, keying 3, 1 ends here. Keying 3, 2, 1 has the right length, fails at
    // index 1 and resets.
    if (keyedInCodeList.size() != codeTofindList.size())
        return false;
    for (size_t i = 0; i < codeTofindList.size(); ++i) {
        if (keyedInCodeList[i] != codeTofindList[i]) {
            startReset(0);
            return false;
        }
    }
    world().scenes().loadScene(kParamsHubScene);
    return true;
}

} // namespace game

ROOMQUEST_REGISTER(game::ParamCodeEnabler, "ParamCodeEnabler") {
    using P = game::ParamCodeEnabler;
    t.field("startTouching", &P::startTouching);
    t.field("showTouches", &P::showTouches);
    t.field("resetTimer", &P::resetTimer);
    t.field("touchesIndicatorList", &P::touchesIndicatorList);
    t.field("codeTofindList", &P::codeTofindList);
    t.field("keyedInCodeList", &P::keyedInCodeList);
    t.op("AddCode", &P::AddCode);
    t.op("RemoveCode", &P::RemoveCode);
    t.op("CompareCode", &P::CompareCode);
}
