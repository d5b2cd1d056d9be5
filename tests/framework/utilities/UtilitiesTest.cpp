/*
 * Tests small utility components that connect the engine to variable assets and callbacks: clock
 * publishing, frame steps, input, component references, rounding and the 2D layer matrix.
 * Components are mostly built inside a batch, so that their fields are set before they start, and
 * frames are then run by hand. Results are read from the variables, from counters in the callbacks
 * and from the error log. Where dates matter the clock is pinned first, which fixes its starting
 * point while it still advances with the frames.
 */
#include "engine/culture/CultureSystem.h"
#include "engine/physics/Physics2D.h"
#include "framework/utilities/ClassExtend.h"
#include "framework/utilities/ExposeComponent.h"
#include "framework/utilities/ExposeTime.h"
#include "framework/utilities/GenericInputsController.h"
#include "framework/utilities/PhysicsLayerCollisionManager2D.h"
#include "framework/utilities/TimeController.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>

using namespace game;

namespace {

class Utilities : public test::TestWorld {
protected:
    // Outside a batch the component starts at once with default fields. Use a batch when it has to
    // see its wiring on start-up.
    template <class C> C* make(const char* name = "obj") {
        return world.createObject(name)->addComponent<C>();
    }
    engine::DateTime pinned() {
        // The result is an optional, empty for impossible dates; these constant parts form a real
        // date, so it is dereferenced directly.
        auto t = engine::DateTime::fromParts(2026, 12, 23, 14, 5, 9);
        world.system<engine::CultureSystem>().pinClock(*t);
        return *t;
    }
};

} // namespace

TEST_F(Utilities, FrameStepsFireOnWholeMultiplesOfTheStep) {
    EXPECT_TRUE(TimeController::isStepFrame(0, 3));
    EXPECT_TRUE(TimeController::isStepFrame(0, 2.5f));
    // A step of 0 has no multiples and NaN compares with nothing, so neither fires, not even on
    // frame 0.
    EXPECT_FALSE(TimeController::isStepFrame(0, 0));
    EXPECT_FALSE(TimeController::isStepFrame(5, std::numeric_limits<float>::quiet_NaN()));
    // Far beyond the point where a float count would lose its units digit.
    EXPECT_FALSE(TimeController::isStepFrame(16'777'217, 2));

    world.beginBatch();
    auto* tc = make<TimeController>();
    // Turns off only the clock refresh; the packs are still checked on each frame.
    tc->isAutoUpdate = false;
    std::vector<std::vector<long>> fired(3);
    const float steps[] = {3, 2.5f, 0};
    for (int i = 0; i < 3; ++i) {
        TimePack p;
        p.frameStep = steps[i];
        // i is captured by value because it changes with the loop, while fired has to be shared
        // with the test.
        p.response.add([&, i] { fired[i].push_back(world.time().frameCount()); });
        tc->packs.push_back(std::move(p));
    }
    world.endBatch();
    frames(10);
    EXPECT_EQ(fired[0], (std::vector<long>{3, 6, 9}));
    // Multiples of 2.5 are 2.5, 5, 7.5 and 10, and only the whole ones fall on a frame.
    EXPECT_EQ(fired[1], (std::vector<long>{5, 10}));
    EXPECT_TRUE(fired[2].empty());
    EXPECT_TRUE(log.containsError("TimeController 'obj': m_TimeManager is not set"));
    EXPECT_EQ(log.errorCount(), 1u); // reported once, not every frame
}

