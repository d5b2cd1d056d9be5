/*
 * Builds small scenes of colliders and bodies and checks what the 2D physics answers about them.
 * Query tests place objects, cast rays or test overlaps, then compare the names, order and
 * distances that come back. Contact tests attach recorders that append to one shared journal, run
 * frames, and compare the whole journal, so a missing, repeated or misplaced notice fails. Queries
 * pick up transforms changed by code without a step, while getters on a body or collider need a
 * sync first, so the order of moves, syncs and reads matters in these cases.
 */
#include "tests/support/TestWorld.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes every contact and trigger notice as "<own object>:<kind>:<other object>".
struct ContactRecorder : Component {
    // The journal is held by reference so that several recorders can write into one vector; that
    // is what lets a test check the order of notices across objects.
    explicit ContactRecorder(Journal& j) : journal(j) {}
    Journal& journal;
    // Holds copies of the enter collisions only, so a test can look at their contacts and bodies
    // after the step that reported them.
    std::vector<Collision2D> collisions;
    // The first name is that of the object carrying the recorder, not of the touching collider. A
    // recorder on a body's object therefore writes "player:trigger-enter:zone" even when the child
    // "feet" did the touching.
    void note(const char* kind, Collider2D& other) {
        journal.push_back(object().name() + ":" + kind + ":" + other.object().name());
    }
    void onTriggerEnter2D(Collider2D& other) override { note("trigger-enter", other); }
    void onTriggerExit2D(Collider2D& other) override { note("trigger-exit", other); }
    void onCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        // In a collision, collider is the other side and otherCollider is the receiver's own, so
        // the journal line takes its last name from collider.
        note("collision-enter", *c.collider);
    }
    void onCollisionExit2D(const Collision2D& c) override { note("collision-exit", *c.collider); }
};

// GoogleTest builds a new fixture for each test, so settings changed in one test, such as
// queriesHitTriggers or the layer matrix, need no resetting for the next.
class Physics : public test::TestWorld {
protected:
    Physics2D& physics = world.system<Physics2D>();

    // The position is in world space even under a parent. With the default size the faces lie 0.5
    // from the centre: a box at y = 2 spans 1.5 to 2.5, which is where many of the expected
    // distances below come from.
    SceneObject* box(const std::string& name, Vec2 at, Vec2 size = {1, 1},
                     Transform* parent = nullptr) {
        SceneObject* o = world.createObject(name, parent);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider2D>()->setSize(size);
        return o;
    }
    // Keeps the order of the hits, so comparing the names checks the sorting as well as the
    // membership.
    std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.collider->object().name());
        return out;
    }
    std::vector<std::string> names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (auto* c : found)
            out.push_back(c->object().name());
        return out;
    }
};

TEST_F(Physics, RayCastReportsEveryColliderNearestFirstWithDistancesInWorldUnits) {
    // Made far-to-near so that creation order cannot pass for distance order.
    box("far", {0, 9});
    box("middle", {0, 5});
    SceneObject* trigger = box("trigger", {0, 3});
    trigger->getComponent<BoxCollider2D>()->setIsTrigger(true);
    box("near", {0, 2});
    // Spans x from 2.5 to 3.5, so a ray along x = 0 passes it by.
    box("aside", {3, 4});

    auto hits = physics.raycastAll({0, 0}, {0, 1});
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near", "trigger", "middle", "far"}));
    ASSERT_EQ(hits.size(), 4u);
    // The near box is centred at 2 and its lower face is at 1.5. The normal points back towards
    // the ray's origin, hence -1 in y.
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, -1.0f, 1e-4f);
    // The far box is centred at 9, so its lower face is at 8.5.
    EXPECT_NEAR(hits[3].distance, 8.5f, 1e-4f);
    EXPECT_EQ(hits[0].transform, &hits[0].collider->object().transform());

    // Not scaled by the direction's length; cut by the distance.
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 7}, 4.0f)),
              (std::vector<std::string>{"near", "trigger"}));
    EXPECT_EQ(physics.raycast({0, 0}, {0, 1}).collider->object().name(), "near");
    // A cast that meets nothing returns a hit that converts to false; its collider must not be
    // followed.
    EXPECT_FALSE(physics.raycast({0, 0}, {0, -1}));

    physics.queriesHitTriggers = false;
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1})),
              (std::vector<std::string>{"near", "middle", "far"}));
}

TEST_F(Physics, RayStartingInsideAColliderDoesNotReportIt) {
    // Reaches 0.4 from the centre, so the ray's origin at (0, 0) is well inside it.
    box("self", {0, 0}, {0.8f, 0.8f});
    box("next", {0, 3});
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1})), (std::vector<std::string>{"next"}));
}

