// Callback entries whose target is a state hook of a graph: {"graph", "state", "hook"}.
// The call reaches the copy of that hook in each animator standing in the state.

#include "engine/animation/Animator.h"
#include "engine/animation/StateHook.h"
#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "tests/engine/content/PackLoad.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::content;

namespace {

// Runs onEnter when its state is entered and counts the calls it gets.
struct HtTally : StateHookOf<HtTally> {
    // calls tells how often the hook was reached and sum tells by which entry: the entry of Roll's
    // first hook adds 10, the probe's adds 1.
    int calls = 0;
    int sum = 0;
    CallbackList<> onEnter;
    void stateEnter(Animator&, const AnimatorStateInfo&, int) override { onEnter.invoke(); }
    void Add(int n) {
        ++calls;
        sum += n;
    }
};

// Sits on a scene object outside the graph. The test invokes onHit by hand to send a call into a
// state from there.
struct HtProbe : Component {
    CallbackList<> onHit;
};

} // namespace

// The pack's JSON finds the type and its members by these strings, so "op": "Add" and "onEnter"
// must match them exactly. The base call makes HtTally known as a state hook, the kind of type a
// state lists under "hooks".
ROOMQUEST_REGISTER(HtTally, "HtTally") {
    t.base<StateHook>();
    t.field("onEnter", &HtTally::onEnter);
    t.op("Add", &HtTally::Add);
}
ROOMQUEST_REGISTER(HtProbe, "HtProbe") {
    t.field("onHit", &HtProbe::onHit);
}

namespace {

// Two guides play the graph; "Roll" has two hooks, the first of which calls the second
// on enter.
void writePack(const test::PackFolder& pack, const std::string& probeHits) {
    pack.write("project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0,
        "files": "scenes"}], "graphs": "graphs"})");
    // Roll is the entry state, so its hook 0 makes the call with 10 as soon as a guide enters the
    // graph. Hook 1 and Idle's hook have no entries and just count.
    pack.write("graphs/g.json", R"({"graphs": [{"id": "g",
        "parameters": [{"name": "Go", "type": "Trigger"}],
        "entryState": "Roll",
        "states": [
          {"name": "Roll", "hooks": [
            {"type": "HtTally", "onEnter": [{"target": {"graph": "g", "state": "Roll", "hook": 1},
                                             "op": "Add", "arg": 10}]},
            {"type": "HtTally"}]},
          {"name": "Idle", "hooks": [{"type": "HtTally"}]}],
        "transitions": [{"from": "Roll", "to": "Idle", "conditions": [{"parameter": "Go"}]}]}]})");
    // probeHits is pasted in as the whole JSON array of onHit. Probe has to stay the third object,
    // because the error test looks for /objects/2.
    pack.write("scenes/00.json", R"({"objects": [
        {"name": "Guide A", "components": [{"type": "Animator", "controller": "g"}]},
        {"name": "Guide B", "components": [{"type": "Animator", "controller": "g"}]},
        {"name": "Probe", "components": [{"type": "HtProbe", "onHit": )" +
                                     probeHits + "}]}]}");
}

class HookTargetTest : public test::PackLoad {
protected:
    // Gives the guide's own copy of a hook of Roll, also after the guide has left that state. The
    // cast is unchecked and holds because both hooks of Roll are HtTally; i is 0 or 1.
    HtTally* rollHook(const char* guide, size_t i) {
        auto* a = world.find(guide)->getComponent<Animator>();
        return static_cast<HtTally*>(a->hooksOf("Roll")[i].get());
    }
};

TEST_F(HookTargetTest, CallsReachTheCopiesOfTheAnimatorsStandingInTheState) {
    writePack(pack,
              R"([{"target": {"graph": "g", "state": "Roll", "hook": 1}, "op": "Add", "arg": 1}])");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(2);
    // Each guide's enter reached both guides' copies of the second hook.
    EXPECT_EQ(rollHook("Guide A", 1)->sum, 20);
    // Two enters of 10 each make 20. A call that reached just the entering guide's copy would
    // leave 10 here.
    EXPECT_EQ(rollHook("Guide B", 1)->sum, 20);
    // The index in the target picks one hook of the state, so hook 0 gets nothing although it is
    // the caller.
    EXPECT_EQ(rollHook("Guide A", 0)->calls, 0);

    auto& hit = world.find("Probe")->getComponent<HtProbe>()->onHit;
    hit.invoke();
    // Two calls came from the enters and the third from the probe.
    EXPECT_EQ(rollHook("Guide A", 1)->calls, 3);
    EXPECT_EQ(rollHook("Guide B", 1)->calls, 3);

    // Guide B leaves the state: only A's copy is called; the graph's own hook never is.
    world.find("Guide B")->getComponent<Animator>()->setTrigger("Go");
    frames(1);
    hit.invoke();
    EXPECT_EQ(rollHook("Guide A", 1)->calls, 4);
    // B keeps the 3 calls it had, as its copy in Roll is no longer reached.
    EXPECT_EQ(rollHook("Guide B", 1)->calls, 3);
    // states[0] is Roll as the graph asset holds it, apart from the copies in the animators.
    auto* graph = world.assets().get<AnimatorController>("g");
    EXPECT_EQ(static_cast<HtTally*>(graph->states[0].hooks[1].get())->calls, 0);

    // Nobody in the state: the call does nothing.
    world.find("Guide A")->getComponent<Animator>()->setTrigger("Go");
    frames(1);
    hit.invoke();
    EXPECT_EQ(rollHook("Guide A", 1)->calls, 4);
    // A call that finds nobody in the state is not logged as an error either.
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(HookTargetTest, BadHookTargetsAreLoadErrorsNamingWhatIsWrong) {
    struct Case {
        const char* target;
        const char* message;
    };
    // Each target has one thing wrong. An index of -1 gets the same message as an absent one,
    // while an index past the end is told how many hooks the state has.
    const Case cases[] = {
        {R"({"graph": "nope", "state": "Roll", "hook": 0})", "no graph with id 'nope'"},
        {R"({"graph": "g", "state": "Spin", "hook": 0})",
         "graph 'g' has no state 'Spin' (states: Roll, Idle)"},
        {R"({"graph": "g", "state": "Idle", "hook": 1})",
         "state 'Idle' of graph 'g' has 1 hooks, no hook 1"},
        {R"({"graph": "g", "state": "Roll"})", "a hook target needs the \"hook\""},
        {R"({"graph": "g", "state": "Roll", "hook": -1})", "a hook target needs the \"hook\""},
        {R"({"graph": "g", "hook": 0})", "a hook target needs the \"state\""},
        {R"({"graph": "g", "state": "Roll", "hook": 0, "layer": 0})",
         "unknown member 'layer' of a hook target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        test::PackFolder broken;
        writePack(broken,
                  std::string(R"([{"target": )") + c.target + R"(, "op": "Add", "arg": 1}])");
        World w;
        std::vector<LoadError> errs;
        EXPECT_FALSE(Pack::load(w, broken.path(), errs));
        std::string all;
        bool found = false;
        for (auto& e : errs) {
            all += e.text() + "\n";
            // rfind from position 0 tests for a prefix, so the error may point at the entry itself
            // or at a member deeper inside it.
            found = found ||
                    (e.where.rfind("scenes/00.json: /objects/2/components/0/onHit/0", 0) == 0 &&
                     e.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << all;
    }
}

} // namespace
