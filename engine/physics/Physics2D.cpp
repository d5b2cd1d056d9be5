#include "engine/physics/Physics2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// A placement in the plane: position and angle in radians.
struct Pose {
    Vec2 p;
    float angle = 0;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const Transform& t) {
    Vec3 r = t.right();
    return {t.position().xy(), std::atan2(r.y, r.x)};
}

Vec2 toLocal(const Pose& pose, Vec2 world) {
    Vec2 d = world - pose.p;
    float c = std::cos(pose.angle), s = std::sin(pose.angle);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

// Drops points that lie on (or very near) the one before them, and the closing
// duplicate of a ring.
std::vector<Vec2> weld(const std::vector<Vec2>& in, bool ring) {
    const float minSqr = b2_linearSlop * b2_linearSlop;
    std::vector<Vec2> out;
    for (Vec2 v : in)
        if (out.empty() || (v - out.back()).sqrLength() > minSqr)
            out.push_back(v);
    if (ring && out.size() > 1 && (out.front() - out.back()).sqrLength() <= minSqr)
        out.pop_back();
    return out;
}

bool isConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    float sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f)
            continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::array<Vec2, 3>> triangulate(std::vector<Vec2> p) {
    std::vector<std::array<Vec2, 3>> out;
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
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // not a simple polygon: keep what was clipped
    }
    if (p.size() == 3)
        out.push_back({p[0], p[1], p[2]});
    return out;
}

// Box2D polygons need some area; smaller ones are left out.
constexpr float kMinPolygonArea = 1e-6f;

int layerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1 << layer) : 0;
}

} // namespace

// ---- the Box2D side --------------------------------------------------------------

struct Physics2D::Impl : b2ContactListener, b2ContactFilter {
    struct ColliderEntry {
        Collider2D* collider = nullptr;
        uint64_t order = 0;
        Rigidbody2D* rigidbody = nullptr; // the body it is attached to
        b2Body* body = nullptr;           // the Box2D body holding its fixtures
        bool ownBody = false;             // a static body made for this collider alone
        std::vector<b2Fixture*> fixtures;
        // What the fixtures were built from.
        Pose relative; // object placement in the body's frame
        Vec3 scale;
        Pose ownPose; // placement of its own static body
        int layer = 0;
        bool dirty = true;
        bool problemLogged = false;
    };
    struct BodyEntry {
        Rigidbody2D* rigidbody = nullptr;
        Pose pose; // the object's placement the body was last put at or wrote back
        bool massDirty = true;
    };
    struct PairState {
        int count = 0;
        bool trigger = false;
        bool rebuilt = false; // a side was rebuilt: its contacts may begin again unseen
    };
    struct Notice {
        bool begin = false;
        bool trigger = false;
        Ref<Collider2D> a, b;
        std::vector<ContactPoint2D> contacts; // normal from a to b
    };

    explicit Impl(Physics2D& o) : owner(o), world(b2Vec2(0, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
        for (auto& m : matrix)
            m = -1;
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }

    ~Impl() override {
        // Components that outlive the system forget it.
        for (auto& e : colliders)
            e.collider->system_ = nullptr, e.collider->slot_ = -1;
        for (auto& b : bodies) {
            b.rigidbody->system_ = nullptr;
            b.rigidbody->body_ = nullptr;
        }
    }

    Physics2D& owner;
    b2World world;
    std::vector<ColliderEntry> colliders;
    std::vector<BodyEntry> bodies;
    std::array<int, 32> matrix{};
    std::array<std::string, 32> names;
    std::map<std::pair<Collider2D*, Collider2D*>, PairState> pairs;
    std::vector<Notice> notices;
    uint64_t nextOrder = 1;
    uint64_t syncedVersion = ~uint64_t(0);
    bool structureDirty = true;
    bool matrixDirty = false;
    bool stepping = false;

    World& engineWorld() const { return owner.world(); }

    static Collider2D* colliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }
    ColliderEntry& entry(const Collider2D& c) { return colliders[static_cast<size_t>(c.slot_)]; }
    BodyEntry* bodyEntry(const Rigidbody2D* rb) {
        for (auto& b : bodies)
            if (b.rigidbody == rb)
                return &b;
        return nullptr;
    }

