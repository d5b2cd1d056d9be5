/*
 * Pins down how variable assets store, notify, reset and read. The notice tests create an asset in
 * the test world, attach a counting listener and compare the count, or the value the listener saw,
 * after different kinds of write. Plain writes stay silent, SetValue and Reset announce themselves
 * even when nothing changed, and float arithmetic announces itself only when it has an effect. The
 * last tests cover references, handles to scene objects that get destroyed, and a clamped range.
 */
#include "engine/animation/Animator.h"
#include "framework/variables/AnimatorVariable.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/FloatReference.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntReference.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/MinMaxVariable.h"
#include "framework/variables/SceneObjectVariable.h"
#include "framework/variables/StringVariable.h"
#include "framework/variables/TransformVariable.h"
#include "framework/variables/Vector2ArrayVariable.h"
#include "framework/variables/Vector3Reference.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>

using namespace game;

namespace {

// A variable asset made by code, with a listener counting its notices and recording
// the value each notice saw.
template <class V> struct Watched {
    // Created and kept by the world's asset store, so it is not deleted here.
    V* v;
    int notices = 0;
    std::vector<typename V::ValueType> seen;
    Watched(engine::World& w, const char* id) : v(w.assets().create<V>(id)) {
        // The listener captures this, so a Watched must stay where it was built and outlive the
        // last notice of its variable.
        v->onChange.add([this] {
            ++notices;
            // Reading the variable back inside the notice shows whether the new value was stored
            // first.
            seen.push_back(v->Value());
        });
    }
};

using Variables = test::TestWorld;

TEST_F(Variables, NotifyingWritesStoreFirstAndNeverCompare) {
    Watched<IntVariable> i(world, "i");
    i.v->SetValue(3);
    i.v->SetValue(3); // the value already held still notifies
    i.v->Value(7);    // a plain write never does
    EXPECT_EQ(i.notices, 2);
    EXPECT_EQ(i.seen, (std::vector<int>{3, 3}));
    EXPECT_EQ(i.v->Value(), 7);
    EXPECT_EQ(static_cast<int>(*i.v), 7);

    i.v->DefaultValue = 7;
    i.v->Reset(); // at the default already: notifies
    EXPECT_EQ(i.notices, 3);

    auto* other = world.assets().create<IntVariable>("other");
    other->Value(11);
    i.v->SetValue(*other);
    EXPECT_EQ(i.seen.back(), 11);
    // Reads its own 11 and writes it back. Two SetValue calls, one Reset and these last two make
    // five notices.
    i.v->SetValue(*i.v); // itself
    EXPECT_EQ(i.notices, 5);
}

TEST_F(Variables, ArithmeticNotifyRules) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so whatever a case
        // works on has to come in as an argument.
        void (*op)(IntVariable&, FloatVariable&, FloatVariable& amount);
        int intNotices, floatNotices;
    };
    // Integers announce a change of 0, floats do not. With the float at 2, adding 0 or -0 and
    // multiplying by 1 are silent, while adding 1 or multiplying by 0 notifies.
    const Case cases[] = {
        {"int +0", [](IntVariable& i, FloatVariable&, FloatVariable&) { i.ApplyChange(0); }, 1, 0},
        {"int +5", [](IntVariable& i, FloatVariable&, FloatVariable&) { i.ApplyChange(5); }, 1, 0},
        {"float +0", [](IntVariable&, FloatVariable& f, FloatVariable&) { f.ApplyChange(0.0f); }, 0,
         0},
        {"float -0", [](IntVariable&, FloatVariable& f, FloatVariable&) { f.ApplyChange(-0.0f); },
         0, 0},
        {"float +1", [](IntVariable&, FloatVariable& f, FloatVariable&) { f.ApplyChange(1.0f); }, 0,
         1},
        {"float +NaN",
         [](IntVariable&, FloatVariable& f, FloatVariable&) {
             // NaN compares unequal to every number, so it counts as a change, for addition and
             // multiplication alike.
             f.ApplyChange(std::numeric_limits<float>::quiet_NaN());
         },
         0, 1},
        {"float *1", [](IntVariable&, FloatVariable& f, FloatVariable&) { f.MultiplyBy(1.0f); }, 0,
         0},
        {"float *0", [](IntVariable&, FloatVariable& f, FloatVariable&) { f.MultiplyBy(0.0f); }, 0,
         1},
        {"float *NaN",
         [](IntVariable&, FloatVariable& f, FloatVariable&) {
             f.MultiplyBy(std::numeric_limits<float>::quiet_NaN());
         },
         0, 1},
        {"float += variable at 0",
         [](IntVariable&, FloatVariable& f, FloatVariable& a) {
             // A plain write to the amount; the rule then has to look at the value the variable
             // holds, just as it does for a literal.
             a.Value(0);
             f.ApplyChange(a);
         },
         0, 0},
        {"float += variable at NaN",
         [](IntVariable&, FloatVariable& f, FloatVariable& a) {
             a.Value(std::numeric_limits<float>::quiet_NaN());
             f.ApplyChange(a);
         },
         0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The cases share one world, so the running number gives each its own assets: i0, f0 and
        // a0, then i1, f1 and a1.
        std::string id = std::to_string(n++);
        Watched<IntVariable> i(world, ("i" + id).c_str());
        Watched<FloatVariable> f(world, ("f" + id).c_str());
        auto* amount = world.assets().create<FloatVariable>("a" + id);
        // Starting from 2 matters: at 0, multiplying by 0 would change nothing and the case could
        // not show a notice. The write is plain, so it adds none itself.
        f.v->Value(2);
        c.op(*i.v, *f.v, *amount);
        EXPECT_EQ(i.notices, c.intNotices) << c.what;
        EXPECT_EQ(f.notices, c.floatNotices) << c.what;
    }
}

