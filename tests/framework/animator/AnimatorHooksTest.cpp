/*
 * Checks the hooks attached to animation states and the components that drive an animator from
 * outside. Each test builds a small graph, adds hooks to state "S", and plays it on a new object.
 * Hooks are then exercised in two ways: by running frames, which gives the real order of enter,
 * update and exit, or by calling one step directly with a chosen normalized time. Results are read
 * from callbacks, animator parameters, shared variables and lines in the log.
 */
#include "engine/animation/Animator.h"
#include "framework/animator/AnimEventsListener.h"
#include "framework/animator/AnimatorExtend.h"
#include "framework/animator/AnimatorExtendStateBehavior.h"
#include "framework/animator/FloatVariableStateBehavior.h"
#include "framework/animator/RandomEventStateBehavior.h"
#include "framework/animator/RandomTriggerStateBehavior.h"
#include "framework/animator/StateBehaviorEvent.h"
#include "framework/animator/VariablesToParametersStateBehavior.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

// Adds nothing to Asset; it gives a callback a target whose name can be looked for in the log.
struct Target : Asset {};

// A graph of one looping state "S" (1 s) with a trigger "Fire" and a state "T", and
// an animator playing it; hooks go on "S".
class HookTest : public test::TestWorld {
protected:
    // "S" is added first and is the state an animator starts in. The id keeps graphs apart when a
    // test needs a second one.
    AnimatorController* makeGraph(const std::string& id = "graph") {
        auto* g = world.assets().create<AnimatorController>(id);
        g->addParameter("Fire", AnimatorParameterType::Trigger);
        g->addParameter("Happy", AnimatorParameterType::Bool);
        g->addState("S", 1.0f, true);
        g->addState("T");
        return g;
    }
    // Add and configure the hooks before calling this. Afterwards the tests reach the running hook
    // through findHook() on the animator and not through the reference the graph returned.
    Animator* play(AnimatorController* g, const char* name = "anim") {
        auto* a = world.createObject(name)->addComponent<Animator>();
        a->setController(g);
        return a;
    }
    // Calls the update step of `hook` as if the state were at normalized time t.
    template <class H> void updateAt(H& hook, Animator& a, float t) {
        // Changes a copy of the state info, so the animator's own clock stays where it is and
        // times can be fed in any order, even backwards.
        AnimatorStateInfo info = a.currentStateInfo();
        info.normalizedTime = t;
        hook.stateUpdate(a, info, 0);
    }
};

// ---- the loop window -------------------------------------------------------

struct WindowCase {
    // The two lists run side by side: fires[i] tells whether the update at times[i] fires. They
    // must have the same length, as the loop takes its count from times alone.
    std::vector<float> times;
    std::vector<bool> fires;
};

// The latch is haveLooped, off at the start of each case. A firing update sets it, a fraction of
// 0.98 or less clears it, and above that it blocks firing only from 0.99 on. In the last case
// 1.985 fires, 2.5 counts as 0.5 and clears the latch, and 2.995 can then fire.
const WindowCase kWindowCases[] = {
    // Both updates strictly inside (0.98, 0.99) fire; the one above 0.99 then does not.
    {{0.5f, 0.984f, 0.987f, 0.995f}, {false, true, true, false}},
    // An update above 0.99 after one at 0.98 or less fires, once.
    {{0.5f, 0.995f, 0.97f}, {false, true, false}},
    {{0.5f, 0.995f, 0.996f, 0.999f}, {false, true, false, false}},
    // The bounds themselves: 0.98 does not fire, 0.99 fires only when not latched.
    {{0.98f, 0.99f, 0.99f}, {false, true, false}},
    // The fraction of a time past 1 counts.
    {{0.5f, 1.985f, 2.5f, 2.995f}, {false, true, false, true}},
};

TEST_F(HookTest, LoopWindowOfStateBehaviorEventAndRandomTrigger) {
    auto* g = makeGraph();
    g->addHook<StateBehaviorEvent>("S");
    auto& rt = g->addHook<RandomTriggerStateBehavior>("S");
    rt.chance = 1.5f; // above every draw
    rt.triggerName = "Fire";
    Animator* a = play(g);
    for (const WindowCase& c : kWindowCases) {
        auto* ev = a->findHook<StateBehaviorEvent>();
        auto* tr = a->findHook<RandomTriggerStateBehavior>();
        // The same two hooks serve all cases, so a latch left on by one case would block the first
        // firing of the next.
        ev->haveLooped = tr->haveLooped = false;
        int loops = 0;
        ev->onStateAnimLoop.add([&] { ++loops; });
        for (size_t i = 0; i < c.times.size(); ++i) {
            int before = loops;
            // A trigger stays set until it is consumed, and no frame runs here to do that. Without
            // the reset, an update that does not fire would still appear to.
            a->resetTrigger("Fire");
            updateAt(*ev, *a, c.times[i]);
            updateAt(*tr, *a, c.times[i]);
            EXPECT_EQ(loops > before, c.fires[i]) << "update " << i << " at " << c.times[i];
            EXPECT_EQ(a->isTriggerSet("Fire"), c.fires[i]) << "update " << i;
        }
        // The callback added above refers to this case's counter, which ends with the loop body;
        // left in place it would be run by the next case.
        ev->onStateAnimLoop.removeAllAdded();
    }
}

