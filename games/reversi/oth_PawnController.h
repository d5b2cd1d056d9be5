#pragma once
// One reversi pawn: its side and its look, the search for legal cells of its side from
// where it stands, and the captures it makes when it is placed. See oth_PawnManager.h
// for how the board answers "what stands here".
//
// A pawn's side changes at once; its look (body tint, icon) follows in a routine that
// fades the body towards the side's colour in ten steps of 0.05 s. Such routines are
// never cancelled: a pawn captured again while one runs gets a second one beside it.

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "games/reversi/oth_PawnManager.h"

#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace game {

class oth_PawnController : public engine::Component {
public:
    using PawnType = oth_PawnManager::PawnType;

    oth_PawnManager* m_PawnManager = nullptr;
    PawnType pawnType = PawnType::PLAYER_ONE;
    engine::Color playerOneColor = engine::Color::white();
    engine::Color playerTowColor = engine::Color::black();
    engine::Ref<engine::SpriteRenderer> myBodyRenderer;
    engine::Ref<engine::SpriteRenderer> myIconRenderer;
    engine::Sprite* shieldIcon = nullptr;
    engine::Sprite* skullIcon = nullptr;
    // Directions of the capture search, in this order.
    std::vector<engine::Vec2> allTileDirections{{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                                {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

    void start() override { startRoutine(UpdatePawnApperence(0)); }

    void SetPawnType(PawnType side, float delay = 0);
    void SnapToTileMap();
    // Marks the legal cells of `side` around this pawn, in the directions up, up-right,
    // right, down-right, down, down-left, left, up-left of its own axes.
    void CheckAllowedPos(PawnType side);
    void CheckAllowedPosDirection(PawnType side, engine::Vec3 direction);
    void UpdateAllComptaminationDirections();
    void ComptaminateDirection(engine::Vec3 direction);
    engine::Routine UpdatePawnApperence(float delay = 0);

    engine::Vec3 position() const;
    // The tint of a side.
    engine::Color colorOf(PawnType side) const;
};

} // namespace game
