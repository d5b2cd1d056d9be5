/*
 * Runs an app state machine asset and the controllers that follow it, and compares the exact order
 * of their callbacks. ChangeAppState() moves the current state to lastState, stores the new one
 * and raises the change event; each controller then compares both with its own state and answers
 * with enter, leave or nothing. A controller joins in at its first frame, so tests run a frame and
 * clear the journal before the change they look at. The last test covers ResetAsset, which
 * restores variables after a scene load.
 */
#include "framework/events/GameEventListener.h"
#include "framework/states/AppStateController.h"
#include "framework/states/AppStateManager.h"
#include "framework/states/ResetAsset.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

using Lines = std::vector<std::string>;

// The members are initialised from top to bottom before the constructor body runs, so the event
// and the three states exist when the machine is wired. j is the journal that the callbacks write
// to.
struct States : test::TestWorld {
    GameEvent* changed = world.assets().create<GameEvent>("changed");
    DenumVariable* A = world.assets().create<DenumVariable>("A");
    DenumVariable* B = world.assets().create<DenumVariable>("B");
    DenumVariable* C = world.assets().create<DenumVariable>("C");
    AppStateManager* machine = nullptr;
    Lines j;

    States() {
        // As a loader does: fields first, then the asset is enabled.
        auto m = std::make_unique<AppStateManager>();
        m->onStateChange = changed;
        m->startState = A;
        m->lastState = C; // stored with the asset
        // Taken before the move below, which leaves m empty.
        machine = m.get();
        // Enabling copies startState to actualState, so startState has to be set before this call.
        world.assets().add(std::move(m), "machine", true);
    }

    AppStateController* controller(const std::string& name, DenumVariable* state,
                                   bool forceInit = false) {
        auto* c = world.createObject(name)->addComponent<AppStateController>();
        c->stateManager = machine;
        c->state = state;
        c->forceInit = forceInit;
        // The name is captured by value because the callbacks outlive this function.
        c->onInitState.add([this, name] { j.push_back(name + ".init"); });
        c->onEnterState.add([this, name] { j.push_back(name + ".enter"); });
        c->onLeaveState.add([this, name] { j.push_back(name + ".leave"); });
        return c;
    }
};

TEST_F(States, EnablingTakesTheStartStateSilently) {
    int raises = 0;
    changed->RegisterDelegate(engine::Delegate<>::make([&] { ++raises; }));
    EXPECT_EQ(machine->actualState, A);
    EXPECT_EQ(machine->lastState, C);
    EXPECT_EQ(raises, 0);
}

TEST_F(States, FirstFrameEntersOrInitialises) {
    controller("a", A);
    controller("b", B);
    controller("forced", B, true);
    EXPECT_TRUE(j.empty()); // nothing before the first frame
    frames(1);
    // The machine is in A: a matches and enters, b does not and only initialises, and forceInit
    // makes the third one enter although its state is B.
    EXPECT_EQ(j, (Lines{"a.enter", "b.init", "forced.enter"}));
}

TEST_F(States, ChangesEnterAndLeave) {
    controller("a", A);
    controller("b", B);
    controller("c", C);
    // A controller without a state belongs to "no state" and is entered when the machine is set to
    // null.
    controller("none", nullptr);
    frames(1);
    j.clear();

    machine->ChangeAppState(B);
    EXPECT_EQ(j, (Lines{"a.leave", "b.enter"}));
    EXPECT_EQ(machine->lastState, A);

    j.clear();
    machine->ChangeAppState(B); // again: entered again, never left
    EXPECT_EQ(j, (Lines{"b.enter"}));
    // Even a repeated change moves the current state to lastState, so both are B now. A match with
    // the current state wins over one with the last, hence no leave.
    EXPECT_EQ(machine->lastState, B);

    j.clear();
    machine->ChangeAppState(nullptr); // no state
    EXPECT_EQ(j, (Lines{"b.leave", "none.enter"}));
    EXPECT_EQ(machine->actualState, nullptr);
}

