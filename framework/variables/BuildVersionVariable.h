#pragma once
// The version text shown by the version display.

#include "engine/core/Asset.h"

#include <string>

namespace game {

class BuildVersionVariable : public engine::Asset {
public:
    std::string buildVersion;
};

} // namespace game
