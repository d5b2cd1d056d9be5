#pragma once
// Physics2DSettings: the project's 2D physics settings as content, applied to the
// world's Physics2D when the asset is enabled: gravity, whether queries report
// triggers, layer names (index i names layer i; an empty text keeps the name it
// has) and pairs of named layers that make no contacts.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

struct LayerPair2D {
    std::string a, b;
};

class Physics2DSettings : public Asset {
public:
    Vec2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    std::vector<std::string> layerNames;
    std::vector<LayerPair2D> ignoredCollisions;

    void onEnable() override;
    // Applies the settings again (after code changed the fields).
    void Apply();
};

} // namespace engine
