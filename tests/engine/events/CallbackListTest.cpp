/*
 * Checks the order, removal and lifetime rules of callback lists. Callbacks write to a journal
 * owned by the test, and the journal is then compared with the expected sequence. The harder cases
 * change or destroy a list while it is running, where a plain loop over its entries would skip,
 * repeat or touch freed memory.
 */
#include "engine/events/CallbackList.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// The journal is borrowed from the test and must be set before the first call, since both methods
// use it unchecked.
struct Target : Component {
    std::vector<std::string>* j = nullptr;
    void hit() { j->push_back("hit"); }
    void other() { j->push_back("other"); }
};

using Callbacks = test::TestWorld;

TEST_F(Callbacks, WiredEntriesComeBeforeCodeAddedOnes) {
    std::vector<std::string> j;
    CallbackList<> list;
    // Added first but expected last: the kind of entry outranks the order of adding.
    list.add([&] { j.push_back("code"); });
    list.addWired(Delegate<>::make([&] { j.push_back("wired1"); }));
    list.addWired(Delegate<>::make([&] { j.push_back("wired2"); }));
    list.invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"wired1", "wired2", "code"}));
}

TEST_F(Callbacks, ChangesDuringInvocationNeitherSkipNorDoubleCall) {
    std::vector<int> calls;
    CallbackList<int> list;
    // Captured by reference, because the id is known only after the first callback has been added.
    CallbackList<int>::Id second = 0;
    list.add([&](int) {
        calls.push_back(1);
        list.remove(second);                        // removes the next one
        list.add([&](int) { calls.push_back(9); }); // not called by this invocation
    });
    second = list.add([&](int) { calls.push_back(2); });
    list.add([&](int v) { calls.push_back(v); });
    list.invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // The second entry is already gone, so removing its id again changes nothing.
    list.invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 9})); // the 9 added now waits for the next one
}

TEST_F(Callbacks, RemoveLastEqualUsesTargetAndOperation) {
    std::vector<std::string> j;
    auto* t = world.createObject("t")->addComponent<Target>();
    t->j = &j;
    CallbackList<> list;
    list.add(t, &Target::hit);
    list.add(t, &Target::other);
    list.add(t, &Target::hit);
    // The later of the two equal entries goes. Removing the earlier one would leave "other" before
    // "hit".
    EXPECT_TRUE(list.removeLast(t, &Target::hit));
    list.invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"hit", "other"}));
    EXPECT_TRUE(list.removeLast(t, &Target::hit));
    EXPECT_FALSE(list.removeLast(t, &Target::hit));
}

TEST_F(Callbacks, DelegatesGoWithTheirOwner) {
    std::vector<std::string> j;
    auto* t = world.createObject("t")->addComponent<Target>();
    t->j = &j;
    CallbackList<> list;
    list.add(t, &Target::hit);
    EXPECT_EQ(list.size(), 1u);
    world.destroyImmediate(&t->object());
    // The entry stops counting as soon as its component is destroyed, before any invocation.
    EXPECT_EQ(list.size(), 0u);
    list.invoke(); // must not reach the destroyed component
    EXPECT_TRUE(j.empty());
}

// A button-like component whose own list destroys it at once.
struct Owner : Component {
    CallbackList<> onClick;
};

TEST_F(Callbacks, AListDestroyedByItsOwnCallbackStopsCleanly) {
    std::vector<std::string> j;
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "from a nested invocation" : "from the invocation");
        j.clear();
        auto* owner = world.createObject("button")->addComponent<Owner>();
        auto destroy = [&, owner] {
            j.push_back("destroy");
            world.destroyImmediate(&owner->object());
        };
        bool reentered = false;
        // In the nested round the outer call logs "first" and invokes again; the inner call logs
        // "first", then "destroy". Control returns here for "after inner", with the list already
        // gone, so the running callback and its captures must outlive the list. The outer
        // invocation then has to stop without a second "destroy".
        owner->onClick.add([&, owner] {
            j.push_back("first");
            if (nested && !reentered) {
                reentered = true;
                owner->onClick.invoke(); // the inner call destroys the list
                j.push_back("after inner");
            }
        });
        owner->onClick.add([&, destroy] {
            // In the nested round this waits for the inner call, which is the first to get here.
            if (!nested || reentered)
                destroy();
        });
        owner->onClick.add([&] { j.push_back("never"); });
        owner->onClick.invoke();
        std::vector<std::string> expected{"first", "destroy"};
        if (nested)
            expected = {"first", "first", "destroy", "after inner"};
        EXPECT_EQ(j, expected);
    }
}

} // namespace
