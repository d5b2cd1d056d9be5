/*
 * Checks how world placement is derived from local placement along a parent chain, and what
 * happens to it when the chain changes. The tests build small hierarchies in the fixture's world,
 * set local or world values on one transform and read the results on another. Many reads come
 * straight after a change with no frame stepped between, so a result kept from an earlier read has
 * to be refreshed by the read itself. Later tests cover the notices sent to watchers, the active
 * state inherited from ancestors, and the order of siblings and roots after removals.
 */
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using TransformTest = test::TestWorld;

// Compares component by component with a tolerance, because a turn of 90 degrees goes through
// trigonometry and leaves tiny remainders where the expected values are whole.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    SceneObject* p = world.createObject("p");
    p->transform().setPosition({10, 0, 0});
    p->transform().setRotation(Quat::euler(0, 0, 90));
    p->transform().setLocalScale({2, 2, 2});
    SceneObject* c = world.createObject("c", &p->transform());
    c->transform().setLocalPosition({1, 0, 0});
    // The parent's scale applies first, then its rotation, then its position: (1, 0, 0) doubles to
    // (2, 0, 0), turns to (0, 2, 0) and moves to (10, 2, 0).
    expectNear(c->transform().position(), {10, 2, 0});
    // Directions take the rotation and not the scale, so they stay of length 1 under a parent
    // scaled by 2.
    expectNear(c->transform().up(), {-1, 0, 0});
    expectNear(c->transform().right(), {0, 1, 0});
    // Setting a world position runs the same steps backwards: (10, 4, 0) less the parent's
    // position is (0, 4, 0), turned back it is (4, 0, 0), and halved it is (2, 0, 0).
    c->transform().setPosition({10, 4, 0});
    expectNear(c->transform().localPosition(), {2, 0, 0});
    expectNear(p->transform().inverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementAndOrdersChildren) {
    SceneObject* a = world.createObject("a");
    SceneObject* b = world.createObject("b");
    b->transform().setPosition({5, 5, 0});
    SceneObject* c = world.createObject("c");
    c->transform().setPosition({1, 1, 0});
    // With one argument setParent keeps the world placement and works out a new local one, here
    // (1, 1) - (5, 5) = (-4, -4).
    c->transform().setParent(&b->transform());
    expectNear(c->transform().position(), {1, 1, 0});
    expectNear(c->transform().localPosition(), {-4, -4, 0});
    SceneObject* d = world.createObject("d", &b->transform());
    // c took index 0 when it was moved under b, and a child created later is appended after it.
    EXPECT_EQ(d->transform().siblingIndex(), 1);
    d->transform().setAsFirstSibling();
    EXPECT_EQ(b->transform().child(0), &d->transform());
    // b has two children, so index 5 is out of range and gives null instead of failing.
    EXPECT_EQ(b->transform().child(5), nullptr);
    // A cycle is refused.
    b->transform().setParent(&c->transform());
    // The refusal shows in two ways: an error line in the log, and b still being a root as it was
    // before the call.
    EXPECT_TRUE(log.containsError("own descendant"));
    EXPECT_EQ(b->transform().parent(), nullptr);
    (void)a;
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 90}, Vec3{30, 40, 50}, Vec3{0, 0, 270}, Vec3{10, 200, 0}}) {
        Quat q = Quat::euler(e);
        // Compares rotations and not angles, since several triples can describe one rotation: 270
        // about z is the same turn as -90, so the angles read back may differ from those put in.
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(Quat::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

// Reads between changes leave parts of a chain fresh and others stale; every read must
// still see the latest placement of everything above it.
TEST_F(TransformTest, WorldPlacementFollowsChangesAboveWhateverWasReadBetween) {
    SceneObject* a = world.createObject("a");
    SceneObject* b = world.createObject("b", &a->transform());
    SceneObject* c = world.createObject("c", &b->transform());
    b->transform().setLocalPosition({1, 0, 0});
    c->transform().setLocalPosition({1, 0, 0});
    // Reading the end of the chain brings a, b and c up to date together, which is the starting
    // point for the partial changes below.
    expectNear(c->transform().position(), {2, 0, 0});
    a->transform().setLocalPosition({10, 0, 0});
    expectNear(b->transform().position(), {11, 0, 0}); // b fresh again, c still stale
    a->transform().setLocalRotation(Quat::euler(0, 0, 90));
    // c was last read before both changes to a, so this read has to take in the move and the turn
    // at once: its offset (2, 0, 0) becomes (0, 2, 0), added to (10, 0, 0).
    expectNear(c->transform().position(), {10, 2, 0});
    expectNear(c->transform().up(), {-1, 0, 0});
    a->transform().setLocalScale({3, 3, 3});
    expectNear(c->transform().lossyScale(), {3, 3, 3});
    // A scale on a stretches the offsets of everything below it: 2 units along the chain become 6,
    // still pointing up because of a's rotation.
    expectNear(c->transform().position(), {10, 6, 0});
    // A new parent, keeping the local placement.
    SceneObject* d = world.createObject("d");
    d->transform().setPosition({0, -5, 0});
    // Passing false keeps the local values, so the world placement jumps: local (1, 0, 0) under d
    // at (0, -5, 0) gives (1, -5, 0), and the scale of 3 and the turn inherited from a are gone.
    c->transform().setParent(&d->transform(), false);
    expectNear(c->transform().position(), {1, -5, 0});
    expectNear(c->transform().lossyScale(), {1, 1, 1});
    // Moving the old parent no longer moves it.
    a->transform().setLocalPosition({0, 0, 0});
    expectNear(c->transform().position(), {1, -5, 0});
}

// Stores the name of the transform handed to the notice. That is the watched transform and not the
// ancestor that moved, which is why the expected lists hold "c" even when a or b changed.
struct MoveLog : TransformWatcher {
    std::vector<std::string> moved;
    void transformMoved(Transform& t) override { moved.push_back(t.object().name()); }
};

TEST_F(TransformTest, WatchersAreToldOfEveryMoveAboveThemAndOnlyThose) {
    SceneObject* a = world.createObject("a");
    SceneObject* b = world.createObject("b", &a->transform());
    SceneObject* c = world.createObject("c", &b->transform());
    SceneObject* other = world.createObject("other", &a->transform());
    // Hides the fixture's own log inside this test; from here on log means the list of moves.
    MoveLog log;
    c->transform().addWatcher(&log);
    // Unread in between: c stays stale, and still each move is told.
    a->transform().setLocalPosition({1, 0, 0});
    a->transform().setLocalPosition({2, 0, 0});
    b->transform().setLocalRotation(Quat::euler(0, 0, 30));
    c->transform().setLocalScale({2, 2, 2});
    other->transform().setLocalPosition({5, 5, 0}); // a sibling subtree: not told
    // Two moves of a, one turn of b and one scale of c itself make four. Rotation and scale count
    // as moves just as position does.
    EXPECT_EQ(log.moved, (std::vector<std::string>{"c", "c", "c", "c"}));
    // Taken out from under a, then under a again: told on each change of parent, and
    // a's moves reach it only while it is below a.
    log.moved.clear();
    b->transform().setParent(nullptr);
    a->transform().setLocalPosition({3, 0, 0});
    // The one notice comes from the change of parent, although that call keeps the world
    // placement. The move of a that follows no longer reaches c.
    EXPECT_EQ(log.moved.size(), 1u);
    b->transform().setParent(&a->transform());
    a->transform().setLocalPosition({4, 0, 0});
    // Going back under a adds one notice, and a's next move adds another: 1 + 2 = 3.
    EXPECT_EQ(log.moved.size(), 3u);
    // The watcher was registered by address and is a local of this test, so it is taken off before
    // it goes out of scope.
    c->transform().removeWatcher(&log);
    a->transform().setLocalPosition({5, 0, 0});
    EXPECT_EQ(log.moved.size(), 3u);
    EXPECT_FALSE(a->transform().hasWatchers());
}

TEST_F(TransformTest, ActiveInHierarchyFollowsActivationAndParents) {
    SceneObject* a = world.createObject("a");
    SceneObject* b = world.createObject("b", &a->transform());
    SceneObject* c = world.createObject("c", &b->transform());
    SceneObject* off = world.createObject("off");
    off->setActive(false);
    c->setActive(false);
    a->setActive(false);
    // b's own flag was never switched off; it is inactive because a is.
    EXPECT_FALSE(b->activeInHierarchy());
    a->setActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy()); // its own flag is still off
    c->setActive(true);
    // c's own flag is on again by now, so the result below can come only from the inactive new
    // root above b.
    b->transform().setParent(&off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // An object created below an inactive ancestor starts inactive, with no later change needed to
    // tell it so.
    SceneObject* late = world.createObject("late", &c->transform());
    EXPECT_FALSE(late->activeInHierarchy());
    off->setActive(true);
    // The chain is off, b, c, late: switching on the root has to reach three levels down.
    EXPECT_TRUE(late->activeInHierarchy());
}

// Children and roots taken away keep the others' order and sibling indexes, also when
// many go in one frame.
TEST_F(TransformTest, RemovingChildrenAndRootsKeepsOrderAndIndexes) {
    SceneObject* p = world.createObject("p");
    std::vector<SceneObject*> kids, roots;
    // Children and roots are made in turn, so the root list reads p, r0 to r5 while the child list
    // of p reads k0 to k5.
    for (int i = 0; i < 6; ++i) {
        kids.push_back(world.createObject("k" + std::to_string(i), &p->transform()));
        roots.push_back(world.createObject("r" + std::to_string(i)));
    }
    for (int i : {0, 2, 3}) {
        world.destroy(kids[static_cast<size_t>(i)]);
        world.destroy(roots[static_cast<size_t>(i)]);
    }
    // Takes k5 at once while the destroy() calls above are still waiting for the step, so both
    // ways of removal meet in the same child list.
    world.destroyImmediate(kids[5]);
    world.step();
    ASSERT_EQ(p->transform().childCount(), 2);
    EXPECT_EQ(p->transform().child(0), &kids[1]->transform());
    // k1 and k4 are left, so k4 has moved up from index 4 to index 1.
    EXPECT_EQ(kids[4]->transform().siblingIndex(), 1);
    EXPECT_EQ(roots[1]->transform().siblingIndex(), 1); // p, r1, r4, r5
    EXPECT_EQ(roots[5]->transform().siblingIndex(), 3);
    roots[5]->transform().setAsFirstSibling();
    // The roots are now r5, p, r1, r4: moving one to the front shifts the indexes of those that
    // stood before it.
    EXPECT_EQ(p->transform().siblingIndex(), 1);
    EXPECT_EQ(world.find("r4"), roots[4]);
    EXPECT_EQ(world.find("r2"), nullptr);
}

} // namespace
