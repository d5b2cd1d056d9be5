#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Transform::changed() {
    ++owner_.world().transformVersion_;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setUp(Vec3 dir) {
    if (dir.sqrLength() < 1e-12f)
        return;
    float angle = std::atan2(-dir.x, dir.y) * kRad2Deg;
    setRotation(Quat::euler(0, 0, angle));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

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
    for (Transform* c : children_) {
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
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (Scene* sc = owner_.scene()) {
        auto& r = sc->roots;
        return static_cast<int>(std::find(r.begin(), r.end(), &owner_) - r.begin());
    }
    return 0;
}

template <class T> static void moveInList(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::setSiblingIndex(int index) {
    if (parent_)
        moveInList(parent_->children_, this, index);
    else if (Scene* sc = owner_.scene())
        moveInList(sc->roots, &owner_, index);
}

void Transform::setAsLastSibling() {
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
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    Scene* scene = owner_.scene();

    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    } else {
        w.detachRoot(&owner_);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        w.attachRoot(&owner_, scene);

    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    changed();
    bool nowActive = owner_.activeInHierarchy();
    if (owner_.live_ && wasActive != nowActive)
        w.activate(owner_, nowActive);
}

} // namespace engine
