#pragma once
// The version label: each time it is enabled, shows the build's version followed by a
// space and `prefix` ("1.2.0 beta"; "1.2.0 " with the empty default). Without a
// buildVersion asset the label keeps its authored text.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class BuildVersionVariable;

class VersionManager : public engine::Component {
public:
    void onEnable() override;

    // The text placed after the version number.
    std::string prefix;
    BuildVersionVariable* buildVersion = nullptr;
    engine::Ref<engine::Text> txt_version;
};

} // namespace game