TEST_F(Physics, SegmentCastStopsAtItsEndAndAZeroSegmentMeetsNothing) {
    box("a", {2, 0});
    box("b", {5, 0});
    // The segment ends at x = 4, short of b's near face at 4.5.
    auto hits = physics.linecastAll({0, 0}, {4, 0});
    EXPECT_EQ(names(hits), (std::vector<std::string>{"a"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    // The fraction is the distance over the segment's length: 1.5 / 4 = 0.375.
    EXPECT_NEAR(hits[0].fraction, 1.5f / 4.0f, 1e-4f);
    // Seen from x = 6 the order turns round: b's face at 5.5 is 0.5 away, a's face at 2.5 is 3.5
    // away.
    EXPECT_EQ(names(physics.linecastAll({6, 0}, {0, 0})), (std::vector<std::string>{"b", "a"}));
    // The point lies in the middle of a, yet a segment without length has no direction to hit from
    // and gives an empty list.
    EXPECT_TRUE(physics.linecastAll({2, 0}, {2, 0}).empty());
}

TEST_F(Physics, EdgesStopRaysFromBothSidesButHaveNoInside) {
    SceneObject* wall = world.createObject("wall");
    // Two joined edges: a level one at y = 2 from x = -1 to 1, and an upright one at x = 1 from y
    // = 2 to 4. The rays below reach the level edge from under and over it, and the upright one
    // from its right.
    wall->addComponent<EdgeCollider2D>()->setPoints({{-1, 2}, {1, 2}, {1, 4}});
    EXPECT_NEAR(physics.raycast({0, 0}, {0, 1}).distance, 2.0f, 1e-4f);
    EXPECT_NEAR(physics.raycast({0, 3}, {0, -1}).distance, 1.0f, 1e-4f);
    EXPECT_NEAR(physics.raycast({3, 3}, {-1, 0}).distance, 2.0f, 1e-4f);
    // One hit per collider, at its nearest piece.
    EXPECT_EQ(physics.raycastAll({0, 3}, {1, -1}).size(), 1u);
    // The point lies exactly on the level edge, but a line encloses nothing; the small box in the
    // next check has an area of its own and so can touch it.
    EXPECT_EQ(physics.overlapPoint({0, 2}), nullptr);
    EXPECT_NE(physics.overlapBox({0, 2}, {0.1f, 0.1f}, 0), nullptr);
}

TEST_F(Physics, PointAndBoxOverlapFollowShapesAnglesAndScale) {
    SceneObject* diamond = box("diamond", {0, 0});
    // Turned by 45 degrees, the unit box reaches 0.707 along the axes and contains the points with
    // |x| + |y| below that. So (0, 0.69) is inside, while (0.45, 0.45), with a sum of 0.9, is
    // outside.
    diamond->transform().setEulerAngles({0, 0, 45});
    SceneObject* ball = world.createObject("ball");
    ball->transform().setPosition({5, 0});
    // The scale doubles the radius of 0.5 to 1, so the ball covers x from 4 to 6; 5.95 is inside
    // it and 6.05 outside.
    ball->transform().setLocalScale({2, 2, 1});
    ball->addComponent<CircleCollider2D>()->setRadius(0.5f);
    SceneObject* notch = world.createObject("notch");
    notch->transform().setPosition({10, 0});
    // An L-shape: the square (0.5..1, 0.5..1) is outside.
    notch->addComponent<PolygonCollider2D>()->setPoints(
        {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}});

    EXPECT_EQ(physics.overlapPoint({0, 0.69f}), diamond->getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapPoint({0.45f, 0.45f}), nullptr); // a corner of the unturned box
    EXPECT_EQ(physics.overlapPoint({5.95f, 0}), ball->getComponent<Collider2D>());
    EXPECT_EQ(physics.overlapPoint({6.05f, 0}), nullptr);
    // Relative to the notch at x = 10 the three points are (0.25, 0.75) in the upright arm, (0.75,
    // 0.75) in the cut-out and (0.75, 0.25) in the foot. A convex hull of the points would wrongly
    // contain more than the arms, so the middle check guards the concave shape.
    EXPECT_NE(physics.overlapPoint({10.25f, 0.75f}), nullptr);
    EXPECT_EQ(physics.overlapPoint({10.75f, 0.75f}), nullptr);
    EXPECT_NE(physics.overlapPoint({10.75f, 0.25f}), nullptr);

    // A thin box beside the diamond's tip meets it only when turned towards it.
    EXPECT_EQ(physics.overlapBox({0.9f, 0.5f}, {0.1f, 1.2f}, 0), nullptr);
    // At -60 degrees the long axis points along (0.87, 0.5), which puts the lower end near (0.38,
    // 0.2). That sums to 0.58, inside the diamond's 0.707. Unturned, the box starts at x = 0.85,
    // beyond the tip.
    EXPECT_NE(physics.overlapBox({0.9f, 0.5f}, {0.1f, 1.2f}, -60), nullptr);
    // A gap of 0.005 (less than the polygon skin Box2D keeps) is a gap.
    EXPECT_NE(physics.overlapBox({6.049f, 0}, {0.1f, 0.1f}, 0), nullptr);
    // The probe's left side is at 6.055 - 0.05 = 6.005, against the ball's edge at 6. The probe
    // before it reached 5.999 and so overlapped by 0.001.
    EXPECT_EQ(physics.overlapBox({6.055f, 0}, {0.1f, 0.1f}, 0), nullptr);
    box("square", {0, -5});
    // The same margins against a polygon: the square's side is at 0.5, and the two probes begin at
    // 0.499 and 0.505.
    EXPECT_NE(physics.overlapBox({0.549f, -5}, {0.1f, 0.1f}, 0), nullptr);
    EXPECT_EQ(physics.overlapBox({0.555f, -5}, {0.1f, 0.1f}, 0), nullptr);
    // The circle spans x from -0.1 to 5.1, enough to touch both the diamond and the ball, while
    // the square and the notch are out of its reach.
    EXPECT_EQ(names(physics.overlapCircleAll({2.5f, 0}, 2.6f)),
              (std::vector<std::string>{"diamond", "ball"}));
}

TEST_F(Physics, OverlapsListSolidCollidersBeforeTriggers) {
    SceneObject* marker = box("marker", {0, 0});
    // The marker is made first, so creation order alone would list it first; being a trigger moves
    // it behind both solid boxes.
    marker->getComponent<BoxCollider2D>()->setIsTrigger(true);
    box("piece", {0, 0}, {0.8f, 0.8f});
    box("other", {0, 0}, {0.5f, 0.5f});
    EXPECT_EQ(names(physics.overlapPointAll({0, 0})),
              (std::vector<std::string>{"piece", "other", "marker"}));
    EXPECT_EQ(physics.overlapBox({0, 0}, {0.1f, 0.1f}, 0)->object().name(), "piece");
    // At x = 0.45 the solid boxes, reaching 0.4 and 0.25, are left behind and only the marker's
    // 0.5 still covers the point. A trigger is returned when no solid collider is there.
    EXPECT_EQ(physics.overlapPoint({0.45f, 0})->object().name(), "marker");
}

TEST_F(Physics, LayerMasksAndNames) {
    SceneObject* a = box("a", {0, 2});
    SceneObject* b = box("b", {0, 4});
    SceneObject* hidden = box("hidden", {0, 6});
    b->setLayer(8);
    // This layer is left out of the default cast mask, so the box shows up only when a mask that
    // includes it is passed, as with kAllLayers below.
    hidden->setLayer(Physics2D::kIgnoreRaycastLayer);
    EXPECT_TRUE(physics.setLayerName(8, "Pieces"));
    EXPECT_EQ(physics.nameToLayer("Pieces"), 8);
    EXPECT_EQ(physics.nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(physics.nameToLayer("nothing"), -1);
    EXPECT_EQ(physics.getMask({"Default", "Pieces"}), (1 << 0) | (1 << 8));
    // An unknown name adds no bit and logs an error, while the known names in the same list still
    // count.
    EXPECT_EQ(physics.getMask({"Pieces", "nothing"}), 1 << 8);
    EXPECT_TRUE(log.containsError("no layer named 'nothing'"));
    // Layer numbers stand for bits in an int mask, and 32 is one past the last of them, so the
    // name is refused.
    EXPECT_FALSE(physics.setLayerName(32, "x"));

    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1})), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1}, 100, 1 << 8)),
              (std::vector<std::string>{"b"}));
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1}, 100, Physics2D::kAllLayers)),
              (std::vector<std::string>{"a", "b", "hidden"}));
    // The box at y = 4 is on layer 8, and this mask holds only the bit of layer 0.
    EXPECT_EQ(physics.overlapPoint({0, 4}, 1 << 0), nullptr);
    // The layer is read at query time.
    a->setLayer(8);
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {0, 1}, 100, 1 << 8)),
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(Physics, CollidersFollowTransformsMovedByCode) {
    SceneObject* piece = box("piece", {0, 0});
    SceneObject* board = world.createObject("board");
    SceneObject* child = box("child", {0, 0}, {1, 1}, &board->transform());
    // Piece and child both cover the origin here, so the check asks only that something is found.
    // It also has the colliders in the physics world before the moves that follow.
    ASSERT_NE(physics.overlapPoint({0, 0}), nullptr);

    piece->transform().setPosition({3, 0});
    EXPECT_EQ(physics.overlapPoint({3, 0}), piece->getComponent<Collider2D>()); // no step between
    // Only the parent is moved; the child's collider must follow through the hierarchy.
    board->transform().setPosition({0, 5});
    EXPECT_EQ(physics.overlapPoint({0, 5}), child->getComponent<Collider2D>());
    // A parent scale of 4 stretches the child from 1 to 4 units wide, so it reaches x = 2 and
    // covers 1.9.
    board->transform().setLocalScale({4, 1, 1});
    EXPECT_EQ(physics.overlapPoint({1.9f, 5}), child->getComponent<Collider2D>());
    // Piece has gone to x = 3 and child to y = 5, so no stale shape may answer at the origin.
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);

    // Shape values changed by code take effect at once as well.
    piece->getComponent<BoxCollider2D>()->setOffset({0, 2});
    EXPECT_EQ(physics.overlapPoint({3, 2}), piece->getComponent<Collider2D>());
}

