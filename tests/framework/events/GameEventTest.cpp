/*
 * Checks in which order an event calls its listeners and delegates, and what happens when those
 * lists change or their members die. Most tests let every callee append its name to one journal
 * and compare the whole journal after a raise, so order, repeats and omissions show up together.
 * Listeners run from the last registered to the first, then delegates run in registration order.
 * Listeners are held once each, while delegates may repeat.
 */
#include "framework/events/GameEvent.h"
#include "framework/events/BoolEvent.h"
#include "framework/events/StringEvent.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Shared by listeners and delegates, so that their order relative to each other can be compared.
struct Journal {
    std::vector<std::string> lines;
};

// A listener that writes its name and may run an action when it is called.
struct Named : IEventListener {
    Named(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnEventRaised() override {
        // The name is written before the action runs, so whatever a nested raise writes comes
        // after it.
        journal.lines.push_back(name);
        if (action)
            action();
    }
    // Only a reference is kept, so the journal must outlive the listener.
    Journal& journal;
    std::string name;
    std::function<void()> action;
};

// Being a component, it can be destroyed with its object while a delegate is still bound to it.
// The two methods show that unregistering matches the method as well as the object.
struct Owner : engine::Component {
    Journal* journal = nullptr;
    void Hear() { journal->lines.push_back("owner"); }
    void Other() { journal->lines.push_back("other"); }
};

using Lines = std::vector<std::string>;

struct GameEvents : test::TestWorld {
    GameEvent* event = world.assets().create<GameEvent>("event");
    Journal j;
};

TEST_F(GameEvents, ListenersLastFirstThenDelegatesInOrder) {
    Named a(j, "a"), b(j, "b"), c(j, "c");
    // Registered before any listener, yet it has to run after all of them.
    event->RegisterDelegate(engine::Delegate<>::make([&] { j.lines.push_back("d1"); }));
    event->RegisterListener(&a);
    event->RegisterListener(&b);
    // The second registration neither adds an entry nor moves the first one. The list stays a, b,
    // c and is called backwards.
    event->RegisterListener(&a); // already there
    event->RegisterListener(&c);
    event->RegisterDelegate(engine::Delegate<>::make([&] { j.lines.push_back("d2"); }));
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"c", "b", "a", "d1", "d2"}));
    event->UnregisterListener(&b);
    event->UnregisterListener(&b); // not there: nothing
    j.lines.clear();
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"c", "a", "d1", "d2"}));
}

TEST_F(GameEvents, SameDelegateTwiceRunsTwiceAndUnregistersOneAtATime) {
    auto* o = world.createObject("o")->addComponent<Owner>();
    o->journal = &j;
    event->RegisterDelegate(o, &Owner::Hear);
    event->RegisterDelegate(o, &Owner::Other);
    event->RegisterDelegate(o, &Owner::Hear);
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"owner", "other", "owner"}));
    // From Hear, Other, Hear the last match goes, leaving Hear, Other. Removing the first one
    // would give "other", "owner" instead.
    event->UnRegisterDelegate(o, &Owner::Hear); // the last one
    j.lines.clear();
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"owner", "other"}));
    event->UnRegisterDelegate(o, &Owner::Hear);
    event->UnRegisterDelegate(o, &Owner::Hear); // none left: nothing
    j.lines.clear();
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"other"}));
}

TEST_F(GameEvents, DelegateGoesWithItsDestroyedOwner) {
    auto* obj = world.createObject("o");
    auto* o = obj->addComponent<Owner>();
    o->journal = &j;
    event->RegisterDelegate(o, &Owner::Hear);
    // Nothing unregisters the delegate by hand. The count is read after the next raise, so this
    // test does not tell at which of the two moments the entry goes.
    world.destroyImmediate(obj);
    event->Raise();
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(event->delegateCount(), 0u);
}