TEST_F(Utilities, TimeControllerPublishesTheClockInOrderAndNotifies) {
    pinned();
    auto* m = world.assets().create<TimeManager>("clock");
    m->enabledTime = world.assets().create<FloatVariable>("enabled");
    m->time = world.assets().create<FloatVariable>("time");
    m->frameCount = world.assets().create<IntVariable>("frames");
    m->date = world.assets().create<StringVariable>("date");
    m->longDate = world.assets().create<LongVariable>("long");
    std::vector<std::string> order;
    m->date->onChange.add([&] { order.push_back("date"); });
    m->longDate->onChange.add([&] { order.push_back("longDate"); });
    m->frameCount->onChange.add([&] { order.push_back("frameCount"); });
    m->time->onChange.add([&] { order.push_back("time"); });

    frames(30);
    world.beginBatch();
    auto* tc = make<TimeController>();
    tc->m_TimeManager = m;
    world.endBatch();
    // 30 frames at 60 per second make 0.5 s, stored when the component is enabled and not at the
    // first frame.
    EXPECT_FLOAT_EQ(m->enabledTime->Value(), 0.5f);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"date", "longDate", "frameCount", "time"}));
    EXPECT_EQ(m->frameCount->Value(), 31);
    EXPECT_EQ(m->date->Value(), "2026-12-23T14:05:09");
    // A tick is 100 ns, so 31 frames add 310,000,000 / 60 = 5,166,666 ticks, about 0.52 s. That is
    // less than a second, which is why the text above still ends in 09.
    EXPECT_EQ(m->longDate->Value(), 639'336'315'090'000'000 + 31 * 10'000'000 / 60);

    // Not auto-updating: one refresh at the first frame, then only on request.
    order.clear();
    world.beginBatch();
    auto* once = make<TimeController>("once");
    once->m_TimeManager = m;
    once->isAutoUpdate = false;
    // Silences the first controller, so the notices counted below come from the new one alone.
    tc->setEnabled(false);
    world.endBatch();
    frames(3);
    // Four notices are one refresh of the four variables, although three frames ran.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(Utilities, ExposeTimeRefreshesOnceAtItsFirstFrame) {
    pinned();
    auto* date = world.assets().create<StringVariable>("date");
    int notices = 0;
    date->onChange.add([&] { ++notices; });
    world.beginBatch();
    make<ExposeTime>()->date = date;
    world.endBatch();
    frames(5);
    // Five frames ran, but only the first one publishes.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(date->Value(), "2026-12-23T14:05:09");
}

TEST_F(Utilities, InputModesKeepUpAndDown) {
    auto* c = make<GenericInputsController>();
    int counts[4] = {};
    const std::pair<engine::KeyCode, GenericInputMode> packs[] = {
        {engine::KeyCode::F1, GenericInputMode::keep},
        {engine::KeyCode::F1, GenericInputMode::down},
        {engine::KeyCode::F1, GenericInputMode::up},
        {engine::KeyCode::Mouse0, GenericInputMode::down},
    };
    for (int i = 0; i < 4; ++i) {
        GenericInputsPack p;
        p.key = packs[i].first;
        p.mode = packs[i].second;
        // counts is shared by reference, while i is copied so that each pack keeps its own slot.
        p.response.add([&counts, i] { ++counts[i]; });
        c->packs.push_back(std::move(p));
    }
    world.input().keyDown(engine::KeyCode::F1);
    frames(4);
    world.input().keyUp(engine::KeyCode::F1);
    frames(2);
    // Held for 4 frames. The 2 frames after the release add nothing here, and the first of them
    // gives the single "up".
    EXPECT_EQ(counts[0], 4); // every frame while held
    EXPECT_EQ(counts[1], 1); // once per press
    EXPECT_EQ(counts[2], 1);
    world.input().pointerDown({10, 10});
    frames(1);
    EXPECT_EQ(counts[3], 1);
    // The left button is the primary pointer, which a finger presses too.
    world.input().pointerUp({10, 10});
    // The release needs a frame of its own, so that the touch below counts as a new press.
    frames(1);
    world.input().touchDown(0, {10, 10});
    frames(1);
    EXPECT_EQ(counts[3], 2);
}

TEST_F(Utilities, InputKeysOutsideTheTableNeverFire) {
    auto* c = make<GenericInputsController>();
    int fired = 0;
    GenericInputsPack bad;
    // Converts to the enum without complaint but lies outside the key table, so it has to be
    // rejected before any lookup.
    bad.key = static_cast<engine::KeyCode>(5000);
    bad.response.add([&] { ++fired; });
    c->packs.push_back(std::move(bad));
    GenericInputsPack badMode;
    badMode.key = engine::KeyCode::A;
    // Matches none of the modes. Its key really is held below, so only the mode keeps this pack
    // from firing.
    badMode.mode = static_cast<GenericInputMode>(7);
    badMode.response.add([&] { ++fired; });
    c->packs.push_back(std::move(badMode));
    world.input().keyDown(engine::KeyCode::A);
    frames(3);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(log.containsError("key code 5000"));
}