TEST_F(Physics, CastsFillAKeptBufferAndBreakTiesInEnablingOrder) {
    box("first", {0, 3});
    box("second", {0, 3});
    box("beyond", {0, 6});
    std::vector<RaycastHit2D> hits;
    // This form fills the caller's vector and returns the number of hits.
    EXPECT_EQ(physics.raycastAll(hits, {0, 0}, {0, 1}), 3u);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"first", "second", "beyond"}));
    // Enabled again, "first" comes after "second" where both are met at once.
    auto* first = world.find("first")->getComponent<Collider2D>();
    // Switching a collider off and on puts it at the end of the enabling order, which decides
    // between hits at the same distance.
    first->setEnabled(false);
    first->setEnabled(true);
    // The same vector is passed again and its old three hits are replaced, not added to. The
    // segment ends at y = 4, before the near face of "beyond" at 5.5.
    EXPECT_EQ(physics.linecastAll(hits, {0, 0}, {0, 4}), 2u);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"second", "first"}));
    // No box reaches x = 5, and the buffer must be emptied rather than keep the hits of the last
    // call.
    EXPECT_EQ(physics.raycastAll(hits, {5, 0}, {0, 1}), 0u);
    EXPECT_TRUE(hits.empty());
}

// The first-hit forms must give the hit that walking the sorted hits would: ties in
// enabling order, a collider's nearest piece, triggers, layers and edge sets alike.
TEST_F(Physics, FirstHitCastsAgreeWithTheFirstSortedHitTheyTake) {
    box("tie b", {0, 3});
    box("tie a", {0, 3}); // enabled after "tie b": behind it
    // Objects start with the tag "Untagged". Tagging only one of the tied boxes lets a filter pass
    // over the front one and take the one behind it at the same distance.
    world.find("tie b")->setTag("Stop");
    // Spans y from 1.4 to 1.6, in front of the tied boxes, so it is the nearest hit from the
    // origin whenever triggers count.
    box("trigger", {0, 1.5f}, {1, 0.2f})->getComponent<BoxCollider2D>()->setIsTrigger(true);
    box("other layer", {0, 5})->setLayer(8);
    SceneObject* notch = world.createObject("notch"); // concave: several pieces
    notch->transform().setPosition({0, 7});
    // A block from y = 6 to 8 with a slot 0.4 wide, open at the top. A ray going up at x = 0 meets
    // the underside at 6, while one coming down enters the slot and meets its floor at 6.5, so the
    // nearest piece differs with the direction.
    notch->addComponent<PolygonCollider2D>()->setPoints(
        {{-1, -1}, {1, -1}, {1, 1}, {0.2f, 1}, {0.2f, -0.5f}, {-0.2f, -0.5f}, {-0.2f, 1}, {-1, 1}});
    notch->setTag("Stop");
    SceneObject* chain = world.createObject("chain"); // a trigger chain: an edge set
    auto* edges = chain->addComponent<EdgeCollider2D>();
    // The two edges join at (0, 9.5), right on the x = 0 line that several cases follow, so a cast
    // has to settle for one of two pieces met together.
    edges->setPoints({{-2, 9}, {0, 9.5f}, {2, 9}});
    edges->setIsTrigger(true);

    struct Case {
        const char* filter; // the tag taken; empty: any
        Vec2 origin, direction;
        int mask;
        bool triggers;
    };
    const Case cases[] = {
        {"", {0, 0}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"", {0, 0}, {0, 1}, Physics2D::kDefaultRaycastLayers, false},
        {"Untagged", {0, 2}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"Stop", {0, 0}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"Stop", {0, 4}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"Untagged", {0, 4}, {0, 1}, Physics2D::kAllLayers, true},
        {"Untagged", {0, 4}, {0, 1}, 1 << 8, true},
        {"Untagged", {0, 8.5f}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"Untagged", {0, 8.5f}, {0, 1}, Physics2D::kDefaultRaycastLayers, false},
        {"Stop", {0, 12}, {0, -1}, Physics2D::kDefaultRaycastLayers, true},
        {"Stop", {3, 0}, {0, 1}, Physics2D::kDefaultRaycastLayers, true},
        {"Stop", {-3, 7.5f}, {1, 0}, Physics2D::kDefaultRaycastLayers, true},
        {"Stop", {3, 7.5f}, {-1, 0}, Physics2D::kDefaultRaycastLayers, true},
        {"None", {0, 0}, {0, 1}, Physics2D::kAllLayers, true},
    };
    std::vector<RaycastHit2D> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(cat(c.filter, " from ", c.origin.x, ", ", c.origin.y, " mask ", c.mask,
                         " triggers ", c.triggers));
        physics.queriesHitTriggers = c.triggers;
        std::string_view tag = c.filter;
        // Given to raycastFirst as its filter and used in the walk below, so both sides of the
        // comparison accept exactly the same colliders.
        auto takes = [&](const Collider2D& h) { return tag.empty() || h.compareTag(tag); };
        // The reference answer: take the full sorted list and keep the first hit the filter
        // accepts. If none is accepted, expected stays a default hit without a collider.
        physics.raycastAll(all, c.origin, c.direction, 100, c.mask);
        RaycastHit2D expected;
        for (const RaycastHit2D& h : all)
            if (takes(*h.collider)) {
                expected = h;
                break;
            }
        RaycastHit2D first = physics.raycastFirst(c.origin, c.direction, takes, 100, c.mask);
        // Also passes when both colliders are null, as for the tag "None". It is an ASSERT because
        // comparing points and normals of two different colliders would mean nothing.
        ASSERT_EQ(first.collider, expected.collider);
        // The plain raycast and linecast take no filter, so they can be compared only where the
        // case accepts any tag.
        if (tag.empty()) {
            RaycastHit2D nearest = physics.raycast(c.origin, c.direction, 100, c.mask);
            EXPECT_EQ(nearest.collider, expected.collider);
            // The directions in the table have length 1, so origin + direction * 100 ends where
            // the ray of distance 100 does.
            EXPECT_EQ(physics.linecast(c.origin, c.origin + c.direction * 100, c.mask).collider,
                      expected.collider);
        }
        if (!expected)
            continue;
        // Compared exactly, without a tolerance: the short cut has to give the very values the
        // sorted list holds.
        EXPECT_EQ(first.point, expected.point);
        EXPECT_EQ(first.normal, expected.normal);
        EXPECT_EQ(first.distance, expected.distance);
        EXPECT_EQ(first.fraction, expected.fraction);
        EXPECT_EQ(first.transform, expected.transform);
        EXPECT_EQ(first.rigidbody, expected.rigidbody);
    }
    // The cases above meet what they were made for.
    physics.queriesHitTriggers = true;
    auto tagged = [](const char* tag) {
        return [tag](const Collider2D& h) { return h.compareTag(tag); };
    };
    EXPECT_EQ(physics.raycast({0, 0}, {0, 1}).collider->object().name(), "trigger");
    // Starting at y = 2 leaves the thin trigger behind. Both tied boxes are met at 2.5, and the
    // filter skips "tie b" for its tag.
    EXPECT_EQ(physics.raycastFirst({0, 2}, {0, 1}, tagged("Untagged")).collider->object().name(),
              "tie a");
    EXPECT_EQ(physics.raycastFirst({0, 8.5f}, {0, 1}, tagged("Untagged")).collider,
              static_cast<Collider2D*>(edges));
    // From y = 4 the tied boxes are behind the origin and "other layer" has the wrong tag, so the
    // search must go on to the notch.
    EXPECT_EQ(physics.raycastFirst({0, 4}, {0, 1}, tagged("Stop")).collider->object().name(),
              "notch");
}

