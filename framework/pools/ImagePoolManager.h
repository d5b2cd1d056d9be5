#pragma once
// A pool of UI images (effects, markers).

#include "engine/ui/Image.h"
#include "framework/pools/BasePoolManager.h"

namespace game {

class ImagePoolManager : public BasePoolManager<engine::Image> {};

} // namespace game
