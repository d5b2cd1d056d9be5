/*
 * Checks the hidden way into the parameter screens: as many fingers as there are indicators, held
 * for 3 seconds, bring up the indicators, whose toggles then key in a code. The right code loads
 * the hub scene, and a wrong one of full length hides and clears everything. Lifting the fingers
 * starts a 7 second timer that also resets. The tests drive touches and time through the world and
 * follow startTouching, showTouches, resetTimer and keyedInCodeList, which are updated as frames
 * run, so a frame is needed between an input and its effect.
 */
#include "missions/screens/ParamCodeEnabler.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec2;

// Three numbered indicators on a screen canvas, their toggles wired to AddCode and
// RemoveCode with their numbers 1, 2, 3, and the code 2 3 1.
class CodeEnabler : public test::TestWorld {
protected:
    CodeEnabler() {
        world.scenes().addScene(-1, "PARAMS HUB", [this](engine::World& w, engine::Scene&) {
            w.createObject("Hub");
            ++hubLoads;
        });
        auto* canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        // The enabler sits outside the canvas, so hiding the indicators does not switch it off.
        auto* host = world.createObject("Code");
        enabler = host->addComponent<ParamCodeEnabler>();
        for (int i = 0; i < 3; ++i) {
            auto* indicator =
                world.createObject("Touch " + std::to_string(i + 1), &canvas->transform());
            auto* toggle = indicator->addComponent<engine::Toggle>();
            // A fresh variable for each pass, copied into the handler, so each toggle keeps its
            // own number.
            int number = i + 1;
            toggle->onValueChanged.add([this, number](bool on) {
                if (on)
                    enabler->AddCode(number);
                else
                    enabler->RemoveCode(number);
            });
            toggles.push_back(toggle);
            indicators.push_back(indicator);
            enabler->touchesIndicatorList.emplace_back(indicator);
        }
        // Filled before the first frame, since an empty list found then is reported as a wiring
        // error.
        enabler->codeTofindList = {2, 3, 1};
        frames(1);
    }

    // Not the opposite of hidden(): with only some indicators active both return false, so a
    // half-finished change fails either check.
    bool shown() const {
        for (auto* i : indicators)
            if (!i->activeSelf())
                return false;
        return true;
    }
    bool hidden() const {
        for (auto* i : indicators)
            if (i->activeSelf())
                return false;
        return true;
    }
    // Finger ids run upwards from 10 and lift() counts from the same number, so the two must be
    // kept in step.
    void fingers(const std::vector<Vec2>& at) {
        for (size_t i = 0; i < at.size(); ++i)
            world.input().touchDown(static_cast<int>(10 + i), at[i]);
    }
    void lift(int count) {
        for (int i = 0; i < count; ++i)
            world.input().touchUp(10 + i, {});
    }
    // Holds three fingers for the 3 seconds and lifts them: the indicators are shown.
    void openIndicators() {
        fingers({{100, 200}, {300, 400}, {500, 600}});
        // A little more than 3 seconds, so that frame rounding cannot leave the wait unfinished.
        advance(3.1);
        ASSERT_TRUE(shown());
        lift(3);
        // Lifted touches still count in the frame in which they end, so a second frame is needed
        // before the enabler sees no fingers and starts its 7 second timer.
        frames(2);
    }
    Vec2 at(int i) const {
        auto p = indicators[static_cast<size_t>(i)]->transform().position();
        return {p.x, p.y};
    }
    // Counts lines equal to the whole text, which tells a message logged once from one repeated
    // every frame.
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (auto& t : log.texts())
            n += t == line;
        return n;
    }

    ParamCodeEnabler* enabler = nullptr;
    std::vector<engine::Toggle*> toggles;
    std::vector<engine::SceneObject*> indicators;
    int hubLoads = 0;
};