TEST_F(Physics, GettersTellThePhysicsWorldAsItStandsUntilASync) {
    SceneObject* crate = box("crate", {0, 0});
    auto* body = crate->addComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Kinematic);
    auto* collider = crate->getComponent<Collider2D>();
    // Puts the body and its collider into the physics world at the origin, so that the later move
    // leaves a difference to observe.
    physics.syncTransforms();
    crate->transform().setPosition({4, 0});
    // Reading does not move anything in the physics world...
    EXPECT_EQ(body->position(), (Vec2{0, 0}));
    EXPECT_NEAR(collider->bounds().x, -0.5f, 0.02f);
    // Asked on the collider itself, the test uses the shape where the last sync left it. The
    // overlapPoint of Physics2D would first bring the world up to date and find it at x = 4.
    EXPECT_FALSE(collider->overlapPoint({4, 0}));
    EXPECT_EQ(collider->attachedRigidbody(), body);
    // ...an explicit sync does.
    physics.syncTransforms();
    EXPECT_EQ(body->position(), (Vec2{4, 0}));
    EXPECT_NEAR(collider->bounds().x, 3.5f, 0.02f);
    EXPECT_TRUE(collider->overlapPoint({4, 0}));
    // The body a collider belongs to is right at once, sync or not.
    body->setEnabled(false);
    // The crate has no other body above it, so with this one disabled the collider belongs to
    // none.
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

