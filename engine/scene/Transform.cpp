/*
 * Stores local placement and derives world placement on demand. Setters write local values and
 * mark the subtree stale; a world read refreshes the stale ancestors first and then the transform
 * itself. World setters convert through the parent into local values and take the same path. The
 * child list, each child's index and the watcher counts must change together, which is why
 * reparenting goes through appendChild and removeChild.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Transform::changed() {
    ++owner_.world().transformVersion_;
    markMoved();
}

// A stale transform has only stale ones below it, so the walk stops at a stale child
// unless watchers below it are to be told.
void Transform::markMoved() {
    // Set before the watchers are told, so one that reads the placement inside the call gets the
    // new values.
    stale_ = true;
    for (TransformWatcher* w : watchers_)
        w->transformMoved(*this);
    for (Transform* c : children())
        if (!c->stale_ || c->watchedBelow_ > 0)
            c->markMoved();
}

// Refreshing the parent first keeps the rule that markMoved relies on: a fresh transform has only
// fresh ones above it. The position goes through the whole chain of local values, while the scale
// is a plain product per axis. With a parent at x = 10 and scale 2, a child at local x = 1 lands
// at world x = 12.
void Transform::refresh() const {
    if (parent_) {
        const Transform& p = parent_->fresh();
        worldPosition_ = parent_->transformPoint(localPosition_);
        worldRotation_ = p.worldRotation_ * localRotation_;
        worldScale_ = Vec3::scale(p.worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::addWatcher(TransformWatcher* watcher) {
    if (!watcher)
        return;
    watchers_.push_back(watcher);
    countWatchers(1);
}

void Transform::removeWatcher(TransformWatcher* watcher) {
    auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
    // An unknown watcher must leave the counts alone, or they would no longer match the lists.
    if (it == watchers_.end())
        return;
    watchers_.erase(it);
    countWatchers(-1);
}

// The count on a transform includes its own watchers, so the walk starts here and not at the
// parent.
void Transform::countWatchers(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ += delta;
}

void Transform::appendChild(Transform* child) {
    child->parent_ = this;
    child->indexInParent_ = children_.size();
    children_.push_back(child);
    // The child brings the watchers of its whole subtree, so its total is added here and to each
    // ancestor. removeChild takes the same total away.
    if (child->watchedBelow_ > 0)
        countWatchers(child->watchedBelow_);
}

void Transform::removeChild(Transform* child) {
    if (child->parent_ != this)
        return;
    if (child->watchedBelow_ > 0)
        countWatchers(-child->watchedBelow_);
    size_t i = child->indexInParent_;
    // The last child is popped without a hole even in bulk. Otherwise, taking B out of A, B, C
    // moves C from index 2 to 1 at once, while in bulk C keeps index 2 until compactChildren runs.
    if (i + 1 == children_.size()) {
        children_.pop_back();
    } else if (i < children_.size() && children_[i] == child) {
        if (owner_.world().removingInBulk()) {
            children_[i] = nullptr;
            ++childHoles_;
        } else {
            // One at a time the list closes at once, as code walking it expects.
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            for (size_t j = i; j < children_.size(); ++j)
                if (children_[j])
                    children_[j]->indexInParent_ = j;
        }
    }
    child->parent_ = nullptr;
}

void Transform::compactChildren() const {
    size_t n = 0;
    for (Transform* c : children_)
        if (c) {
            // Entries move forward in place and keep their order; n cannot pass the entry being
            // read, so nothing unread is overwritten.
            c->indexInParent_ = n;
            children_[n++] = c;
        }
    children_.resize(n);
    childHoles_ = 0;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    // Normalizing here keeps rounding errors from building up over repeated rotate calls.
    localRotation_ = q.normalized();
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotation, then translation, then the parent's own step. Only local values are
    // used, so the result does not depend on stale world values.
    Vec3 p = localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse, starting from the outermost parent. An axis with a scale
    // near zero cannot be undone and gives 0 instead of an infinity.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setUp(Vec3 dir) {
    // A direction shorter than about 1e-6 has no usable angle and leaves the rotation as it is.
    if (dir.sqrLength() < 1e-12f)
        return;
    // Measured from +y: (0, 1) gives 0 degrees and (1, 0) gives -90. The result replaces the whole
    // world rotation, so any tilt about x or y is lost.
    float angle = std::atan2(-dir.x, dir.y) * kRad2Deg;
    setRotation(Quat::euler(0, 0, angle));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, which lets setParent refuse itself as parent with the
// same test.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other)
            return true;
    return false;
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(i)];
}

Transform* Transform::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // Each path part is matched against direct children only. When a matching child lacks the rest
    // of the path, the search goes on to later siblings of the same name: "a/b" is found under a
    // second "a" if the first has no "b".
    for (Transform* c : children()) {
        if (c->owner_.name() == head) {
            if (slash == std::string_view::npos)
                return c;
            if (Transform* t = c->find(path.substr(slash + 1)))
                return t;
        }
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (parent_) {
        // Called for its side effect: it closes holes, so the index read next is the real
        // position. compactRoots does the same for roots.
        parent_->children();
        return static_cast<int>(indexInParent_);
    }
    if (Scene* sc = owner_.scene()) {
        World::compactRoots(*sc);
        return static_cast<int>(owner_.rootIndex_);
    }
    return 0;
}

// Moves `item` (now at `from`) to `index`, renumbering the entries between.
template <class T, class Index>
static void moveInList(std::vector<T*>& list, size_t from, int index, Index indexOf) {
    if (from >= list.size())
        return;
    // An index past either end is clamped. Moving A from 0 to 2 in A, B, C, D gives B, C, A, D,
    // and only places 0 to 2 are renumbered.
    size_t to = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    if (from < to)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else if (to < from)
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    for (size_t i = std::min(from, to); i <= std::max(from, to); ++i)
        indexOf(list[i]) = i;
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        parent_->children();
        moveInList(parent_->children_, indexInParent_, index,
                   [](Transform* t) -> size_t& { return t->indexInParent_; });
    } else if (Scene* sc = owner_.scene()) {
        World::compactRoots(*sc);
        moveInList(sc->roots, owner_.rootIndex_, index,
                   [](SceneObject* o) -> size_t& { return o->rootIndex_; });
    }
}

void Transform::setAsLastSibling() {
    // The count is one past the last place; moveInList clamps it.
    int last = parent_ ? parent_->childCount()
                       : (owner_.scene() ? static_cast<int>(owner_.scene()->roots.size()) : 0);
    setSiblingIndex(last);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->isChildOf(*this)) {
        owner_.world().log().error(cat("Transform.setParent: '", owner_.name(),
                                       "' cannot become a child of its own descendant '",
                                       parent->owner_.name(), "'"));
        return;
    }
    World& w = owner_.world();
    bool wasActive = owner_.activeInHierarchy();
    // World placement, scene and active state are read before the links change, since each depends
    // on the old parent. A transform detached to the top level becomes a root of the scene it was
    // in.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    Scene* scene = owner_.scene();

    ++w.lookupVersion_;
    if (parent_)
        parent_->removeChild(this);
    else
        w.detachRoot(&owner_);
    if (parent)
        parent->appendChild(this);
    else
        w.attachRoot(&owner_, scene);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(pos) : pos;
        localRotation_ = (parent_ ? parent_->rotation().inverse() * rot : rot).normalized();
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Where the new parent's scale is near zero the world scale is kept as the local one.
        // Otherwise a world scale of 2 under a parent of 4 becomes 0.5.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    // Needed even when the world placement is kept, because watchers are also told of a change of
    // parent. Active flags are settled for the whole subtree before the world is called.
    changed();
    owner_.refreshActiveInHierarchy();
    bool nowActive = owner_.activeInHierarchy();
    if (owner_.live_ && wasActive != nowActive)
        w.activate(owner_, nowActive);
}

} // namespace engine