    // ---- contacts ----

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (!a || !b)
            return true;
        int la = a->object().layer(), lb = b->object().layer();
        return (matrix[static_cast<size_t>(la & 31)] & layerBit(lb)) != 0;
    }

    static std::pair<Collider2D*, Collider2D*> key(Collider2D* a, Collider2D* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    void BeginContact(b2Contact* contact) override {
        if (!stepping)
            return;
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        if (!a || !b || a == b)
            return;
        auto& st = pairs[key(a, b)];
        bool wasRebuilt = st.rebuilt && st.count == 0;
        st.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        if (++st.count != 1 || wasRebuilt) {
            st.rebuilt = false;
            return;
        }
        Notice n;
        n.begin = true;
        n.trigger = st.trigger;
        n.a = a;
        n.b = b;
        if (!n.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int count = contact->GetManifold()->pointCount;
            for (int i = 0; i < count; ++i)
                n.contacts.push_back({fromB2(wm.points[i]), fromB2(wm.normal), wm.separations[i]});
        }
        notices.push_back(std::move(n));
    }

    void EndContact(b2Contact* contact) override {
        if (!stepping)
            return;
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        auto it = pairs.find(key(a, b));
        if (it == pairs.end() || it->second.count == 0)
            return;
        if (--it->second.count > 0)
            return;
        Notice n;
        n.begin = false;
        n.trigger = it->second.trigger;
        n.a = a;
        n.b = b;
        pairs.erase(it);
        notices.push_back(std::move(n));
    }

    // Contacts of a collider whose fixtures go: forgotten when it leaves, held open
    // for one step when it is only rebuilt (so that rebuilding tells nobody).
    void forgetPairs(Collider2D* c, bool leaving) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.first == c || it->first.second == c) {
                if (leaving) {
                    it = pairs.erase(it);
                    continue;
                }
                it->second.count = 0;
                it->second.rebuilt = true;
            }
            ++it;
        }
    }

    // After a step: rebuilt pairs that did not begin again have ended.
    void closeRebuiltPairs() {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.rebuilt && it->second.count == 0) {
                Notice n;
                n.trigger = it->second.trigger;
                n.a = it->first.first;
                n.b = it->first.second;
                notices.push_back(std::move(n));
                it = pairs.erase(it);
            } else {
                it->second.rebuilt = false;
                ++it;
            }
        }
    }

    static void tell(const std::vector<Ref<Component>>& receivers, const Notice& n,
                     Collider2D& self, Collider2D& other, const Collision2D* collision,
                     const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef) {
        for (auto& r : receivers) {
            if (!selfRef || !otherRef)
                return;
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled())
                continue;
            if (n.trigger) {
                if (n.begin)
                    c->onTriggerEnter2D(other);
                else
                    c->onTriggerExit2D(other);
            } else if (n.begin) {
                c->onCollisionEnter2D(*collision);
            } else {
                c->onCollisionExit2D(*collision);
            }
        }
        (void)self;
    }

    static std::vector<Ref<Component>> receiversOf(Collider2D& c) {
        std::vector<Ref<Component>> out;
        for (auto& comp : c.object().components())
            out.emplace_back(comp.get());
        if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object())
            for (auto& comp : rb->object().components())
                out.emplace_back(comp.get());
        return out;
    }

    void deliver(const Notice& n) {
        Collider2D* a = n.a.get();
        Collider2D* b = n.b.get();
        if (!a || !b)
            return;
        auto side = [&](Collider2D& self, Collider2D& other, bool flip) {
            Collision2D col;
            if (!n.trigger) {
                col.collider = &other;
                col.otherCollider = &self;
                col.rigidbody = other.attachedRigidbody();
                col.otherRigidbody = self.attachedRigidbody();
                Vec2 vo = col.rigidbody ? col.rigidbody->velocity() : Vec2{};
                Vec2 vs = col.otherRigidbody ? col.otherRigidbody->velocity() : Vec2{};
                col.relativeVelocity = vo - vs;
                for (auto cp : n.contacts) {
                    // Box2D's normal points from a to b; each side sees it from the other.
                    if (!flip)
                        cp.normal = -cp.normal;
                    col.contacts.push_back(cp);
                }
            }
            tell(receiversOf(self), n, self, other, &col, Ref<Collider2D>(&self),
                 Ref<Collider2D>(&other));
        };
        side(*a, *b, false);
        a = n.a.get();
        b = n.b.get();
        if (a && b)
            side(*b, *a, true);
    }

    // ---- building fixtures ----

    Rigidbody2D* findRigidbody(const Collider2D& c) const {
        for (const Transform* t = &c.object().transform(); t; t = t->parent())
            for (auto& comp : t->object().components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                    rb && rb->system_ && rb->body_)
                    return rb;
        return nullptr;
    }

    void destroyFixtures(ColliderEntry& e, bool leaving) {
        forgetPairs(e.collider, leaving);
        if (e.body) {
            if (e.ownBody) {
                world.DestroyBody(e.body);
            } else {
                for (b2Fixture* f : e.fixtures)
                    e.body->DestroyFixture(f);
                if (BodyEntry* be = bodyEntry(e.rigidbody))
                    be->massDirty = true;
            }
        }
        e.fixtures.clear();
        e.body = nullptr;
        e.ownBody = false;
        e.rigidbody = nullptr;
    }

    void build(ColliderEntry& e, Rigidbody2D* rb, const Pose& objectPose, Vec3 scale) {
        destroyFixtures(e, false);
        Collider2D& c = *e.collider;
        const Transform& t = c.object().transform();
        Pose bodyPose;
        if (rb) {
            e.rigidbody = rb;
            e.body = rb->body_;
            bodyPose = bodyEntry(rb)->pose;
            bodyEntry(rb)->massDirty = true;
        } else {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(objectPose.p);
            def.angle = objectPose.angle;
            e.body = world.CreateBody(&def);
            e.ownBody = true;
            bodyPose = objectPose;
            e.ownPose = objectPose;
        }
        e.relative = {toLocal(bodyPose, objectPose.p), objectPose.angle - bodyPose.angle};
        e.scale = scale;
        e.layer = c.object().layer();
        e.dirty = false;

        std::string problem = c.shapeProblem();
        if (!problem.empty()) {
            if (!e.problemLogged)
                engineWorld().log().error(
                    cat(c.typeName(), " '", c.object().name(), "': ", problem));
            e.problemLogged = true;
            return;
        }
        e.problemLogged = false;

        b2FixtureDef fd;
        fd.friction = c.friction();
        fd.restitution = c.bounciness();
        fd.density = 1;
        fd.isSensor = c.isTrigger();
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        auto inBody = [&](Vec2 local) {
            return toLocal(bodyPose, t.transformPoint(Vec3(local)).xy());
        };
        auto addPolygon = [&](const std::vector<Vec2>& pts) {
            if (std::fabs(signedArea(pts)) < kMinPolygonArea)
                return;
            std::vector<b2Vec2> v;
            for (Vec2 p : pts)
                v.push_back(toB2(p));
            b2PolygonShape shape;
            shape.Set(v.data(), static_cast<int32>(v.size()));
            fd.shape = &shape;
            e.fixtures.push_back(e.body->CreateFixture(&fd));
        };

        for (const ColliderShape2D& s : c.shapes()) {
            switch (s.kind) {
            case ColliderShape2D::Kind::Circle: {
                float k = std::max(std::fabs(scale.x), std::fabs(scale.y));
                float r = s.radius * k;
                if (s.points.empty() || r <= 0)
                    break;
                b2CircleShape shape;
                shape.m_p = toB2(inBody(s.points[0]));
                shape.m_radius = r;
                fd.shape = &shape;
                e.fixtures.push_back(e.body->CreateFixture(&fd));
                break;
            }
            case ColliderShape2D::Kind::Polygon: {
                std::vector<Vec2> pts;
                for (Vec2 p : s.points)
                    pts.push_back(inBody(p));
                pts = weld(pts, true);
                if (pts.size() < 3)
                    break;
                if (signedArea(pts) < 0)
                    std::reverse(pts.begin(), pts.end());
                if (pts.size() <= b2_maxPolygonVertices && isConvex(pts)) {
                    addPolygon(pts);
                } else {
                    for (auto& tri : triangulate(pts))
                        addPolygon({tri[0], tri[1], tri[2]});
                }
                break;
            }
            case ColliderShape2D::Kind::Chain: {
                std::vector<Vec2> pts;
                for (Vec2 p : s.points)
                    pts.push_back(inBody(p));
                pts = weld(pts, false);
                // Two-sided segments: a wall stops beams and bodies from both sides.
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    b2EdgeShape shape;
                    shape.SetTwoSided(toB2(pts[i]), toB2(pts[i + 1]));
                    fd.shape = &shape;
                    e.fixtures.push_back(e.body->CreateFixture(&fd));
                }
                break;
            }
            }
        }
    }

    void applyMass(BodyEntry& be) {
        be.massDirty = false;
        Rigidbody2D& rb = *be.rigidbody;
        b2Body* body = rb.body_;
        if (!body || body->GetType() != b2_dynamicBody)
            return;
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        float mass = std::max(rb.mass(), 1e-4f);
        if (md.mass > 0) {
            float k = mass / md.mass;
            md.I *= k;
        } else {
            md.center = b2Vec2_zero;
            md.I = 0;
        }
        md.mass = mass;
        body->SetMassData(&md);
    }

    // ---- keeping Box2D where the objects are ----

    void sync() {
        World& w = engineWorld();
        if (!structureDirty && w.transformVersion() == syncedVersion)
            return;
        for (auto& be : bodies) {
            Pose now = poseOf(be.rigidbody->transform());
            if (now != be.pose) {
                be.rigidbody->body_->SetTransform(toB2(now.p), now.angle);
                be.rigidbody->body_->SetAwake(true);
                be.pose = now;
            }
        }
        for (auto& e : colliders) {
            const Transform& t = e.collider->object().transform();
            Rigidbody2D* rb = findRigidbody(*e.collider);
            Pose objectPose = poseOf(t);
            Vec3 scale = t.lossyScale();
            bool attachedRight = rb ? (e.rigidbody == rb && !e.ownBody) : e.ownBody;
            if (e.dirty || !attachedRight || !(scale == e.scale)) {
                build(e, rb, objectPose, scale);
                continue;
            }
            if (rb) {
                const Pose& bodyPose = bodyEntry(rb)->pose;
                Pose rel{toLocal(bodyPose, objectPose.p), objectPose.angle - bodyPose.angle};
                if (rel != e.relative)
                    build(e, rb, objectPose, scale);
            } else if (objectPose != e.ownPose) {
                e.body->SetTransform(toB2(objectPose.p), objectPose.angle);
                e.ownPose = objectPose;
            }
        }
        for (auto& be : bodies)
            if (be.massDirty)
                applyMass(be);
        structureDirty = false;
        syncedVersion = w.transformVersion();
    }

    void refilter() {
        for (auto& e : colliders) {
            int layer = e.collider->object().layer();
            if (layer != e.layer || matrixDirty) {
                e.layer = layer;
                for (b2Fixture* f : e.fixtures)
                    f->Refilter();
            }
        }
        matrixDirty = false;
    }

    void writeBack() {
        World& w = engineWorld();
        bool wasSynced = !structureDirty && w.transformVersion() == syncedVersion;
        for (auto& be : bodies) {
            b2Body* body = be.rigidbody->body_;
            if (!body || body->GetType() == b2_staticBody)
                continue;
            Pose now{fromB2(body->GetPosition()), body->GetAngle()};
            if (now == be.pose)
                continue;
            Transform& t = be.rigidbody->transform();
            Vec3 p = t.position();
            t.setPosition({now.p.x, now.p.y, p.z});
            t.setRotation(Quat::angleAxis(now.angle * kRad2Deg, Vec3::forward()));
            be.pose = poseOf(t);
        }
        if (wasSynced)
            syncedVersion = w.transformVersion();
    }

    // ---- queries ----

    bool accepts(const Collider2D* c, int mask) const {
        return c && (mask & layerBit(c->object().layer())) != 0 &&
               (owner.queriesHitTriggers || !c->isTrigger());
    }

    std::vector<RaycastHit2D> cast(Vec2 p1, Vec2 p2, float length, int mask) {
        struct Callback : b2RayCastCallback {
            const Impl* self;
            int mask;
            std::vector<RaycastHit2D> hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = colliderOf(f);
                if (!self->accepts(c, mask))
                    return -1;
                // One hit per collider: its nearest piece.
                for (auto& h : hits) {
                    if (h.collider == c) {
                        if (fraction < h.fraction)
                            h.point = fromB2(point), h.normal = fromB2(normal),
                            h.fraction = fraction;
                        return 1;
                    }
                }
                RaycastHit2D h;
                h.collider = c;
                h.point = fromB2(point);
                h.normal = fromB2(normal);
                h.fraction = fraction;
                hits.push_back(h);
                return 1;
            }
        } cb;
        cb.self = this;
        cb.mask = mask;
        world.RayCast(&cb, toB2(p1), toB2(p2));
        for (auto& h : cb.hits) {
            h.distance = h.fraction * length;
            h.rigidbody = h.collider->attachedRigidbody();
            h.transform = &h.collider->object().transform();
        }
        std::stable_sort(cb.hits.begin(), cb.hits.end(),
                         [&](const RaycastHit2D& a, const RaycastHit2D& b) {
                             if (a.fraction != b.fraction)
                                 return a.fraction < b.fraction;
                             return entry(*a.collider).order < entry(*b.collider).order;
                         });
        return std::move(cb.hits);
    }

    // Colliders whose bounds meet `aabb` and for which `test` holds, solid first.
    template <class Test>
    std::vector<Collider2D*> overlap(const b2AABB& aabb, int mask, Test test) {
        struct Callback : b2QueryCallback {
            const Impl* self;
            int mask;
            Test* test;
            std::vector<Collider2D*> found;
            bool ReportFixture(b2Fixture* f) override {
                Collider2D* c = colliderOf(f);
                if (!self->accepts(c, mask) ||
                    std::find(found.begin(), found.end(), c) != found.end())
                    return true;
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    if ((*test)(f, i)) {
                        found.push_back(c);
                        break;
                    }
                }
                return true;
            }
        } cb;
        cb.self = this;
        cb.mask = mask;
        cb.test = &test;
        world.QueryAABB(&cb, aabb);
        std::sort(cb.found.begin(), cb.found.end(), [&](Collider2D* a, Collider2D* b) {
            if (a->isTrigger() != b->isTrigger())
                return !a->isTrigger();
            return entry(*a).order < entry(*b).order;
        });
        return std::move(cb.found);
    }

    // True when the fixture's piece overlaps `shape` (in world units). Polygon skins
    // are left out so that touching means touching.
    static bool overlapsShape(b2Fixture* f, int child, const b2Shape& shape) {
        b2DistanceInput in;
        in.proxyA.Set(&shape, 0);
        in.proxyB.Set(f->GetShape(), child);
        if (shape.GetType() != b2Shape::e_circle)
            in.proxyA.m_radius = 0;
        if (f->GetShape()->GetType() != b2Shape::e_circle)
            in.proxyB.m_radius = 0;
        in.transformA.SetIdentity();
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        return out.distance < 10.0f * b2_epsilon;
    }
};