TEST_F(Physics, BodiesAndCollidersComeAndGoInAnyOrder) {
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = world.createObject("crate " + std::to_string(i));
        o->transform().setPosition({2.0f * static_cast<float>(i), 0});
        o->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        // The collider sits on a child, so its body has to be found by walking up the parents.
        box("part " + std::to_string(i), {2.0f * static_cast<float>(i), 0}, {1, 1},
            &o->transform());
        crates.push_back(o);
    }
    // Finds a part by its place, at x = 0, 2 or 4, so each call also checks that the part is still
    // where it was left. It returns null once the part is gone.
    auto part = [&](int i) { return physics.overlapPoint({2.0f * static_cast<float>(i), 0}); };
    crates[1]->getComponent<Rigidbody2D>()->setEnabled(false);
    ASSERT_NE(part(1), nullptr);
    EXPECT_EQ(part(1)->attachedRigidbody(), nullptr); // static where it stood
    world.destroyImmediate(crates[0]);
    // Destroying the crate took its child, and the child's collider, with it.
    EXPECT_EQ(part(0), nullptr);
    crates[1]->getComponent<Rigidbody2D>()->setEnabled(true); // takes a freed slot
    SceneObject* fresh = world.createObject("fresh");
    auto* freshBody = fresh->addComponent<Rigidbody2D>();
    freshBody->setBodyType(RigidbodyType2D::Kinematic);
    crates[2]->transform().setParent(&fresh->transform());
    // The bodies are those of crate 1, crate 2 and fresh; the colliders are parts 1 and 2.
    EXPECT_EQ(physics.bodyCount(), 3u);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(part(1)->attachedRigidbody(), crates[1]->getComponent<Rigidbody2D>());
    // Crate 2 now hangs under fresh, but its own body is nearer to the part and wins.
    EXPECT_EQ(part(2)->attachedRigidbody(), crates[2]->getComponent<Rigidbody2D>());
    crates[2]->getComponent<Rigidbody2D>()->setEnabled(false);
    EXPECT_EQ(part(2)->attachedRigidbody(), freshBody); // the next body up
    fresh->transform().setPosition({0, 5});
    // Part 2 stood at x = 4, and moving fresh up by 5 carries it to (4, 5) through the disabled
    // crate between them.
    ASSERT_NE(physics.overlapPoint({4, 5}), nullptr);
    EXPECT_EQ(physics.overlapPoint({4, 5})->object().name(), "part 2");
}