TEST_F(Variables, ArithmeticStoresEvenWhenSilent) {
    Watched<FloatVariable> f(world, "f");
    f.v->Value(2);
    f.v->MultiplyBy(1);
    f.v->ApplyChange(0);
    EXPECT_EQ(f.v->Value(), 2);
    f.v->MultiplyBy(3);
    // 2 * 3 = 6 is the only value seen, so the two neutral operations before it raised no notice.
    EXPECT_EQ(f.seen, (std::vector<float>{6}));

    Watched<IntVariable> i(world, "i");
    i.v->Value(std::numeric_limits<int32_t>::max());
    i.v->ApplyChange(1); // wraps as 32-bit arithmetic does
    EXPECT_EQ(i.v->Value(), std::numeric_limits<int32_t>::min());
    auto* step = world.assets().create<IntVariable>("step");
    step->Value(-4);
    i.v->Value(10);
    i.v->ApplyChange(*step);
    // 10 + (-4) = 6, with the amount read from the other variable.
    EXPECT_EQ(i.seen.back(), 6);

    Watched<BoolVariable> b(world, "b");
    b.v->ToggleValue();
    b.v->ToggleValue();
    // A new bool variable starts at false, so two toggles are seen as true and then false.
    EXPECT_EQ(b.seen, (std::vector<bool>{true, false}));

    Watched<ColorVariable> c(world, "c");
    auto* red = world.assets().create<ColorVariable>("red");
    red->Value(engine::Color::red());
    c.v->Value(engine::Color::red());
    c.v->ChangeColor(*red); // same colour: notifies
    EXPECT_EQ(c.notices, 1);
}

TEST_F(Variables, EnableResetsSilentlyOnlyWhenAsked) {
    // A loader adds assets with their stored values and enables them later.
    auto fresh = std::make_unique<StringVariable>();
    auto kept = std::make_unique<StringVariable>();
    for (auto* v : {fresh.get(), kept.get()}) {
        v->DefaultValue = "default";
        v->currentValue = "stored";
    }
    // Clearing this flag is the only difference between the two assets; it makes enabling keep the
    // stored value.
    kept->restToDefaultValue = false;
    int notices = 0;
    // Attached before the asset is added, so a notice raised while enabling would be counted.
    fresh->onChange.add([&] { ++notices; });
    // Plain pointers are taken now because the unique_ptrs are null once they have been moved
    // from.
    StringVariable* f = fresh.get();
    StringVariable* k = kept.get();
    // The false holds back enabling until enablePending, so the stored value is in place when the
    // reset is decided.
    world.assets().add(std::move(fresh), "fresh", false);
    world.assets().add(std::move(kept), "kept", false);
    world.assets().enablePending();
    EXPECT_EQ(f->Value(), "default");
    EXPECT_EQ(k->Value(), "stored");
    EXPECT_EQ(notices, 0);

    // The current value is a copy: changing it leaves the default as authored.
    f->Value("changed");
    EXPECT_EQ(f->GetDefaultValue(), "default");
    f->Reset();
    EXPECT_EQ(f->Value(), "default");
    EXPECT_EQ(notices, 1);
}

