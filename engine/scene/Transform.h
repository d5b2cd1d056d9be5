#pragma once
// A scene object's placement: local position, rotation (quaternion) and scale, a
// parent and ordered children. World values are composed through the parents and
// kept until the placement of the transform or of one above it changes: a change
// marks the subtree below it stale (stopping at parts already stale), and the next
// read recomputes from the nearest fresh ancestor down.
//
// Watchers (physics, for example) ask to be told when the world placement of a
// transform changes: `addWatcher`, then `TransformWatcher::transformMoved` is called
// on every change of the transform itself or of any transform above it, including a
// change of parent. A watcher only takes note (a flag, a list entry); it must not
// change placements or the hierarchy from inside the call. Moving a subtree without
// watchers costs nothing beyond marking it.

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class World;

class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    // The world placement of `moved` changed (read it later, not necessarily now).
    virtual void transformMoved(Transform& moved) = 0;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const { return fresh().worldPosition_; }
    void setPosition(Vec3 p);
    Quat rotation() const { return fresh().worldRotation_; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform scale).
    Vec3 lossyScale() const { return fresh().worldScale_; }

    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    // Turns the object so that its up axis points along `dir`, about z.
    void setUp(Vec3 dir);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void rotate(Vec3 eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local one is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& other) const;

    int childCount() const { return static_cast<int>(children().size()); }
    // The i-th child; null when i is out of range.
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const {
        if (childHoles_ > 0)
            compactChildren();
        return children_;
    }
    // A descendant by name, or by path "a/b/c" below this one.
    Transform* find(std::string_view path) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // Placement-change notices (see the top of this file). A watcher added twice is
    // told twice per change; each removal takes one of its entries away.
    void addWatcher(TransformWatcher* watcher);
    void removeWatcher(TransformWatcher* watcher);
    bool hasWatchers() const { return !watchers_.empty(); }

private:
    friend class World;
    friend class SceneObject;
    // The placement changed: marks the subtree stale and tells the watchers in it.
    void changed();
    void markMoved();
    const Transform& fresh() const {
        if (stale_)
            refresh();
        return *this;
    }
    void refresh() const;
    // Child list upkeep, keeping each child's index in its parent. While the world
    // takes many objects away at once (World::removingInBulk) a removed child leaves a
    // hole that the next read of the list closes, so that taking many children away
    // costs one pass; otherwise the list closes at once.
    void appendChild(Transform* child);
    void removeChild(Transform* child);
    void compactChildren() const;
    // Adds `delta` to the watcher counts of this transform and those above it.
    void countWatchers(int delta);

    SceneObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;
    mutable size_t childHoles_ = 0;
    size_t indexInParent_ = 0;
    // World placement, valid while not stale.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool stale_ = true;
    std::vector<TransformWatcher*> watchers_;
    // Watchers on this transform and every one below it.
    int watchedBelow_ = 0;
};

} // namespace engine