TEST_F(Physics, DisabledAndDestroyedCollidersLeaveTheWorld) {
    SceneObject* a = box("a", {0, 0});
    SceneObject* b = box("b", {0, 0});
    a->getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(names(physics.overlapPointAll({0, 0})), (std::vector<std::string>{"b"}));
    a->getComponent<Collider2D>()->setEnabled(true);
    // Switching off the whole object removes its collider from queries just as disabling the
    // component does.
    b->setActive(false);
    EXPECT_EQ(names(physics.overlapPointAll({0, 0})), (std::vector<std::string>{"a"}));
    world.destroyImmediate(a);
    EXPECT_TRUE(physics.overlapPointAll({0, 0}).empty());
    // b still exists but is inactive, so the count covers only colliders that are in the physics
    // world.
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(Physics, ShapesWithoutAreaAreRefusedWithAnError) {
    SceneObject* o = world.createObject("flat");
    o->addComponent<BoxCollider2D>()->setSize({0, 1});
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(log.containsError("BoxCollider2D 'flat': size (0, 1) must be positive"));
    SceneObject* p = world.createObject("line");
    // Three points satisfy a plain count, but these all lie on y = x and enclose an area of 0.
    p->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {1, 1}, {2, 2}});
    // There is no query here to bring the physics world up to date, so the sync does it before the
    // log is read.
    physics.syncTransforms();
    EXPECT_TRUE(log.containsError("PolygonCollider2D 'line': points enclose no area"));
}

// ---- bodies, contacts and triggers ----

TEST_F(Physics, TriggerNoticesBetweenAMovedBodyAndAStaticCollider) {
    Journal j;
    SceneObject* zone = box("zone", {5, 0});
    zone->getComponent<BoxCollider2D>()->setIsTrigger(true);
    zone->addComponent<ContactRecorder>(j);
    SceneObject* player = world.createObject("player");
    auto* body = player->addComponent<Rigidbody2D>();
    // Without gravity the player stays where it is put, so the notices come only from the moves
    // below.
    body->setGravityScale(0);
    SceneObject* feet = box("feet", {0, 0}, {0.5f, 0.5f}, &player->transform());
    // This object has the body but no collider of its own; its recorder must still hear of touches
    // by the child's collider.
    player->addComponent<ContactRecorder>(j);
    feet->addComponent<ContactRecorder>(j);

    frames(3);
    EXPECT_TRUE(j.empty());
    player->transform().setPosition({5, 0});
    frames(3);
    // The zone's side is told first, then the feet; on the moving side the collider's own object
    // comes before the object with its body.
    EXPECT_EQ(j, (Journal{"zone:trigger-enter:feet", "feet:trigger-enter:zone",
                          "player:trigger-enter:zone"}));
    j.clear();
    // The feet now span x from 4.95 to 5.45, still within the zone's 4.5 to 5.5, so the pair goes
    // on and nothing new is told.
    player->transform().setPosition({5.2f, 0}); // still inside
    frames(3);
    EXPECT_TRUE(j.empty());
    player->transform().setPosition({9, 0});
    frames(3);
    EXPECT_EQ(j, (Journal{"zone:trigger-exit:feet", "feet:trigger-exit:zone",
                          "player:trigger-exit:zone"}));
}

TEST_F(Physics, ContactsBeginOnceAndTheLayerMatrixCanRuleThemOut) {
    Journal j;
    SceneObject* ground = box("ground", {0, 0}, {10, 1});
    ground->addComponent<ContactRecorder>(j);
    SceneObject* crate = box("crate", {0, 2});
    auto* body = crate->addComponent<Rigidbody2D>();
    auto* rec = crate->addComponent<ContactRecorder>(j);
    advance(1.5);
    EXPECT_EQ(j, (Journal{"ground:collision-enter:crate", "crate:collision-enter:ground"}));
    // The ground's top is at 0.5 and the crate is 0.5 from centre to bottom, so it rests at y = 1.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
    // The crate lies on the ground for the rest of the time, yet the enter notice comes just once.
    ASSERT_EQ(rec->collisions.size(), 1u);
    EXPECT_EQ(rec->collisions[0].otherCollider, crate->getComponent<Collider2D>());
    // The ground has no body, so the other side's rigidbody is null; code reading a collision has
    // to expect that for static colliders.
    EXPECT_EQ(rec->collisions[0].rigidbody, nullptr);
    EXPECT_EQ(rec->collisions[0].otherRigidbody, body);
    EXPECT_FALSE(rec->collisions[0].contacts.empty());
    // The normal points from the ground towards the crate.
    EXPECT_GT(rec->collisions[0].contacts[0].normal.y, 0.9f);

    j.clear();
    crate->setLayer(9);
    physics.ignoreLayerCollision(0, 9);
    // Asked with the layers swapped: the rule belongs to the pair, not to an order within it.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(9, 0));
    advance(1.0);
    EXPECT_EQ(j, (Journal{"ground:collision-exit:crate", "crate:collision-exit:ground"}));
    EXPECT_LT(crate->transform().position().y, -1.0f); // fell through
}