TEST_F(HookTest, StateBehaviorEventRunsItsListsThroughAPlayThrough) {
    auto* g = makeGraph();
    g->addTransition("S", "T").conditions.push_back({"Fire", AnimatorConditionMode::If, 0});
    auto& hook = g->addHook<StateBehaviorEvent>("S");
    std::vector<std::string> seen;
    hook.onStateEnter.add([&] { seen.push_back("enter"); });
    hook.onStateUpdate.add([&] { seen.push_back("update"); });
    hook.onStateAnimLoop.add([&] { seen.push_back("loop"); });
    hook.onStateExit.add([&] { seen.push_back("exit"); });
    Animator* a = play(g);
    frames(61); // 1 s of updates at 60 fps: one pass through the window, at 59/60
    a->setTrigger("Fire");
    frames(1);
    // One enter, 62 updates, one loop and one exit. The frame that takes the transition still
    // updates "S" before leaving it, so 61 + 1 frames give 62 updates.
    ASSERT_EQ(seen.size(), 1u + 62u + 1u + 1u);
    EXPECT_EQ(seen.front(), "enter");
    // Entry 0 is the enter and entries 1 to 60 are the updates at 0/60 to 59/60, so the loop
    // notice comes at 61. The update before it, 58/60 = 0.967, is still below the window.
    EXPECT_EQ(seen[61], "loop"); // right after the update at 59/60 = 0.983
    EXPECT_EQ(seen.back(), "exit");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "loop"), 1);
}

TEST_F(HookTest, RandomTriggerWithChanceZeroNeverFires) {
    auto* g = makeGraph();
    auto& rt = g->addHook<RandomTriggerStateBehavior>("S");
    rt.chance = 0;
    rt.triggerName = "Fire";
    Animator* a = play(g);
    auto* hook = a->findHook<RandomTriggerStateBehavior>();
    for (int i = 0; i < 200; ++i) {
        // Each pair of updates is one pass: 0.5 clears the latch and 0.985 lies inside the window,
        // so there are 200 draws.
        updateAt(*hook, *a, 0.5f);
        updateAt(*hook, *a, 0.985f);
    }
    EXPECT_FALSE(a->isTriggerSet("Fire"));
    // Chance 1 fires at every pass unless the draw is exactly 1.
    hook->chance = 1;
    int set = 0;
    for (int i = 0; i < 200; ++i) {
        a->resetTrigger("Fire");
        updateAt(*hook, *a, 0.5f);
        updateAt(*hook, *a, 0.985f);
        set += a->isTriggerSet("Fire");
    }
    // Leaves room for a single draw of exactly 1, which does not count as below a chance of 1.
    EXPECT_GE(set, 199);
}

// ---- random event --------------------------------------------------------------

TEST_F(HookTest, CheckRandomNamesTheFirstTargetAndRunsTheResponse) {
    auto* target = world.assets().create<Target>("lamp");
    auto* g = makeGraph();
    g->addHook<RandomEventStateBehavior>("S");
    Animator* a = play(g);
    auto* hook = a->findHook<RandomEventStateBehavior>();
    int runs = 0;
    // A wired callback carries its target along with the function; the target is what gives the
    // log line its name.
    hook->response.addWired(Delegate<>::make([&] { ++runs; }, {}, target));
    hook->CheckRandom(0); // r < 0 never holds
    EXPECT_EQ(runs, 0);
    // The draw must be below the value passed in, so anything above 1 always succeeds and the test
    // does not depend on luck.
    hook->CheckRandom(1.01f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.contains("lamp ("));
    // No callback to name: reported, nothing runs.
    hook->response.clear();
    hook->CheckRandom(1.01f);
    EXPECT_TRUE(log.containsError("RandomEventStateBehavior 'anim': response has no callback"));
    // It has no enter, update or exit step.
    frames(120);
    EXPECT_EQ(runs, 1);
}

// ---- float variable ------------------------------------------------------------

