/*
 * Checks how rings are cut into convex pieces and how points that lie close together are welded. A
 * table of rings goes through convexPieces() with a limit of 8 corners, and the results are
 * compared by piece count, total area and shape. A self-crossing ring and direct calls of weld()
 * follow.
 */
#include "engine/physics/PolygonSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::polygon::convexPieces;

namespace {

using Ring = std::vector<Vec2>;

// The areas are signed, so a clockwise piece would lower the sum and show up as a wrong total.
float totalArea(const std::vector<Ring>& pieces) {
    float a = 0;
    for (auto& p : pieces)
        a += polygon::signedArea(p);
    return a;
}

struct SplitCase {
    std::string name;
    Ring ring;
    size_t pieces;
    float area;
};

// Ten corners, 36 degrees apart, exceed the limit of 8. Cutting n corners into triangles gives n -
// 2 of them, hence the 8 pieces expected.
Ring decagon() {
    Ring r;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 10;
        r.push_back({std::cos(a), std::sin(a)});
    }
    return r;
}

TEST(PolygonSplit, PiecesAreConvexCounterClockwiseAndCoverTheRing) {
    const std::vector<SplitCase> cases = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
        {"closing point repeated", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1, 4},
        {"point on the one before", {{0, 0}, {1, 0}, {1, 0.001f}, {1, 1}, {0, 1}}, 1, 1},
        // An L of three unit squares: concave, so triangles.
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, 3},
        // A convex ring of more corners than a piece may have: triangles too.
        {"convex decagon", decagon(), 8, polygon::signedArea(decagon())},
        {"three points on a line", {{0, 0}, {1, 1}, {2, 2}}, 0, 0},
        {"two points", {{0, 0}, {1, 0}}, 0, 0},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = convexPieces(c.ring, 8, 0.005f, 1e-6f);
        EXPECT_EQ(pieces.size(), c.pieces);
        EXPECT_NEAR(totalArea(pieces), c.area, 1e-4f);
        for (auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_GT(polygon::signedArea(p), 0);
            EXPECT_TRUE(polygon::isConvex(p));
        }
    }
}

TEST(PolygonSplit, ASelfCrossingRingKeepsWhatCouldBeClipped) {
    // A bow tie: clipping stops, and the pieces are still proper triangles.
    auto pieces = convexPieces({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, 0.005f, 1e-6f);
    for (auto& p : pieces) {
        EXPECT_EQ(p.size(), 3u);
        EXPECT_GT(polygon::signedArea(p), 0);
    }
}

TEST(PolygonSplit, WeldingAnOpenLineKeepsItsEnds) {
    Ring line = {{0, 0}, {0.001f, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 0.002f}};
    // (0.001, 0) and the second (1, 0) lie within 0.005 of the point kept before them and go. The
    // last point is near the first, not near its neighbour (2, 0), so it goes only when the line
    // is closed.
    EXPECT_EQ(polygon::weld(line, false, 0.005f), (Ring{{0, 0}, {1, 0}, {2, 0}, {0, 0.002f}}));
    EXPECT_EQ(polygon::weld(line, true, 0.005f), (Ring{{0, 0}, {1, 0}, {2, 0}}));
}

} // namespace
