// Ray, segment and overlap queries of Physics2D.

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeSet.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Answers 2D ray, segment and overlap queries by testing two sources in turn: the fixtures in
// Box2D's world, then the edge sets that the bridge holds beside it. Public queries bring the
// bridge up to date before searching, directly or through the overload they call. List queries
// gather one entry per collider and sort it, while single casts keep just the nearest hit as they
// go. Casts into a list and overlaps share one stamp counter: a collider entry carrying the
// current stamp is already in the result, so nothing has to be reset between queries.
inline bool accepts(const Physics2D& physics, const Collider2D* c, int mask) {
    // A null collider gets layer -1 and fails the range test. That test must come before the
    // shift, since shifting by a negative count or by 32 and more is undefined. Layer 3, for
    // example, needs bit 8 set in the mask.
    int layer = c ? c->object().layer() : -1;
    return c && layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0 &&
           (physics.queriesHitTriggers || !c->isTrigger());
}

// True when the piece `child` of `piece` (standing at `xf`) overlaps `shape` (in world
// units). Polygon skins are left out so that touching means touching.
bool overlapsShape(const b2Shape& piece, int child, const b2Transform& xf, const b2Shape& shape) {
    b2DistanceInput in;
    in.proxyA.Set(&shape, 0);
    in.proxyB.Set(&piece, child);
    // A circle's proxy is just its centre with a radius, so its radius has to stay; dropping it
    // would turn the circle into a point.
    if (shape.GetType() != b2Shape::e_circle)
        in.proxyA.m_radius = 0;
    if (piece.GetType() != b2Shape::e_circle)
        in.proxyB.m_radius = 0;
    // The probe's shape is already in world units, so only the piece needs a transform.
    in.transformA.SetIdentity();
    in.transformB = xf;
    in.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zero on a first call.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // The distance comes out as zero for overlapping shapes; the small tolerance lets rounding
    // pass as touching. A circle of radius 0.5 centred 0.5 from a box's side therefore counts as
    // an overlap.
    return out.distance < 10.0f * b2_epsilon;
}

// A point probe: a tiny box around the point, met where a piece holds the point.
struct PointProbe {
    b2Vec2 p;
    // These bounds only pick candidates from the tree; meets() then decides with the exact point.
    // The margin keeps the box from having no extent.
    b2AABB bounds() const {
        b2AABB aabb;
        aabb.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
        aabb.upperBound = p + b2Vec2(1e-4f, 1e-4f);
        return aabb;
    }
    // The child index is not needed, as TestPoint judges the whole shape. Box2D's edge shapes hold
    // no point, so this probe never meets an edge.
    bool meets(const b2Shape& piece, int, const b2Transform& xf) const {
        return piece.TestPoint(xf, p);
    }
};

// A box or circle probe in world units.
template <class Shape> struct ShapeProbe {
    Shape shape;
    b2AABB bounds() const {
        b2Transform identity;
        identity.SetIdentity();
        b2AABB aabb;
        shape.ComputeAABB(&aabb, identity, 0);
        return aabb;
    }
    bool meets(const b2Shape& piece, int child, const b2Transform& xf) const {
        return overlapsShape(piece, child, xf, shape);
    }
};

} // namespace

// ---- casts ----------------------------------------------------------------------

// Records a hit of a collider's piece: one hit per collider, its nearest piece.
void Physics2D::recordHit(std::vector<RaycastHit2D>& hits, Collider2D& c, const b2Vec2& point,
                          const b2Vec2& normal, float fraction) {
    // Relies on cast() having advanced castStamp_ and on `hits` having started empty, because
    // castIndex is a position in that list. Sorting has to wait until the last hit is recorded, or
    // these positions would point at other colliders.
    Box2DBridge::ColliderEntry& e = bridge_->entry(c);
    if (e.castStamp == castStamp_) {
        RaycastHit2D& h = hits[e.castIndex];
        // Pieces arrive in no useful order: with fractions 0.6 and then 0.3, the collider's single
        // hit moves to 0.3. On a tie the piece met first stays.
        if (fraction < h.fraction)
            h.point = fromB2(point), h.normal = fromB2(normal), h.fraction = fraction;
        return;
    }
    e.castStamp = castStamp_;
    e.castIndex = static_cast<uint32_t>(hits.size());
    RaycastHit2D& h = hits.emplace_back();
    h.collider = &c;
    h.rigidbody = e.rigidbody;
    h.transform = &c.object().transform();
    h.point = fromB2(point);
    h.normal = fromB2(normal);
    h.fraction = fraction;
}