TEST_F(Physics, ABodyTurnedKinematicEndsItsContactsAndBeginsThemAgainWhenDynamic) {
    Journal j;
    box("ground", {0, 0}, {10, 1})->addComponent<ContactRecorder>(j);
    // Starts with its bottom at 0.5, already on the ground's top, so the contact begins without a
    // long fall.
    SceneObject* crate = box("crate", {0, 1});
    auto* body = crate->addComponent<Rigidbody2D>();
    crate->addComponent<ContactRecorder>(j);
    advance(0.5);
    EXPECT_EQ(j, (Journal{"ground:collision-enter:crate", "crate:collision-enter:ground"}));
    j.clear();
    body->setBodyType(RigidbodyType2D::Kinematic); // no contacts with a static body
    advance(0.5);
    EXPECT_EQ(j, (Journal{"ground:collision-exit:crate", "crate:collision-exit:ground"}));
    j.clear();
    body->setBodyType(RigidbodyType2D::Dynamic);
    advance(0.5);
    EXPECT_EQ(j, (Journal{"ground:collision-enter:crate", "crate:collision-enter:ground"}));
}

// Fixtures are filtered again after a layer change alone, the matrix left as it was.
TEST_F(Physics, ALayerChangeAloneRulesContactsOut) {
    Journal j;
    box("ground", {0, 0}, {10, 1})->addComponent<ContactRecorder>(j);
    SceneObject* crate = box("crate", {0, 2});
    crate->addComponent<Rigidbody2D>();
    // The crate is still on layer 0 here, so the rule does not yet concern it and it can land
    // first.
    physics.ignoreLayerCollision(0, 9);
    advance(1.5);
    // Only the ground has a recorder in this test, so each event leaves a single line.
    EXPECT_EQ(j, (Journal{"ground:collision-enter:crate"}));
    j.clear();
    crate->setLayer(9);
    advance(1.0);
    EXPECT_EQ(j, (Journal{"ground:collision-exit:crate"}));
    EXPECT_LT(crate->transform().position().y, -1.0f); // fell through
}

// A kinematic hub with a radial spoke on a child, turned by code as circle-hop turns
// its arcs.
struct Hub {
    SceneObject* hub;
    SceneObject* spoke;
    Rigidbody2D* body;
};

Hub makeHub(World& world, Journal& j) {
    SceneObject* hub = world.createObject("hub");
    auto* body = hub->addComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Kinematic);
    // The recorder sits with the body while the collider is on the child, so the spoke's touches
    // are told under the name "hub".
    hub->addComponent<ContactRecorder>(j);
    SceneObject* spoke = world.createObject("spoke", &hub->transform());
    auto* edge = spoke->addComponent<EdgeCollider2D>();
    // In its rest pose the spoke points straight up, from radius 1 to 3. A positive turn of 90
    // degrees lays it along -x.
    edge->setPoints({{0, 1}, {0, 3}});
    edge->setIsTrigger(true);
    return {hub, spoke, body};
}

TEST_F(Physics, AChildTurnedInsideAKinematicBodyKeepsItsContactsAsItTurns) {
    Journal j;
    Hub h = makeHub(world, j);
    SceneObject* ball = world.createObject("ball");
    ball->transform().setPosition({-2, 0});
    ball->addComponent<CircleCollider2D>()->setRadius(0.3f);
    ball->addComponent<Rigidbody2D>()->setGravityScale(0);
    // Turns only the child and steps after each 10 degrees; the hub's own transform stays put, so
    // the physics must notice the change inside the body.
    auto turn = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            h.spoke->transform().rotate({0, 0, 10});
            frames(1);
        }
    };
    // The ball's centre is 2 from the hub and 10 degrees ahead, which leaves 2 * sin(10) = 0.35 to
    // the spoke, more than the radius of 0.3.
    turn(8); // 80 degrees: short of the ball
    EXPECT_TRUE(j.empty());
    turn(1); // 90: across it
    EXPECT_EQ(j, (Journal{"hub:trigger-enter:ball"}));
    frames(3); // standing still over it
    EXPECT_EQ(j, (Journal{"hub:trigger-enter:ball"}));
    // At 110 degrees the spoke is 2 * sin(20) = 0.68 past the ball's centre, so the pair has
    // ended.
    turn(2);
    EXPECT_EQ(j, (Journal{"hub:trigger-enter:ball", "hub:trigger-exit:ball"}));
    // Queries see the spoke where it was turned to, without a step between.
    h.spoke->transform().setLocalRotation(Quat::euler(0, 0, -90));
    // The spoke now lies along +x from 1 to 3, and the upright segment at x = 2 cuts through it.
    // The next segment starts where the spoke stood at first and must find nothing there.
    EXPECT_EQ(names(physics.linecastAll({2, -1}, {2, 1})), (std::vector<std::string>{"spoke"}));
    EXPECT_EQ(physics.linecastAll({0, 1.5f}, {1, 1.5f}).size(), 0u);
    EXPECT_EQ(h.spoke->getComponent<Collider2D>()->attachedRigidbody(), h.body);
}

TEST_F(Physics, ATurnedChildMovesWithItsBodyWhateverTheBodyBecomes) {
    Journal j;
    Hub h = makeHub(world, j);
    h.spoke->transform().setLocalRotation(Quat::euler(0, 0, 90)); // along -x
    frames(1);
    h.body->setVelocity({1, 0});
    advance(1.0);
    float x = h.hub->transform().position().x;
    EXPECT_NEAR(x, 1.0f, 0.05f);
    // With the hub at x, the turned spoke runs from x - 3 to x - 1, so a segment at x - 2 crosses
    // its middle. The check after it looks on the hub's other side, where there is nothing.
    EXPECT_EQ(names(physics.linecastAll({x - 2, -1}, {x - 2, 1})),
              (std::vector<std::string>{"spoke"}));
    EXPECT_TRUE(physics.linecastAll({x + 0.5f, -1}, {x + 0.5f, 1}).empty());

    // A dynamic body carries its colliders itself: the spoke falls with it.
    h.body->setBodyType(RigidbodyType2D::Dynamic);
    // Clears the sideways speed so that only gravity moves the hub and x stays valid for the last
    // check.
    h.body->setVelocity({0, 0});
    advance(0.5);
    float y = h.hub->transform().position().y;
    EXPECT_LT(y, -0.5f);
    EXPECT_EQ(names(physics.linecastAll({x - 2, y - 1}, {x - 2, y + 1})),
              (std::vector<std::string>{"spoke"}));
}

