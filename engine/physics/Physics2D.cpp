/*
 * Keeps the layer names and the collision matrix and drives the fixed step; gravity and the counts
 * are passed straight to the bridge. Each matrix row is a bit mask of the layers that one layer
 * meets. Changing it only marks it dirty, and physicsStep brings the fixtures up to date before
 * the next step.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/Box2DBridge.h"

#include <box2d/b2_world.h>

namespace engine {

// bridge_ is declared before matrix_ and names_, so the bridge's constructor receives a Physics2D
// whose layer tables are not yet initialized.
Physics2D::Physics2D(World& world) : world_(world), bridge_(std::make_unique<Box2DBridge>(*this)) {
    for (auto& m : matrix_)
        m = -1;
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

// Defined here because destroying the unique_ptr needs the complete Box2DBridge, which the header
// only declares.
Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const {
    b2Vec2 g = bridge_->world().GetGravity();
    return {g.x, g.y};
}
void Physics2D::setGravity(Vec2 g) {
    bridge_->world().SetGravity(b2Vec2(g.x, g.y));
}

std::string Physics2D::layerName(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return names_[static_cast<size_t>(layer)];
}

bool Physics2D::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        world_.log().error(
            cat("Physics2D: no layer ", layer, " to name '", name, "' (layers are 0 to 31)"));
        return false;
    }
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int Physics2D::nameToLayer(std::string_view name) const {
    // Unnamed layers hold empty names, so without this an empty name would match the first of
    // them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[static_cast<size_t>(i)] == name)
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
    // A clear bit means ignored; numbers out of range were already answered as not ignored.
    return (matrix_[static_cast<size_t>(a)] & (1 << b)) == 0;
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        world_.log().error(cat("Physics2D: no layer pair ", a, ", ", b, " (layers are 0 to 31)"));
        return;
    }
    auto& m = matrix_;
    // Both rows change together to keep the matrix symmetric: ignoring 2 and 4 clears bit 4 in row
    // 2 and bit 2 in row 4.
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1 << b);
        m[static_cast<size_t>(b)] &= ~(1 << a);
    } else {
        m[static_cast<size_t>(a)] |= 1 << b;
        m[static_cast<size_t>(b)] |= 1 << a;
    }
    matrixDirty_ = true;
}

int Physics2D::getLayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return 0;
    return matrix_[static_cast<size_t>(layer)];
}

void Physics2D::setLayerCollisionMask(int layer, int mask) {
    if (layer < 0 || layer >= kLayerCount) {
        world_.log().error(cat("Physics2D: no layer ", layer, " (layers are 0 to 31)"));
        return;
    }
    // Goes through ignoreLayerCollision so that the other layers' rows follow. The layer's own bit
    // is covered too, so a mask of 0 also stops it meeting itself.
    for (int other = 0; other < kLayerCount; ++other)
        ignoreLayerCollision(layer, other, (mask & (1 << other)) == 0);
}

void Physics2D::syncTransforms() {
    bridge_->sync();
}
size_t Physics2D::colliderCount() const {
    return bridge_->colliderCount();
}
size_t Physics2D::bodyCount() const {
    return bridge_->bodyCount();
}

void Physics2D::physicsStep(float dt) {
    bridge_->sync();
    // Fixtures are refiltered only after an object's layer or the matrix changed.
    if (matrixDirty_ || world_.layerVersion() != refilteredLayers_) {
        // Has to come before the step, which would otherwise make contacts under the old filters,
        // and before the flag it passes is cleared.
        bridge_->refilter(matrixDirty_);
        refilteredLayers_ = world_.layerVersion();
        matrixDirty_ = false;
    }
    bridge_->step(dt, velocityIterations, positionIterations);
    // Handlers run after the step has returned, when Box2D's world is no longer locked and bodies
    // may be created or destroyed.
    bridge_->contacts().deliver();
}

} // namespace engine
