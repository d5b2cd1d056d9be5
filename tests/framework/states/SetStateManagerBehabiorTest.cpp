/*
 * Checks the animator hook that changes an app state machine when its animation state is entered.
 * A small graph goes from Idle to ToMap to ToNone on one trigger, and the two target states carry
 * a hook pointing at the machine. The test counts raises of the change event, so an extra change
 * on update or exit would show up as a higher number.
 */
#include "framework/states/SetStateManagerBehabior.h"
#include "engine/animation/Animator.h"
#include "framework/states/AppStateManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

using SetStateHook = test::TestWorld;

TEST_F(SetStateHook, EnteringTheStateMovesTheMachineOnlyOnEnter) {
    auto* changed = world.assets().create<GameEvent>("changed");
    auto* menu = world.assets().create<DenumVariable>("Menu");
    auto* map = world.assets().create<DenumVariable>("Map");
    auto* machine = world.assets().create<AppStateManager>("machine");
    machine->onStateChange = changed;
    // Done before the counter is registered, so this change is not counted; it gives lastState a
    // known value for later.
    machine->ChangeAppState(menu);
    int raises = 0;
    changed->RegisterDelegate(Delegate<>::make([&] { ++raises; }));

    auto* g = world.assets().create<AnimatorController>("g");
    g->addParameter("Go", AnimatorParameterType::Trigger);
    g->addState("Idle");
    g->addState("ToMap");
    g->addState("ToNone");
    g->addTransition("Idle", "ToMap").conditions.push_back({"Go", AnimatorConditionMode::If, 0});
    // Both transitions wait for the same trigger. The first one uses it up, so the graph rests in
    // ToMap until it is set again.
    g->addTransition("ToMap", "ToNone").conditions.push_back({"Go", AnimatorConditionMode::If, 0});
    auto& toMap = g->addHook<SetStateManagerBehabior>("ToMap");
    toMap.m_AppStateManager = machine;
    toMap.newState = map;
    g->addHook<SetStateManagerBehabior>("ToNone").m_AppStateManager = machine;
    auto* a = world.createObject("anim")->addComponent<Animator>();
    a->setController(g);
    frames(5);
    // Idle has no hook, so running the graph there leaves the machine alone.
    EXPECT_EQ(raises, 0);
    a->setTrigger("Go");
    frames(30); // enters ToMap once, stays: no update or exit effect
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(machine->actualState, map);
    EXPECT_EQ(machine->lastState, menu);
    a->setTrigger("Go");
    frames(1);
    EXPECT_EQ(raises, 2);
    EXPECT_EQ(machine->actualState, nullptr); // an unset newState is "no state"
    EXPECT_EQ(machine->lastState, map);

    // Without a machine: a wiring error naming the place, and nothing else.
    g->addState("Lost");
    g->addHook<SetStateManagerBehabior>("Lost");
    a->setController(g); // hooks are copied when the animator is given the graph
    // Goes straight to the state, which has no transition leading to it.
    a->play("Lost");
    frames(1);
    EXPECT_TRUE(
        log.containsError("SetStateManagerBehabior 'anim/Lost': m_AppStateManager is unset"));
    EXPECT_EQ(raises, 2);
}

} // namespace
