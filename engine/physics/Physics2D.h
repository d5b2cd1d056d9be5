#pragma once
// Physics2D: the world's 2D physics (over Box2D), made on first use with
// world.system<Physics2D>(). It steps at the world's fixed step, then tells the
// components of both sides of every contact and trigger overlap that began or ended
// (onCollisionEnter2D/Exit2D, onTriggerEnter2D/Exit2D). A pair is one contact
// however many pieces its shapes have. A contact that ends because a collider is
// disabled or destroyed is not told to anyone.
//
// Queries answer in world units and take a layer mask (bit i = layer i):
//   raycastAll / linecastAll   every collider met, nearest first (one hit per
//                              collider, at its nearest piece; a ray starting inside
//                              a collider does not report that collider); raycast,
//                              linecast and raycastFirst find the first of those (that
//                              a filter takes) without sorting
//   overlapPoint / overlapBox / overlapCircle   colliders at a point or overlapping
//                              a box (turned by an angle) or a circle; solid
//                              colliders come before triggers, each in the order
//                              they were enabled; the single forms return the first
// Triggers are reported by queries while queriesHitTriggers is true (the default).
// Colliders moved by code are moved before every query and step: each collider and
// body watches its object, so only what moved is visited.
//
// Layers: 32, named (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI" until renamed). The collision matrix says which layers make contacts with
// which; all do at first. The default query mask leaves out "Ignore Raycast".

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/World.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct b2Vec2;

namespace engine {

class Box2DBridge;
class Collider2D;
class Rigidbody2D;

// Which colliders a first-hit cast takes: any callable `bool(const Collider2D&)`,
// held by reference for the length of the call (pass a lambda in place).
class HitFilter {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, HitFilter>)
        HitFilter(const F& f) // NOLINT(google-explicit-constructor): a lambda in place
        : callable_(&f), call_([](const void* c, const Collider2D& collider) {
              return static_cast<bool>((*static_cast<const F*>(c))(collider));
          }) {}
    bool operator()(const Collider2D& collider) const { return call_(callable_, collider); }

private:
    const void* callable_;
    bool (*call_)(const void*, const Collider2D&);
};