// ---- Physics2D ---------------------------------------------------------------------

Physics2D::Physics2D(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const {
    return fromB2(impl_->world.GetGravity());
}
void Physics2D::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

std::string Physics2D::layerName(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return impl_->names[static_cast<size_t>(layer)];
}

bool Physics2D::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        world_.log().error(
            cat("Physics2D: no layer ", layer, " to name '", name, "' (layers are 0 to 31)"));
        return false;
    }
    impl_->names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int Physics2D::nameToLayer(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (impl_->names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

int Physics2D::getMask(std::initializer_list<std::string_view> names) const {
    std::vector<std::string> v(names.begin(), names.end());
    return getMask(v);
}

int Physics2D::getMask(const std::vector<std::string>& names) const {
    int mask = 0;
    for (auto& n : names) {
        int l = nameToLayer(n);
        if (l < 0)
            world_.log().error(cat("Physics2D: no layer named '", n, "'"));
        else
            mask |= 1 << l;
    }
    return mask;
}

bool Physics2D::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        return false;
    return (impl_->matrix[static_cast<size_t>(a)] & (1 << b)) == 0;
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        world_.log().error(cat("Physics2D: no layer pair ", a, ", ", b, " (layers are 0 to 31)"));
        return;
    }
    auto& m = impl_->matrix;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1 << b);
        m[static_cast<size_t>(b)] &= ~(1 << a);
    } else {
        m[static_cast<size_t>(a)] |= 1 << b;
        m[static_cast<size_t>(b)] |= 1 << a;
    }
    impl_->matrixDirty = true;
}

