#pragma once
// A coloured pawn of the colour-code game: a pawn of the hidden code, or one the
// players drag into a row (then it is also a draggable item). Its image shows the
// manager's colour of its type, from its first frame and on every ChangeType.

#include "engine/scene/Component.h"
#include "games/colour_code/mm_PawnManager.h"

namespace engine {
class Image;
}

namespace game {

class mm_PawnController : public engine::Component {
public:
    mm_PawnManager* m_PawnManager = nullptr;
    mm_PawnManager::PawnType type = mm_PawnManager::PawnType::ORANGE;
    engine::Ref<engine::Image> myImage;

    void ChangeType(mm_PawnManager::PawnType t);

    void start() override { tint(); }

private:
    void tint();
};

} // namespace game