TEST_F(States, PacksAnswerFirstThenControllersInOrderOfTheirFirstFrames) {
    controller("first", B);
    frames(1);
    controller("second", B);
    auto* l = world.createObject("pack")->addComponent<GameEventListener>();
    // Disabled while it is filled in, since the packs register with their events on enabling. It
    // registers after "first" but is still answered before it.
    l->setEnabled(false);
    l->eventPacks.resize(1);
    l->eventPacks[0].Event = changed;
    l->eventPacks[0].Response.add([this] { j.push_back("pack"); });
    l->setEnabled(true);
    frames(1);
    j.clear();
    machine->ChangeAppState(B);
    EXPECT_EQ(j, (Lines{"pack", "first.enter", "second.enter"}));
}

TEST_F(States, NestedChangeRunsToItsEndInsideTheOuterOne) {
    controller("a", A);
    auto* b = controller("b", B);
    controller("c", C);
    frames(1);
    j.clear();
    bool once = true;
    // Added after the fixture's own callback, so "b.enter" is in the journal before the nested
    // change starts.
    b->onEnterState.add([&] {
        if (std::exchange(once, false))
            machine->ChangeAppState(C);
    });
    machine->ChangeAppState(B);
    // Outer change A -> B reaches a and b; b moves on to C, which b leaves and c enters;
    // then the outer walk reaches c, which sees C and enters again.
    EXPECT_EQ(j, (Lines{"a.leave", "b.enter", "b.leave", "c.enter", "c.enter"}));
    EXPECT_EQ(machine->actualState, C);
    // The nested change started from B, and the outer one writes nothing back once its walk ends.
    EXPECT_EQ(machine->lastState, B);
}

TEST_F(States, DisabledControllersFollowDestroyedOnesDoNot) {
    auto* b = controller("b", B);
    auto* gone = controller("gone", B);
    frames(1);
    j.clear();
    // Disabling a controller does not detach it from the event, while destroying it does; one
    // delegate is left at the end.
    b->setEnabled(false);
    world.destroyImmediate(&gone->object());
    machine->ChangeAppState(B);
    EXPECT_EQ(j, (Lines{"b.enter"}));
    EXPECT_EQ(changed->delegateCount(), 1u);
}

TEST_F(States, ControllerOperationsAndWiringErrors) {
    auto* b = controller("b", B);
    b->nextState = C;
    // No frame has run yet: the operations work on the machine directly and do not need the
    // controller to have started.
    b->GoNextState();
    EXPECT_EQ(machine->actualState, C);
    b->ChangeAppState(A);
    EXPECT_EQ(machine->actualState, A);

    auto* loose = controller("loose", A);
    // Cleared before the first frame, so both the explicit call and the start-up report the
    // missing machine, each naming its own step.
    loose->stateManager = nullptr;
    loose->GoNextState();
    frames(1);
    EXPECT_TRUE(
        log.containsError("AppStateController 'loose': GoNextState: stateManager is not set"));
    EXPECT_TRUE(
        log.containsError("AppStateController 'loose': first frame: stateManager is not set"));

    machine->QuitApp();
    EXPECT_TRUE(device().quitRequested());
}

TEST_F(States, ResetAssetResetsFloatsThenIntsAfterEachLoad) {
    auto* f = world.assets().create<FloatVariable>("f");
    auto* i = world.assets().create<IntVariable>("i");
    f->DefaultValue = 1.5f;
    i->DefaultValue = 3;
    f->onChange.add([&] { j.push_back("float " + std::to_string(f->Value())); });
    i->onChange.add([&] { j.push_back("int " + std::to_string(i->Value())); });
    world.scenes().addScene(0, "zero", [](engine::World&, engine::Scene&) {});

    auto* obj = world.createObject("reset");
    // The load would otherwise destroy this object before it could reset anything.
    world.dontDestroyOnLoad(obj);
    auto* r = obj->addComponent<ResetAsset>();
    // The empty slot is reported with its index and does not stop the other resets.
    r->intList = {i, nullptr};
    r->floatList = {f};
    // Assigning a value does not call onChange by itself, so the journal is still empty when the
    // scene loads.
    f->Value(9);
    i->Value(9);
    world.scenes().loadScene(0);
    frames(1);
    // Floats come first although the int list was filled first.
    EXPECT_EQ(j, (Lines{"float 1.500000", "int 3"}));
    EXPECT_TRUE(log.containsError("ResetAsset 'reset': intList[1] is not set"));

    j.clear();
    world.destroyImmediate(obj);
    // With the component gone, a further load must not reach the variables.
    world.scenes().loadScene(0);
    frames(1);
    EXPECT_TRUE(j.empty());
}

} // namespace