int Physics2D::getLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return 0;
    return impl_->matrix[static_cast<size_t>(layer)];
}

void Physics2D::setLayerCollisionMask(int layer, int mask) {
    if (layer < 0 || layer >= kLayerCount) {
        world_.log().error(cat("Physics2D: no layer ", layer, " (layers are 0 to 31)"));
        return;
    }
    for (int other = 0; other < kLayerCount; ++other)
        ignoreLayerCollision(layer, other, (mask & (1 << other)) == 0);
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) {
    impl_->sync();
    Vec2 d = direction.normalized();
    if (d.sqrLength() == 0 || !(distance > 0))
        return {};
    float length = std::min(distance, kMaxCastDistance);
    return impl_->cast(origin, origin + d * length, length, layerMask);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = raycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::linecastAll(Vec2 start, Vec2 end, int layerMask) {
    impl_->sync();
    float length = (end - start).length();
    // A segment of no length meets nothing (it starts inside whatever is there).
    if (!(length > 1e-6f))
        return {};
    if (length > kMaxCastDistance) {
        end = start + (end - start) * (kMaxCastDistance / length);
        length = kMaxCastDistance;
    }
    return impl_->cast(start, end, length, layerMask);
}

RaycastHit2D Physics2D::linecast(Vec2 start, Vec2 end, int layerMask) {
    auto hits = linecastAll(start, end, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, int layerMask) {
    impl_->sync();
    b2AABB aabb;
    aabb.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
    aabb.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
    b2Vec2 p = toB2(point);
    return impl_->overlap(aabb, layerMask, [&](b2Fixture* f, int) { return f->TestPoint(p); });
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
    auto all = overlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  int layerMask) {
    impl_->sync();
    if (!(size.x > 0) || !(size.y > 0))
        return overlapPointAll(center, layerMask);
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2, toB2(center), angle * kDeg2Rad);
    box.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    box.ComputeAABB(&aabb, identity, 0);
    return impl_->overlap(aabb, layerMask, [&](b2Fixture* f, int child) {
        return Impl::overlapsShape(f, child, box);
    });
}

Collider2D* Physics2D::overlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    auto all = overlapBoxAll(center, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, int layerMask) {
    impl_->sync();
    if (!(radius > 0))
        return overlapPointAll(center, layerMask);
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    circle.ComputeAABB(&aabb, identity, 0);
    return impl_->overlap(aabb, layerMask, [&](b2Fixture* f, int child) {
        return Impl::overlapsShape(f, child, circle);
    });
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, int layerMask) {
    auto all = overlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

void Physics2D::syncTransforms() {
    impl_->sync();
}
size_t Physics2D::colliderCount() const {
    return impl_->colliders.size();
}
size_t Physics2D::bodyCount() const {
    return impl_->bodies.size();
}

void Physics2D::physicsStep(float dt) {
    Impl& im = *impl_;
    im.sync();
    im.refilter();
    im.stepping = true;
    im.world.Step(dt, velocityIterations, positionIterations);
    im.stepping = false;
    im.closeRebuiltPairs();
    im.writeBack();
    auto notices = std::move(im.notices);
    im.notices.clear();
    for (auto& n : notices)
        im.deliver(n);
}

void Physics2D::addCollider(Collider2D& c) {
    if (c.system_)
        return;
    Impl::ColliderEntry e;
    e.collider = &c;
    e.order = impl_->nextOrder++;
    c.system_ = this;
    c.slot_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(std::move(e));
    impl_->structureDirty = true;
}

void Physics2D::removeCollider(Collider2D& c) {
    if (c.system_ != this || c.slot_ < 0)
        return;
    auto& list = impl_->colliders;
    size_t slot = static_cast<size_t>(c.slot_);
    impl_->destroyFixtures(list[slot], true);
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot].collider->slot_ = static_cast<int>(slot);
    }
    list.pop_back();
    c.system_ = nullptr;
    c.slot_ = -1;
}

