#pragma once
// The build's option, held in an int variable.

#include "engine/core/Asset.h"
#include "framework/variables/IntVariable.h"

namespace game {

class BuildOptions : public engine::Asset {
public:
    IntVariable* buildOption = nullptr;
};

} // namespace game