TEST_F(HookTest, FloatVariableFollowsTheWindowOfNormalizedTime) {
    auto* v = world.assets().create<FloatVariable>("v");
    int notices = 0;
    v->onChange.add([&] { ++notices; });
    auto* g = makeGraph();
    auto& h = g->addHook<FloatVariableStateBehavior>("S");
    h.input = v;
    h.minValue = 10;
    h.maxValue = 20;
    h.minOffset = 0.2f;
    h.maxOffset = 0.6f;
    Animator* a = play(g);
    auto* hook = a->findHook<FloatVariableStateBehavior>();
    frames(1); // enter (10), then the update at 0
    EXPECT_FLOAT_EQ(v->Value(), 10);
    // Both writes store 10, so a notice goes out for each write and not just for a change of
    // value.
    EXPECT_EQ(notices, 2);
    // Between the offsets the value runs linearly from minimum to maximum: (0.4 - 0.2) / (0.6 -
    // 0.2) = 0.5 gives 15. Outside them it is held at the nearer end. The last case shows that the
    // time is not cut to its fraction: 1.4 gives 20, where 0.4 would give 15.
    for (auto [t, want] : {std::pair{0.4f, 15.0f},
                           {0.1f, 10.0f},
                           {0.9f, 20.0f},
                           {0.2f, 10.0f},
                           {0.6f, 20.0f},
                           {1.4f, 20.0f}}) {
        updateAt(*hook, *a, t);
        EXPECT_FLOAT_EQ(v->Value(), want) << "at " << t;
    }
    // A window of no width would mean dividing by zero. The result is the minimum even at 0.9,
    // which lies past both offsets.
    hook->minOffset = hook->maxOffset = 0.5f; // equal offsets: the start value
    updateAt(*hook, *a, 0.9f);
    EXPECT_FLOAT_EQ(v->Value(), 10);
    AnimatorStateInfo info = a->currentStateInfo();
    // Leaving the state writes the maximum whatever the window says, so the variable ends there
    // even when the state is left early.
    hook->stateExit(*a, info, 0);
    EXPECT_FLOAT_EQ(v->Value(), 20);
    // Without input nothing is written.
    hook->input = nullptr;
    int before = notices;
    frames(3);
    EXPECT_EQ(notices, before);
    EXPECT_EQ(log.errorCount(), 0u);
}

// ---- variables to parameters --------------------------------------------------

struct OtherBool : BoolVariable {};

TEST_F(HookTest, VariablesToParametersAddsOneListenerPerEntry) {
    auto* flag = world.assets().create<BoolVariable>("Flag");
    auto* count = world.assets().create<IntVariable>("Count");
    auto* speed = world.assets().create<FloatVariable>("Speed");
    auto* other = world.assets().create<OtherBool>("Other");
    auto* g = makeGraph();
    g->addParameter("Flag", AnimatorParameterType::Bool);
    g->addParameter("Count", AnimatorParameterType::Int);
    g->addParameter("Speed", AnimatorParameterType::Float);
    g->addParameter("Other", AnimatorParameterType::Bool);
    auto& h = g->addHook<VariablesToParametersStateBehavior>("S");
    h.boolVariables = {flag, other};
    h.intVariables = {count};
    h.floatVariables = {speed};
    // Set before the state is entered, so the hook is not yet listening and the parameter keeps
    // its own value.
    flag->Value(true);
    Animator* a = play(g);
    frames(1);
    EXPECT_FALSE(a->getBool("Flag")); // not copied at entry
    // The variable is true already; the parameter follows because SetValue tells its listeners
    // even when the value stays the same.
    flag->SetValue(true);
    count->SetValue(4);
    speed->SetValue(2.5f);
    other->SetValue(true);
    EXPECT_TRUE(a->getBool("Flag"));
    EXPECT_EQ(a->getInteger("Count"), 4);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
    EXPECT_FALSE(a->getBool("Other")); // not exactly a BoolVariable

    // Entered three times: one change sets the parameter three times. A graph without
    // the parameter makes each set a warning line, which counts them.
    auto* bare = world.assets().create<AnimatorController>("bare");
    bare->addState("S", 1.0f, true);
    auto& h2 = bare->addHook<VariablesToParametersStateBehavior>("S");
    h2.intVariables = {count};
    // The name separates this animator's warnings from the first one's, which listens to the same
    // count.
    Animator* b = play(bare, "counted");
    frames(1);
    // Playing the state again enters it again, and each entry adds a listener without taking off
    // the earlier one.
    b->replay(0);
    frames(1);
    b->replay(0);
    frames(1);
    log.clear();
    count->SetValue(5);
    size_t sets = 0;
    for (auto& l : log.lines)
        sets += l.text.find("Animator 'counted' has no parameter 'Count'") != std::string::npos;
    EXPECT_EQ(sets, 3u);
    // A listener whose animator is gone does nothing.
    world.destroyImmediate(&b->object());
    // Both animators listen to count, so both must be gone before the empty log proves anything.
    world.destroyImmediate(&a->object());
    log.clear();
    count->SetValue(6);
    EXPECT_TRUE(log.lines.empty());
}

