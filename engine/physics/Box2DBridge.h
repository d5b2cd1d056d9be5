#pragma once
// The bridge between the scene and the Box2D world behind Physics2D: one entry per
// registered collider and body, kept in slots (a component knows its slot), the
// fixtures built from the colliders' shapes, and the upkeep that keeps Box2D where
// the objects stand.
//
// Keeping up: colliders and bodies watch their objects' transforms. A move marks the
// entry and queues it; `sync` visits only the queued entries. A collider that moves
// inside a dynamic body is rebuilt on it (its mass and contacts are the body's); one
// that moves inside a kinematic or static body gets a body of its own that follows
// it (SetTransform), kinematic with its body's velocity while that body moves by
// itself, so that turning it costs no rebuild. After a step, bodies write their placements back to
// their objects; those writes are not taken as moves by code.
//
// A trigger chain of many edges is kept as an edge set (EdgeSet.h) rather than as
// fixtures: before each step the bridge works out what touches each set and tells
// the contact tracker as Box2D's contacts would have.
//
// Box2D's types are only named here; their definitions stay in the .cpp files.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;
struct b2Vec2;

namespace engine {

class Collider2D;
class Physics2D;
class Rigidbody2D;
class Transform;
class World;
struct EdgeSet;

// A placement in the plane: position and angle in radians.
struct Pose2D {
    Vec2 p;
    float angle = 0;
    bool operator==(const Pose2D&) const = default;
};
Pose2D poseOf(const Transform& t);

b2Vec2 toB2(Vec2 v);
Vec2 fromB2(const b2Vec2& v);

class Box2DBridge {
public:
    struct ColliderEntry {
        Collider2D* collider = nullptr;   // null: a free slot
        uint64_t order = 0;               // enabling order, for stable query results
        Rigidbody2D* rigidbody = nullptr; // the body it is attached to
        b2Body* body = nullptr;           // the Box2D body holding its fixtures
        bool ownBody = false;             // a body made for this collider alone
        std::vector<b2Fixture*> fixtures;
        std::unique_ptr<EdgeSet> edges; // a trigger chain kept as one set, on `body`
        // What the fixtures were built from.
        Pose2D relative; // object placement in the body's frame
        Vec3 scale;
        Pose2D ownPose; // placement of its own body
        int layer = 0;
        int indexInBody = -1; // in its body's `attached` list
        bool rebuild = true;  // shape values changed
        bool queued = false;  // in the sync queue
        bool problemLogged = false;
        // Ray casts: the cast that last met it and where its hit sits in the buffer.
        uint32_t castStamp = 0;
        uint32_t castIndex = 0;

        // Out of line: EdgeSet is complete only in the physics sources.
        ColliderEntry();
        ColliderEntry(ColliderEntry&&) noexcept;
        ColliderEntry& operator=(ColliderEntry&&) noexcept;
        ~ColliderEntry();
    };
    struct BodyEntry {
        Rigidbody2D* rigidbody = nullptr; // null: a free slot
        // Its Box2D body and its object's placement, kept here for the write-back
        // walk over every body after a step.
        b2Body* body = nullptr;
        Transform* transform = nullptr;
        Pose2D pose;            // the object's placement the body was last put at or wrote back
        bool massDirty = false; // in the mass queue
        bool queued = false;
        std::vector<int> attached; // collider slots on this body or following it
    };

    explicit Box2DBridge(Physics2D& owner);
    ~Box2DBridge();

    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    ContactTracker& contacts() { return contacts_; }

    // ---- registration ----
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    // Shape values changed: rebuild at the next sync.
    void colliderChanged(Collider2D& c);
    void colliderMoved(Collider2D& c);
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    // Type or mass settings changed.
    void bodyChanged(Rigidbody2D& rb);
    // Gives a body another Box2D type (a b2BodyType); the contacts that go with the
    // old one end.
    void setType(b2Body& body, int type);
    // Velocity set by code: the colliders following the body take it up.
    void velocityChanged(Rigidbody2D& rb);
    void bodyMoved(Rigidbody2D& rb);

    size_t colliderCount() const { return colliderCount_; }
    size_t bodyCount() const { return bodyCount_; }
    ColliderEntry& entry(const Collider2D& c) { return colliders_[static_cast<size_t>(c.slot_)]; }
    const ColliderEntry& entry(const Collider2D& c) const {
        return colliders_[static_cast<size_t>(c.slot_)];
    }
    // The body a collider belongs to now, read without changing anything.
    Rigidbody2D* rigidbodyOf(const Collider2D& c) const;
    // The slots of the colliders kept as edge sets, for queries to visit beside the
    // world's tree.
    const std::vector<int>& edgeSetSlots() const { return edgeSets_; }
    ColliderEntry& slotEntry(int slot) { return colliders_[static_cast<size_t>(slot)]; }
    // The pair may touch by the layer collision matrix.
    bool layersMeet(const Collider2D& a, const Collider2D& b) const;

    // ---- keeping Box2D where the objects are ----
    void sync() {
        if (!colliderQueue_.empty() || !bodyQueue_.empty() || !massQueue_.empty())
            syncQueued();
    }
    // Layers changed since the last step: contacts are filtered again.
    void refilter(bool matrixChanged);
    void step(float dt, int velocityIterations, int positionIterations);

    static Collider2D* colliderOf(b2Fixture* f);

private:
    struct Listener;
    World& engineWorld() const;
    BodyEntry& bodyEntry(const Rigidbody2D& rb);
    void syncQueued();
    void queue(ColliderEntry& e, int slot);
    void queue(BodyEntry& b, int slot);
    // The nearest enabled body on the collider's object or above it.
    Rigidbody2D* findRigidbody(const Collider2D& c) const;
    void markMass(Rigidbody2D& rb);
    void detach(ColliderEntry& e);
    // The pairs of a collider whose pieces go (see ContactTracker::forget).
    void forgetContacts(ColliderEntry& e, bool leaving);
    void addEdgeSet(ColliderEntry& e, const std::vector<Vec2>& points);
    void dropEdgeSet(ColliderEntry& e);
    // Before a step: what touches each edge set now, told to the tracker.
    void touchEdgeSets();
    void destroyFixtures(ColliderEntry& e, bool leaving);
    void build(ColliderEntry& e, Rigidbody2D* rb, bool ownBody, const Pose2D& objectPose,
               Vec3 scale);
    void syncCollider(ColliderEntry& e);
    void followBody(ColliderEntry& e);
    static int followerType(const Rigidbody2D& rb);
    void applyMass(BodyEntry& be);
    void writeBack();

    Physics2D& owner_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    ContactTracker contacts_;
    std::vector<ColliderEntry> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<int> freeBodies_;
    std::vector<int> colliderQueue_;
    std::vector<int> bodyQueue_;
    std::vector<int> massQueue_;
    std::vector<int> edgeSets_; // collider slots
    std::vector<Collider2D*> touchingNow_;
    size_t colliderCount_ = 0;
    size_t bodyCount_ = 0;
    uint64_t nextOrder_ = 1;
    bool writingBack_ = false;
    bool stepping_ = false;
    bool retyping_ = false;
    // Box2D's world changed (or may have) since its last step.
    bool changed_ = true;

    friend class Physics2D;
};

} // namespace engine
