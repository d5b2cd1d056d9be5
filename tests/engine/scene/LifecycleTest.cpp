/*
 * Pins down when a World calls the lifecycle methods of its components. Recorder components push
 * "tag:call" entries into the fixture's journal; a test clears it after its set-up, acts on the
 * world, then compares the whole sequence, so an extra call fails as surely as a missing one.
 * Other tests look at what weak references and finders return as objects are destroyed or
 * deactivated. The last part uses world systems that count their animation steps.
 */
#include "tests/support/TestWorld.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Records every lifecycle call into a shared journal.
struct Recorder : Component {
    // The journal is held by reference, so several recorders write into one list and their
    // relative order can be checked.
    explicit Recorder(std::vector<std::string>& j, std::string tag)
        : journal(j), tag(std::move(tag)) {}
    std::vector<std::string>& journal;
    std::string tag;
    void note(const char* what) { journal.push_back(tag + ":" + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }
};

using Journal = std::vector<std::string>;

class Lifecycle : public test::TestWorld {
protected:
    Journal j;
};

TEST_F(Lifecycle, CreationCallsAwakeThenEnablePerComponentInOrder) {
    SceneObject* o = world.createObject("o");
    o->addComponent<Recorder>(j, "a");
    o->addComponent<Recorder>(j, "b");
    EXPECT_EQ(j, (Journal{"a:awake", "a:enable", "b:awake", "b:enable"}));
}

TEST_F(Lifecycle, BatchDefersCallsUntilTheHierarchyExists) {
    SceneObject* child = nullptr;
    {
        // The batch ends with this block, and its destructor lets the held calls out. The journal
        // is therefore empty inside the block and complete right after it, without a frame in
        // between.
        World::Batch batch(world);
        SceneObject* root = world.createObject("root");
        root->addComponent<Recorder>(j, "root");
        child = world.createObject("child", &root->transform());
        child->addComponent<Recorder>(j, "child");
        EXPECT_TRUE(j.empty());
    }
    // Each component gets awake and enable as a pair, parent before child; it is not all awakes
    // first and then all enables.
    EXPECT_EQ(j, (Journal{"root:awake", "root:enable", "child:awake", "child:enable"}));
}

TEST_F(Lifecycle, FrameOrderStartUpdateLateAndFixedSteps) {
    world.createObject("o")->addComponent<Recorder>(j, "c");
    // Drops the awake and enable entries of the creation, so that only calls made by the frames
    // remain.
    j.clear();
    // 60 fps: the first physics step (0.02 s) is due on the second frame.
    world.step();
    EXPECT_EQ(j, (Journal{"c:start", "c:update", "c:late"}));
    j.clear();
    // One frame is about 0.017 s, short of 0.02 s; two make 0.033 s, enough for one fixed step. It
    // runs ahead of update, and start does not come again.
    world.step();
    EXPECT_EQ(j, (Journal{"c:fixed", "c:update", "c:late"}));
}

TEST_F(Lifecycle, InactiveObjectIsNotAwokenUntilActivated) {
    SceneObject* o = nullptr;
    {
        World::Batch batch(world);
        o = world.createObject("o");
        // Still inside the batch, so the object is already inactive when the deferred calls come
        // due.
        o->setActive(false);
        o->addComponent<Recorder>(j, "c");
    }
    world.step();
    EXPECT_TRUE(j.empty());
    // Activation delivers awake and enable at once; no step is needed. The step before it brought
    // neither these calls nor start or update.
    o->setActive(true);
    EXPECT_EQ(j, (Journal{"c:awake", "c:enable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenButKeepsTheirOwnFlag) {
    SceneObject* p = world.createObject("p");
    SceneObject* c = world.createObject("c", &p->transform());
    c->addComponent<Recorder>(j, "c");
    j.clear();
    p->setActive(false);
    EXPECT_EQ(j, (Journal{"c:disable"}));
    // The child's own flag stays set; only the value combined with its parents turns false. That
    // is why activating the parent is enough to enable the child again.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    j.clear();
    p->setActive(true);
    // Enabled a second time, the component gets no second awake.
    EXPECT_EQ(j, (Journal{"c:enable"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameImmediateDoesNot) {
    SceneObject* o = world.createObject("o");
    o->addComponent<Recorder>(j, "a");
    SceneObject* p = world.createObject("p");
    p->addComponent<Recorder>(j, "b");
    Ref<SceneObject> ro(o), rp(p);
    world.step();
    j.clear();
    // Only marks `o`: its reference still reads set and nothing of "a" enters the journal until
    // the next step. The journal compared below therefore holds only the calls for "b", made
    // inside destroyImmediate.
    world.destroy(o);
    EXPECT_TRUE(ro);
    world.destroyImmediate(p);
    EXPECT_FALSE(rp);
    EXPECT_EQ(j, (Journal{"b:disable", "b:destroy"}));
    world.step();
    EXPECT_FALSE(ro);
    // Only the last entry is compared, because the same step may also log the ordinary frame calls
    // of "a" before it is destroyed.
    EXPECT_EQ(j.back(), "a:destroy");
}

TEST_F(Lifecycle, RefToDestroyedComponentAndChildReadsUnset) {
    SceneObject* p = world.createObject("p");
    SceneObject* c = world.createObject("c", &p->transform());
    Ref<Recorder> rc(c->addComponent<Recorder>(j, "c"));
    Ref<SceneObject> child(c);
    // Only the parent is named, yet its child and the child's component go with it, leaving no
    // object in the world.
    world.destroyImmediate(p);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(child);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, FindersSeeActiveObjectsOnly) {
    SceneObject* a = world.createObject("a");
    SceneObject* b = world.createObject("b", &a->transform());
    b->addComponent<Recorder>(j, "b");
    b->setTag("Goal");
    // A bare name finds an object at any depth, while "a/b" spells out the path from the root.
    EXPECT_EQ(world.find("b"), b);
    EXPECT_EQ(world.find("a/b"), b);
    EXPECT_EQ(world.findWithTag("Goal"), b);
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);
    // `a` has no Recorder itself, so the search goes down to `b`. The search through parents
    // starts at the object itself, so `b` finds its own.
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), b->getComponent<Recorder>());
    EXPECT_EQ(b->getComponentInParent<Recorder>(), b->getComponent<Recorder>());
    b->setActive(false);
    EXPECT_EQ(world.find("b"), nullptr);
    EXPECT_TRUE(world.findObjectsOfType<Recorder>().empty());
    // The argument `true` includes inactive objects, which shows that the component still exists
    // and was merely skipped.
    EXPECT_EQ(world.findObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(a->getComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(Lifecycle, TemplateInstantiationRunsLifecycleOnceBuilt) {
    // The builder runs at each instantiation, not here, and captures the journal by reference.
    auto* tmpl = world.assets().create<ObjectTemplate>("bullet", [&](World& w, Transform* parent) {
        SceneObject* o = w.createObject("bullet", parent);
        o->addComponent<Recorder>(j, "bullet");
        return o;
    });
    SceneObject* o = world.instantiate(*tmpl, Vec3{2, 3, 0}, Quat::euler(0, 0, 90));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(j, (Journal{"bullet:awake", "bullet:enable"}));
    EXPECT_EQ(o->transform().position(), (Vec3{2, 3, 0}));
}

// One component's onDisable destroys another at once; the rest still get onDisable
// before onDestroy, the destroyed one gets both from its own destroy.
struct DestroysOnDisable : Recorder {
    using Recorder::Recorder;
    Component* victim = nullptr;
    void onDisable() override {
        // Notes its own disable before destroying the victim, so the journal shows which call
        // caused which.
        Recorder::onDisable();
        if (victim)
            world().destroyImmediate(victim);
    }
};

TEST_F(Lifecycle, ComponentDestroyedByAnothersDisableLeavesTheOthersInOrder) {
    SceneObject* o = world.createObject("o");
    auto* b = o->addComponent<Recorder>(j, "b");
    // The victim is added before the destroyer, so it has already had its disable when it is
    // destroyed.
    o->addComponent<DestroysOnDisable>(j, "a")->victim = b;
    o->addComponent<Recorder>(j, "c");
    j.clear();
    // The disable pass goes through b, a, c. During a's turn `b` is destroyed, which adds only
    // "b:destroy"; the pass then goes on to `c`, and the remaining two are destroyed in order.
    world.destroyImmediate(o);
    EXPECT_EQ(
        j, (Journal{"b:disable", "a:disable", "b:destroy", "c:disable", "a:destroy", "c:destroy"}));
}

// Systems a component asks for as it is enabled; each notes its animation steps.
template <int N> struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    void animate(float) override { ++steps; }
    int steps = 0;
};

struct AsksForSystems : Component {
    void onEnable() override { askFor(std::make_integer_sequence<int, 16>{}); }
    // The fold expression asks for N = 0 to 15 in turn, so sixteen systems are added in a single
    // call.
    template <int... N> void askFor(std::integer_sequence<int, N...>) {
        (world().system<LateSystem<N>>(), ...);
    }
};

// Makes, in its first animation step, an object whose component asks for new systems.
struct MakesAnObject : WorldSystem {
    explicit MakesAnObject(World& w) : world(w) {}
    void animate(float) override {
        // The flag limits this to one object. Creating it calls onEnable at once, so the new
        // systems arrive while the world is still in its animation step.
        if (!made)
            made = world.createObject("late")->addComponent<AsksForSystems>() != nullptr;
    }
    World& world;
    bool made = false;
};

TEST_F(Lifecycle, SystemsMadeDuringAStepTakeTheirFirstTurnInTheNextStep) {
    world.system<MakesAnObject>();
    frames(1);
    ASSERT_TRUE(world.system<MakesAnObject>().made);
    // The first and the last of the sixteen are checked: neither may run in the step that made it,
    // and both must run exactly once in the next.
    EXPECT_EQ(world.system<LateSystem<0>>().steps, 0);
    EXPECT_EQ(world.system<LateSystem<15>>().steps, 0);
    frames(1);
    EXPECT_EQ(world.system<LateSystem<0>>().steps, 1);
    EXPECT_EQ(world.system<LateSystem<15>>().steps, 1);
}

} // namespace