TEST_F(Physics, ImpulsesChangeVelocityByImpulseOverMass) {
    SceneObject* ball = world.createObject("ball");
    ball->addComponent<CircleCollider2D>();
    auto* body = ball->addComponent<Rigidbody2D>();
    body->setGravityScale(0);
    body->setMass(2);
    body->addForce({4, 0}, ForceMode2D::Impulse);
    // 4 / 2 = 2, and it is readable at once, before any step has run.
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
    advance(1.0);
    EXPECT_NEAR(ball->transform().position().x, 2.0f, 0.05f);

    body->setBodyType(RigidbodyType2D::Kinematic);
    // Sets x to 0 as well, so any sideways motion after this could come only from the impulse that
    // a kinematic body must ignore.
    body->setVelocity({0, 1});
    body->addForce({100, 0}, ForceMode2D::Impulse); // no effect on a kinematic body
    advance(1.0);
    EXPECT_NEAR(ball->transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

TEST_F(Physics, ADestroyedSideTellsNobodyAndNothingDangles) {
    Journal j;
    SceneObject* zone = box("zone", {0, 0});
    zone->getComponent<BoxCollider2D>()->setIsTrigger(true);
    zone->addComponent<ContactRecorder>(j);
    SceneObject* mover = box("mover", {0, 0});
    mover->addComponent<Rigidbody2D>()->setGravityScale(0);
    frames(2);
    EXPECT_EQ(j, (Journal{"zone:trigger-enter:mover"}));
    // Destroyed while still inside the zone. A notice about it would have to name an object that
    // is going away, so the journal must stay at the single enter line.
    world.destroy(mover);
    frames(3);
    EXPECT_EQ(j, (Journal{"zone:trigger-enter:mover"}));
    EXPECT_EQ(physics.bodyCount(), 0u);
}

// The pairs a rebuilt collider leaves are ended in the order their colliders were made,
// whatever their addresses: colliders freed just before hand their places back in the
// reverse order, so the zones below lie at falling addresses.
TEST_F(Physics, PairsEndedByARebuildAreToldInTheOrderTheirCollidersWereMade) {
    std::vector<SceneObject*> freed;
    for (int i = 0; i < 6; ++i)
        freed.push_back(box("freed", {100, 0}));
    for (SceneObject* o : freed)
        world.destroyImmediate(o);
    Journal j;
    // Reaches 2 from the centre, which covers all six zones: they are centred from -1.5 to 1.5 and
    // extend 0.25 further.
    SceneObject* hub = box("hub", {0, 0}, {4, 4});
    hub->addComponent<Rigidbody2D>()->setGravityScale(0);
    hub->addComponent<ContactRecorder>(j);
    Journal expected;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "zone" + std::to_string(i);
        box(name, {-1.5f + 0.6f * static_cast<float>(i), 0}, {0.5f, 0.5f})
            ->getComponent<BoxCollider2D>()
            ->setIsTrigger(true);
        // Written down as the zones are made, so the expected journal is the creation order
        // itself.
        expected.push_back("hub:trigger-exit:" + name);
    }
    frames(2);
    // Only the number of enter notices is checked; the order under test is that of the exits.
    ASSERT_EQ(j.size(), 6u);
    j.clear();
    // A new shape away from every zone: each pair ends in the step after the rebuild.
    hub->getComponent<BoxCollider2D>()->setOffset({50, 0});
    frames(2);
    EXPECT_EQ(j, expected);
}

TEST_F(Physics, SettingsAssetNamesLayersAndRulesOutPairs) {
    auto* s = world.assets().create<Physics2DSettings>("physics");
    s->gravity = {0, -1};
    // The place in the list is the layer number, so "Pieces" is layer 8 and "Walls" layer 9.
    s->layerNames = {"", "", "", "", "", "", "", "", "Pieces", "Walls"};
    // The second pair names a layer that does not exist. It is reported and skipped, and the first
    // pair must still take effect.
    s->ignoredCollisions = {{"Pieces", "Walls"}, {"Pieces", "Nowhere"}};
    s->Apply();
    EXPECT_EQ(physics.gravity(), (Vec2{0, -1}));
    // Layer 0 keeps its built-in name after the asset is applied.
    EXPECT_EQ(physics.layerName(0), "Default");
    EXPECT_EQ(physics.layerName(9), "Walls");
    EXPECT_TRUE(physics.getIgnoreLayerCollision(8, 9));
    // Ruling out 8 against 9 leaves 8 against itself alone.
    EXPECT_FALSE(physics.getIgnoreLayerCollision(8, 8));
    EXPECT_TRUE(
        log.containsError("ignored collision between unknown layers 'Pieces' and 'Nowhere'"));
}

} // namespace