// ---- animator extend ----------------------------------------------------------

TEST_F(HookTest, AnimatorExtendStateBehaviorHoldsTheEnteringAnimator) {
    auto* g = makeGraph();
    g->addHook<AnimatorExtendStateBehavior>("S");
    Animator* a = play(g);
    auto* hook = a->findHook<AnimatorExtendStateBehavior>();
    // No frame has run, so the state has not been entered and there is no animator to pass the
    // call to: it is reported and nothing is set.
    hook->SetTrigger("Fire");
    EXPECT_TRUE(log.containsError("AnimatorExtendStateBehavior 'anim': variable is unset"));
    EXPECT_FALSE(a->isTriggerSet("Fire"));
    frames(1);
    ASSERT_NE(hook->variable, nullptr);
    EXPECT_EQ(hook->variable->Value().get(), a);
    // Entering writes a log line that carries the hook's instance id.
    EXPECT_TRUE(log.contains(std::to_string(hook->instanceId())));
    AnimatorVariable* first = hook->variable;
    a->replay(0);
    frames(1);
    EXPECT_NE(hook->variable, first); // a new variable per entry
    hook->SetTrigger("Fire");
    EXPECT_TRUE(a->isTriggerSet("Fire"));
    hook->SetBoolTrue("Happy");
    EXPECT_TRUE(a->getBool("Happy"));
    hook->SetBoolFalse("Happy");
    EXPECT_FALSE(a->getBool("Happy"));
    // Moves the clock well past 0.25, so the jump that follows goes backwards and cannot be
    // mistaken for normal play.
    frames(30);
    hook->SetStateNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    EXPECT_EQ(a->currentStateInfo().name, "S");
}

TEST_F(HookTest, AnimatorExtendReplaysTheCurrentStateAndSwapsGraphs) {
    auto* g = makeGraph();
    Animator* a = play(g);
    auto* ext = a->object().addComponent<AnimatorExtend>();
    int skips = 0, changes = 0;
    ext->onActualStateSkip.add([&] { ++skips; });
    ext->onActualStateTimeChange.add([&] { ++changes; });
    frames(10);
    ext->SkipActualState();
    // Skipping goes to 0.99 and not to the very end, so the state is still in its current pass.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.99f);
    EXPECT_EQ(skips, 1);
    ext->SetActualStateTime(0.3f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.3f);
    EXPECT_EQ(changes, 1);
    // Nobody assigned it: the component took the animator from its own object.
    EXPECT_EQ(ext->myAnimator.get(), a);
    auto* other = world.assets().create<AnimatorController>("other");
    other->addState("O");
    ext->ChangeAnimatorController(other);
    EXPECT_EQ(a->runtimeController(), other);
    // The new graph's first state is current at once, with no frame needed after the swap.
    EXPECT_EQ(a->currentStateInfo().name, "O");

    // This object has no Animator, so there is nothing to pick up and the call ends in an error
    // line.
    auto* lone = world.createObject("lone")->addComponent<AnimatorExtend>();
    frames(1);
    lone->SkipActualState();
    EXPECT_TRUE(log.containsError("AnimatorExtend 'lone': myAnimator is unset"));
}

TEST_F(HookTest, AnimEventsListenerRunsTheListOfTheEventIndex) {
    auto* g = makeGraph();
    // An event at half the length of "S" that calls the listener by function name and passes 1,
    // the index of the list to run.
    g->states[0].events.push_back({0.5f, "TriggerEvent", 1});
    Animator* a = play(g);
    auto* listener = a->object().addComponent<AnimEventsListener>();
    listener->responses.resize(2);
    int zero = 0, one = 0;
    listener->responses[0].add([&] { ++zero; });
    listener->responses[1].add([&] { ++one; });
    // The first update is at time 0, so the 31st is at 30/60 = 0.5 and just reaches the event.
    frames(31);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(zero, 0);
    // Indexes on either side of the two lists are ignored; the valid call after them runs its list
    // once.
    listener->TriggerEvent(-1);
    listener->TriggerEvent(2);
    listener->TriggerEvent(0);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(one, 1);
}

} // namespace
