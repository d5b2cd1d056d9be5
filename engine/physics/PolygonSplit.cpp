/*
 * Turns a ring of points into convex counter-clockwise pieces. convexPieces runs the whole path:
 * weld removes near-duplicate points, signedArea decides whether to reverse the ring, isConvex
 * decides whether it can stay whole, and triangulate cuts up the rest. The functions share no
 * state, but the order matters, because triangulate takes a left turn for a convex corner.
 */
#include "engine/physics/PolygonSplit.h"

#include <algorithm>
#include <cmath>

namespace engine::polygon {

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching an ear
// blocks it.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

} // namespace

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

// Distance is measured from the last kept point, not the last seen one. With minDistance 0.1 and
// points at x = 0, 0.06 and 0.12, the second goes and the third stays.
std::vector<Vec2> weld(const std::vector<Vec2>& in, bool closed, float minDistance) {
    const float minSqr = minDistance * minDistance;
    std::vector<Vec2> out;
    out.reserve(in.size());
    for (Vec2 v : in)
        if (out.empty() || (v - out.back()).sqrLength() > minSqr)
            out.push_back(v);
    if (closed && out.size() > 1 && (out.front() - out.back()).sqrLength() <= minSqr)
        out.pop_back();
    return out;
}

bool isConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    float sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        // Nearly straight corners have no reliable sign, so they neither set the direction nor
        // break it.
        if (std::fabs(c) < 1e-9f)
            continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    // Each full pass clips one corner or leaves the loop, so this limit is only a backstop.
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (cross(b - a, c - b) <= 1e-9f)
                continue; // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n)
                    continue;
                empty = !inTriangle(p[j], a, b, c);
            }
            if (!empty)
                continue;
            // The ear's tip b leaves the ring. A square p0 to p3 gives (p3, p0, p1) first, and p1,
            // p2, p3 remain as the last triangle.
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // not a simple polygon: keep what was clipped
    }
    if (p.size() == 3)
        out.push_back(std::move(p));
    return out;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& ring, size_t maxCorners,
                                            float minDistance, float minArea) {
    std::vector<Vec2> pts = weld(ring, true, minDistance);
    if (pts.size() < 3)
        return {};
    if (signedArea(pts) < 0)
        std::reverse(pts.begin(), pts.end());
    std::vector<std::vector<Vec2>> pieces;
    if (pts.size() <= maxCorners && isConvex(pts))
        pieces.push_back(std::move(pts));
    else
        pieces = triangulate(std::move(pts));
    // Slivers go only after splitting, since a large ring can still yield tiny triangles.
    std::erase_if(pieces,
                  [&](const std::vector<Vec2>& p) { return std::fabs(signedArea(p)) < minArea; });
    // What is left of a ring that is not simple may turn the other way.
    for (auto& p : pieces)
        if (signedArea(p) < 0)
            std::reverse(p.begin(), p.end());
    return pieces;
}

} // namespace engine::polygon
