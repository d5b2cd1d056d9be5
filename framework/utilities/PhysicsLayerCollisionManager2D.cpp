/*
 * Turns the authored list of layer masks into calls on the world's 2D physics. Apply looks up each
 * layer by name and replaces that layer's whole mask, so list order decides which entry has the
 * last say on a shared pair.
 */
#include "framework/utilities/PhysicsLayerCollisionManager2D.h"

#include "engine/content/Registry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void PhysicsLayerCollisionManager2D::Apply() {
    engine::Physics2D& physics = world().system<engine::Physics2D>();
    for (const auto& w : collisionsLayers) {
        const int layer = physics.nameToLayer(w.layer);
        // A negative index means the name was not found; only this entry is dropped and the rest
        // still apply.
        if (layer < 0) {
            world().log().error(engine::cat("PhysicsLayerCollisionManager2D '", name(),
                                            "': no physics layer is named '", w.layer, "'"));
            continue;
        }
        // The mask is a bit set: 5 (binary 101) leaves layers 0 and 2, and the default -1 has
        // every bit set.
        physics.setLayerCollisionMask(layer, w.others);
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::LayerCollisionWrapper, "LayerCollisionWrapper") {
    t.field("layer", &game::LayerCollisionWrapper::layer);
    t.field("allLayers", &game::LayerCollisionWrapper::allLayers);
    t.field("others", &game::LayerCollisionWrapper::others);
}

ROOMQUEST_REGISTER(game::PhysicsLayerCollisionManager2D, "PhysicsLayerCollisionManager2D") {
    t.field("collisionsLayers", &game::PhysicsLayerCollisionManager2D::collisionsLayers);
    t.op("Apply", &game::PhysicsLayerCollisionManager2D::Apply);
}
