/*
 * Checks the components that compare a variable with a fixed test value and run callback lists
 * according to the result. The fixture's record functions append a name to one shared list of
 * calls, so a test can assert both which lists ran and in what order. Components are configured
 * inside a batch and enabled when it ends, which matters because some compare at once on enabling,
 * some at the first frame and some only when called. SetValue notifies listeners and Value(x) does
 * not, so tests use the pair to tell a listening component from a silent one.
 */
#include "framework/conditions/IfBoolEvent.h"
#include "framework/conditions/IfIntEvent.h"
#include "framework/conditions/IfIntEventNewVersion.h"
#include "framework/conditions/IfIntEventSuperEdition.h"
#include "framework/conditions/IfStringEvent.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace game;

namespace {

class Conditions : public test::TestWorld {
protected:
    std::vector<std::string> calls;
    void record(engine::CallbackList<>& list, std::string name) {
        // The name is captured by copy because the callback runs long after record has returned.
        list.add([this, name] { calls.push_back(name); });
    }
    // The overload for lists that pass a bool adds the received value to the name, as in
    // "dynamic(true)".
    void record(BoolCallbackList& list, std::string name) {
        list.add([this, name](bool v) { calls.push_back(name + (v ? "(true)" : "(false)")); });
    }
    // A component made inside a batch, so that its fields are set before it is enabled.
    template <class C, class F> C* make(F configure) {
        world.beginBatch();
        auto* c = world.createObject("cond")->addComponent<C>();
        configure(*c);
        // Enabling happens here, so comparisons made on enabling are already in calls when make
        // returns.
        world.endBatch();
        return c;
    }
    using Calls = std::vector<std::string>;
};

} // namespace

// A comparison fires in a fixed order: equality, then order, then the dynamic response. Equal
// values count as "more than", so 5 against 5 runs onMoreThan, and onLessThan needs a strictly
// smaller value. The dynamic response carries the equality result. isInversed flips that bool
// alone and leaves the choice of the other lists as it was.
TEST_F(Conditions, IfIntEventFiresEqualityThenOrderThenDynamicResponse) {
    auto* var = world.assets().create<IntVariable>("v");
    auto* c = make<IfIntEvent>([&](IfIntEvent& e) {
        e.test = 5;
        e.toComprare = var;
        record(e.onTrue, "onTrue");
        record(e.onFalse, "onFalse");
        record(e.onMoreThan, "onMoreThan");
        record(e.onLessThan, "onLessThan");
        record(e.dynamicResponse, "dynamic");
    });
    var->Value(5);
    c->Compare();
    EXPECT_EQ(calls, (Calls{"onTrue", "onMoreThan", "dynamic(true)"}));
    calls.clear();
    c->CompareWith(4);
    EXPECT_EQ(calls, (Calls{"onFalse", "onLessThan", "dynamic(false)"}));
    calls.clear();
    // The given value, not the variable's (which holds 1).
    var->Value(1);
    c->CompareWith(7);
    EXPECT_EQ(calls, (Calls{"onFalse", "onMoreThan", "dynamic(false)"}));
    calls.clear();
    c->isInversed = true;
    c->CompareWith(5);
    EXPECT_EQ(calls, (Calls{"onTrue", "onMoreThan", "dynamic(false)"}));
}

TEST_F(Conditions, IfIntEventListensOnlyWhenAskedAndComparesOnceAtStart) {
    auto* var = world.assets().create<IntVariable>("v");
    // Bound to the same variable but with neither compare option set, so its name turning up in
    // calls would mean that it compares unasked.
    auto* quiet = make<IfIntEvent>([&](IfIntEvent& e) {
        e.toComprare = var;
        record(e.onTrue, "quiet");
    });
    auto* c = make<IfIntEvent>([&](IfIntEvent& e) {
        e.toComprare = var;
        e.compareOnChange = true;
        e.compareOnStart = true;
        record(e.onTrue, "onTrue");
    });
    EXPECT_TRUE(calls.empty()); // start comes with the first frame
    frames(2);
    EXPECT_EQ(calls, (Calls{"onTrue"}));
    // Setting the value it already holds still notifies, so the comparison runs again.
    var->SetValue(0);
    EXPECT_EQ(calls, (Calls{"onTrue", "onTrue"}));
    c->setEnabled(false);
    var->SetValue(0);
    c->setEnabled(true);
    frames(1);
    EXPECT_EQ(calls.size(), 2u); // not listening while disabled, no second start
    var->SetValue(0);
    EXPECT_EQ(calls.size(), 3u);
    (void)quiet;
}

TEST_F(Conditions, CompareOperationsTable) {
    struct Case {
        CompareOperation how;
        int value;
        bool expected;
    };
    const Case cases[] = {
        {CompareOperation::equals, 3, true},
        {CompareOperation::equals, 4, false},
        {CompareOperation::less, 2, true},
        {CompareOperation::less, 3, false},
        {CompareOperation::more, 4, true},
        {CompareOperation::more, 3, false},
        {CompareOperation::lessEqual, 2, true},
        {CompareOperation::lessEqual, 3, true},
        {CompareOperation::lessEqual, 4, false},
        {CompareOperation::moreEqual, 3, true},
        {CompareOperation::moreEqual, 2, false},
        {CompareOperation::different, 4, true},
        {CompareOperation::different, 3, false},
        {static_cast<CompareOperation>(6), 3, false},
        {static_cast<CompareOperation>(-1), 3, false},
    };
    // Neither object is attached to a scene: Test works from its fields and the argument alone.
    // The component and the pack must agree on each row, so both go through the same table.
    IfIntEventNewVersion e;
    e.test = 3;
    ComparePack p;
    p.test = 3;
    // The values sit on and beside the test value 3, where strict and inclusive comparisons
    // differ. The last two rows cast 6 and -1 to the enum and expect false although the value
    // equals the test, so an unrecognised operation must not fall through to a match.
    for (const Case& c : cases) {
        e.how = p.how = c.how;
        EXPECT_EQ(e.Test(c.value), c.expected) << static_cast<int>(c.how) << " " << c.value;
        EXPECT_EQ(p.Test(c.value), c.expected) << static_cast<int>(c.how) << " " << c.value;
    }
}