// Casts the segment through the world's tree, then past the edge sets beside it (met
// where the world would have met their edges), handing each collider piece met that
// `takes` takes to `hit`.
template <class Takes, class Hit>
static void castThrough(Box2DBridge& bridge, const b2RayCastInput& in, const Takes& takes,
                        const Hit& hit) {
    struct Callback : b2RayCastCallback {
        const Takes* takes;
        const Hit* hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // Box2DBridge::colliderOf, read here without a call for every hit.
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            // Returning -1 makes Box2D ignore this fixture and go on with the ray unshortened.
            if (!(*takes)(c))
                return -1;
            (*hit)(*c, point, normal, fraction);
            // Returning 1 keeps the ray at full length, so farther pieces and those at equal
            // fractions are still reported. Choosing the nearest is left to `hit`.
            return 1;
        }
    } cb;
    cb.takes = &takes;
    cb.hit = &hit;
    // Box2D requires the two ends to differ, which is why callers turn away casts without length
    // beforehand.
    bridge.world().RayCast(&cb, in.p1, in.p2);
    for (int slot : bridge.edgeSetSlots()) {
        Box2DBridge::ColliderEntry& e = bridge.slotEntry(slot);
        b2RayCastOutput out;
        // A slot may have no body, and then there is no transform to cast against.
        if (!e.body || !takes(e.collider))
            continue;
        const b2Transform& xf = e.body->GetTransform();
        // The bound test comes first to spare walking the edges of sets far from the segment. The
        // point is interpolated from the fraction: 0.25 of the way from (0, 0) to (10, 0) gives
        // (2.5, 0).
        if (e.edges->segmentNearBound(in.p1, in.p2, xf) && e.edges->rayCast(&out, in, xf))
            hit(*e.collider, (1.0f - out.fraction) * in.p1 + out.fraction * in.p2, out.normal,
                out.fraction);
    }
}

static b2RayCastInput segment(Vec2 from, Vec2 to) {
    b2RayCastInput in;
    in.p1 = toB2(from);
    in.p2 = toB2(to);
    in.maxFraction = 1;
    return in;
}

size_t Physics2D::cast(std::vector<RaycastHit2D>& hits, Vec2 from, Vec2 to, float length,
                       int layerMask) {
    // Makes the stamps of all earlier queries stale at once, so recordHit starts a new entry for
    // each collider.
    ++castStamp_;
    castThrough(
        *bridge_, segment(from, to),
        [&](const Collider2D* c) { return accepts(*this, c, layerMask); },
        [&](Collider2D& c, const b2Vec2& point, const b2Vec2& normal, float fraction) {
            recordHit(hits, c, point, normal, fraction);
        });
    const Box2DBridge& b = *bridge_;
    for (auto& h : hits)
        h.distance = h.fraction * length;
    // Equal fractions go in enabling order, so the result never depends on Box2D's tree.
    std::sort(hits.begin(), hits.end(), [&](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.fraction != y.fraction)
            return x.fraction < y.fraction;
        return b.entry(*x.collider).order < b.entry(*y.collider).order;
    });
    return hits.size();
}

// The nearest hit `accept` takes: the first of `cast`'s sorted hits that it takes
// (the least fraction, then the earliest enabled), kept as the hits come.
RaycastHit2D Physics2D::castFirst(Vec2 from, Vec2 to, float length, int layerMask,
                                  const HitFilter* accept) {
    Collider2D* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 0;
    castThrough(
        *bridge_, segment(from, to),
        [&](const Collider2D* c) {
            // The layer and trigger tests run first, so the filter never gets a null collider. It
            // is asked for each piece met, hence possibly several times for one collider and also
            // for colliders behind the final hit.
            return accepts(*this, c, layerMask) && (!accept || (*accept)(*c));
        },
        [&](Collider2D& c, const b2Vec2& p, const b2Vec2& n, float f) {
            // Until something is taken, `fraction` holds no real hit, so the first hit is kept
            // without comparing.
            if (best) {
                if (f > fraction)
                    return;
                // Equal fractions: the earlier enabled collider, or the same
                // collider's piece met first.
                if (f == fraction &&
                    (&c == best || bridge_->entry(c).order >= bridge_->entry(*best).order))
                    return;
            }
            best = &c, point = p, normal = n, fraction = f;
        });
    RaycastHit2D h;
    if (!best)
        return h;
    h.collider = best;
    h.rigidbody = bridge_->entry(*best).rigidbody;
    h.transform = &best->object().transform();
    h.point = fromB2(point);
    h.normal = fromB2(normal);
    h.fraction = fraction;
    h.distance = fraction * length;
    return h;
}