class Physics2D : public WorldSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    // Casts longer than this (an unbounded ray) are cut to it.
    static constexpr float kMaxCastDistance = 100000.0f;

    explicit Physics2D(World& world);
    ~Physics2D() override;

    World& world() const { return world_; }

    // ---- settings ----
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    bool queriesHitTriggers = true;
    // Solver iterations of one step.
    int velocityIterations = 8;
    int positionIterations = 3;
    // A trigger chain (an edge collider that is a trigger) of at least this many edges
    // is kept as one set of edges with one bound, tested against what comes inside
    // it, instead of one Box2D fixture (and broadphase proxy) per edge: turning it
    // then costs nothing until something is near. It tells the same notices and
    // answers queries the same way. Read when a collider is built.
    int triggerEdgeSetMinEdges = 2;

    // ---- layers ----
    // The name of a layer; empty for an unnamed one or a number out of range.
    std::string layerName(int layer) const;
    // Names a layer; false (and an error line) for a number out of range.
    bool setLayerName(int layer, std::string name);
    // The layer with this name, or -1.
    int nameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names are left out with an error line.
    int getMask(std::initializer_list<std::string_view> names) const;
    int getMask(const std::vector<std::string>& names) const;

    // The collision matrix, kept symmetric.
    bool getIgnoreLayerCollision(int a, int b) const;
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    // The layers that `layer` makes contacts with.
    int getLayerCollisionMask(int layer) const;
    void setLayerCollisionMask(int layer, int mask);

    // ---- queries ----
    // The forms that take `hits` or `found` fill that buffer (emptied first) and
    // return how many they put there; a buffer kept from call to call makes a query
    // that allocates nothing once the buffer has grown.
    size_t raycastAll(std::vector<RaycastHit2D>& hits, Vec2 origin, Vec2 direction,
                      float distance = std::numeric_limits<float>::infinity(),
                      int layerMask = kDefaultRaycastLayers);
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                         float distance = std::numeric_limits<float>::infinity(),
                                         int layerMask = kDefaultRaycastLayers);
    // The nearest hit; an empty hit (false) when nothing is met.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction,
                         float distance = std::numeric_limits<float>::infinity(),
                         int layerMask = kDefaultRaycastLayers);
    // The nearest hit of a collider that `accept` takes: the first hit of raycastAll
    // that it takes, found without keeping or sorting the others; an empty hit when
    // it takes none. `accept` is called once for each collider piece the ray meets
    // (in no particular order) and must not change the physics world.
    RaycastHit2D raycastFirst(Vec2 origin, Vec2 direction, HitFilter accept,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = kDefaultRaycastLayers);
    // A ray as the casts work it out (direction made unit, distance cut to the
    // longest cast), for a caller that casts the same ray frame after frame and keeps
    // it while its origin and direction stay. `length` 0: a ray that meets nothing
    // (no direction, or no distance).
    struct Ray {
        Vec2 from, to;
        float length = 0;
    };
    static Ray ray(Vec2 origin, Vec2 direction,
                   float distance = std::numeric_limits<float>::infinity());
    RaycastHit2D raycastFirst(const Ray& ray, HitFilter accept,
                              int layerMask = kDefaultRaycastLayers);
    size_t linecastAll(std::vector<RaycastHit2D>& hits, Vec2 start, Vec2 end,
                       int layerMask = kDefaultRaycastLayers);
    std::vector<RaycastHit2D> linecastAll(Vec2 start, Vec2 end,
                                          int layerMask = kDefaultRaycastLayers);
    RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask = kDefaultRaycastLayers);

    size_t overlapPointAll(std::vector<Collider2D*>& found, Vec2 point,
                           int layerMask = kDefaultRaycastLayers);
    std::vector<Collider2D*> overlapPointAll(Vec2 point, int layerMask = kDefaultRaycastLayers);
    Collider2D* overlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);
    // `size` is the box's full width and height; `angle` in degrees, counter-clockwise.
    size_t overlapBoxAll(std::vector<Collider2D*>& found, Vec2 center, Vec2 size, float angle,
                         int layerMask = kDefaultRaycastLayers);
    std::vector<Collider2D*> overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                           int layerMask = kDefaultRaycastLayers);
    Collider2D* overlapBox(Vec2 center, Vec2 size, float angle,
                           int layerMask = kDefaultRaycastLayers);
    size_t overlapCircleAll(std::vector<Collider2D*>& found, Vec2 center, float radius,
                            int layerMask = kDefaultRaycastLayers);
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius,
                                              int layerMask = kDefaultRaycastLayers);
    Collider2D* overlapCircle(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers);

    // Brings colliders and bodies to their objects' placements now. Queries, steps
    // and forces do it themselves; the const getters of colliders and bodies do not
    // (they tell the physics world as it stands), so call this first to read them
    // after moving objects by code.
    void syncTransforms();
    // Colliders and bodies in the physics world.
    size_t colliderCount() const;
    size_t bodyCount() const;

    // ---- world system ----
    void physicsStep(float dt) override;

    // Internal: the Box2D side (Box2DBridge.h), which colliders and bodies join.
    Box2DBridge& bridge() const { return *bridge_; }

private:
    template <class Probe>
    size_t overlapShape(std::vector<Collider2D*>& found, const Probe& probe, int layerMask);
    size_t cast(std::vector<RaycastHit2D>& hits, Vec2 from, Vec2 to, float length, int layerMask);
    // The nearest hit `accept` takes (every hit when null).
    RaycastHit2D castFirst(Vec2 from, Vec2 to, float length, int layerMask,
                           const HitFilter* accept);
    void recordHit(std::vector<RaycastHit2D>& hits, Collider2D& c, const b2Vec2& point,
                   const b2Vec2& normal, float fraction);

    World& world_;
    std::unique_ptr<Box2DBridge> bridge_;
    std::array<int, kLayerCount> matrix_{};
    std::array<std::string, kLayerCount> names_;
    bool matrixDirty_ = false;
    // The world's layer-change count when fixtures were last refiltered.
    uint64_t refilteredLayers_ = 0;
    uint32_t castStamp_ = 0;
    // The buffer of the overlap forms that return one collider.
    std::vector<Collider2D*> oneFound_;
};

} // namespace engine