TEST_F(Conditions, NewVersionByDefaultComparesOnEveryEnableAndDoesNotListen) {
    auto* var = world.assets().create<IntVariable>("v");
    var->Value(2);
    auto* c = make<IfIntEventNewVersion>([&](IfIntEventNewVersion& e) {
        e.test = 3;
        e.how = CompareOperation::lessEqual;
        e.toComprare = var;
        record(e.onTrue, "onTrue");
        record(e.onFalse, "onFalse");
        record(e.dynamicResponse, "dynamic");
    });
    // Compared on enabling, with no frame stepped: 2 <= 3 holds.
    EXPECT_EQ(calls, (Calls{"onTrue", "dynamic(true)"}));
    // Not heard, but stored: the 4 is what the next enabling compares, and 4 <= 3 fails.
    var->SetValue(4);
    EXPECT_EQ(calls.size(), 2u);
    c->setEnabled(false);
    c->setEnabled(true);
    EXPECT_EQ(calls, (Calls{"onTrue", "dynamic(true)", "onFalse", "dynamic(false)"}));

    // Listening when asked; a later change of dontListen does not leave it subscribed.
    calls.clear();
    c->setEnabled(false);
    c->dontListen = false;
    // Turns off the comparison on enabling, so the calls recorded next come from the variable's
    // notice alone.
    c->onStart = false;
    c->setEnabled(true);
    var->SetValue(3);
    EXPECT_EQ(calls, (Calls{"onTrue", "dynamic(true)"}));
    // Changed while the component is subscribed. Disabling must undo the subscription regardless
    // of the flag's present value, or the set below would add two more calls.
    c->dontListen = true;
    c->setEnabled(false);
    var->SetValue(3);
    EXPECT_EQ(calls.size(), 2u);
}

// Each pack compares on its own, and all its lists run before the next pack starts. With 3, pack 0
// matches (3 == 3) and pack 1 does not (3 < 1), so its inversed response reports true. With 0 both
// results turn round: 0 == 3 fails, 0 < 1 holds and is reported as false.
TEST_F(Conditions, SuperEditionRunsEveryPackInOrder) {
    auto* var = world.assets().create<IntVariable>("v");
    var->Value(3);
    make<IfIntEventSuperEdition>([&](IfIntEventSuperEdition& e) {
        e.toComprare = var;
        e.dontListen = false;
        e.packs.resize(2);
        e.packs[0].test = 3;
        e.packs[0].how = CompareOperation::equals;
        e.packs[1].test = 1;
        e.packs[1].how = CompareOperation::less;
        e.packs[1].isInversed = true;
        for (int i = 0; i < 2; ++i) {
            record(e.packs[i].onTrue, "true" + std::to_string(i));
            record(e.packs[i].onFalse, "false" + std::to_string(i));
            record(e.packs[i].dynamicResponse, "dyn" + std::to_string(i));
        }
    });
    EXPECT_EQ(calls, (Calls{"true0", "dyn0(true)", "false1", "dyn1(true)"}));
    calls.clear();
    var->SetValue(0);
    EXPECT_EQ(calls, (Calls{"false0", "dyn0(false)", "true1", "dyn1(false)"}));
}

TEST_F(Conditions, IfBoolEventComparesOnEveryEnableAndOnChange) {
    auto* var = world.assets().create<BoolVariable>("b");
    auto* c = make<IfBoolEvent>([&](IfBoolEvent& e) {
        e.test = true;
        e.toComprare = var;
        record(e.onTrue, "onTrue");
        record(e.onFalse, "onFalse");
    });
    EXPECT_EQ(calls, (Calls{"onFalse"}));
    var->SetValue(true);
    EXPECT_EQ(calls, (Calls{"onFalse", "onTrue"}));
    c->setEnabled(false);
    // Missed while disabled; the third call comes from the comparison made on enabling again.
    var->SetValue(false);
    c->setEnabled(true);
    EXPECT_EQ(calls, (Calls{"onFalse", "onTrue", "onFalse"}));
    // The argument is compared in place of the variable, which still holds false.
    c->CompareWith(true);
    EXPECT_EQ(calls.back(), "onTrue");
    // Unset variable: Compare does nothing.
    c->toComprare = nullptr;
    calls.clear();
    c->Compare();
    EXPECT_TRUE(calls.empty());
}

// Neither enabling nor SetValue triggers a comparison here; Compare has to be called. Letter case
// counts, so "salle" does not match "Salle".
TEST_F(Conditions, IfStringEventIsOrdinalAndDoesNotListen) {
    auto* var = world.assets().create<StringVariable>("s");
    auto* c = make<IfStringEvent>([&](IfStringEvent& e) {
        e.test = "Salle";
        e.toComprare = var;
        record(e.onTrue, "onTrue");
        record(e.onFalse, "onFalse");
    });
    var->SetValue("salle");
    EXPECT_TRUE(calls.empty());
    c->Compare();
    var->Value("Salle");
    c->Compare();
    c->test = "";
    var->Value("");
    c->Compare();
    EXPECT_EQ(calls, (Calls{"onFalse", "onTrue", "onTrue"}));
}