void Physics2D::colliderChanged(Collider2D& c) {
    if (c.system_ != this || c.slot_ < 0)
        return;
    impl_->entry(c).dirty = true;
    impl_->structureDirty = true;
}

void Physics2D::addBody(Rigidbody2D& rb) {
    if (rb.system_)
        return;
    Pose pose = poseOf(rb.transform());
    b2BodyDef def;
    def.position = toB2(pose.p);
    def.angle = pose.angle;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.system_ = this;
    rb.body_ = impl_->world.CreateBody(&def);
    Impl::BodyEntry be;
    be.rigidbody = &rb;
    be.pose = pose;
    impl_->bodies.push_back(be);
    rb.applySettings();
    rb.body_->SetLinearVelocity(toB2(rb.velocity_));
    rb.body_->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
    impl_->structureDirty = true;
}

void Physics2D::removeBody(Rigidbody2D& rb) {
    if (rb.system_ != this)
        return;
    Impl& im = *impl_;
    if (rb.body_) {
        rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    }
    // Its colliders move to other bodies (or their own) at the next sync.
    for (auto& e : im.colliders) {
        if (e.rigidbody == &rb) {
            im.forgetPairs(e.collider, false);
            e.fixtures.clear(); // destroyed with the body
            e.body = nullptr;
            e.rigidbody = nullptr;
            e.dirty = true;
        }
    }
    if (rb.body_)
        im.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.system_ = nullptr;
    auto& list = im.bodies;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](auto& b) { return b.rigidbody == &rb; }),
        list.end());
    im.structureDirty = true;
}