TEST_F(CodeEnabler, HoldingAllFingersThreeSecondsShowsTheIndicatorsUnderThemInTouchOrder) {
    EXPECT_TRUE(hidden());
    // Two fingers are one short of the three indicators, so even 5 seconds must not begin a hold.
    fingers({{100, 200}, {300, 400}});
    advance(5);
    EXPECT_FALSE(enabler->startTouching);
    EXPECT_TRUE(hidden());

    // The third finger takes id 12, the next after 10 and 11, so that lift(3) below releases all
    // of them.
    world.input().touchDown(12, {500, 600});
    frames(1);
    EXPECT_TRUE(enabler->startTouching);
    EXPECT_TRUE(log.contains("start3Touches count"));
    // 2.9 seconds are still too short; the further 0.1 completes the 3 seconds.
    advance(2.9);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(enabler->showTouches);
    advance(0.1);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(enabler->showTouches);
    EXPECT_EQ(at(0), (Vec2{100, 200}));
    EXPECT_EQ(at(1), (Vec2{300, 400}));
    EXPECT_EQ(at(2), (Vec2{500, 600}));

    // They follow the fingers while all three stay down.
    world.input().touchMove(11, {320, 450});
    frames(1);
    EXPECT_EQ(at(1), (Vec2{320, 450}));
    // The hold lasts many frames but its start is logged once.
    EXPECT_EQ(count("start3Touches count"), 1u);

    // Lifted: the indicators stay 7 seconds and do not follow any more, then all resets.
    // (Ended touches still count in the frame they end, as on the device.)
    lift(3);
    frames(2);
    EXPECT_TRUE(enabler->resetTimer);
    // 6.95 + 0.05 reaches the 7 seconds, which pins the reset to the end of the wait.
    advance(6.95);
    EXPECT_TRUE(shown());
    advance(0.05);
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(log.contains("Stop3Touches count"));
    EXPECT_FALSE(enabler->startTouching);
    EXPECT_FALSE(enabler->showTouches);
    EXPECT_FALSE(enabler->resetTimer);
}

// Once begun, the 3 second wait runs to its end even if the fingers leave: 1 + 2.05 seconds passes
// the limit with none down.
TEST_F(CodeEnabler, FingersLiftedDuringTheWaitStillShowThenResetAfterSevenSeconds) {
    fingers({{100, 200}, {300, 400}, {500, 600}});
    advance(1);
    lift(3);
    advance(2.05);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(enabler->showTouches);
    // The reset timer starts in a frame after the indicators appear, not at the earlier lift, so
    // the full 7 seconds are counted from here.
    frames(1);
    EXPECT_TRUE(enabler->resetTimer);
    advance(6.9);
    EXPECT_TRUE(shown());
    advance(0.1);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(enabler->startTouching);

    // A new hold starts over.
    fingers({{1, 1}, {2, 2}, {3, 3}});
    frames(1);
    // A second start line shows that the reset left nothing behind that would block the next hold.
    EXPECT_EQ(count("start3Touches count"), 2u);
}

