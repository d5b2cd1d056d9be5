/*
 * Mirrors scene colliders and rigidbodies into a Box2D world and carries the simulated motion back
 * to their transforms. Shape changes and transform moves mark a slot and queue it; syncQueued
 * later brings bodies, then colliders, then masses up to date. A step runs Box2D, whose callbacks
 * feed the contact tracker, and writeBack copies the resulting poses to the objects. The flags
 * stepping_, retyping_ and writingBack_ let the callbacks and transform watchers tell real events
 * from side effects of the bridge's own work. The Rigidbody2D and Collider2D methods at the end go
 * through the same bridge and slots.
 */
#include "engine/physics/Box2DBridge.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeSet.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonSplit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

namespace {

// Inverse of a pose: subtracts the position, then rotates by minus the angle. With the pose at (1,
// 0) turned 90 degrees, world (1, 2) gives d = (0, 2) and the local point (2, 0). Scale is not
// undone, since a Box2D body has none.
Vec2 toLocal(const Pose2D& pose, Vec2 world) {
    Vec2 d = world - pose.p;
    float c = std::cos(pose.angle), s = std::sin(pose.angle);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

// Box2D polygons need some area; smaller ones are left out.
constexpr float kMinPolygonArea = 1e-6f;

// A layer outside 0 to 31 yields no bit, so the shift stays in range and such a layer matches
// nothing in a mask.
int layerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1 << layer) : 0;
}

bool isDynamic(const Rigidbody2D& rb) {
    return rb.bodyType() == RigidbodyType2D::Dynamic;
}

} // namespace

// The angle is read from where the object's right axis points in the xy plane, so it lies between
// -pi and pi whatever number of turns led there: right = (0, 1) gives pi/2.
Pose2D poseOf(const Transform& t) {
    Vec3 r = t.right();
    return {t.position().xy(), std::atan2(r.y, r.x)};
}

// ---- Box2D's callbacks ----------------------------------------------------------------

struct Box2DBridge::Listener : b2ContactListener, b2ContactFilter {
    explicit Listener(Box2DBridge& b) : bridge(b) {}
    Box2DBridge& bridge;

    // Replaces Box2D's default filter, so the category and mask bits of fixtures play no part; the
    // layer matrix decides. A fixture with no collider behind it is let through.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        return !a || !b || bridge.layersMeet(*a, *b);
    }

    // Reports a new touch to the tracker during a step only. Contact points are added just for
    // solid pairs for which the tracker hands back a notice; sensors have no manifold to read.
    void BeginContact(b2Contact* contact) override {
        if (!bridge.stepping_)
            return;
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        ContactTracker::Notice* n = bridge.contacts_.begin(
            colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB()), trigger);
        if (!n || trigger)
            return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // The world manifold has room for a fixed number of points, but only the first pointCount
        // of them are filled in.
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i)
            n->contacts.push_back({fromB2(wm.points[i]), fromB2(wm.normal), wm.separations[i]});
    }

    // Box2D also calls this when a body or fixture is destroyed between steps. Those ends are
    // ignored because forgetContacts has already settled the pairs; a change of body type is let
    // through by retyping_.
    void EndContact(b2Contact* contact) override {
        if (!bridge.stepping_ && !bridge.retyping_)
            return;
        bridge.contacts_.end(colliderOf(contact->GetFixtureA()),
                             colliderOf(contact->GetFixtureB()));
    }
};

// Reads the row of a's layer and tests the bit of b's layer: for layers 3 and 5 it tests bit 32 in
// the mask of layer 3. Only one row is consulted, so the matrix has to be symmetric for the order
// of the pair not to matter.
bool Box2DBridge::layersMeet(const Collider2D& a, const Collider2D& b) const {
    int la = a.object().layer(), lb = b.object().layer();
    return (owner_.getLayerCollisionMask(la & 31) & layerBit(lb)) != 0;
}

// ---- registration -----------------------------------------------------------------------

Box2DBridge::ColliderEntry::ColliderEntry() = default;
Box2DBridge::ColliderEntry::ColliderEntry(ColliderEntry&&) noexcept = default;
Box2DBridge::ColliderEntry&
Box2DBridge::ColliderEntry::operator=(ColliderEntry&&) noexcept = default;
Box2DBridge::ColliderEntry::~ColliderEntry() = default;