Physics2D::Ray Physics2D::ray(Vec2 origin, Vec2 direction, float distance) {
    // As Vec2::normalized, whose zero vector would mean no direction.
    const float l = direction.length();
    // Written as negated comparisons so that NaN fails too. The zero length returned here tells
    // callers to report no hit without casting.
    if (!(l > 1e-5f) || !(distance > 0))
        return {origin, origin, 0};
    const float length = std::min(distance, kMaxCastDistance);
    // The direction's own length has no effect: (3, 4) with distance 10 is divided by 5 and
    // reaches origin + (6, 8), if the longest cast allows 10.
    return {origin, origin + direction / l * length, length};
}

// The length of a segment, its end cut to the longest cast; false when it meets
// nothing (a segment of no length starts inside whatever is there).
static bool segmentLength(Vec2 start, Vec2& end, float& length) {
    length = (end - start).length();
    if (!(length > 1e-6f))
        return false;
    if (length > Physics2D::kMaxCastDistance) {
        // The end is scaled with the old length, so this must precede the assignment below. A
        // segment twice the longest cast is scaled by 0.5 and keeps its direction.
        end = start + (end - start) * (Physics2D::kMaxCastDistance / length);
        length = Physics2D::kMaxCastDistance;
    }
    return true;
}

size_t Physics2D::raycastAll(std::vector<RaycastHit2D>& hits, Vec2 origin, Vec2 direction,
                             float distance, int layerMask) {
    // Cleared before anything can return, so a ray without length leaves an empty list and not the
    // results of an earlier query.
    hits.clear();
    bridge_->sync();
    const Ray r = ray(origin, direction, distance);
    return r.length > 0 ? cast(hits, r.from, r.to, r.length, layerMask) : 0;
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) {
    std::vector<RaycastHit2D> hits;
    raycastAll(hits, origin, direction, distance, layerMask);
    return hits;
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    bridge_->sync();
    const Ray r = ray(origin, direction, distance);
    return r.length > 0 ? castFirst(r.from, r.to, r.length, layerMask, nullptr) : RaycastHit2D{};
}

RaycastHit2D Physics2D::raycastFirst(Vec2 origin, Vec2 direction, HitFilter accept, float distance,
                                     int layerMask) {
    return raycastFirst(ray(origin, direction, distance), accept, layerMask);
}

// Takes a ray built beforehand by ray(), whose length must match its ends, since hit distances are
// computed from it.
RaycastHit2D Physics2D::raycastFirst(const Ray& r, HitFilter accept, int layerMask) {
    bridge_->sync();
    return r.length > 0 ? castFirst(r.from, r.to, r.length, layerMask, &accept) : RaycastHit2D{};
}

size_t Physics2D::linecastAll(std::vector<RaycastHit2D>& hits, Vec2 start, Vec2 end,
                              int layerMask) {
    hits.clear();
    bridge_->sync();
    float length;
    if (!segmentLength(start, end, length))
        return 0;
    return cast(hits, start, end, length, layerMask);
}

std::vector<RaycastHit2D> Physics2D::linecastAll(Vec2 start, Vec2 end, int layerMask) {
    std::vector<RaycastHit2D> hits;
    linecastAll(hits, start, end, layerMask);
    return hits;
}

RaycastHit2D Physics2D::linecast(Vec2 start, Vec2 end, int layerMask) {
    bridge_->sync();
    float length;
    // `end` is this function's own copy, so cutting it does not reach the caller.
    if (!segmentLength(start, end, length))
        return {};
    return castFirst(start, end, length, layerMask, nullptr);
}

// ---- overlaps ---------------------------------------------------------------------