TEST_F(Utilities, ExposeComponentPublishesSilentlyOrRemovesItself) {
    auto* var = world.assets().create<ComponentVariable>("cv");
    int notices = 0;
    var->onChange.add([&] { ++notices; });
    world.beginBatch();
    auto* with = make<ExposeComponent>("with");
    auto* target = make<ExposeTime>("target");
    with->component = target;
    with->componentVariable = var;
    world.endBatch();
    frames(1);
    EXPECT_EQ(var->Value().get(), target);
    // The variable is written without a notice, so listeners have to read it themselves.
    EXPECT_EQ(notices, 0);

    // Filled again so that the clearing below would be visible. Setting the value directly gives
    // no notice either.
    var->Value(engine::Ref<engine::Component>(target));
    world.beginBatch();
    auto* without = make<ExposeComponent>("without");
    without->componentVariable = var;
    // Fetched now because the component removes itself at its first frame, after which "without"
    // must not be used.
    engine::SceneObject* owner = &without->object();
    world.endBatch();
    frames(1);
    // With no component to publish, the variable is emptied rather than left pointing at the old
    // target.
    EXPECT_FALSE(var->Value());
    EXPECT_EQ(owner->getComponent<ExposeComponent>(), nullptr);
    EXPECT_EQ(notices, 0);
}

TEST(ClassExtend, RoundsHalvesToEven) {
    // A half goes to the even neighbour: 0.5 to 0, 1.5 to 2 and -0.5 to 0. Rounding away from zero
    // would give 1, 2 and -1.
    EXPECT_EQ(ClassExtend::RoundToInt(engine::Vec3(0.5f, 1.5f, -0.5f)), (Vector3Int{0, 2, 0}));
    EXPECT_EQ(ClassExtend::RoundToInt(engine::Vec3(2.5f, 3.5f, -2.5f)), (Vector3Int{2, 4, -2}));
    EXPECT_EQ(ClassExtend::RoundToInt(engine::Vec3(2.51f, -3.49f, -3.5f)), (Vector3Int{3, -3, -4}));
    EXPECT_EQ(ClassExtend::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Converting a float that does not fit is undefined in C++, so values are held at the int32
    // limits and NaN becomes 0. -2147483648 is the lowest value that still fits exactly.
    EXPECT_EQ(ClassExtend::RoundToInt(1e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ClassExtend::RoundToInt(-1e20f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ClassExtend::RoundToInt(-2147483648.0f), std::numeric_limits<int32_t>::min());
}

TEST_F(Utilities, LayerCollisionMatrixFromTheAsset) {
    auto& physics = world.system<engine::Physics2D>();
    // Layers are looked up by name when the asset is enabled, so the names have to exist before
    // add().
    physics.setLayerName(8, "Mirror");
    physics.setLayerName(9, "Laser");
    auto m = std::make_unique<PhysicsLayerCollisionManager2D>();
    // Rows apply from top to bottom, and each sets its layer's bits against all the others, so a
    // later row can change what an earlier one set.
    m->collisionsLayers = {
        {"Mirror", {}, (1 << 9)},   // mirrors meet lasers only
        {"Nowhere", {}, 0},         // reported, skipped
        {"Default", {}, ~(1 << 9)}, // everything but lasers
    };
    world.assets().add(std::move(m), "layers", true);
    // The later Default row gave Mirror its bit for Default back (the matrix is symmetric).
    EXPECT_EQ(physics.getLayerCollisionMask(8), (1 << 9) | 1);
    EXPECT_FALSE(physics.getIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(physics.getIgnoreLayerCollision(0, 9));
    // No later row touches this pair, so the Mirror row's ban on layer 7 stays.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(8, 7));
    EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 0));
    EXPECT_TRUE(log.containsError("no physics layer is named 'Nowhere'"));
}