Box2DBridge::Box2DBridge(Physics2D& owner)
    : owner_(owner), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    // Bodies stay awake even at rest, here for the world and again in each body definition and in
    // applySettings.
    world_->SetAllowSleeping(false);
}

Box2DBridge::~Box2DBridge() {
    // Components that outlive the system forget it.
    for (auto& e : colliders_)
        if (Collider2D* c = e.collider) {
            // The collider may live on after the bridge, so its transform must not keep calling it
            // on the bridge's behalf. A null system_ makes its later calls take their unregistered
            // paths.
            c->transform().removeWatcher(c);
            c->system_ = nullptr, c->slot_ = -1;
        }
    for (auto& b : bodies_)
        if (Rigidbody2D* rb = b.rigidbody) {
            rb->transform().removeWatcher(rb);
            rb->system_ = nullptr, rb->slot_ = -1, rb->body_ = nullptr;
        }
    // listener_ is declared after world_ and is therefore destroyed first; clearing both pointers
    // keeps the world from holding a dead listener meanwhile.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

World& Box2DBridge::engineWorld() const {
    return owner_.world();
}

Collider2D* Box2DBridge::colliderOf(b2Fixture* f) {
    // build stores the collider's address in the user data of its fixtures; this reads it back.
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Box2DBridge::BodyEntry& Box2DBridge::bodyEntry(const Rigidbody2D& rb) {
    return bodies_[static_cast<size_t>(rb.slot_)];
}

// Takes a free slot or a new one at the end.
template <class Entry> static int takeSlot(std::vector<Entry>& list, std::vector<int>& free) {
    if (!free.empty()) {
        int slot = free.back();
        free.pop_back();
        // A reused slot starts from a default entry, so no flag, pose or list of its former owner
        // remains.
        list[static_cast<size_t>(slot)] = Entry{};
        return slot;
    }
    // Growing the vector may move the entries, so a reference to an entry must not be kept across
    // a call that takes a slot.
    list.emplace_back();
    return static_cast<int>(list.size() - 1);
}

// The queued flag keeps a slot from being listed twice while it waits. changed_ is raised even
// when the slot is already waiting, because step uses it to decide whether Box2D may be skipped.
void Box2DBridge::queue(ColliderEntry& e, int slot) {
    changed_ = true;
    if (e.queued)
        return;
    e.queued = true;
    colliderQueue_.push_back(slot);
}

void Box2DBridge::queue(BodyEntry& b, int slot) {
    changed_ = true;
    if (b.queued)
        return;
    b.queued = true;
    bodyQueue_.push_back(slot);
}

// Does nothing for a collider that is already registered. No fixtures are made here: a new entry
// has rebuild set, so the next sync builds them.
void Box2DBridge::addCollider(Collider2D& c) {
    if (c.system_)
        return;
    int slot = takeSlot(colliders_, freeColliders_);
    ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
    e.collider = &c;
    // Slots are reused but this number keeps growing, so a collider enabled later sorts later even
    // when it gets a low slot.
    e.order = nextOrder_++;
    c.system_ = &owner_;
    c.slot_ = slot;
    ++colliderCount_;
    c.transform().addWatcher(&c);
    queue(e, slot);
}

void Box2DBridge::removeCollider(Collider2D& c) {
    if (c.system_ != &owner_ || c.slot_ < 0)
        return;
    changed_ = true;
    ColliderEntry& e = entry(c);
    // Must run while the entry still names its collider, body and fixtures; resetting the entry
    // first would leave the fixtures in the Box2D world with nothing pointing to them.
    destroyFixtures(e, true);
    c.transform().removeWatcher(&c);
    // The slot number may still sit in colliderQueue_. The reset clears queued, so syncQueued
    // passes over it; if the slot is taken again and queued twice, the first visit clears the flag
    // and the second is skipped.
    e = ColliderEntry{};
    freeColliders_.push_back(c.slot_);
    --colliderCount_;
    c.system_ = nullptr;
    c.slot_ = -1;
}

void Box2DBridge::colliderChanged(Collider2D& c) {
    if (c.system_ != &owner_ || c.slot_ < 0)
        return;
    ColliderEntry& e = entry(c);
    // Forces a build even though placement, scale and body may all be unchanged. A plain move
    // leaves this flag alone and lets syncCollider compare poses.
    e.rebuild = true;
    queue(e, c.slot_);
}

void Box2DBridge::colliderMoved(Collider2D& c) {
    // Moves that come from writeBack are ignored: there the object follows Box2D, not the other
    // way round.
    if (writingBack_ || c.system_ != &owner_ || c.slot_ < 0)
        return;
    queue(entry(c), c.slot_);
}

void Box2DBridge::addBody(Rigidbody2D& rb) {
    if (rb.system_)
        return;
    changed_ = true;
    Pose2D pose = poseOf(rb.transform());
    b2BodyDef def;
    def.position = toB2(pose.p);
    def.angle = pose.angle;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    int slot = takeSlot(bodies_, freeBodies_);
    BodyEntry& be = bodies_[static_cast<size_t>(slot)];
    be.rigidbody = &rb;
    be.pose = pose;
    // The links between component, slot and Box2D body must be in place before applySettings,
    // which goes through system_ and finds the entry by slot_.
    rb.system_ = &owner_;
    rb.slot_ = slot;
    rb.body_ = world_->CreateBody(&def);
    be.body = rb.body_;
    be.transform = &rb.transform();
    ++bodyCount_;
    rb.transform().addWatcher(&rb);
    // The definition leaves the body static, and Box2D ignores velocities set on a static body.
    // The real type is therefore applied before the velocities below.
    rb.applySettings();
    rb.body_->SetLinearVelocity(toB2(rb.velocity_));
    rb.body_->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
    // Colliders at or below the body's object may belong to it now.
    std::vector<const Transform*> todo{&rb.transform()};
    // Walks the whole subtree without recursion. Colliders with a nearer body of their own are
    // queued too, but syncCollider then finds that nearer body and keeps them there.
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        for (auto& comp : t->object().components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->system_ == &owner_)
                queue(entry(*c), c->slot_);
        for (const Transform* ch : t->children())
            todo.push_back(ch);
    }
}

void Box2DBridge::removeBody(Rigidbody2D& rb) {
    if (rb.system_ != &owner_ || rb.slot_ < 0)
        return;
    changed_ = true;
    BodyEntry& be = bodyEntry(rb);
    if (rb.body_) {
        // Saves the simulated velocities in the component before the Box2D body goes, so
        // velocity() still answers and addBody can start again from them.
        rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    }
    // Its colliders move to other bodies (or their own) at the next sync.
    std::vector<int> attached = std::move(be.attached);
    be.attached.clear();
    for (int slot : attached) {
        ColliderEntry& e = colliders_[static_cast<size_t>(slot)];
        // Comes before the bodies are destroyed: the EndContact calls that follow outside a step
        // are dropped, so the tracker has to hear of the lost pairs here.
        forgetContacts(e, false);
        dropEdgeSet(e);
        if (e.ownBody && e.body)
            world_->DestroyBody(e.body);
        e.fixtures.clear(); // destroyed with the body
        e.body = nullptr;
        e.ownBody = false;
        // The link and index are cleared by hand because the attached list was already moved away;
        // a later detach would otherwise index into a list that no longer holds this slot.
        e.rigidbody = nullptr;
        e.indexInBody = -1;
        e.rebuild = true;
        queue(e, slot);
    }
    if (rb.body_)
        world_->DestroyBody(rb.body_);
    rb.transform().removeWatcher(&rb);
    be = BodyEntry{};
    freeBodies_.push_back(rb.slot_);
    --bodyCount_;
    rb.body_ = nullptr;
    rb.system_ = nullptr;
    rb.slot_ = -1;
}

// Puts off the mass work until the end of the next sync, so several fixture changes on one body
// cost one recomputation. The flag keeps the slot from being queued twice.
void Box2DBridge::markMass(Rigidbody2D& rb) {
    BodyEntry& be = bodyEntry(rb);
    if (!be.massDirty) {
        be.massDirty = true;
        massQueue_.push_back(rb.slot_);
    }
}

void Box2DBridge::bodyChanged(Rigidbody2D& rb) {
    if (rb.system_ != &owner_ || rb.slot_ < 0)
        return;
    markMass(rb);
    // A body that turns dynamic takes its following colliders back.
    for (int slot : bodyEntry(rb).attached)
        queue(colliders_[static_cast<size_t>(slot)], slot);
}

// Returns early for an unchanged type, which leaves the body's contacts alone. Otherwise retyping_
// is up just for the SetType call, so EndContact passes the dropped pairs to the tracker.
void Box2DBridge::setType(b2Body& body, int type) {
    if (body.GetType() == type)
        return;
    changed_ = true;
    // Box2D drops the body's contacts here; they end as in a step (the pair may
    // begin again), unlike those of pieces that leave.
    retyping_ = true;
    body.SetType(static_cast<b2BodyType>(type));
    retyping_ = false;
}

void Box2DBridge::velocityChanged(Rigidbody2D& rb) {
    if (rb.system_ != &owner_ || rb.slot_ < 0)
        return;
    // Colliders whose fixtures sit on the main body move with it already. Those with a body of
    // their own need a sync, where followBody copies the new velocity and may change the body's
    // type.
    for (int slot : bodyEntry(rb).attached)
        if (colliders_[static_cast<size_t>(slot)].ownBody)
            queue(colliders_[static_cast<size_t>(slot)], slot);
}

void Box2DBridge::bodyMoved(Rigidbody2D& rb) {
    if (writingBack_ || rb.system_ != &owner_ || rb.slot_ < 0)
        return;
    queue(bodyEntry(rb), rb.slot_);
}

// ---- building fixtures ----------------------------------------------------------------

Rigidbody2D* Box2DBridge::findRigidbody(const Collider2D& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies that are
    // not registered are passed over, which is how a collider falls back to a higher body, or
    // none, after removeBody.
    for (const Transform* t = &c.object().transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->system_ && rb->body_)
                return rb;
    return nullptr;
}

Rigidbody2D* Box2DBridge::rigidbodyOf(const Collider2D& c) const {
    const ColliderEntry& e = entry(c);
    // The stored link may be out of date while the entry waits for a sync, so the hierarchy is
    // searched instead; nothing is changed by asking.
    return e.queued ? findRigidbody(c) : e.rigidbody;
}

// Removes the slot from the body's list in constant time by moving the last one into its place.
// With attached = {4, 7, 9}, detaching slot 4 at index 0 gives {9, 7}, and the entry of slot 9
// gets indexInBody 0.
void Box2DBridge::detach(ColliderEntry& e) {
    if (e.rigidbody && e.indexInBody >= 0) {
        auto& list = bodyEntry(*e.rigidbody).attached;
        size_t i = static_cast<size_t>(e.indexInBody);
        if (i + 1 != list.size()) {
            list[i] = list.back();
            colliders_[static_cast<size_t>(list[i])].indexInBody = static_cast<int>(i);
        }
        list.pop_back();
    }
    e.indexInBody = -1;
    e.rigidbody = nullptr;
}

void Box2DBridge::forgetContacts(ColliderEntry& e, bool leaving) {
    contacts_.forget(e.collider, leaving);
    // So do the sets' records of it (its own set goes with its pieces).
    for (int slot : edgeSets_) {
        auto& touching = colliders_[static_cast<size_t>(slot)].edges->touching;
        touching.erase(std::remove(touching.begin(), touching.end(), e.collider), touching.end());
    }
}

// Takes the collider's pieces out of Box2D and unlinks it from its body, but keeps the entry
// registered. A body of its own goes as a whole, fixtures included; on a shared body the fixtures
// are removed one by one and the mass is marked. detach comes after that because markMass needs
// the link it clears.
void Box2DBridge::destroyFixtures(ColliderEntry& e, bool leaving) {
    forgetContacts(e, leaving);
    dropEdgeSet(e);
    if (e.body) {
        if (e.ownBody) {
            world_->DestroyBody(e.body);
        } else {
            for (b2Fixture* f : e.fixtures)
                e.body->DestroyFixture(f);
            if (e.rigidbody)
                markMass(*e.rigidbody);
        }
    }
    detach(e);
    e.fixtures.clear();
    e.body = nullptr;
    e.ownBody = false;
}

// Drops whatever the collider had in Box2D and makes it anew, either on rb's body or on a body of
// its own at the object's pose. The placement, scale and layer used are recorded so that later
// syncs can tell whether anything differs.
void Box2DBridge::build(ColliderEntry& e, Rigidbody2D* rb, bool ownBody, const Pose2D& objectPose,
                        Vec3 scale) {
    destroyFixtures(e, false);
    Collider2D& c = *e.collider;
    const Transform& t = c.object().transform();
    Pose2D bodyPose;
    if (!ownBody) {
        e.body = rb->body_;
        bodyPose = bodyEntry(*rb).pose;
    } else {
        b2BodyDef def;
        // Without a rigidbody the own body is static; with one, its type depends on whether that
        // body is moving.
        def.type = rb ? static_cast<b2BodyType>(followerType(*rb)) : b2_staticBody;
        def.position = toB2(objectPose.p);
        def.angle = objectPose.angle;
        def.allowSleep = false;
        e.body = world_->CreateBody(&def);
        bodyPose = objectPose;
        e.ownPose = objectPose;
    }
    e.ownBody = ownBody;
    if (rb) {
        e.rigidbody = rb;
        BodyEntry& be = bodyEntry(*rb);
        e.indexInBody = static_cast<int>(be.attached.size());
        be.attached.push_back(c.slot_);
        // Fixtures on a follower's own body add nothing to the rigidbody's mass, so only a shared
        // body is marked.
        if (!ownBody)
            markMass(*rb);
    }
    e.relative = {toLocal(bodyPose, objectPose.p), objectPose.angle - bodyPose.angle};
    e.scale = scale;
    e.layer = c.object().layer();
    // Cleared before the shape check, so a collider with a bad shape is not rebuilt at each sync
    // for that reason alone. It keeps its body and links but has no fixtures.
    e.rebuild = false;

    std::string problem = c.shapeProblem();
    if (!problem.empty()) {
        // Logged once per run of failures; a later build with a good shape clears the flag, so a
        // new problem is reported again.
        if (!e.problemLogged)
            engineWorld().log().error(cat(c.typeName(), " '", c.object().name(), "': ", problem));
        e.problemLogged = true;
        return;
    }
    e.problemLogged = false;

    b2FixtureDef fd;
    fd.friction = c.friction();
    fd.restitution = c.bounciness();
    // With density 1 the mass Box2D works out is the area of the shapes. applyMass then scales it
    // to the rigidbody's own mass.
    fd.density = 1;
    fd.isSensor = c.isTrigger();
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Goes from the object's space to the world and from there into the body's frame, so the
    // object's scale ends up in the points themselves.
    auto inBody = [&](Vec2 local) { return toLocal(bodyPose, t.transformPoint(Vec3(local)).xy()); };
    auto add = [&](const b2Shape& shape) {
        fd.shape = &shape;
        // Box2D copies the shape when it creates the fixture, so the shapes below may live on the
        // stack.
        e.fixtures.push_back(e.body->CreateFixture(&fd));
    };

    std::vector<Vec2> pts;
    for (const ColliderShape2D& s : c.shapes()) {
        pts.clear();
        for (Vec2 p : s.points)
            pts.push_back(inBody(p));
        switch (s.kind) {
        case ColliderShape2D::Kind::Circle: {
            // A circle cannot become an ellipse, so the larger axis counts: radius 0.5 under scale
            // (2, -3) becomes 1.5. A radius that ends up zero makes no fixture.
            float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (pts.empty() || r <= 0)
                break;
            b2CircleShape shape;
            shape.m_p = toB2(pts[0]);
            shape.m_radius = r;
            add(shape);
            break;
        }
        case ColliderShape2D::Kind::Polygon:
            // A Box2D polygon must be convex and is limited in its number of vertices, so one
            // outline may become several fixtures.
            for (const auto& piece : polygon::convexPieces(pts, b2_maxPolygonVertices,
                                                           b2_linearSlop, kMinPolygonArea)) {
                std::vector<b2Vec2> v;
                for (Vec2 p : piece)
                    v.push_back(toB2(p));
                b2PolygonShape shape;
                shape.Set(v.data(), static_cast<int32>(v.size()));
                add(shape);
            }
            break;
        case ColliderShape2D::Kind::Chain: {
            pts = polygon::weld(pts, false, b2_linearSlop);
            // A chain of n points has n - 1 edges; testing for two points first keeps the unsigned
            // subtraction from wrapping. With a threshold of 4, five welded points form an edge
            // set and four points become three plain edges. The threshold is at least 1.
            if (c.isTrigger() && pts.size() >= 2 &&
                pts.size() - 1 >= static_cast<size_t>(std::max(owner_.triggerEdgeSetMinEdges, 1))) {
                addEdgeSet(e, pts);
                break;
            }
            // Two-sided segments: a wall stops beams and bodies from both sides.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                b2EdgeShape shape;
                shape.SetTwoSided(toB2(pts[i]), toB2(pts[i + 1]));
                add(shape);
            }
            break;
        }
        }
    }
}