// Colliders whose pieces the probe meets, solid ones first, each in enabling order.
template <class Probe>
size_t Physics2D::overlapShape(std::vector<Collider2D*>& found, const Probe& probe, int layerMask) {
    struct Callback : b2QueryCallback {
        Physics2D* self;
        std::vector<Collider2D*>* found;
        const Probe* probe;
        int mask;
        uint32_t stamp;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = Box2DBridge::colliderOf(f);
            if (!accepts(*self, c, mask))
                return true;
            Box2DBridge::ColliderEntry& e = self->bridge().entry(*c);
            // A collider can own several fixtures; the stamp keeps it from being listed twice. It
            // is set only on a real meeting, so a fixture that misses does not hide the collider's
            // others.
            if (e.castStamp == stamp)
                return true; // already found through another piece
            // A shape such as a chain has many children, each tested alone; one meeting is enough.
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                if (probe->meets(*f->GetShape(), i, f->GetBody()->GetTransform())) {
                    e.castStamp = stamp;
                    found->push_back(c);
                    break;
                }
            }
            // True asks Box2D to continue with the remaining fixtures.
            return true;
        }
    } cb;
    cb.self = this;
    cb.found = &found;
    cb.probe = &probe;
    cb.mask = layerMask;
    // Taken from the counter that casts use too, so a stamp left by an earlier cast cannot pass
    // for a find here.
    cb.stamp = ++castStamp_;
    b2AABB box = probe.bounds();
    bridge_->world().QueryAABB(&cb, box);
    for (int slot : bridge_->edgeSetSlots()) {
        Box2DBridge::ColliderEntry& e = bridge_->slotEntry(slot);
        // The stamp is checked here as well, because the collider may already have been found
        // through a fixture in the world.
        if (!e.body || e.castStamp == cb.stamp || !accepts(*this, e.collider, layerMask))
            continue;
        const b2Transform& xf = e.body->GetTransform();
        if (!b2TestOverlap(box, e.edges->bounds(xf)))
            continue;
        for (const b2EdgeShape& edge : e.edges->edges) {
            if (probe.meets(edge, 0, xf)) {
                e.castStamp = cb.stamp;
                found.push_back(e.collider);
                break;
            }
        }
    }
    const Box2DBridge& b = *bridge_;
    std::sort(found.begin(), found.end(), [&](Collider2D* x, Collider2D* y) {
        // The single-result queries return the front of this list, so this order makes them prefer
        // a solid collider over a trigger, then the one enabled earliest.
        if (x->isTrigger() != y->isTrigger())
            return !x->isTrigger();
        return b.entry(*x).order < b.entry(*y).order;
    });
    return found.size();
}

size_t Physics2D::overlapPointAll(std::vector<Collider2D*>& found, Vec2 point, int layerMask) {
    found.clear();
    bridge_->sync();
    return overlapShape(found, PointProbe{toB2(point)}, layerMask);
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> found;
    overlapPointAll(found, point, layerMask);
    return found;
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
    // oneFound_ is a working list shared by the single-result overlaps, each of which overwrites
    // it; only the pointer is handed out.
    return overlapPointAll(oneFound_, point, layerMask) ? oneFound_.front() : nullptr;
}

size_t Physics2D::overlapBoxAll(std::vector<Collider2D*>& found, Vec2 center, Vec2 size,
                                float angle, int layerMask) {
    // A box without area, or with a NaN side, becomes a point test at its centre: size (0, 5) does
    // not act as a line.
    if (!(size.x > 0) || !(size.y > 0))
        return overlapPointAll(found, center, layerMask);
    found.clear();
    bridge_->sync();
    ShapeProbe<b2PolygonShape> probe;
    // SetAsBox takes half extents and radians, so a size of (2, 1) is passed as 1 and 0.5.
    probe.shape.SetAsBox(size.x / 2, size.y / 2, toB2(center), angle * kDeg2Rad);
    // ComputeAABB widens a polygon's bounds by its radius; zero keeps them tight around the box.
    probe.shape.m_radius = 0;
    return overlapShape(found, probe, layerMask);
}

std::vector<Collider2D*> Physics2D::overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  int layerMask) {
    std::vector<Collider2D*> found;
    overlapBoxAll(found, center, size, angle, layerMask);
    return found;
}

Collider2D* Physics2D::overlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    return overlapBoxAll(oneFound_, center, size, angle, layerMask) ? oneFound_.front() : nullptr;
}

size_t Physics2D::overlapCircleAll(std::vector<Collider2D*>& found, Vec2 center, float radius,
                                   int layerMask) {
    // Zero, negative and NaN radii are answered as a point test at the centre.
    if (!(radius > 0))
        return overlapPointAll(found, center, layerMask);
    found.clear();
    bridge_->sync();
    ShapeProbe<b2CircleShape> probe;
    probe.shape.m_p = toB2(center);
    probe.shape.m_radius = radius;
    return overlapShape(found, probe, layerMask);
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, int layerMask) {
    std::vector<Collider2D*> found;
    overlapCircleAll(found, center, radius, layerMask);
    return found;
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, int layerMask) {
    return overlapCircleAll(oneFound_, center, radius, layerMask) ? oneFound_.front() : nullptr;
}

} // namespace engine
