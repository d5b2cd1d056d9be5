// The turning arcs are trigger chains kept as edge sets by the physics world; played
// with one fixture per edge instead, an endless game must go exactly the same way.

#include "tests/games/circle_hop/CircleHopFixture.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Physics2D.h"

#include <climits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An endless game with turning arcs, tapped every 40 frames; what it records is every
// frame a hop or a border hit was counted, with the ball's place.
struct EndlessGame : test::CircleHop {
    explicit EndlessGame(int minEdges) {
        world.system<Physics2D>().triggerEdgeSetMinEdges = minEdges;
        manager->timeSecoundLimit = 1 << 20;
        column(3);
        for (game::cd_CircleController* c : circles) {
            c->enableRotation = true;
            c->rotationSpeed = 3;
        }
        begin();
    }
    ~EndlessGame() override { world.shutdown(); }
    void TestBody() override {}
    size_t edgeSets() {
        Physics2D& physics = world.system<Physics2D>();
        physics.syncTransforms();
        return physics.bridge().edgeSetSlots().size();
    }
    int hops() const { return controller->winCount; }
    int hits() const { return controller->loseCount; }

    std::vector<std::string> play(int frameCount) {
        std::vector<std::string> out;
        int hops = 0, hits = 0;
        for (int f = 1; f <= frameCount; ++f) {
            if (f % 40 == 0)
                world.input().pointerDown({540, 960});
            else if (f % 40 == 1)
                world.input().pointerUp({540, 960});
            frames(1);
            if (controller->winCount != hops || controller->loseCount != hits) {
                hops = controller->winCount;
                hits = controller->loseCount;
                Vec2 at = ballAt();
                out.push_back(cat("frame ", f, ": ", hops, " hops, ", hits, " hits, ball at ", at.x,
                                  ", ", at.y));
            }
        }
        return out;
    }
};

TEST(CircleHopArcs, AnEndlessGameGoesTheSameWithArcsAsEdgeSetsOrAsOneFixturePerEdge) {
    EndlessGame sets(1), fixtures(INT_MAX); // every arc a set, or none
    ASSERT_EQ(sets.edgeSets(), 4u);
    ASSERT_EQ(fixtures.edgeSets(), 0u);
    auto a = sets.play(1800), b = fixtures.play(1800);
    EXPECT_EQ(a, b);
    // Both hops and border hits happened.
    ASSERT_FALSE(a.empty());
    EXPECT_GT(sets.hops(), 3);
    EXPECT_GT(sets.hits(), 3);
}

} // namespace