// Recomputes mass from the fixtures, then scales mass and inertia by the same factor so the
// shape's mass distribution and centre stay. Fixtures of total area 2 on a body of mass 10 give k
// = 5.
void Box2DBridge::applyMass(BodyEntry& be) {
    be.massDirty = false;
    Rigidbody2D& rb = *be.rigidbody;
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody)
        return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // The lower bound keeps a zero or negative mass from reaching Box2D.
    float mass = std::max(rb.mass(), 1e-4f);
    if (md.mass > 0) {
        float k = mass / md.mass;
        // Without any area, as with no fixtures or only edges, there is nothing to scale: the mass
        // sits at the body's origin with no inertia.
        md.I *= k;
    } else {
        md.center = b2Vec2_zero;
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

// ---- keeping Box2D where the objects are ----------------------------------------------

// A collider following a body stands where its object stands and moves over a step
// as that body does: on a kinematic body of its own while the body moves by its
// velocity, else on a static one (which a step leaves alone).
int Box2DBridge::followerType(const Rigidbody2D& rb) {
    const b2Body* main = rb.body_;
    bool moving =
        main && main->GetType() == b2_kinematicBody &&
        (main->GetLinearVelocity().LengthSquared() > 0 || main->GetAngularVelocity() != 0);
    return moving ? b2_kinematicBody : b2_staticBody;
}

// Needs an entry with both a rigidbody and a body of its own. A change between static and
// kinematic rebuilds that body; otherwise it is moved only if its object's pose changed.
void Box2DBridge::followBody(ColliderEntry& e) {
    const Transform& t = e.collider->transform();
    if (e.body->GetType() != followerType(*e.rigidbody)) {
        build(e, e.rigidbody, true, poseOf(t), t.lossyScale());
    } else {
        Pose2D pose = poseOf(t);
        if (pose != e.ownPose) {
            e.body->SetTransform(toB2(pose.p), pose.angle);
            e.ownPose = pose;
        }
    }
    if (e.body->GetType() == b2_kinematicBody) {
        const b2Body* main = e.rigidbody->body_;
        // Takes the velocity of the main body at this point, turning included. If the main body
        // stands at the origin and only spins at 2 rad/s, a follower at (3, 0) gets (0, 6).
        e.body->SetLinearVelocity(main->GetLinearVelocityFromWorldPoint(e.body->GetPosition()));
        e.body->SetAngularVelocity(main->GetAngularVelocity());
    }
}

// Picks the cheapest update that is enough: rebuild when shape, body or scale changed, move a body
// of its own, or leave fixtures alone whose place within their body is the same.
void Box2DBridge::syncCollider(ColliderEntry& e) {
    const Transform& t = e.collider->transform();
    Rigidbody2D* rb = findRigidbody(*e.collider);
    Vec3 scale = t.lossyScale();
    if (e.rebuild || rb != e.rigidbody || !(scale == e.scale) || (!rb && !e.ownBody)) {
        // A collider that followed its body keeps doing so while the body stays.
        bool own = !rb || (rb == e.rigidbody && e.ownBody && !isDynamic(*rb));
        build(e, rb, own, poseOf(t), scale);
        if (own && rb)
            followBody(e);
        return;
    }
    if (!rb) {
        Pose2D pose = poseOf(t);
        if (pose != e.ownPose) {
            e.body->SetTransform(toB2(pose.p), pose.angle);
            e.ownPose = pose;
        }
        return;
    }
    if (e.ownBody) {
        // A dynamic body needs the collider's mass and contacts, so a follower's fixtures move
        // onto it once the body has turned dynamic.
        if (isDynamic(*rb))
            build(e, rb, false, poseOf(t), scale);
        else
            followBody(e);
        return;
    }
    Pose2D pose = poseOf(t);
    const Pose2D& bodyPose = bodyEntry(*rb).pose;
    // Compares the place within the body, not in the world, so moving the whole body does not call
    // for a rebuild. This relies on syncQueued having refreshed the body's pose first.
    Pose2D rel{toLocal(bodyPose, pose.p), pose.angle - bodyPose.angle};
    if (rel == e.relative)
        return;
    // Moved inside its body: rebuilt on a dynamic one, else given a body of its own.
    bool own = !isDynamic(*rb);
    build(e, rb, own, pose, scale);
    if (own)
        followBody(e);
}

// The order matters: collider placement is measured against the poses of the bodies, and builds
// mark masses, so bodies come first and masses last.
void Box2DBridge::syncQueued() {
    for (size_t i = 0; i < bodyQueue_.size(); ++i) {
        BodyEntry& be = bodies_[static_cast<size_t>(bodyQueue_[i])];
        if (!be.queued)
            continue;
        be.queued = false;
        if (!be.rigidbody)
            continue;
        Pose2D now = poseOf(be.rigidbody->transform());
        // A body queued but back at its known pose is left alone, sparing Box2D the move.
        if (now != be.pose) {
            be.rigidbody->body_->SetTransform(toB2(now.p), now.angle);
            be.rigidbody->body_->SetAwake(true);
            be.pose = now;
        }
    }
    bodyQueue_.clear();
    for (size_t i = 0; i < colliderQueue_.size(); ++i) {
        ColliderEntry& e = colliders_[static_cast<size_t>(colliderQueue_[i])];
        if (!e.queued)
            continue;
        e.queued = false;
        if (e.collider)
            syncCollider(e);
    }
    colliderQueue_.clear();
    for (int slot : massQueue_) {
        BodyEntry& be = bodies_[static_cast<size_t>(slot)];
        if (be.rigidbody && be.massDirty)
            applyMass(be);
    }
    massQueue_.clear();
}

// Refilter makes Box2D ask ShouldCollide again for existing contacts at the next step. Without a
// matrix change, only colliders whose object changed layer since they were last built or
// refiltered are touched.
void Box2DBridge::refilter(bool matrixChanged) {
    changed_ = true;
    for (auto& e : colliders_) {
        if (!e.collider)
            continue;
        int layer = e.collider->object().layer();
        if (layer != e.layer || matrixChanged) {
            e.layer = layer;
            for (b2Fixture* f : e.fixtures)
                f->Refilter();
        }
    }
}

// Advances the world as the last sync left it; this method does not drain the queues itself. Edge
// sets are checked before the early return because Box2D knows nothing of them.
void Box2DBridge::step(float dt, int velocityIterations, int positionIterations) {
    touchEdgeSets();
    // Without bodies every Box2D body is static, and static bodies make no contacts:
    // once a step has taken in the last change, a step would only walk them again.
    if (bodyCount_ == 0 && !changed_) {
        contacts_.closeRebuilt();
        return;
    }
    // Cleared before the write-back, which may queue followers and raise it again for the next
    // step.
    changed_ = false;
    stepping_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    contacts_.closeRebuilt();
    writeBack();
}

void Box2DBridge::writeBack() {
    // While this is up, bodyMoved and colliderMoved return at once. Without it the transforms
    // written below would queue their own bodies and colliders again after each step.
    writingBack_ = true;
    for (size_t slot = 0; slot < bodies_.size(); ++slot) {
        BodyEntry& be = bodies_[slot];
        b2Body* body = be.body;
        if (!body || body->GetType() == b2_staticBody)
            continue;
        Pose2D now{fromB2(body->GetPosition()), body->GetAngle()};
        if (now == be.pose)
            continue;
        Transform& t = *be.transform;
        // The simulation is flat, so the object's own depth is kept and the rotation becomes a
        // pure turn about the forward axis.
        Vec3 p = t.position();
        t.setPosition({now.p.x, now.p.y, p.z});
        t.setRotation(Quat::angleAxis(now.angle * kRad2Deg, Vec3::forward()));
        // Read back from the transform rather than taken from `now`, because the trip through a
        // quaternion rounds and wraps the angle: 3.5 rad comes back as about -2.78. A later sync
        // then compares like with like and does not see a move.
        be.pose = poseOf(t);
        // Colliders following the body are put exactly where their objects now are.
        for (int c : be.attached)
            if (colliders_[static_cast<size_t>(c)].ownBody)
                queue(colliders_[static_cast<size_t>(c)], c);
    }
    writingBack_ = false;
}

// ---- Rigidbody2D and Collider2D parts that speak Box2D -------------------------------

void Rigidbody2D::applySettings() {
    if (!body_)
        return;
    switch (bodyType_) {
    case RigidbodyType2D::Dynamic:
        system_->bridge().setType(*body_, b2_dynamicBody);
        break;
    case RigidbodyType2D::Kinematic:
        system_->bridge().setType(*body_, b2_kinematicBody);
        break;
    case RigidbodyType2D::Static:
        system_->bridge().setType(*body_, b2_staticBody);
        break;
    }
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetSleepingAllowed(false);
    body_->SetAwake(true);
    // Comes last because changing the type or the fixed rotation makes Box2D work out mass from
    // the fixtures again; this queues the component's own mass to be put back at the next sync.
    if (system_)
        system_->bridge().bodyChanged(*this);
}

// The Box2D body is the authority while there is one. The stored value serves before registration
// and after removeBody, which refreshes it.
Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity(toB2(v));
        system_->bridge().velocityChanged(*this);
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

// Takes degrees per second, while Box2D works in radians; angularVelocity converts back. The
// stored copy is what addBody applies if there is no body yet.
void Rigidbody2D::setAngularVelocity(float dps) {
    angularVelocity_ = dps;
    if (body_) {
        body_->SetAngularVelocity(dps * kDeg2Rad);
        system_->bridge().velocityChanged(*this);
    }
}

// An impulse changes the velocity at once, a force acts over the next step. On mass 2, an impulse
// of 10 adds 5 to the velocity, while a force of 10 over a step of 0.02 adds 0.1. Bodies that are
// not dynamic ignore both.
void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    system_->syncTransforms(); // mass and placement are current
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

// The point is in world space. A push that does not pass through the centre of mass also turns the
// body, so a pending move or mass change must be synced first.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    system_->syncTransforms();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(toB2(force), toB2(point), true);
    else
        body_->ApplyForce(toB2(force), toB2(point), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody)
        return;
    system_->syncTransforms();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// While registered this is the body's place in Box2D, so a move of the transform by code shows
// here only after a sync.
Vec2 Rigidbody2D::position() const {
    return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : poseOf(transform()).angle * kRad2Deg;
}

void Rigidbody2D::transformMoved(Transform&) {
    if (system_)
        system_->bridge().bodyMoved(*this);
}

bool Collider2D::overlapPoint(Vec2 point) const {
    // An edge set holds edges only, which have no inside.
    if (!system_)
        return false;
    // Tests the fixtures as the last sync left them.
    for (const b2Fixture* f : system_->bridge().entry(*this).fixtures)
        if (f->TestPoint(toB2(point)))
            return true;
    return false;
}

// A world-space box around the fixtures and the edge set, or an empty one at the object's position
// when there is neither. Box2D pads the boxes of polygons and edges by a thin skin, so the result
// can be slightly larger than the drawn shape.
Rect Collider2D::bounds() const {
    Vec2 at = object().transform().position().xy();
    if (!system_)
        return {at.x, at.y, 0, 0};
    const auto& e = system_->bridge().entry(*this);
    const auto& fixtures = e.fixtures;
    bool hasEdges = e.edges && e.body && !e.edges->edges.empty();
    if (fixtures.empty() && !hasEdges)
        return {at.x, at.y, 0, 0};
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    // The first real box replaces the zeroed one instead of being combined with it; otherwise the
    // result would stretch to the world origin.
    bool first = true;
    if (hasEdges)
        box = e.edges->edgeBounds(e.body->GetTransform()), first = false;
    for (const b2Fixture* f : fixtures) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (first)
                box = a, first = false;
            else
                box.Combine(a);
        }
    }
    // Turns the two corners into origin and size: (1, 1) to (4, 3) becomes {1, 1, 3, 2}.
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!system_ || slot_ < 0)
        return nullptr;
    return system_->bridge().rigidbodyOf(*this);
}

void Collider2D::transformMoved(Transform&) {
    if (system_)
        system_->bridge().colliderMoved(*this);
}

SceneObject* Collision2D::gameObject() const {
    return collider ? &collider->object() : nullptr;
}

} // namespace engine