void Physics2D::bodyChanged(Rigidbody2D& rb) {
    if (rb.system_ != this)
        return;
    if (auto* be = impl_->bodyEntry(&rb))
        be->massDirty = true;
    impl_->structureDirty = true;
}

// ---- Rigidbody2D and Collider2D parts that speak Box2D ----------------------------

void Rigidbody2D::applySettings() {
    if (!body_)
        return;
    switch (bodyType_) {
    case RigidbodyType2D::Dynamic:
        body_->SetType(b2_dynamicBody);
        break;
    case RigidbodyType2D::Kinematic:
        body_->SetType(b2_kinematicBody);
        break;
    case RigidbodyType2D::Static:
        body_->SetType(b2_staticBody);
        break;
    }
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetSleepingAllowed(false);
    body_->SetAwake(true);
    if (system_)
        system_->bodyChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_)
        body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float dps) {
    angularVelocity_ = dps;
    if (body_)
        body_->SetAngularVelocity(dps * kDeg2Rad);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    if (system_)
        system_->syncTransforms(); // mass and placement are current
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    if (system_)
        system_->syncTransforms();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(toB2(force), toB2(point), true);
    else
        body_->ApplyForce(toB2(force), toB2(point), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    if (system_)
        system_->syncTransforms();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::position() const {
    if (system_)
        system_->syncTransforms();
    return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (system_)
        system_->syncTransforms();
    return body_ ? body_->GetAngle() * kRad2Deg : poseOf(transform()).angle * kRad2Deg;
}

bool Collider2D::overlapPoint(Vec2 point) const {
    if (!system_)
        return false;
    system_->syncTransforms();
    for (b2Fixture* f : system_->impl().entry(*this).fixtures)
        if (f->TestPoint(toB2(point)))
            return true;
    return false;
}

Rect Collider2D::bounds() const {
    Vec2 at = object().transform().position().xy();
    if (!system_)
        return {at.x, at.y, 0, 0};
    system_->syncTransforms();
    auto& fixtures = system_->impl().entry(*this).fixtures;
    if (fixtures.empty())
        return {at.x, at.y, 0, 0};
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    bool first = true;
    for (b2Fixture* f : fixtures) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (first)
                box = a, first = false;
            else
                box.Combine(a);
        }
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!system_ || slot_ < 0)
        return nullptr;
    system_->syncTransforms();
    return system_->impl().entry(*this).rigidbody;
}

SceneObject* Collision2D::gameObject() const {
    return collider ? &collider->object() : nullptr;
}

} // namespace engine
