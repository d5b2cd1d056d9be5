#pragma once
// Polygon preparation for the physics world, free of any physics library: drops
// points that lie on the one before them and splits a simple polygon (either winding)
// into convex pieces of at most a given number of corners.

#include "engine/core/Math.h"

#include <vector>

namespace engine::polygon {

// The signed area; positive for counter-clockwise points.
float signedArea(const std::vector<Vec2>& points);

// Drops each point that lies within `minDistance` of the one kept before it; for a
// ring (`closed`), also a last point that repeats the first.
std::vector<Vec2> weld(const std::vector<Vec2>& points, bool closed, float minDistance);

// True when every turn of the ring goes the same way (flat corners allowed).
bool isConvex(const std::vector<Vec2>& ring);

// Triangles of a simple counter-clockwise ring by ear clipping. A ring that is not
// simple keeps the triangles clipped before the clipping got stuck.
std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> ring);

// Counter-clockwise convex pieces of a simple ring: the welded ring itself when it is
// convex and has at most `maxCorners` corners, otherwise its triangles. Pieces with
// an area below `minArea` are left out; a ring that welds to fewer than three points
// gives none.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& ring, size_t maxCorners,
                                            float minDistance, float minArea);

} // namespace engine::polygon
