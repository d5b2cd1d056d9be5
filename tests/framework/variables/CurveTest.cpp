/*
 * Checks cubic Hermite evaluation on plain curve values, then the variable asset that wraps such a
 * curve, inside a test world that supplies the asset store and the log. The asset tests attach
 * listeners and count their calls, which tells writes that announce themselves from writes that
 * only store.
 */
#include "framework/variables/CurveVariable.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>

using namespace game;

namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysClampedOutside) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3), 0);

    // Flat tangents: smoothstep between the keys.
    AnimationCurve smooth({{1, 10}, {0, 0}}); // out of order on purpose
    EXPECT_EQ(smooth.keys().front().time, 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(-5), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(9), 10);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 5);
    // Smoothstep is 3t^2 - 2t^3: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, times the value span
    // of 10.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f));

    // Tangents of 1 on a unit ramp reproduce the straight line.
    AnimationCurve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
    // Keys two units apart need tangents scaled by that width. At t = 1 the tangent terms cancel,
    // so a missing scale would go unseen there; these samples avoid it.
    for (float t : {0.1f, 0.7f, 1.3f, 1.9f})
        EXPECT_NEAR(line.Evaluate(t), t, 1e-5f);

    // An infinite tangent makes a step.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 1, 0, inf}, {1, 3}});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 3);

    AnimationCurve three({{0, 0}, {1, 1}, {2, 0}});
    // Time 1 is a key shared by two segments, which must agree on it.
    EXPECT_FLOAT_EQ(three.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(three.Evaluate(1.5f), 0.5f);
}

using CurveVariableTest = test::TestWorld;

TEST_F(CurveVariableTest, EvaluateOutputWritesSilentlyThenResponds) {
    auto* curve = world.assets().create<CurveVariable>("curve");
    auto* out = world.assets().create<FloatVariable>("out");
    curve->Value(AnimationCurve({{0, 0}, {1, 10}}));
    curve->input = 0.5f;
    curve->output = out;
    int outNotices = 0, responses = 0;
    float seenByResponse = -1;
    out->onChange.add([&] { ++outNotices; });
    curve->response.add([&] {
        ++responses;
        // Reading the output inside the listener proves that the result is stored before the
        // response is raised.
        seenByResponse = out->Value();
    });
    curve->EvaluateOutput();
    EXPECT_FLOAT_EQ(out->Value(), 5);
    EXPECT_EQ(seenByResponse, out->Value());
    EXPECT_EQ(outNotices, 0);
    EXPECT_EQ(responses, 1);

    // Without an output the call logs an error and returns before the response, so the count stays
    // at 1.
    curve->output = nullptr;
    curve->EvaluateOutput();
    EXPECT_EQ(responses, 1);
    EXPECT_TRUE(log.containsError("CurveVariable 'curve': EvaluateOutput: output is not set"));
}

TEST_F(CurveVariableTest, RandomizeCurveMakesFiftyKeysSilently) {
    auto* curve = world.assets().create<CurveVariable>("curve");
    curve->DefaultValue = AnimationCurve({{0, 0}, {1, 1}});
    // Runs before the listener is attached, so no notice from it can enter the count.
    curve->Reset();
    int notices = 0;
    curve->onChange.add([&] { ++notices; });
    curve->RandomizeCurve();
    const auto& keys = curve->Value().keys();
    ASSERT_EQ(keys.size(), 50u);
    for (int k = 0; k < 50; ++k) {
        // The expected time is step times index, compared exactly; adding up steps would round
        // differently.
        EXPECT_EQ(keys[k].time, (1.0f / 50.0f) * static_cast<float>(k));
        EXPECT_GE(keys[k].value, 0);
        EXPECT_LE(keys[k].value, 1);
        EXPECT_EQ(keys[k].inTangent, 0);
        EXPECT_EQ(keys[k].outTangent, 0);
        EXPECT_EQ(keys[k].tangentMode, 0);
    }
    EXPECT_FLOAT_EQ(keys.back().time, 0.98f);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(curve->GetDefaultValue().length(), 2); // the authored curve stays
}

} // namespace
