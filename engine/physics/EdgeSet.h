#pragma once
// A trigger chain of many edges kept as one set instead of one Box2D fixture per
// edge. Every fixture has a broadphase proxy, and a proxy moves whenever its body
// turns; a chain turned every frame (circle-hop's arcs) spent most of its frame
// moving them. The set has no fixture and no proxy at all: the bridge asks the world,
// once a step, what stands inside the set's bound (a circle about its edges) and
// decides each candidate with Box2D's own overlap test on each edge. Queries visit
// the sets beside the world's tree and test the edges the same way.
//
// Everything here answers as the fixtures of the same edges would: the same edge
// shapes, the same tests and argument order, the same body transform. One timing
// differs, for the better: Box2D makes a new pair of proxies into a contact at the
// start of a step only when something was moved by code or added since the last one
// (else at its end, to be tested a step later), so a pair that the layers let meet
// again, or that a body turned dynamic makes possible, may begin a step late there;
// a set finds it at once.
//
// Only the physics sources include this file: it names Box2D's types.

#include "engine/core/Math.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_math.h>

#include <vector>

namespace engine {

class Collider2D;

struct EdgeSet {
    std::vector<b2EdgeShape> edges; // in the body's frame
    b2Vec2 centre{0, 0};            // the bound: a circle in the body's frame
    float radius = 0;
    // Colliders that touched an edge at the last step.
    std::vector<Collider2D*> touching;
    // Where it sits in the bridge's list of sets.
    int listIndex = -1;

    // Adds two-sided edges through the points (in the body's frame) and takes them
    // into the bound.
    void addChain(const std::vector<Vec2>& points);
    // World bounds of the bound circle (a box that holds every edge).
    b2AABB bounds(const b2Transform& xf) const;
    // World bounds of the edges themselves.
    b2AABB edgeBounds(const b2Transform& xf) const;
    // Some edge overlaps the other shape's piece `child` (standing at `otherXf`).
    bool overlaps(const b2Shape& other, int child, const b2Transform& xf,
                  const b2Transform& otherXf) const;
    // The segment p1-p2 may meet the bound.
    bool segmentNearBound(const b2Vec2& p1, const b2Vec2& p2, const b2Transform& xf) const;
    // The nearest edge the segment of `in` meets; false when none.
    bool rayCast(b2RayCastOutput* out, const b2RayCastInput& in, const b2Transform& xf) const;
};

} // namespace engine
