/*
 * Runs the components and the asset that answer events, the timer and lifecycle components, and
 * the 2D contact component inside a test world with a controlled clock. Listener packs register
 * with their event when their component is enabled. A raise answers at once or, with a delay, in a
 * later frame. The timing tests step the clock by whole frames at 60 per second. The contact tests
 * first call the handler directly and then let the physics engine produce the same calls.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/events/BasicsEvent.h"
#include "framework/events/GameEventCollider2D.h"
#include "framework/events/GameEventListener.h"
#include "framework/events/GlogalGameEventListener.h"
#include "framework/events/TimedEvent.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace game;

namespace {

using Lines = std::vector<std::string>;

struct Components : test::TestWorld {
    GameEvent* event = world.assets().create<GameEvent>("event");
    Lines j;

    // A GameEventListener with one pack on `e` answering by writing `name`.
    GameEventListener* listener(const std::string& name, GameEvent* e, float delay = 0) {
        auto* l = world.createObject(name)->addComponent<GameEventListener>();
        // Packs are set while the component is disabled, as a loader does.
        l->setEnabled(false);
        // Packs have to be complete before the component is enabled again, because that is when
        // they register with their event.
        l->eventPacks.resize(1);
        l->eventPacks[0].Event = e;
        l->eventPacks[0].delay = delay;
        // The name is copied into the callback, since the parameter is gone by the time the event
        // is raised.
        l->eventPacks[0].Response.add([this, name] { j.push_back(name); });
        l->setEnabled(true);
        return l;
    }
};

// The delegate was registered first and still comes last. Among the components, B registered later
// and answers first.
TEST_F(Components, ListenersAnswerLastRegisteredFirstAndBeforeDelegates) {
    event->RegisterDelegate(engine::Delegate<>::make([this] { j.push_back("delegate"); }));
    listener("A", event);
    listener("B", event);
    event->Raise();
    EXPECT_EQ(j, (Lines{"B", "A", "delegate"}));
}

TEST_F(Components, PackWithoutEventIsSkippedAndReenableRegistersAgain) {
    // Pack 0 has no event. It must not stop pack 1, added below, from registering.
    auto* l = listener("A", nullptr);
    l->setEnabled(false);
    l->eventPacks.resize(2);
    l->eventPacks[1].Event = event;
    l->eventPacks[1].Response.add([this] { j.push_back("second"); });
    l->setEnabled(true);
    event->Raise();
    EXPECT_EQ(j, (Lines{"second"}));
    l->setEnabled(false);
    event->Raise();
    EXPECT_EQ(j.size(), 1u);
    l->setEnabled(true);
    event->Raise();
    EXPECT_EQ(j.size(), 2u);
    // After two rounds of disabling and enabling there is a single registration, so enabling again
    // does not pile up entries.
    EXPECT_EQ(event->listenerCount(), 1u);
}

// This pack is registered by hand and belongs to no component. It hears the raise but does not
// answer.
TEST_F(Components, PackWithoutOwnerIgnoresRaises) {
    GameEventPack loose;
    loose.Response.add([this] { j.push_back("loose"); });
    event->RegisterListener(&loose);
    event->Raise();
    EXPECT_TRUE(j.empty());
}

TEST_F(Components, DelayedAnswersComeOnTimeOnePerRaise) {
    listener("late", event, 0.5f);
    event->Raise();
    EXPECT_TRUE(j.empty()); // not inside the raise
    advance(0.25);
    event->Raise(); // a second pending answer; the first is not cancelled
    // Stops one frame short of the first deadline, so the next frame alone decides whether the
    // answer is on time.
    advance(0.25 - 1.0 / 60);
    EXPECT_TRUE(j.empty());
    frames(1); // 0.5 s after the first raise
    EXPECT_EQ(j, (Lines{"late"}));
    advance(0.25);
    EXPECT_EQ(j, (Lines{"late", "late"}));
}

// Enabling again does not bring back the answer that was waiting. The full second that follows
// goes well past its 0.5 s deadline.
TEST_F(Components, DisablingDropsPendingAnswers) {
    auto* l = listener("late", event, 0.5f);
    event->Raise();
    advance(0.25);
    l->setEnabled(false);
    l->setEnabled(true);
    advance(1);
    EXPECT_TRUE(j.empty());
    event->Raise(); // enabled again: answers again
    advance(0.5);
    EXPECT_EQ(j, (Lines{"late"}));
}

TEST_F(Components, DelayFromAVariableAndBadDelays) {
    auto* seconds = world.assets().create<FloatVariable>("seconds");
    seconds->Value(1);
    auto* l = listener("v", event);
    // The delay changes after the pack was registered and still takes effect, so it is read when
    // the event is raised.
    l->eventPacks[0].delay.UseConstant = false;
    l->eventPacks[0].delay.Variable = seconds;
    event->Raise();
    advance(1);
    EXPECT_EQ(j, (Lines{"v"}));

    // A delay that is not a number gives an error and no answer, neither at once nor later.
    seconds->Value(std::numeric_limits<float>::quiet_NaN());
    event->Raise();
    advance(1);
    EXPECT_EQ(j.size(), 1u);
    EXPECT_TRUE(log.containsError("GameEventListener 'v': a pack's delay is nan seconds"));
}

// Destruction has to undo two things: the answer still waiting from the first raise and the
// registration the second raise would use.
TEST_F(Components, DestroyedListenerLeavesItsEvent) {
    auto* l = listener("gone", event, 0.5f);
    event->Raise();
    world.destroyImmediate(&l->object());
    event->Raise();
    advance(1);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(event->listenerCount(), 0u);
}

TEST_F(Components, GlobalListenerAnswersAfterComponentListeners) {
    auto* global = std::make_unique<GlogalGameEventListener>().release();
    // The event and the response are set before the asset is handed over. Between release() and
    // add() only this raw pointer refers to it, and then the asset store takes ownership.
    global->gameEvent = event;
    global->response.add([this] { j.push_back("global"); });
    world.assets().add(std::unique_ptr<engine::Asset>(global), "global", true);
    listener("A", event);
    event->Raise();
    EXPECT_EQ(j, (Lines{"A", "global"}));
}

TEST_F(Components, TimedEventFiresAfterDelayThenEveryIntervalWithoutCatchingUp) {
    auto* t = world.createObject("timer")->addComponent<TimedEvent>();
    t->delay = 2;
    t->interval = 1;
    std::vector<long> firedAt;
    t->onTimeIsTime.add([&] { firedAt.push_back(world.time().frameCount()); });
    // Its first frame is frame 1 (1/60 s): it fires 2 s later, then every second.
    advance(4.1);
    // At 60 frames a second, 2 s are 120 frames: 1 + 120 = 121, then 60 more for each interval.
    // The 4.1 s end at about frame 246, before the next firing at 301.
    EXPECT_EQ(firedAt, (std::vector<long>{121, 181, 241}));
    // A long frame fires once, and the next firing counts from it.
    firedAt.clear();
    // One frame of 3.5 s spans several 1 s intervals. The timer must fire once in it and not make
    // up for the others.
    dynamic_cast<engine::VirtualClock&>(world.clock()).setDelta(engine::secondsToTicks(3.5));
    frames(1);
    dynamic_cast<engine::VirtualClock&>(world.clock()).setFrameRate(60);
    EXPECT_EQ(firedAt.size(), 1u);
    // The next firing is measured from this frame's time, not from the schedule before the long
    // frame.
    float fired = world.time().time();
    advance(1);
    EXPECT_EQ(firedAt.size(), 2u);
    EXPECT_GE(world.time().time(), fired + 1);
}

TEST_F(Components, BasicsEventFollowsTheLifecycle) {
    Lines calls;
    auto* obj = world.createObject("basics");
    // The object is inactive while the callbacks are attached, so that none of the lifecycle calls
    // can come before its callback is there.
    obj->setActive(false);
    auto* b = obj->addComponent<BasicsEvent>();
    b->onCreated.add([&] { calls.push_back("created"); });
    b->onFirstFrame.add([&] { calls.push_back("first"); });
    b->onPhysicsStep.add([&] { calls.push_back("physics"); });
    b->onFrame.add([&] { calls.push_back("frame"); });
    b->onAfterFrame.add([&] { calls.push_back("after"); });
    obj->setActive(true);
    frames(2);
    // The first frame has no physics step. In the second one the step comes before the frame
    // callback.
    EXPECT_EQ(calls, (Lines{"created", "first", "frame", "after", "physics", "frame", "after"}));
}

struct Contacts : test::TestWorld {
    GameEventCollider2D* collider = world.createObject("self")->addComponent<GameEventCollider2D>();
    engine::SceneObject* other = world.createObject("other");
    Lines j;
    // Adds a pack whose bit mask selects the layers it answers to. The text it writes also names
    // the other object, so the argument passed to the callback is checked too.
    void pack(std::vector<ColliderEventPack>& packs, uint32_t mask, std::string name) {
        packs.emplace_back();
        packs.back().layer = mask;
        packs.back().callbackList.add(
            [this, name](engine::SceneObject* o) { j.push_back(name + ":" + o->name()); });
    }
};

TEST_F(Contacts, MatchingPacksRunInOrderForTheirKindOfContact) {
    // Layer 3 corresponds to bit 1 << 3, which is 8. It matches the masks 8 and ~0 but not 1 << 4,
    // which is 16.
    other->setLayer(3);
    pack(collider->enterPack, 1u << 3, "enter1");
    pack(collider->enterPack, 1u << 4, "wrong layer");
    pack(collider->enterPack, ~0u, "enter2");
    pack(collider->exitPack, 1u << 3, "exit");
    // The first argument tells a trigger from a solid contact, the second an enter from an exit.
    collider->handleContact(false, true, *other);
    collider->handleContact(true, true, *other); // a trigger: ignored by a solid one
    collider->handleContact(false, false, *other);
    EXPECT_EQ(j, (Lines{"enter1:other", "enter2:other", "exit:other"}));

    j.clear();
    // Changed after the packs were added, and the next contact already follows it: the flag is
    // read for each contact.
    collider->isTrigger = true;
    collider->handleContact(false, true, *other); // solid contact: ignored by a trigger
    collider->handleContact(true, true, *other);
    EXPECT_EQ(j, (Lines{"enter1:other", "enter2:other"}));
}

} // namespace

namespace {

// Contacts and trigger overlaps from the physics engine reach the packs.
TEST_F(Contacts, RealContactsAndOverlapsFromPhysics) {
    auto* ground = &collider->object();
    ground->addComponent<engine::BoxCollider2D>()->setSize({20, 1});
    pack(collider->enterPack, ~0u, "landed");
    // The zone is centred at height 2 and is 0.5 high, so it covers 1.75 to 2.25. The ground's top
    // is at 0.5. The falling box, 0.5 high, leaves the zone with its centre at 1.5 and lands at
    // about 0.75, so "left" must come before "landed".
    auto* zone = world.createObject("zone");
    zone->transform().setPosition({0, 2, 0});
    auto* sensor = zone->addComponent<engine::BoxCollider2D>();
    sensor->setSize({20, 0.5f});
    sensor->setIsTrigger(true);
    auto* zoneEvents = zone->addComponent<GameEventCollider2D>();
    zoneEvents->isTrigger = true;
    pack(zoneEvents->enterPack, ~0u, "entered");
    pack(zoneEvents->exitPack, ~0u, "left");

    other->transform().setPosition({0, 4, 0});
    // Only this object has a rigid body, so it falls while the ground and the zone stay in place.
    other->addComponent<engine::Rigidbody2D>();
    other->addComponent<engine::BoxCollider2D>()->setSize({0.5f, 0.5f});
    advance(2);
    EXPECT_EQ(j, (Lines{"entered:other", "left:other", "landed:other"}));
}

} // namespace