// The list is a, b, c, d. The first raise calls d, which removes itself and b and adds late, then
// c, then a. What remains is a, c, late, so the second raise gives late, c, a.
TEST_F(GameEvents, ChangingTheListWhileRaisingNeitherSkipsNorRepeats) {
    Named a(j, "a"), b(j, "b"), c(j, "c"), d(j, "d"), late(j, "late");
    for (Named* l : {&a, &b, &c, &d})
        event->RegisterListener(l);
    d.action = [&] {
        event->UnregisterListener(&d);  // itself
        event->UnregisterListener(&b);  // one not yet called
        event->RegisterListener(&late); // not called by this raise
    };
    // It runs again in the second raise, where d is long gone, so removing an absent listener
    // during a raise must also be harmless.
    c.action = [&] { event->UnregisterListener(&d); }; // one already called
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"d", "c", "a"}));
    j.lines.clear();
    d.action = nullptr;
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"late", "c", "a"}));
    EXPECT_EQ(event->listenerCount(), 3u);
}

// The outer raise calls b, which writes "b" and raises again. That inner raise writes "b" and "a"
// in full, and then the outer one goes on to its own "a".
TEST_F(GameEvents, RaisesAreReentrant) {
    Named a(j, "a"), b(j, "b");
    event->RegisterListener(&a);
    event->RegisterListener(&b);
    int depth = 0;
    b.action = [&] {
        // The counter grows on every call of b, so only the first call raises again and the
        // recursion ends.
        if (depth++ == 0)
            event->Raise(); // completes inside b's call
    };
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"b", "b", "a", "a"}));
}

TEST_F(GameEvents, NoRaiseReachesADestroyedListener) {
    auto b = std::make_unique<Named>(j, "b");
    Named a(j, "a");
    event->RegisterListener(&a);
    event->RegisterListener(b.get());
    a.action = [&] {};
    b->action = [&] { j.lines.push_back("b dies"); };
    b.reset(); // destroyed without unregistering
    event->Raise();
    EXPECT_EQ(j.lines, (Lines{"a"}));

    // And a listener outliving its event forgets it.
    {
        // The event dies at the end of this block with `a` still registered. The listener must
        // drop its link, since it is used again below and destroyed later.
        GameEvent local;
        local.RegisterListener(&a);
    }
    event->Raise(); // `a` still works on the other event
    EXPECT_EQ(j.lines, (Lines{"a", "a"}));
}

TEST_F(GameEvents, EmptyRaiseDoesNothing) {
    event->Raise();
    EXPECT_EQ(log.lines.size(), 0u);
}

struct BoolListener : IEventListenerOf<bool> {
    // The prefix and the text record both the kind of callee and the value received.
    void OnEventRaised(const bool& o) override { seen.push_back(o ? "L:true" : "L:false"); }
    std::vector<std::string> seen;
};

TEST_F(GameEvents, TypedEventsPassTheirValue) {
    auto* flag = world.assets().create<BoolEvent>("flag");
    BoolListener l1, l2;
    flag->RegisterListener(&l1);
    flag->RegisterListener(&l2);
    std::vector<std::string> delegates;
    flag->RegisterDelegate(engine::Delegate<const bool&>::make([&](const bool& v) {
        delegates.push_back(v ? "D:true" : "D:false");
        // On the first raise this proves the order, because l1 has seen nothing before it.
        EXPECT_FALSE(l1.seen.empty()); // the listeners went first
    }));
    flag->Raise(true);
    flag->UnregisterListener(&l2);
    flag->Raise(false);
    EXPECT_EQ(l1.seen, (Lines{"L:true", "L:false"}));
    // l2 left between the two raises, so it holds only the first value.
    EXPECT_EQ(l2.seen, (Lines{"L:true"}));
    EXPECT_EQ(delegates, (Lines{"D:true", "D:false"}));

    auto* said = world.assets().create<StringEvent>("said");
    std::string heard;
    said->RegisterDelegate(
        engine::Delegate<const std::string&>::make([&](const std::string& s) { heard += s; }));
    said->Raise("bonjour");
    EXPECT_EQ(heard, "bonjour");
}

} // namespace
