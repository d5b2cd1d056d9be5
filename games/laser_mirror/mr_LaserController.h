#pragma once
// A piece of the laser-mirror board: a beam source, a relay, a solid or transparent
// block, or the goal. Every frame a piece casts its beam along its up axis; the first
// collider tagged "Mirroir" that the beam meets ends it, and when that collider
// belongs to a piece, a lit (or source) caster lights that piece and passes its kind
// on, so beams run from piece to piece over the frames. Colliders with another tag
// let beams through; a "Mirroir" collider without a piece above it is a wall.
//
// A lit beam that reaches the goal is drawn over the goal's cell up to its centre,
// at goalBeamSortingOrder, so that the players see the heart hit.
//
// Drags of the piece (through the event system) are relayed to the game manager's
// lists, which the board controller listens to.

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class Collider2D;
class LineRenderer;
class SpriteRenderer;
class Sprite;
class PointerEventData;
} // namespace engine

namespace game {

class ColorVariable;
class mr_GameManager;

class mr_LaserController : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    enum class LaserType : int32_t { BLUE = 0, RED = 1, SOLIDE = 2, SOLIDE_TRANSPARENT = 3 };

    mr_GameManager* m_GameManager = nullptr;
    // The beam: two points in the piece's local frame (x across, y along up).
    engine::Ref<engine::LineRenderer> laserLine;
    // Lit: shows its own beam and passes light on.
    bool enableProjectionLaser = false;
    bool isSource = false;
    bool enableRotationControl = false;
    bool isEnd = false;
    int goalBeamSortingOrder = 5;
    // The piece this beam reached last.
    engine::Ref<mr_LaserController> nextLaser;
    float maxLaserDist = 10;
    // Where the beam and its ray start, along the up axis.
    float minLaserDist = 0.5f;
    // Degrees of one Rotate step; above 45 also picks notOrigineSourceSprite.
    float rotationAmount = 90;
    int countLimitNextLaser = 0;
    int maxLimitNextLaser = 15;
    engine::Ref<engine::SpriteRenderer> myBodyRenderer;
    engine::Sprite* notOrigineSourceSprite = nullptr;
    engine::Ref<engine::Animator> myAnimator;
    engine::Sprite* skullSprite = nullptr;
    engine::Sprite* powerSprite = nullptr;
    engine::Sprite* shieldSprite = nullptr;
    engine::Sprite* hartSprite = nullptr;
    engine::Ref<engine::SpriteRenderer> myBackgroundRenderer;
    engine::Ref<engine::SpriteRenderer> myBorderRenderer;
    engine::Ref<engine::SpriteRenderer> myIconRenderer;
    engine::Ref<engine::SceneObject> myScrewsObject;
    engine::Ref<engine::SpriteRenderer> myDirectionRenderer;
    // On the goal: the colour of the beam that lights it.
    ColorVariable* currentColor = nullptr;
    engine::Color blueColor{0.2f, 0.45f, 1, 1};
    engine::Color redColor{1, 0.25f, 0.25f, 1};
    engine::Color grayColor{0.5f, 0.5f, 0.5f, 1};
    // Being dragged (written by the board controller).
    bool draging = false;
    bool dragable = true;
    LaserType defaultType = LaserType::BLUE;
    LaserType currentType = LaserType::BLUE;
    bool canChangeType = true;

    // Appearance, once before the first frame.
    void Init();
    // This frame's beam; the piece it reached and took as nextLaser, or null.
    mr_LaserController* CheckLaserRay();
    void UpdateLaserColor();
    void SetProjectionLaser(bool value);
    void Rotate();
    // Switches off the chain behind this piece, starting at `slot` (which is cleared).
    void DisableNextLaser(engine::Ref<mr_LaserController>& slot);

    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
    void onEndDrag(engine::PointerEventData& event) override;

    void start() override { Init(); }
    void update() override;

    static constexpr const char* kBeamStopTag = "Mirroir";

    // A reference the piece's role needs is unset: one error line per field, so that a
    // board with a missing reference does not flood the log every frame.
    void reportUnset(const char* field) const;

private:
    mutable std::vector<const char*> reportedUnset_;
    // The piece above a collider the beam stopped on (null for a wall), as last found,
    // with the world's look-up count it was found at: while the count stays the same,
    // no component, parent or activation changed and nothing was destroyed, so both
    // still stand and the answer is the same.
    struct StopFound {
        const engine::Collider2D* collider = nullptr;
        mr_LaserController* piece = nullptr;
        uint64_t lookupVersion = 0;
    } stopFound_;
    mr_LaserController* pieceAbove(const engine::Collider2D& stop);
    // The beam's ray, worked out again only when the piece's placement or
    // minLaserDist changes (compared bit for bit: a kept ray is the very one).
    struct BeamRay {
        engine::Vec3 position;
        engine::Quat rotation;
        float minDist = 0;
        engine::Physics2D::Ray ray;
        bool set = false;
    } beamRay_;
    const engine::Physics2D::Ray& beamRay(engine::Vec3 position);
    // Draws the beam into `goal` (null: the beam as cast, at its own order).
    void showBeamIntoGoal(const mr_LaserController* goal);
    int beamOrder_ = 0;
    bool beamOrderKept_ = false;
};

} // namespace game
