#pragma once
// Sets the 2D physics layer collision matrix from content: when the asset is enabled,
// each wrapper in order makes its named layer collide with exactly the layers of its
// mask (bit i = layer i). The matrix stays symmetric, so a later wrapper's row also
// rewrites the earlier layers' bit for its layer. `allLayers` is for authoring tools
// and not read. A layer name the physics does not know is reported and skipped.

#include "engine/core/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct LayerCollisionWrapper {
    std::string layer;
    std::vector<std::string> allLayers;
    int32_t others = -1;
};

class PhysicsLayerCollisionManager2D : public engine::Asset {
public:
    std::vector<LayerCollisionWrapper> collisionsLayers;

    void onEnable() override { Apply(); }
    // Applies the wrappers again.
    void Apply();
};

} // namespace game
