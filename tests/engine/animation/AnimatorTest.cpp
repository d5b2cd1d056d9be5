/*
 * Plays small animator graphs frame by frame in a test world and checks states, transitions,
 * hooks, parameters, animation events and loading from JSON. A graph holds hook objects whose
 * fields the tests fill in; each animator then runs its own copies, and journal hooks write what
 * they saw to a list that the fixture owns. Giving an animator a graph picks the state at once,
 * but hooks wait for the next frames() call. That first frame therefore reads time 0, and n more
 * frames of 1/60 s bring a state of length L to n / (60 × L), which is where the expected numbers
 * come from.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/JsonNode.h"
#include "engine/content/Registry.h"
#include "engine/events/CallbackList.h"
#include "tests/support/TestWorld.h"

#include <cstdio>

using namespace engine;

namespace {

// Writes "enter A 0.00", "update A 0.50", "exit A 1.00" lines to a shared journal, and
// counts its own runs (the count belongs to this animator's copy).
struct JournalHook : StateHookOf<JournalHook> {
    // Set on the graph's hook before an animator takes the graph; the copies carry the same
    // pointer, so all of them write to one list in call order.
    std::vector<std::string>* journal = nullptr;
    int enters = 0;
    void note(const char* what, const AnimatorStateInfo& info) {
        // A hook with no journal still counts its enters, because stateEnter raises the count
        // before it calls note.
        if (!journal)
            return;
        // Two decimals keep the expected lines short and hide float noise: 29 frames into a 0.5 s
        // state is 0.9666..., written as 0.97.
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", info.normalizedTime);
        journal->push_back(std::string(what) + " " + std::string(info.name) + " " + t);
    }
    void stateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        ++enters;
        note("enter", info);
    }
    void stateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        note("update", info);
    }
    void stateExit(Animator&, const AnimatorStateInfo& info, int) override { note("exit", info); }
};

// Gives the animator another graph when its state is entered.
struct SwapHook : StateHookOf<SwapHook> {
    // The graph's hook must have this before the animator copies it; a later change reaches only
    // copies made afterwards.
    AnimatorController* next = nullptr;
    void stateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.setController(next); }
};

// Destroys its animator's object at once.
struct DestroyHook : StateHookOf<DestroyHook> {
    // Acts on update, not on enter, so the enter calls of the state's other hooks have already run
    // when the object goes.
    void stateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
        // The animator is gone after this call, so nothing here may touch it afterwards.
        a.world().destroyImmediate(&a.object());
    }
};

// Runs a callback list on update and then reads itself, as the callback-list hooks
// do; its destructor says when its copy is gone.
struct LingerHook : StateHookOf<LingerHook> {
    CallbackList<> onUpdate;
    std::vector<std::string>* journal = nullptr;
    // Points at a flag outside the hook, so it can still be read once the hook is freed. It stays
    // null on the graph's own hook, whose destructor then reports nothing.
    bool* gone = nullptr;
    ~LingerHook() override {
        if (gone)
            *gone = true;
    }
    void stateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        // Both pointers are copied to locals before the list runs, since a callback may destroy
        // the animator. If the hook were freed with it, reading the members after invoke() would
        // touch dead memory, while the locals still lead to the test's flag and journal.
        bool* flag = gone;
        std::vector<std::string>* j = journal;
        onUpdate.invoke();
        if (j && flag)
            j->push_back(*flag ? "hook freed while running" : "hook alive after its list");
    }
};

struct EventProbe : Component {
    // Holds each event in order of arrival. The name is stored as a string, because the view
    // passed in need not outlive the call.
    std::vector<std::pair<std::string, int>> got;
    void onAnimationEvent(std::string_view f, int arg) override { got.emplace_back(f, arg); }
};

class AnimatorTest : public test::TestWorld {
protected:
    AnimatorController* graph(const std::string& id) {
        return world.assets().create<AnimatorController>(id);
    }
    // A (0.5 s) -> B by exit time; B (loop, 1 s) -> C on trigger "Go"; C stays.
    AnimatorController* abc() {
        auto* g = graph("abc");
        g->addParameter("Go", AnimatorParameterType::Trigger);
        g->addState("A", 0.5f);
        g->addState("B", 1.0f, true);
        g->addState("C", 1.0f);
        // Every state gets a journal hook, so a move from one state to the next shows up as an
        // exit line followed by an enter line.
        for (const char* s : {"A", "B", "C"})
            g->addHook<JournalHook>(s).journal = &journal;
        auto& ab = g->addTransition("A", "B");
        ab.hasExitTime = true;
        // In units of the state's length, not seconds: 1 means the end of A, 0.5 s after it was
        // entered.
        ab.exitTime = 1;
        // Has no exit time, so it can fire at any point of B's loop as soon as the trigger is set.
        g->addTransition("B", "C").conditions.push_back({"Go", AnimatorConditionMode::If, 0});
        return g;
    }
    Animator* animator(AnimatorController* g, const char* name = "anim") {
        auto* o = world.createObject(name);
        auto* a = o->addComponent<Animator>();
        a->setController(g);
        return a;
    }
    // Empties the journal as it returns it, so each check sees only the lines written since the
    // previous take().
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(AnimatorTest, EntersOnTheEntryStateThenLeavesByExitTimeWithHooksInOrder) {
    Animator* a = animator(abc());
    // The state is chosen at once; its hooks run in the frame's animation step.
    EXPECT_EQ(a->currentStateInfo().name, "A");
    EXPECT_EQ(a->currentStateInfo().fullPath, "Base Layer.A");
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(take(), (Lines{"enter A 0.00", "update A 0.00"}));
    frames(30); // 0.5 s: A's time reaches exactly 1 on the 30th frame after entering
    Lines j = take();
    // 30 updates of A, then its exit, B's enter and B's first update make 33 lines. The move
    // happens within one frame, and B starts at 0 in that same frame.
    ASSERT_EQ(j.size(), 33u);
    EXPECT_EQ(j[28], "update A 0.97");
    EXPECT_EQ((Lines(j.end() - 4, j.end())),
              (Lines{"update A 1.00", "exit A 1.00", "enter B 0.00", "update B 0.00"}));
    EXPECT_EQ(a->currentStateInfo().name, "B");
    EXPECT_TRUE(a->currentStateInfo().isName("Base Layer.B"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    auto* g = abc();
    g->addParameter("Unused", AnimatorParameterType::Trigger);
    Animator* a = animator(g);
    // One frame to enter A and 30 to play its 0.5 s, so B is entered on the 31st.
    frames(31);
    ASSERT_EQ(a->currentStateInfo().name, "B");
    take();
    a->setTrigger("Unused");
    frames(90); // B loops: no exit time, no trigger
    EXPECT_EQ(a->currentStateInfo().name, "B");
    // Normalized time counts whole loops as well: 90 frames are 1.5 s of a 1 s state, so it reads
    // 1.5 and does not wrap to 0.5.
    EXPECT_NEAR(a->normalizedTime(), 1.5, 1e-6);
    take();
    a->setTrigger("Go");
    EXPECT_TRUE(a->isTriggerSet("Go"));
    frames(1);
    // The old state is updated before its transition is taken: 91 / 60 = 1.5166..., so B reports
    // 1.52 twice and C then starts at 0.
    EXPECT_EQ(take(), (Lines{"update B 1.52", "exit B 1.52", "enter C 0.00", "update C 0.00"}));
    EXPECT_FALSE(a->isTriggerSet("Go"));
    EXPECT_TRUE(a->isTriggerSet("Unused")); // no transition named it
    // C does not loop and stays: its time grows past 1.
    frames(120);
    EXPECT_EQ(a->currentStateInfo().name, "C");
    EXPECT_NEAR(a->normalizedTime(), 2.0, 1e-6);
}

// An int compared with Equals / NotEqual meets the threshold rounded, and a threshold far
// beyond int's range equals no int (it once wrapped to 0 and matched a 0 parameter).
TEST_F(AnimatorTest, IntConditionsMeetTheirRoundedThresholdAndNoIntMeetsAHugeOne) {
    struct Case {
        AnimatorConditionMode mode;
        float threshold;
        int value;
        bool moves;
    };
    // 2.4 rounds to 2 and equals the value 2, while 2.6 rounds to 3 and does not. The huge
    // thresholds are paired with the value 0 because a threshold that wrapped to 0 would match it.
    const Case cases[] = {
        {AnimatorConditionMode::Equals, 2.4f, 2, true},
        {AnimatorConditionMode::Equals, 2.6f, 2, false},
        {AnimatorConditionMode::Equals, 3e38f, 0, false},
        {AnimatorConditionMode::Equals, -3e38f, 0, false},
        {AnimatorConditionMode::NotEqual, 3e38f, 0, true},
        {AnimatorConditionMode::NotEqual, 2.0f, 2, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case needs its own asset id, int0 to int5. The trace above takes n before it is
        // raised, so a failure shows the number used in the id.
        auto* g = graph("int" + std::to_string(n++));
        g->addParameter("N", AnimatorParameterType::Int);
        // A loops and has no exit time, so the condition alone decides whether the animator leaves
        // it.
        g->addState("A", 1.0f, true);
        g->addState("B", 1.0f);
        g->addTransition("A", "B").conditions.push_back({"N", c.mode, c.threshold});
        Animator* a = animator(g);
        a->setInteger("N", c.value);
        frames(2);
        EXPECT_EQ(a->currentStateInfo().name, c.moves ? "B" : "A");
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayReenterTheirTarget) {
    auto* g = abc();
    g->addParameter("Reset", AnimatorParameterType::Trigger);
    g->addTransition(AnimatorController::kAnyState, "A")
        .conditions.push_back({"Reset", AnimatorConditionMode::If, 0});
    Animator* a = animator(g);
    // Entered on the first frame, A has played 9 frames and stands at 0.30; the next frame brings
    // it to 10 / 30 = 0.33.
    frames(10);
    take();
    a->setTrigger("Reset");
    frames(1);
    EXPECT_EQ(take(), (Lines{"update A 0.33", "exit A 0.33", "enter A 0.00", "update A 0.00"}));
    // The any-state transition was added last, so back() is that one. The vector is edited
    // directly while an animator plays the graph, hence the invalidate() that follows.
    g->transitions.back().canTransitionToSelf = false;
    g->invalidate();
    a->setTrigger("Reset");
    frames(1);
    EXPECT_EQ(take(), (Lines{"update A 0.03"}));
    // A transition that is refused does not consume its trigger, so it stays set.
    EXPECT_TRUE(a->isTriggerSet("Reset"));
}

TEST_F(AnimatorTest, ReplayRestartsTheStateFromANormalizedTime) {
    Animator* a = animator(abc());
    // Leaves A at 5 / 30 = 0.17, the time its exit line must show even though replay has already
    // moved the animator to 0.75.
    frames(6);
    take();
    a->replay(0.75f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f); // at once
    frames(1);
    EXPECT_EQ(take(), (Lines{"exit A 0.17", "enter A 0.75", "update A 0.75"}));
    frames(7); // 0.75 + 7 × (1/60 ÷ 0.5) = 0.9833...
    EXPECT_NEAR(a->normalizedTime(), 0.75 + 7.0 / 30.0, 1e-6);
    // Two replays before a step: one exit, one enter at the last time.
    take();
    a->replay(0.1f);
    a->replay(0.2f);
    frames(1);
    // The exit shows 0.9833... as 0.98, the time A really reached. The 0.1 of the first replay
    // never gets to a hook, because the second one replaced it before the step.
    EXPECT_EQ(take(), (Lines{"exit A 0.98", "enter A 0.20", "update A 0.20"}));
    // A state can be named by its full path as well as by its short name, and like replay this
    // changes the state info at once.
    EXPECT_TRUE(a->play("Base Layer.C", 0, 0.5f));
    EXPECT_EQ(a->currentStateInfo().name, "C");
    EXPECT_FALSE(a->play("Nowhere"));
    EXPECT_TRUE(log.contains("has no state 'Nowhere'"));
}

TEST_F(AnimatorTest, ANewGraphRestartsWithFreshHooksAndDefaultsWithoutExitCalls) {
    auto* g = abc();
    g->parameters.push_back({"Speed", AnimatorParameterType::Float, 2.5f, 0, false});
    g->invalidate();
    Animator* a = animator(g);
    frames(1);
    // Moves the value away from its default, so that reading 2.5 again later proves the parameters
    // were reset.
    a->setFloat("Speed", 9);
    a->replay(0);
    frames(1);
    // One enter from the first frame and one from the replay: a replay keeps the hook copy,
    // whereas setting the graph again makes a new one with a count of 0.
    EXPECT_EQ(a->findHook<JournalHook>("A")->enters, 2);
    take();
    a->setController(g); // the same graph again
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 2.5f);
    EXPECT_EQ(a->findHook<JournalHook>("A")->enters, 0); // a fresh copy
    frames(1);
    EXPECT_EQ(take(), (Lines{"enter A 0.00", "update A 0.00"})); // no exit of the old run
    a->setController(nullptr);
    EXPECT_FALSE(a->isPlaying());
    frames(3);
    EXPECT_TRUE(journal.empty());
    a->setBool("Any", true); // a warning, no crash
    EXPECT_TRUE(log.contains("plays no graph"));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnHookCopiesThatKeepTheirFields) {
    auto* g = abc();
    Animator* a = animator(g, "a");
    Animator* b = animator(g, "b");
    frames(1);
    auto* ha = a->findHook<JournalHook>("A");
    auto* hb = b->findHook<JournalHook>("A");
    ASSERT_NE(ha, hb);
    // The graph's own hook is only the pattern for the copies. The last check of this test finds
    // its count still 0, as no animator runs it.
    EXPECT_NE(ha, g->states[0].hooks[0].get());
    EXPECT_NE(ha->instanceId(), hb->instanceId());
    a->replay(0);
    a->replay(0);
    frames(1);
    a->replay(0);
    frames(1);
    // First entry, then one enter for the two replays that share a step, then one for the single
    // replay: 1 + 1 + 1 = 3.
    EXPECT_EQ(ha->enters, 3);
    EXPECT_EQ(hb->enters, 1);
    EXPECT_EQ(static_cast<JournalHook*>(g->states[0].hooks[0].get())->enters, 0);
}

TEST_F(AnimatorTest, AHookMayReplaceTheGraphWhileItRuns) {
    auto* next = graph("next");
    next->addState("N");
    next->addHook<JournalHook>("N").journal = &journal;
    auto* g = graph("swap");
    g->addState("S");
    g->addHook<SwapHook>("S").next = next;
    g->addHook<JournalHook>("S").journal = &journal; // dropped: the swap came first
    Animator* a = animator(g);
    frames(1);
    // The swap ends the old run in the middle of its hook list, so S's second hook is never
    // called, and N's enter waits for the next frame.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a->currentStateInfo().name, "N");
    frames(1);
    EXPECT_EQ(take(), (Lines{"enter N 0.00", "update N 0.00"}));
    // An entry state that gives its own graph again restarts once a frame, no deeper.
    g->states[0].hooks[0]->setName("self");
    // Changes the graph's hook, not a running copy; the setController call below makes new copies
    // that carry the new pointer.
    static_cast<SwapHook*>(g->states[0].hooks[0].get())->next = g;
    a->setController(g);
    frames(5);
    EXPECT_EQ(a->currentStateInfo().name, "S");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(AnimatorTest, AHookMayDestroyItsAnimatorAtOnce) {
    auto* g = graph("doom");
    g->addState("S");
    g->addHook<DestroyHook>("S");
    g->addHook<JournalHook>("S").journal = &journal;
    animator(g, "a");
    Animator* b = animator(abc(), "b");
    frames(2);
    EXPECT_EQ(world.find("a"), nullptr);
    // On a, both enters run before any update, so S is journalled once; the destroying hook's
    // update then cuts off the journal hook behind it. Animator b plays on in the same step, and
    // its second frame gives 1 / 30 = 0.03.
    EXPECT_EQ(take(), (Lines{"enter S 0.00", "enter A 0.00", "update A 0.00", "update A 0.03"}));
    EXPECT_EQ(world.system<AnimationSystem>().size(), 1u);
    EXPECT_EQ(b->currentStateInfo().name, "A");
}

TEST_F(AnimatorTest, AHookWhoseListDestroysTheAnimatorLivesUntilItReturns) {
    auto* g = graph("linger");
    g->addState("S");
    g->addHook<LingerHook>("S");
    Animator* a = animator(g, "a");
    animator(abc(), "b");
    bool gone = false;
    // Fields are set on the animator's copy, so the flag follows that copy's lifetime and not that
    // of the graph's hook.
    auto* hook = a->findHook<LingerHook>();
    hook->journal = &journal;
    hook->gone = &gone;
    // The second callback proves that the list finishes its round even though the first one
    // destroyed the animator owning the hook and its list.
    hook->onUpdate.add([&] { world.destroyImmediate(&a->object()); });
    hook->onUpdate.add([&] { journal.push_back("second callback"); });
    frames(1);
    EXPECT_EQ(world.find("a"), nullptr);
    EXPECT_EQ(take(), (Lines{"second callback", "hook alive after its list", "enter A 0.00",
                             "update A 0.00"}));
    EXPECT_TRUE(gone); // released when the step ended
    frames(1);
    EXPECT_EQ(take(), (Lines{"update A 0.03"}));
}

TEST_F(AnimatorTest, LoopingExitTimeFiresAtEachPassWhenItsConditionHolds) {
    auto* g = graph("loop");
    g->addParameter("Ready", AnimatorParameterType::Bool);
    g->addState("Idle", 1.0f, true);
    g->addState("Done");
    auto& t = g->addTransition("Idle", "Done");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.conditions.push_back({"Ready", AnimatorConditionMode::If, 0});
    Animator* a = animator(g);
    // Idle stands at 39 / 60 = 0.65. The pass at 0.5 went by unused, and setting Ready now does
    // not make up for it: the next chance is at 1.5.
    frames(40); // past 0.5 with Ready false
    a->setBool("Ready", true);
    frames(50); // 1.48, not yet at 1.5
    EXPECT_EQ(a->currentStateInfo().name, "Idle");
    // 90 frames after entry the time is exactly 1.5, the second pass of the 0.5 mark.
    frames(1);
    EXPECT_EQ(a->currentStateInfo().name, "Done");
    EXPECT_TRUE(a->getBool("Ready")); // bools are not consumed
}

TEST_F(AnimatorTest, AnimationEventsReachTheComponentsOfTheObject) {
    auto* g = graph("events");
    g->addState("Loop", 0.5f, true);
    g->states[0].events.push_back({0.0f, "TriggerEvent", 0});
    // Event times are in seconds, so 0.25 is the middle of this 0.5 s state.
    g->states[0].events.push_back({0.25f, "TriggerEvent", 1});
    Animator* a = animator(g);
    auto* probe = a->object().addComponent<EventProbe>();
    // A probe on another object, which must stay empty: events go only to the animator's own
    // object.
    auto* other = world.createObject("other")->addComponent<EventProbe>();
    frames(1);
    EXPECT_EQ(probe->got, (std::vector<std::pair<std::string, int>>{{"TriggerEvent", 0}}));
    frames(30); // one play-through: the 1 at 0.25 s, the 0 again at 0.5 s
    EXPECT_EQ(probe->got.size(), 3u);
    EXPECT_EQ(probe->got[1].second, 1);
    EXPECT_EQ(probe->got[2].second, 0);
    EXPECT_TRUE(other->got.empty());
    // A disabled component gets no events. The next 30 frames are another full loop and would
    // otherwise add two entries.
    probe->setEnabled(false);
    frames(30);
    EXPECT_EQ(probe->got.size(), 3u);
}

TEST_F(AnimatorTest, ParametersByNameAndTheirMistakes) {
    auto* g = graph("params");
    g->addState("S");
    g->parameters.push_back({"F", AnimatorParameterType::Float, 0.5f, 0, false});
    g->parameters.push_back({"I", AnimatorParameterType::Int, 0, 3, false});
    g->parameters.push_back({"B", AnimatorParameterType::Bool, 0, 0, true});
    g->invalidate();
    Animator* a = animator(g);
    EXPECT_FLOAT_EQ(a->getFloat("F"), 0.5f);
    EXPECT_EQ(a->getInteger("I"), 3);
    EXPECT_TRUE(a->getBool("B"));
    a->setInteger("I", 7);
    a->setBool("B", false);
    EXPECT_EQ(a->getInteger("I"), 7);
    EXPECT_FALSE(a->getBool("B"));
    // A setter of the wrong type, or for an unknown name, changes nothing and logs a line that
    // does not count as an error.
    a->setFloat("I", 1.0f);
    a->setBool("Missing", true);
    EXPECT_EQ(a->getInteger("I"), 7);
    EXPECT_TRUE(log.contains("Animator 'anim' parameter 'I' is of type Int, not Float"));
    EXPECT_TRUE(log.contains("Animator 'anim' has no parameter 'Missing'"));
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(AnimatorTest, DisabledAnimatorsStandStillAndRestartWhenEnabled) {
    Animator* a = animator(abc());
    // B was entered on the 31st frame, so the animator is 9 frames into it when it is disabled.
    frames(40);
    ASSERT_EQ(a->currentStateInfo().name, "B");
    a->setEnabled(false);
    take();
    frames(10);
    EXPECT_TRUE(journal.empty());
    a->setEnabled(true);
    // Enabling starts over at the entry state and not in B, and as with a new graph the hooks are
    // called from the next frame on.
    EXPECT_EQ(a->currentStateInfo().name, "A");
    frames(1);
    EXPECT_EQ(take(), (Lines{"enter A 0.00", "update A 0.00"}));
    world.destroyImmediate(&a->object());
    frames(1);
    // A destroyed animator must also leave the system's list, which would otherwise keep stepping
    // it.
    EXPECT_EQ(world.system<AnimationSystem>().size(), 0u);
}

TEST_F(AnimatorTest, GraphProblemsAreErrorLinesNamingTheGraph) {
    auto* g = graph("broken");
    g->addParameter("Go", AnimatorParameterType::Trigger);
    g->addParameter("N", AnimatorParameterType::Int);
    // Each faulty entry breaks one rule, so the total below can be exact. The transition to Q has
    // an exit time, for example, so its unknown target is its only fault.
    g->addState("A", 0);
    g->addState("A");
    g->entryState = "Z";
    g->addTransition("A", "Q").hasExitTime = true;
    g->addTransition("A", "A");
    g->addTransition("A", "A").conditions.push_back({"N", AnimatorConditionMode::If, 0});
    g->addTransition("A", "A").conditions.push_back({"Nope", AnimatorConditionMode::If, 0});
    Animator* a = animator(g);
    EXPECT_TRUE(log.containsError("AnimatorController 'broken': state 'A' is declared twice"));
    EXPECT_TRUE(log.containsError("'broken': state 'A': length 0 must be more than 0; 1 is used"));
    EXPECT_TRUE(log.containsError("'broken': entry state 'Z' is not a state; 'A' is used"));
    EXPECT_TRUE(log.containsError("transition 0 (A -> Q): 'Q' is not a state"));
    EXPECT_TRUE(
        log.containsError("transition 1 (A -> A): has neither an exit time nor a condition"));
    EXPECT_TRUE(log.containsError("condition If does not apply to Int parameter 'N'"));
    EXPECT_TRUE(log.containsError("condition on unknown parameter 'Nope'"));
    // Two errors for the states, one for the entry state and one for each of the four transitions.
    // All are logged when the animator takes the graph, before any frame runs.
    EXPECT_EQ(log.errorCount(), 7u);
    // One frame to enter and 120 to play: with the length of 0 replaced by 1 s, A reaches 2.0, and
    // none of the rejected transitions moves or restarts it.
    frames(121); // plays on what is sound: A of 1 s, staying
    EXPECT_NEAR(a->normalizedTime(), 2.0, 1e-6);
    auto* empty = graph("empty");
    animator(empty, "b");
    frames(1);
    EXPECT_TRUE(log.containsError("AnimatorController 'empty': has no states"));
}

// ---- the graph format of content packs -----------------------------------

struct Context : content::LoadContext {
    explicit Context(World& w) : w_(w) {}
    World& world() override { return w_; }
    void error(const content::Node& at, const std::string& m) override {
        errors.push_back(at.pointer() + ": " + m);
    }
    std::string location(const content::Node& at) override { return at.pointer(); }
    void errorAt(const std::string& where, const std::string& m) override {
        errors.push_back(where + ": " + m);
    }
    // Deferred work is only queued here; the test must run it after readFields, before the graph
    // is used.
    void defer(std::function<void()> f) override { fixups.push_back(std::move(f)); }
    Asset* asset(const std::string& id) override { return w_.assets().find(id); }
    SceneObject* sceneObject(const std::string& path) override { return w_.find(path); }
    Asset* fileAsset(const content::Node&, std::type_index, const std::string&) override {
        return nullptr;
    }
    std::optional<std::string> packPath(const content::Node&, const std::string&) override {
        return std::nullopt;
    }
    World& w_;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> fixups;
};

struct CountingHook : StateHookOf<CountingHook> {
    int step = 1;
    // Not registered below, so content can set step but not this sum.
    int total = 0;
    void stateUpdate(Animator&, const AnimatorStateInfo&, int) override { total += step; }
};

} // namespace

// The quoted name is what a hook's "type" in the JSON must say, and the base lets the type be used
// where a StateHook is wanted.
ROOMQUEST_REGISTER(CountingHook, "TestCountingHook") {
    t.base<StateHook>();
    t.field("step", &CountingHook::step);
}

namespace {

TEST_F(AnimatorTest, GraphsReadFromContentWithTheirHooks) {
    std::string err;
    auto doc = content::JsonDocument::parse(R"({
        "parameters": [{"name": "NextState", "type": "Trigger"}],
        "entryState": "Talk",
        "states": [
            {"name": "Talk", "length": 2, "hooks": [{"type": "TestCountingHook", "step": 3}],
             "events": [{"time": 1, "function": "TriggerEvent", "intParameter": 2}]},
            {"name": "End", "loop": true}],
        "transitions": [{"from": "Talk", "to": "End", "conditions":
            [{"parameter": "NextState", "mode": "If"}]}]})",
                                            err);
    ASSERT_TRUE(doc) << err;
    auto* g = graph("talk");
    Context ctx(world);
    const auto* type = content::Registry::instance().find("AnimatorController");
    ASSERT_NE(type, nullptr);
    content::Registry::instance().readFields(*type, g, *doc->root(), ctx);
    // A fixup may report errors too, so the error list is checked only after all of them have run.
    for (auto& f : ctx.fixups)
        f();
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    // The loader wrote the graph's fields directly, so the graph is invalidated before an animator
    // takes it.
    g->invalidate();
    Animator* a = animator(g);
    frames(10);
    // Ten updates, the one on the entry frame included, each add the loaded step of 3. The default
    // step of 1 would give 10.
    EXPECT_EQ(a->findHook<CountingHook>()->total, 30);
    a->setTrigger("NextState");
    frames(1);
    EXPECT_EQ(a->currentStateInfo().name, "End");

    auto bad = content::JsonDocument::parse(
        R"({"states": [{"name": "X", "hooks": [{"type": "Animator"}, {"step": 1}]}]})", err);
    ASSERT_TRUE(bad);
    // Reuses the context, whose error list was found empty above, so the two errors counted next
    // come from this document alone.
    content::Registry::instance().readFields(*type, graph("bad"), *bad->root(), ctx);
    ASSERT_EQ(ctx.errors.size(), 2u);
    // Each error names the exact JSON node: the "type" value when the type is wrong, and the hook
    // itself when the key is absent. The second one also shows that a bad hook does not stop the
    // reading of the next.
    EXPECT_NE(ctx.errors[0].find("/states/0/hooks/0/type: 'Animator' cannot be made here"),
              std::string::npos);
    EXPECT_NE(ctx.errors[1].find("/states/0/hooks/1: missing \"type\""), std::string::npos);
}

} // namespace
