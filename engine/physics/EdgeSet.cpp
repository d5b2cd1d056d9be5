#include "engine/physics/EdgeSet.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void EdgeSet::addChain(const std::vector<Vec2>& points) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        edges.emplace_back().SetTwoSided(toB2(points[i]), toB2(points[i + 1]));
    if (edges.empty())
        return;
    b2Vec2 lo = edges[0].m_vertex1, hi = lo;
    for (const b2EdgeShape& e : edges) {
        lo = b2Min(lo, b2Min(e.m_vertex1, e.m_vertex2));
        hi = b2Max(hi, b2Max(e.m_vertex1, e.m_vertex2));
    }
    centre = 0.5f * (lo + hi);
    float far = 0;
    for (const b2EdgeShape& e : edges)
        far = std::max({far, b2Distance(centre, e.m_vertex1), b2Distance(centre, e.m_vertex2)});
    // The edges' skin, and a slop over the overlap test's own tolerance.
    radius = far + edges[0].m_radius + b2_linearSlop;
}

b2AABB EdgeSet::bounds(const b2Transform& xf) const {
    b2Vec2 c = b2Mul(xf, centre), r(radius, radius);
    b2AABB box;
    box.lowerBound = c - r;
    box.upperBound = c + r;
    return box;
}

namespace {

b2AABB edgeBox(const b2EdgeShape& e, const b2Transform& xf, float pad) {
    b2Vec2 a = b2Mul(xf, e.m_vertex1), b = b2Mul(xf, e.m_vertex2), r(pad, pad);
    b2AABB box;
    box.lowerBound = b2Min(a, b) - r;
    box.upperBound = b2Max(a, b) + r;
    return box;
}

} // namespace

b2AABB EdgeSet::edgeBounds(const b2Transform& xf) const {
    b2AABB box;
    box.lowerBound = box.upperBound = xf.p;
    for (size_t i = 0; i < edges.size(); ++i) {
        b2AABB e = edgeBox(edges[i], xf, edges[i].m_radius);
        if (i == 0)
            box = e;
        else
            box.Combine(e);
    }
    return box;
}

bool EdgeSet::overlaps(const b2Shape& other, int child, const b2Transform& xf,
                       const b2Transform& otherXf) const {
    b2AABB near;
    other.ComputeAABB(&near, otherXf, child);
    for (const b2EdgeShape& e : edges) {
        // Boxes first: the exact test only where the boxes meet (with a slop over
        // the test's tolerance, so that the box never rules out what it would pass).
        if (!b2TestOverlap(edgeBox(e, xf, e.m_radius + b2_linearSlop), near))
            continue;
        // The edge is shape A, as in the contact Box2D would make for the pair.
        if (b2TestOverlap(&e, 0, &other, child, xf, otherXf))
            return true;
    }
    return false;
}

bool EdgeSet::segmentNearBound(const b2Vec2& p1, const b2Vec2& p2, const b2Transform& xf) const {
    b2Vec2 c = b2Mul(xf, centre), d = p2 - p1;
    float len2 = b2Dot(d, d);
    float t = len2 > 0 ? std::clamp(b2Dot(c - p1, d) / len2, 0.0f, 1.0f) : 0.0f;
    b2Vec2 nearest = p1 + t * d;
    // A slop for the rounding of long segments.
    float reach = radius + b2_linearSlop + 1e-5f * std::sqrt(len2);
    return b2DistanceSquared(c, nearest) <= reach * reach;
}

bool EdgeSet::rayCast(b2RayCastOutput* out, const b2RayCastInput& in, const b2Transform& xf) const {
    bool hit = false;
    for (const b2EdgeShape& e : edges) {
        b2RayCastOutput o;
        if (e.RayCast(&o, in, xf, 0) && (!hit || o.fraction < out->fraction)) {
            *out = o;
            hit = true;
        }
    }
    return hit;
}

// ---- the bridge's side -----------------------------------------------------------------

void Box2DBridge::addEdgeSet(ColliderEntry& e, const std::vector<Vec2>& points) {
    if (!e.edges) {
        e.edges = std::make_unique<EdgeSet>();
        e.edges->listIndex = static_cast<int>(edgeSets_.size());
        edgeSets_.push_back(e.collider->slot_);
    }
    e.edges->addChain(points);
}

void Box2DBridge::dropEdgeSet(ColliderEntry& e) {
    if (!e.edges)
        return;
    size_t i = static_cast<size_t>(e.edges->listIndex);
    if (i + 1 != edgeSets_.size()) {
        edgeSets_[i] = edgeSets_.back();
        colliders_[static_cast<size_t>(edgeSets_[i])].edges->listIndex = static_cast<int>(i);
    }
    edgeSets_.pop_back();
    e.edges.reset();
}

// What Box2D would do for the contact of one edge fixture and a candidate: it makes
// one for fixtures of two bodies (at least one of them dynamic) that the layers let
// meet, none for an edge against an edge or a chain; a sensor contact touches while
// the shapes overlap at the start of the step, which is now.
void Box2DBridge::touchEdgeSets() {
    struct Candidates : b2QueryCallback {
        Box2DBridge* bridge;
        const ColliderEntry* set;
        b2Transform xf;
        std::vector<Collider2D*>* found;
        bool ReportFixture(b2Fixture* f) override {
            const b2Body* other = f->GetBody();
            b2Shape::Type type = f->GetShape()->GetType();
            if (other == set->body || type == b2Shape::e_edge || type == b2Shape::e_chain)
                return true;
            if (other->GetType() != b2_dynamicBody && set->body->GetType() != b2_dynamicBody)
                return true;
            Collider2D* c = colliderOf(f);
            if (!c || c == set->collider || !bridge->layersMeet(*set->collider, *c) ||
                std::find(found->begin(), found->end(), c) != found->end())
                return true;
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                if (set->edges->overlaps(*f->GetShape(), child, xf, other->GetTransform())) {
                    found->push_back(c);
                    break;
                }
            }
            return true;
        }
    } query;
    query.bridge = this;
    query.found = &touchingNow_;
    for (int slot : edgeSets_) {
        ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
        if (!e.body)
            continue;
        EdgeSet& set = *e.edges;
        query.set = &e;
        query.xf = e.body->GetTransform();
        touchingNow_.clear();
        world_->QueryAABB(&query, set.bounds(query.xf));
        auto had = [](const std::vector<Collider2D*>& list, Collider2D* c) {
            return std::find(list.begin(), list.end(), c) != list.end();
        };
        // The edge is side a, as it is fixture A of the contacts Box2D makes with it.
        for (Collider2D* c : set.touching)
            if (!had(touchingNow_, c))
                contacts_.end(e.collider, c);
        for (Collider2D* c : touchingNow_)
            if (!had(set.touching, c))
                contacts_.begin(e.collider, c, true);
        set.touching.swap(touchingNow_);
    }
}

} // namespace engine
