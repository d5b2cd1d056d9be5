/*
 * Pushes one asset's settings into the world's Physics2D, when the asset is enabled and again on
 * each call of Apply. Gravity and the trigger flag go first, then the layer names, then the
 * ignored pairs, which are looked up by name. Entries that cannot be used are logged and passed
 * over, so the rest still takes effect.
 */
#include "engine/physics/Physics2DSettings.h"

#include "engine/content/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"

namespace engine {

void Physics2DSettings::onEnable() {
    Apply();
}

void Physics2DSettings::Apply() {
    Physics2D& physics = world().system<Physics2D>();
    physics.setGravity(gravity);
    physics.queriesHitTriggers = queriesHitTriggers;
    if (layerNames.size() > static_cast<size_t>(Physics2D::kLayerCount))
        world().log().error(cat("Physics2DSettings '", name(), "': ", layerNames.size(),
                                " layer names given, only ", Physics2D::kLayerCount,
                                " layers exist"));
    // The second bound drops the surplus names reported above.
    for (size_t i = 0; i < layerNames.size() && i < static_cast<size_t>(Physics2D::kLayerCount);
         ++i)
        if (!layerNames[i].empty())
            physics.setLayerName(static_cast<int>(i), layerNames[i]);
    // Must follow the naming loop, since a pair may use a name that was set only there. A negative
    // index means no layer has that name.
    for (auto& pair : ignoredCollisions) {
        int a = physics.nameToLayer(pair.a), b = physics.nameToLayer(pair.b);
        if (a < 0 || b < 0) {
            world().log().error(cat("Physics2DSettings '", name(),
                                    "': ignored collision between unknown layers '", pair.a,
                                    "' and '", pair.b, "'"));
            continue;
        }
        physics.ignoreLayerCollision(a, b, true);
    }
}

} // namespace engine

ROOMQUEST_REGISTER(engine::LayerPair2D, "LayerPair2D") {
    t.field("a", &engine::LayerPair2D::a);
    t.field("b", &engine::LayerPair2D::b);
}

ROOMQUEST_REGISTER(engine::Physics2DSettings, "Physics2DSettings") {
    using S = engine::Physics2DSettings;
    t.field("gravity", &S::gravity);
    t.field("queriesHitTriggers", &S::queriesHitTriggers);
    t.field("layerNames", &S::layerNames);
    t.field("ignoredCollisions", &S::ignoredCollisions);
    t.op("Apply", &S::Apply);
}