TEST_F(Variables, ArrayIndexOutsideIsReportedNotFatal) {
    auto* points = world.assets().create<Vector2ArrayVariable>("points");
    int notices = 0;
    points->onChange.add([&] { ++notices; });
    points->Value({{1, 2}, {3, 4}});
    points->setAt(1, {5, 6});
    EXPECT_EQ(points->Lenght(), 2);
    EXPECT_EQ(points->currentValue[1], (engine::Vec2{5, 6}));
    EXPECT_EQ(notices, 0); // indexed writes never notify
    // Index 2 is one past the end: the read logs an error and yields a default vector. The write
    // at -1 logs the second error.
    EXPECT_EQ((*points)[2], engine::Vec2{});
    points->setAt(-1, {9, 9});
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(log.containsError("points"));

    // The authored array is not written through the current one.
    points->DefaultValue = {{1, 1}};
    points->Reset();
    // If the current array shared storage with the default, {8, 8} would still be there after the
    // next Reset.
    points->setAt(0, {8, 8});
    points->Reset();
    EXPECT_EQ(points->Value(), (std::vector<engine::Vec2>{{1, 1}}));
}

TEST_F(Variables, ReferencesReadConstantOrVariable) {
    FloatReference none;
    EXPECT_TRUE(none.UseConstant);
    EXPECT_EQ(none.Value(), 0);
    FloatReference half(0.5f);
    EXPECT_EQ(static_cast<float>(half), 0.5f);

    auto* count = world.assets().create<IntVariable>("count");
    count->Value(4);
    IntReference r;
    r.UseConstant = false;
    r.Variable = count;
    EXPECT_EQ(r.Value(), 4);
    // The reference holds no copy: it reads the variable on each call, so the new 5 shows at once.
    count->Value(5);
    EXPECT_EQ(r.Value(), 5);
    r.Variable = nullptr; // a wiring error: reads the constant
    EXPECT_FALSE(r.isWired());
    EXPECT_EQ(r.Value(), 0);

    auto* where = world.assets().create<Vector3Variable>("where");
    where->Value({1, 2, 3});
    // Building a reference from a variable copies the value into the constant and keeps no link,
    // so the later write of 7s does not reach it.
    Vector3Reference snapshot(*where);
    where->Value({7, 7, 7});
    EXPECT_TRUE(snapshot.UseConstant);
    EXPECT_EQ(snapshot.Variable, nullptr);
    EXPECT_EQ(snapshot.Value(), (engine::Vec3{1, 2, 3}));
}

TEST_F(Variables, SceneSideContentsReadUnsetOnceDestroyed) {
    auto* obj = world.createObject("held");
    auto* animator = obj->addComponent<engine::Animator>();
    auto* so = world.assets().create<SceneObjectVariable>("so");
    auto* tr = world.assets().create<TransformVariable>("tr");
    auto* an = world.assets().create<AnimatorVariable>("an");
    so->SetValue(obj);
    tr->SetValue(&obj->transform());
    an->SetValue(animator);
    EXPECT_EQ(so->Value().get(), obj);
    EXPECT_EQ(tr->Value().get(), &obj->transform());
    EXPECT_EQ(an->Value().get(), animator);
    // The transform and the animator go with their object. The three variables must then read as
    // unset instead of handing out dangling pointers.
    world.destroyImmediate(obj);
    EXPECT_FALSE(so->Value());
    EXPECT_FALSE(tr->Value());
    EXPECT_FALSE(an->Value());
}

TEST_F(Variables, MinMaxClampsItsFraction) {
    auto* range = world.assets().create<MinMaxVariable>("range");
    range->minValue = 2;
    range->maxValue = 6;
    // The fraction is clamped to 0..1 first: 2 counts as 1 and gives 6, -1 counts as 0 and gives
    // 2, and 0.25 gives 2 + 0.25 * (6 - 2) = 3.
    EXPECT_EQ(range->Value(2), 6);
    EXPECT_EQ(range->Value(-1), 2);
    EXPECT_EQ(range->Value(0.25f), 3);
}

} // namespace