TEST_F(CodeEnabler, KeyedSequencesAgainstTheCode) {
    struct Case {
        const char* what;
        // For example {2, 1, -1, 3, 1} keys 2 and 1, takes the 1 back, then keys 3 and 1, which
        // leaves 2 3 1.
        std::vector<int> keys; // positive: AddCode, negative: RemoveCode
        enum { Loads, Waits, Resets } outcome;
    };
    const Case cases[] = {
        {"the code in order", {2, 3, 1}, Case::Loads},
        {"shorter", {2, 3}, Case::Waits},
        {"empty", {}, Case::Waits},
        {"shortened again", {2, 3, -3}, Case::Waits},
        {"right after a correction", {2, 1, -1, 3, 1}, Case::Loads},
        {"wrong first", {1, 3, 1}, Case::Resets},
        {"wrong middle", {2, 2, 1}, Case::Resets},
        {"wrong last", {2, 3, 3}, Case::Resets},
        {"reversed", {1, 3, 2}, Case::Resets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openIndicators();
        int loadsBefore = hubLoads;
        size_t stopsBefore = count("Stop3Touches count");
        for (int k : c.keys)
            k > 0 ? enabler->AddCode(k) : enabler->RemoveCode(-k);
        frames(1);
        switch (c.outcome) {
        case Case::Loads:
            EXPECT_EQ(hubLoads, loadsBefore + 1);
            // The hub replaced the scene; start over in a fresh one.
            return;
        case Case::Waits:
            EXPECT_TRUE(shown());
            EXPECT_EQ(count("Stop3Touches count"), stopsBefore);
            EXPECT_EQ(enabler->keyedInCodeList.size(),
                      std::count_if(c.keys.begin(), c.keys.end(), [](int k) { return k > 0; }) -
                          std::count_if(c.keys.begin(), c.keys.end(), [](int k) { return k < 0; }));
            break;
        case Case::Resets:
            EXPECT_TRUE(hidden());
            EXPECT_EQ(count("Stop3Touches count"), stopsBefore + 1);
            EXPECT_TRUE(enabler->keyedInCodeList.empty());
            EXPECT_FALSE(enabler->startTouching);
            break;
        }
        EXPECT_EQ(hubLoads, loadsBefore);
        advance(8); // let any pending reset run out
    }
}

// Here the keys come from the toggles, as on the screen: on adds the number, off removes it.
TEST_F(CodeEnabler, TogglesKeyTheCodeAndAWrongCodeSwitchesThemAllOff) {
    openIndicators();
    toggles[0]->setIsOn(true); // 1
    toggles[2]->setIsOn(true); // 3
    toggles[1]->setIsOn(true); // 2: 1 3 2 is wrong
    // The third key does not judge the code at once; the full list stays until the next frame
    // compares it.
    EXPECT_TRUE(enabler->keyedInCodeList.size() == 3);
    frames(1);
    EXPECT_TRUE(hidden());
    for (auto* t : toggles)
        EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(enabler->keyedInCodeList.empty());
    EXPECT_EQ(hubLoads, 0);

    openIndicators();
    toggles[1]->setIsOn(true);
    toggles[2]->setIsOn(true);
    toggles[2]->setIsOn(false); // taken back
    // Switching the toggle off took the 3 out again, so the next keys continue after the 2.
    EXPECT_EQ(enabler->keyedInCodeList, (std::vector<int>{2}));
    toggles[2]->setIsOn(true);
    EXPECT_EQ(hubLoads, 0);
    toggles[0]->setIsOn(true);
    // The completed code 2 3 1 is acted on in this frame, and the hub is loaded once.
    frames(1);
    EXPECT_EQ(hubLoads, 1);
}

// Without the cancel, the old timer would end about 7 seconds after the lift, in the middle of the
// next hold or display.
TEST_F(CodeEnabler, AWrongCodeCancelsTheSevenSecondTimerOfTheFingersLiftedBefore) {
    openIndicators(); // fingers lifted: the 7-second reset is pending
    advance(2);
    for (int k : {3, 2, 1})
        enabler->AddCode(k);
    frames(1);
    EXPECT_TRUE(hidden());
    // Held again: shown 3 seconds later, and the old timer must not hide them meanwhile.
    fingers({{10, 10}, {20, 20}, {30, 30}});
    advance(3.1);
    EXPECT_TRUE(shown());
    // Since the lift 2 + 3.1 + 3 = 8.1 seconds have passed, beyond the old 7, and the fingers are
    // still down, so the indicators must remain.
    advance(3);
    EXPECT_TRUE(shown());
    // The single stop line belongs to the wrong code; the cancelled timer must not add another.
    EXPECT_EQ(count("Stop3Touches count"), 1u);
    EXPECT_EQ(at(2), (Vec2{30, 30}));
}

// Deactivating the object drops a wait in progress, so time spent inactive must not count towards
// the 3 seconds.
TEST_F(CodeEnabler, LeftDuringTheWaitItComesBackIdleAndOpensAgain) {
    fingers({{100, 200}, {300, 400}, {500, 600}});
    advance(1);
    enabler->object().setActive(false);
    advance(3);
    enabler->object().setActive(true);
    EXPECT_FALSE(enabler->startTouching);
    EXPECT_TRUE(hidden());
    frames(1); // the fingers are still down: a new hold begins
    EXPECT_TRUE(enabler->startTouching);
    // The full wait is needed again, counted from the new start and not from the second already
    // held before.
    advance(3.05);
    EXPECT_TRUE(shown());
}

// With no indicators the required number of fingers would be zero, and with no code nothing could
// be compared, so both are reported and stay idle.
TEST_F(CodeEnabler, NoIndicatorsOrNoCodeIsAWiringErrorAndNeverOpens) {
    auto* none = world.createObject("No indicators")->addComponent<ParamCodeEnabler>();
    none->codeTofindList = {1};
    // The fixture's own, correctly wired enabler is switched off so that it does not answer the
    // three fingers on the shared indicators.
    enabler->object().setActive(false);
    auto* noCode = world.createObject("No code")->addComponent<ParamCodeEnabler>();
    for (auto* i : indicators)
        noCode->touchesIndicatorList.emplace_back(i);
    frames(1);
    EXPECT_TRUE(log.containsError("touchesIndicatorList is empty"));
    EXPECT_TRUE(log.containsError("codeTofindList is empty"));
    fingers({{1, 1}, {2, 2}, {3, 3}});
    advance(5);
    EXPECT_FALSE(none->startTouching);
    EXPECT_FALSE(noCode->startTouching);
}

} // namespace
} // namespace game
