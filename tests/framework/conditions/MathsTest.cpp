/*
 * Runs the math packs, the evaluate asset and the if-event asset with small fixed inputs and
 * compares stored values, callback counts and the error log. The two table tests call one pack's
 * function directly, with no world. The fixture tests create variables as assets, wire them into
 * packs and run the packs by index, by name or as a whole. A result is stored first, and the
 * pack's own callback runs after it, so several callbacks read the variable to prove that order.
 * Integer math wraps and reports what has no result, while float math lets infinity and NaN
 * through.
 */
#include "framework/conditions/EvaluateManager.h"
#include "framework/conditions/GlobalFloatVariableMath.h"
#include "framework/conditions/GlobalIfEvent.h"
#include "framework/conditions/IntVariableMaths.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>

using namespace game;
using Op = MathPack::Operation;

namespace {

// The smallest int has no positive counterpart: its magnitude is kMax + 1. The abs and divide rows
// that use it depend on this.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

} // namespace

// Calls MathPack::apply without variables or callbacks, so a failing row points at the arithmetic
// and not at the wiring.
TEST(IntMaths, OperationTable) {
    struct Case {
        Op op;
        int32_t a, b;
        // An empty optional means that there is no result at all. It differs from 0, which is the
        // result of 7 / 0 in this table.
        std::optional<int32_t> expected;
    };
    // Sums and products wrap modulo 2^32: 65536 * 65536 is 2^32, which gives 0, and kMax * 2 is
    // 2^32 - 2, which reads as -2. Mean wraps its sum before halving, so kMax + kMax becomes -2
    // and then -1. Halves are cut toward zero, so the mean of -3 and 0 is -1, not -2. Abs ignores
    // b, as the row with 99 shows.
    const Case cases[] = {
        {Op::add, 2, 3, 5},
        {Op::add, kMax, 1, kMin},
        {Op::add, kMin, -1, kMax},
        {Op::multiply, -4, 6, -24},
        {Op::multiply, 65536, 65536, 0},
        {Op::multiply, kMax, 2, -2},
        {Op::multiply, kMin, -1, kMin},
        {Op::divide, 7, 2, 3},
        {Op::divide, -7, 2, -3},
        {Op::divide, 7, -2, -3},
        {Op::divide, 7, 0, 0},
        {Op::divide, kMin, -1, kMin},
        {Op::divide, kMin, 1, kMin},
        {Op::min, -3, 2, -3},
        {Op::max, -3, 2, 2},
        {Op::mean, -3, 0, -1},
        {Op::mean, 3, 0, 1},
        {Op::mean, kMax, 1, kMin / 2},
        {Op::mean, kMax, kMax, -1},
        {Op::abs, -5, 99, 5},
        {Op::abs, kMax, 0, kMax},
        {Op::abs, kMin + 1, 0, kMax},
        {Op::abs, kMin, 0, std::nullopt},
        {static_cast<Op>(7), 1, 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathPack::apply(c.op, c.a, c.b), c.expected)
            << static_cast<int>(c.op) << " " << c.a << " " << c.b;
}

class Maths : public test::TestWorld {};

// Covers the three outcomes of one pack: a stored result, an error, and an operation outside the
// table. All of them share the counter `done`.
TEST_F(Maths, DoMathsStoresSilentlyThenInvokesOnMathDone) {
    auto* a = world.assets().create<IntVariable>("a");
    auto* c = world.assets().create<IntVariable>("c");
    a->Value(-7);
    int notices = 0, done = 0;
    // This count has to stay 0 to the end of the first run, which shows that the result is stored
    // without telling the listeners of c.
    c->onChange.add([&] { ++notices; });
    auto* m = world.createObject("maths")->addComponent<IntVariableMaths>();
    m->packs.resize(3);
    m->packs[0].math = Op::divide;
    // The reference reads its variable only with the constant switched off. The pack then computes
    // -7 / 2, cut to -3.
    m->packs[0].a.UseConstant = false;
    m->packs[0].a.Variable = a;
    m->packs[0].b = IntReference(2);
    m->packs[0].c = c;
    m->packs[0].onMathDone.add([&] {
        EXPECT_EQ(c->Value(), -3); // stored before onMathDone runs
        ++done;
    });
    m->packs[1].math = Op::abs;
    m->packs[1].a = IntReference(kMin);
    // It shares c with pack 0, so finding -3 there after the failure proves that nothing was
    // written.
    m->packs[1].c = c;
    m->packs[1].onMathDone.add([&] { ++done; });
    m->packs[2].math = static_cast<Op>(42);
    // This pack has no c, yet its callback is expected to run: an unknown operation has nothing to
    // store.
    m->packs[2].onMathDone.add([&] { ++done; });

    m->CalculateMath(0);
    EXPECT_EQ(c->Value(), -3);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(done, 1);

    m->CalculateMath(1); // an error: nothing written, onMathDone not run
    EXPECT_EQ(c->Value(), -3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.containsError("IntVariableMaths 'maths': abs of the smallest int"));

    m->CalculateMath(2); // outside the table: only onMathDone
    EXPECT_EQ(done, 2);
    m->CalculateMath(-1);
    m->CalculateMath(3);
    EXPECT_EQ(done, 2);
}

// Pack 0 lacks its result variable, and pack 1 has one but reads b from a variable that was never
// set. Each gives one error and neither callback runs.
TEST_F(Maths, UnwiredPacksAreReportedAndSkipped) {
    auto* m = world.createObject("maths")->addComponent<IntVariableMaths>();
    m->packs.resize(2);
    int done = 0;
    m->packs[0].onMathDone.add([&] { ++done; });
    auto* c = world.assets().create<IntVariable>("c");
    m->packs[1].c = c;
    m->packs[1].b.UseConstant = false;
    m->packs[1].onMathDone.add([&] { ++done; });
    m->CalculateMath(0);
    m->CalculateMath(1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(log.containsError("result variable c is not set"));
}

TEST_F(Maths, GlobalFloatMathChainsPacksAndNotifiesOutput) {
    auto* g = world.assets().create<GlobalFloatVariableMath>("g");
    auto* out = world.assets().create<FloatVariable>("out");
    int notices = 0, responses = 0;
    out->onChange.add([&] { ++notices; });
    g->response.add([&] {
        ++responses;
        // Both counters grow by one in each DoMath, so equality here means that onChange has
        // already run once for this result.
        EXPECT_EQ(notices, responses); // output was told first
    });
    g->output = out;
    g->a = FloatReference(10);
    using F = FloatMathPack::FormulaType;
    // The running value starts at a and passes through the packs in order: 10 - 4 = 6, the mean of
    // 6 and 0 is 3, and abs leaves 3. The 99 has no effect.
    g->packs = {
        {FloatReference(4), F::sub}, {FloatReference(0), F::mean}, {FloatReference(99), F::abs}};
    g->DoMath();
    EXPECT_FLOAT_EQ(out->Value(), 3);
    EXPECT_EQ(responses, 1);

    // With no packs the start value goes straight to the output.
    g->packs.clear();
    g->DoMath();
    EXPECT_FLOAT_EQ(out->Value(), 10);

    // Float division by zero is not replaced by 0 as in the integer table: 10 / 0 gives infinity,
    // and 0 / 0 below gives NaN.
    g->packs = {{FloatReference(0), F::divide}};
    g->DoMath();
    EXPECT_TRUE(std::isinf(out->Value()));
    g->a = FloatReference(0);
    g->DoMath();
    EXPECT_TRUE(std::isnan(out->Value()));

    // A formula outside the table (content may give it as a number) leaves x as it is
    // and does not read b, so an unwired b there stops nothing.
    FloatReference unwired;
    unwired.UseConstant = false;
    g->a = FloatReference(6);
    // The unknown formula passes 6 on unchanged, and the next pack doubles it to 12.
    g->packs = {{unwired, static_cast<F>(9)}, {FloatReference(2), F::multiply}};
    g->DoMath();
    EXPECT_FLOAT_EQ(out->Value(), 12);
    EXPECT_EQ(log.errorCount(), 0u);
}

// The running value x is the left operand, which matters for sub (2 - 3 = -1) and divide (3 / 2 =
// 1.5). Formula 8 is outside the table and returns x.
TEST(FloatMaths, FormulaTable) {
    using F = FloatMathPack::FormulaType;
    struct Case {
        F formula;
        float x, b, expected;
    };
    const Case cases[] = {
        {F::add, 2, 3, 5},       {F::multiply, 2, 3, 6}, {F::sub, 2, 3, -1},
        {F::divide, 3, 2, 1.5f}, {F::min, 2, 3, 2},      {F::max, 2, 3, 3},
        {F::mean, 2, 3, 2.5f},   {F::abs, -2, 3, 2},     {static_cast<F>(8), 2, 3, 2},
    };
    for (const Case& c : cases) {
        FloatMathPack p{FloatReference(c.b), c.formula};
        EXPECT_FLOAT_EQ(p.Calcultate(c.x), c.expected) << static_cast<int>(c.formula);
    }
}

TEST_F(Maths, EvaluateManagerByIndexAndByName) {
    auto* curve = world.assets().create<CurveVariable>("curve");
    // With slope 1 at both keys the curve is a straight line from 0 to 1, so each output equals
    // its input and identifies the pack that ran.
    curve->Value(AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)}));
    auto* out = world.assets().create<FloatVariable>("out");
    int notices = 0;
    out->onChange.add([&] { ++notices; });
    auto* name = world.assets().create<DenumVariable>("n");
    auto* other = world.assets().create<DenumVariable>("other");
    auto* m = world.assets().create<EvaluateManager>("eval");
    m->evals.resize(3);
    const float inputs[] = {0.25f, 0.5f, 0.75f};
    // Packs 0 and 2 share a name, so the call by name must run both and pass over pack 1.
    DenumVariable* names[] = {name, other, name};
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        m->evals[i].name = names[i];
        m->evals[i].input = FloatReference(inputs[i]);
        m->evals[i].curve = curve;
        m->evals[i].output = out;
        // Reading `out` inside the response shows that the output was written before the response
        // ran.
        m->evals[i].response.add([&] { seen.push_back(out->Value()); });
    }
    m->EvaluatePack(1);
    EXPECT_EQ(seen, (std::vector<float>{0.5f}));
    m->EvaluatePack(name);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.25f, 0.75f}));
    m->EvaluatePack(-1);
    m->EvaluatePack(3);
    // One notice for each of the three evaluations. The indices -1 and 3 add none.
    EXPECT_EQ(notices, 3);
    m->evals[0].curve = nullptr;
    m->EvaluatePack(0);
    EXPECT_TRUE(log.containsError("EvaluateManager 'eval'"));
}

// Only 2 > 1 holds. 2 < 2 is false because the test is strict, and test 9 is outside the known
// ones and counts as not holding.
TEST_F(Maths, GlobalIfEventRunsTheResponsesOfPacksThatHold) {
    auto* g = world.assets().create<IntGlobalIfEvent>("if");
    int fired = 0;
    g->packs.resize(3);
    g->packs[0] = {};
    g->packs[0].a = 2;
    g->packs[0].b = 1;
    g->packs[0].test = TestType::more;
    g->packs[1].a = 2;
    g->packs[1].b = 2;
    g->packs[1].test = TestType::less;
    g->packs[2].test = static_cast<TestType>(9);
    for (auto& p : g->packs)
        p.response.add([&] { ++fired; });
    g->Test();
    EXPECT_EQ(fired, 1);
}
