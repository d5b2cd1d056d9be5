/*
 * Searches the board outward from one pawn, either to mark the free cells where a side may play or
 * to turn pawns once this one has been placed. Both searches step cell by cell and ask the physics
 * world what stands there, while the pawn's manager supplies cell sizes, cell centres, walls and
 * markers; without m_PawnManager they log and stop. Turning a pawn sets its side first and leaves
 * the repainting to a routine, so the board can read the new side before the look catches up.
 */
#include "games/reversi/oth_PawnController.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kType = "oth_PawnController";
constexpr const char* kSolid = "Solid";
// The legality probe: a 0.2 x 0.2 box, in world units.
constexpr Vec2 kLegalityProbe{0.2f, 0.2f};

// Vector3 as the log writes it: "(1.00, 2.00, 0.00)".
std::string text(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

} // namespace

Vec3 oth_PawnController::position() const {
    return transform().position();
}

engine::Color oth_PawnController::colorOf(PawnType side) const {
    return side == PawnType::PLAYER_TOW ? playerTowColor : playerOneColor;
}

// The routine reads pawnType only after its delay, so a pawn turned again meanwhile is painted for
// its latest side.
void oth_PawnController::SetPawnType(PawnType side, float delay) {
    pawnType = side;
    startRoutine(UpdatePawnApperence(delay));
}

void oth_PawnController::SnapToTileMap() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    transform().setPosition(m_PawnManager->cellCentre(position()));
}

void oth_PawnController::CheckAllowedPos(PawnType side) {
    const Vec3 u = transform().up();
    const Vec3 r = transform().right();
    for (Vec3 d : {u, u + r, r, r - u, u * -1.0f, r * -1.0f - u, r * -1.0f, u - r})
        CheckAllowedPosDirection(side, d);
}

void oth_PawnController::CheckAllowedPosDirection(PawnType side, Vec3 direction) {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    oth_PawnManager& board = *m_PawnManager;
    auto& physics = world().system<engine::Physics2D>();
    const Vec3 p = position();
    const float w = board.cellSize().x;
    // With maxCheckDistance 8, k runs from 1 to 7; the cell beyond the last probe is the eighth,
    // as far as ComptaminateDirection walks.
    for (int k = 1; board.maxCheckDistance > static_cast<float>(k); ++k) {
        const Vec3 offset = direction * (w * static_cast<float>(k));
        const Vec3 probe = p + offset;
        engine::Collider2D* hit = physics.overlapBox(probe.xy(), kLegalityProbe, 0);
        if (!hit)
            return;
        if (hit->compareTag(kSolid)) {
            world().log().info("border befor =>" + text(offset) + text(p));
            return;
        }
        auto* owner = hit->object().getComponentInParent<oth_PawnController>();
        if (!owner)
            return; // a collider that is neither a pawn nor a wall stops the search too
        // Own pawns are passed over rather than ending the walk: own, opponent, free still marks
        // the free cell.
        if (owner->pawnType == side)
            continue;
        // An opponent's pawn: the cell just beyond it is legal when free.
        const Vec3 beyond = board.cellCentre(probe) + direction * w;
        if (board.isWall(beyond))
            return;
        // The walk goes on after an opponent. With opponents at 1 and 2 and cell 3 free, k = 1
        // finds a pawn beyond and adds nothing, k = 2 marks cell 3, and k = 3 finds it empty and
        // returns.
        if (!board.hasMarkerAt(beyond.xy()) && !board.hasPawnAt(beyond.xy()))
            board.AddAllowedPos(beyond, colorOf(pawnType));
    }
}

void oth_PawnController::UpdateAllComptaminationDirections() {
    // A copy: wiring may not change the directions under the search, but a capture must
    // never read a list that moved.
    const std::vector<Vec2> directions = allTileDirections;
    for (Vec2 d : directions)
        ComptaminateDirection(Vec3{d.x, d.y, 0});
}

// Collects pawns in `run` until one of this pawn's own side closes it, and only then turns them. A
// gap, a wall or the end of the range comes first otherwise, and the run stays as it was.
void oth_PawnController::ComptaminateDirection(Vec3 direction) {
    world().log().info("DIR ==========> " + text(direction));
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    const Vec2 cell = m_PawnManager->cellSize();
    const Vec3 step = direction * cell.x;
    const Vec2 probeSize{cell.x / 2, cell.y / 2};
    auto& physics = world().system<engine::Physics2D>();
    std::vector<engine::Ref<oth_PawnController>> run;
    Vec3 q = position();
    for (int i = 0; m_PawnManager->maxCheckDistance > static_cast<float>(i); ++i) {
        q = q + step;
        engine::Collider2D* hit = physics.overlapBox(q.xy(), probeSize, 0);
        oth_PawnController* pawn =
            hit ? hit->object().getComponentInParent<oth_PawnController>() : nullptr;
        if (!pawn)
            return;
        run.emplace_back(pawn);
        if (pawn->pawnType != pawnType)
            continue;
        // The closing pawn is in `run` too; its side stays and only its look runs again. Three
        // entries get delays of 0.2, 0.4 and 0.6 s, so the repaint travels outward although the
        // sides change at once.
        for (size_t j = 0; j < run.size(); ++j)
            if (oth_PawnController* taken = run[j].get())
                taken->SetPawnType(pawnType, 0.2f * static_cast<float>(j) + 0.2f);
        return;
    }
}

engine::Routine oth_PawnController::UpdatePawnApperence(float delay) {
    co_await engine::WaitSeconds(delay);
    const bool tow = pawnType == PawnType::PLAYER_TOW;
    const engine::Color target = tow ? playerTowColor : playerOneColor;
    if (engine::SpriteRenderer* icon = myIconRenderer.get())
        icon->sprite = tow ? skullIcon : shieldIcon;
    for (int k = 0; k < 10; ++k) {
        // Each step blends from the colour already reached. k = 0 changes nothing, and after k = 9
        // the share left of the starting colour is 0.9 × 0.8 × … × 0.1, about 0.0004.
        if (engine::SpriteRenderer* body = myBodyRenderer.get())
            body->color = engine::Color::lerp(body->color, target, static_cast<float>(k) / 10);
        co_await engine::WaitSeconds(0.05f);
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::oth_PawnController, "oth_PawnController") {
    using P = game::oth_PawnController;
    t.field("m_PawnManager", &P::m_PawnManager)
        .required("the pawn is placed and turned on no board");
    t.field("pawnType", &P::pawnType);
    t.field("playerOneColor", &P::playerOneColor);
    t.field("playerTowColor", &P::playerTowColor);
    t.field("myBodyRenderer", &P::myBodyRenderer);
    t.field("myIconRenderer", &P::myIconRenderer);
    t.field("shieldIcon", &P::shieldIcon);
    t.field("skullIcon", &P::skullIcon);
    t.field("allTileDirections", &P::allTileDirections);
    // Wrapped because a plain member pointer would lose the default delay of 0.
    t.op("SetPawnType", [](P& p, game::oth_PawnManager::PawnType side) { p.SetPawnType(side); });
    t.op("SnapToTileMap", &P::SnapToTileMap);
    t.op("CheckAllowedPos", &P::CheckAllowedPos);
    t.op("UpdateAllComptaminationDirections", &P::UpdateAllComptaminationDirections);
}
