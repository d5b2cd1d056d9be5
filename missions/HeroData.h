#pragma once
// A hero of the story: a name and three poses. Authored only; nothing reads it at run time.

#include "engine/core/Asset.h"

#include <string>

namespace engine {
class Sprite;
}

namespace game {

class HeroData : public engine::Asset {
public:
    std::string heorName;
    engine::Sprite* idleSprite = nullptr;
    engine::Sprite* sadSprite = nullptr;
    engine::Sprite* happySprite = nullptr;
};

} // namespace game
