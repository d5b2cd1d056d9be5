#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

using TransformTest = test::TestWorld;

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
    expectNear(c->transform().position(), {10, 2, 0});
    expectNear(c->transform().up(), {-1, 0, 0});
    expectNear(c->transform().right(), {0, 1, 0});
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
    c->transform().setParent(&b->transform());
    expectNear(c->transform().position(), {1, 1, 0});
    expectNear(c->transform().localPosition(), {-4, -4, 0});
    SceneObject* d = world.createObject("d", &b->transform());
    EXPECT_EQ(d->transform().siblingIndex(), 1);
    d->transform().setAsFirstSibling();
    EXPECT_EQ(b->transform().child(0), &d->transform());
    EXPECT_EQ(b->transform().child(5), nullptr);
    // A cycle is refused.
    b->transform().setParent(&c->transform());
    EXPECT_TRUE(log.containsError("own descendant"));
    EXPECT_EQ(b->transform().parent(), nullptr);
    (void)a;
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 90}, Vec3{30, 40, 50}, Vec3{0, 0, 270}, Vec3{10, 200, 0}}) {
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(Quat::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

} // namespace
