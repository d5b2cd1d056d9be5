/*
 * Casts a piece's beam each frame, lights the piece it meets and hands on its own kind, so the lit
 * path grows from the source caster by caster. update runs CheckLaserRay, which writes
 * enableProjectionLaser and currentType on the piece it hits, and then UpdateLaserColor, which
 * reads the piece's own currentType. Casting only switches light on; switching it off is left to
 * DisableNextLaser, SetProjectionLaser and outside callers, and the next frames light again what
 * the beams still reach. Init has to come before the first update, since it sets the type and the
 * line's two points.
 */
#include "games/laser_mirror/mr_LaserController.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEventData.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/WiringError.h"
#include "games/laser_mirror/mr_GameManager.h"

#include <cstring>
#include <string_view>

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Returns the referenced object, or reports the field through reportUnset and returns null, so
// that callers skip one step and the rest of the piece still works.
template <class T>
T* need(const mr_LaserController& piece, const engine::Ref<T>& ref, const char* field) {
    if (T* t = ref.get())
        return t;
    piece.reportUnset(field);
    return nullptr;
}

void setColor(const mr_LaserController& piece, const engine::Ref<engine::SpriteRenderer>& r,
              const char* field, Color c) {
    if (auto* sr = need(piece, r, field))
        sr->color = c;
}

void setShown(const mr_LaserController& piece, const engine::Ref<engine::SpriteRenderer>& r,
              const char* field, bool shown) {
    if (auto* sr = need(piece, r, field))
        sr->setEnabled(shown);
}

void setIcon(const mr_LaserController& piece, engine::Sprite* sprite) {
    if (auto* sr = need(piece, piece.myIconRenderer, "myIconRenderer"))
        sr->sprite = sprite;
}

} // namespace

// Compares names by content, so one field named at two call sites counts once. The pointer is kept
// without copying the text: pass string literals, or text that outlives the piece.
void mr_LaserController::reportUnset(const char* field) const {
    for (const char* f : reportedUnset_)
        if (std::string_view(f) == field)
            return;
    reportedUnset_.push_back(field);
    logWiringError(*this, "mr_LaserController", engine::cat(field, " is not set"));
}

void mr_LaserController::Init() {
    maxLimitNextLaser = 15;
    currentType = defaultType;
    if (auto* line = need(*this, laserLine, "laserLine")) {
        // Point 1 can be set only once the line has two points. Both start at the origin, so no
        // beam shows until a cast draws one.
        if (line->positionCount() < 2)
            line->setPositionCount(2);
        line->setPosition(0, Vec3{});
        line->setPosition(1, Vec3{});
    }

    // Sources and the goal take their looks from their role, not from currentType. With both flags
    // set, the goal's icon wins because it is assigned second.
    if (isSource || isEnd) {
        setColor(*this, myBodyRenderer, "myBodyRenderer", kCyan);
        setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", blueColor);
        setColor(*this, myBorderRenderer, "myBorderRenderer", blueColor);
        setIcon(*this, powerSprite);
        if (isEnd) {
            setIcon(*this, hartSprite);
            setShown(*this, myDirectionRenderer, "myDirectionRenderer", false);
        }
        if (auto* a = need(*this, myAnimator, "myAnimator"))
            a->setBool("Blink", true);
    } else {
        setColor(*this, myBodyRenderer, "myBodyRenderer", kWhite);
        if (rotationAmount > 45)
            if (auto* body = need(*this, myBodyRenderer, "myBodyRenderer"))
                body->sprite = notOrigineSourceSprite;
        switch (currentType) {
        case LaserType::BLUE:
            setColor(*this, myBodyRenderer, "myBodyRenderer", blueColor);
            setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", blueColor);
            setColor(*this, myBorderRenderer, "myBorderRenderer", blueColor);
            setIcon(*this, shieldSprite);
            break;
        case LaserType::RED:
            setColor(*this, myBodyRenderer, "myBodyRenderer", redColor);
            setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", redColor);
            setColor(*this, myBorderRenderer, "myBorderRenderer", redColor);
            setIcon(*this, skullSprite);
            break;
        case LaserType::SOLIDE:
            setColor(*this, myBodyRenderer, "myBodyRenderer", kBlack);
            setShown(*this, myDirectionRenderer, "myDirectionRenderer", false);
            setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", grayColor);
            setColor(*this, myBorderRenderer, "myBorderRenderer", grayColor);
            setIcon(*this, nullptr);
            break;
        case LaserType::SOLIDE_TRANSPARENT:
            setColor(*this, myBodyRenderer, "myBodyRenderer", kGrey);
            setShown(*this, myDirectionRenderer, "myDirectionRenderer", false);
            setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", grayColor);
            setColor(*this, myBorderRenderer, "myBorderRenderer", grayColor);
            setIcon(*this, nullptr);
            setShown(*this, myBorderRenderer, "myBorderRenderer", false);
            setShown(*this, myBackgroundRenderer, "myBackgroundRenderer", false);
            break;
        }
    }

    // Screws mark a piece that cannot be dragged. This is decided here once, so later changes of
    // dragable do not show or hide them.
    if (auto* screws = need(*this, myScrewsObject, "myScrewsObject"))
        screws->setActive(!dragable);
    if (auto* icon = need(*this, myIconRenderer, "myIconRenderer"))
        icon->transform().setRotation(engine::Quat::identity());
}

// Returns the piece reached, or null when the caster is solid, nothing is hit, a wall stops the
// beam, or the caster is neither lit nor a source. Drawing and lighting have separate conditions:
// a source with enableProjectionLaser off still lights its target but draws a zero-length line.
mr_LaserController* mr_LaserController::CheckLaserRay() {
    if (currentType == LaserType::SOLIDE)
        return nullptr;
    const Vec3 position = transform().position();
    // Beams go through colliders with another tag than the stop tag.
    const engine::RaycastHit2D hit = world().system<engine::Physics2D>().raycastFirst(
        beamRay(position), [](const engine::Collider2D& c) { return c.compareTag(kBeamStopTag); });
    if (!hit)
        return nullptr;
    if (auto* line = need(*this, laserLine, "laserLine")) {
        // With minLaserDist 0.5 and a hit 2.5 from the piece's centre, the line runs from y 0.5 to
        // y 2.5. d is a world distance used as a local coordinate, so the two agree while the
        // piece is not scaled.
        if (enableProjectionLaser && !draging) {
            float d = engine::Vec2::distance(position.xy(), hit.point);
            line->setPosition(0, Vec3{0, minLaserDist, 0});
            line->setPosition(1, Vec3{0, d, 0});
        } else {
            line->setPosition(0, Vec3{});
            line->setPosition(1, Vec3{});
        }
    }

    mr_LaserController* found = pieceAbove(*hit.collider);
    // Walls and ordinary pieces pass null, which gives a beam that has left the goal its own
    // sorting order back. The call has to follow the setPosition calls above, because it may
    // replace their end point.
    showBeamIntoGoal(
        found && found->isEnd && (enableProjectionLaser || isSource) && !draging ? found : nullptr);
    if (!found)
        return nullptr; // a wall
    if (!enableProjectionLaser && !isSource)
        return nullptr;
    if (nextLaser.get() != found)
        nextLaser = found;
    // A caster being dragged still records its target but does not light it.
    if (!draging && !found->isSource)
        found->enableProjectionLaser = true;
    // A solid piece, or one whose type is fixed, is still lit and returned but keeps its kind. A
    // fixed RED relay lit by a BLUE source therefore sends RED on to the next piece.
    if (found->currentType == LaserType::SOLIDE || !found->canChangeType)
        return found;
    found->currentType = currentType;
    return found;
}

void mr_LaserController::showBeamIntoGoal(const mr_LaserController* goal) {
    engine::LineRenderer* line = laserLine.get();
    if (!line)
        return;
    // The line's own order is read once, before goalBeamSortingOrder first overwrites it. Reading
    // it again later could take the goal's order for the original.
    if (!beamOrderKept_) {
        beamOrder_ = line->sortingOrder;
        beamOrderKept_ = true;
    }
    if (!goal || !enableProjectionLaser) {
        line->sortingOrder = beamOrder_;
        return;
    }
    // The beam that lights the goal runs over the goal's cell up to its centre.
    const float d =
        engine::Vec2::distance(transform().position().xy(), goal->transform().position().xy());
    // For a goal whose centre is 3 units away and whose edge was hit at 2.5, the end point moves
    // from y 2.5 to y 3.
    line->setPosition(1, Vec3{0, d, 0});
    line->sortingOrder = goalBeamSortingOrder;
}

const engine::Physics2D::Ray& mr_LaserController::beamRay(Vec3 position) {
    const engine::Quat rotation = transform().rotation();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (beamRay_.set && same(beamRay_.position, position) && same(beamRay_.rotation, rotation) &&
        same(beamRay_.minDist, minLaserDist))
        return beamRay_.ray;
    // The ray runs along the up axis whatever maxLaserDist holds (a length of 0 or
    // less must not leave the piece without a beam).
    const Vec3 up = rotation * Vec3::up();
    // For an unrotated piece at (2, 3) with minLaserDist 0.5, the ray starts at (2, 3.5) and heads
    // (0, 1).
    beamRay_ = {position, rotation, minLaserDist,
                engine::Physics2D::ray((position + up * minLaserDist).xy(), up.xy()), true};
    return beamRay_.ray;
}

// A null answer is remembered too, so a beam resting on a wall does not search the parents again
// each frame. The collider's address alone would not be enough as a key, since the collider may
// have been given another parent.
mr_LaserController* mr_LaserController::pieceAbove(const engine::Collider2D& stop) {
    const uint64_t version = world().lookupVersion();
    if (stopFound_.collider != &stop || stopFound_.lookupVersion != version)
        stopFound_ = {&stop, stop.object().getComponentInParent<mr_LaserController>(), version};
    return stopFound_.piece;
}

// Has to run each frame, because another piece's cast may have changed currentType since the last
// one. For the two block types the goal keeps its previous trim and published colour.
void mr_LaserController::UpdateLaserColor() {
    auto beam = [&](Color c) {
        if (auto* line = need(*this, laserLine, "laserLine")) {
            line->startColor = c;
            line->endColor = c;
        }
    };
    switch (currentType) {
    case LaserType::BLUE:
    case LaserType::RED: {
        Color c = currentType == LaserType::BLUE ? blueColor : redColor;
        beam(c);
        if (isEnd) {
            setColor(*this, myBackgroundRenderer, "myBackgroundRenderer", c);
            setColor(*this, myBorderRenderer, "myBorderRenderer", c);
            if (currentColor)
                currentColor->SetValue(c);
            else
                reportUnset("currentColor");
        }
        break;
    }
    case LaserType::SOLIDE:
        beam(kBlack);
        break;
    case LaserType::SOLIDE_TRANSPARENT:
        beam(kGrey);
        break;
    }
}

// Pieces update one after another, so a piece that runs before its caster acts on new light a
// frame later. A change can therefore take about a frame per piece to reach the end of a chain,
// and a test of the goal has to allow for that.
void mr_LaserController::update() {
    CheckLaserRay();
    UpdateLaserColor();
}

void mr_LaserController::SetProjectionLaser(bool value) {
    if (!isSource)
        enableProjectionLaser = value;
}

// Turns the piece one step and cuts the old chain; the next update finds the new target. With a
// rotationAmount of 90, an up axis of (0, 1) becomes (1, 0).
void mr_LaserController::Rotate() {
    if (!enableRotationControl)
        return;
    // Gives DisableNextLaser its full allowance of steps, as the counter is not reset there.
    countLimitNextLaser = 0;
    // Clockwise as the camera sees the board.
    transform().rotate({0, 0, -rotationAmount});
    if (nextLaser)
        DisableNextLaser(nextLaser);
}

// Follows nextLaser from piece to piece and switches off those that are not sources. Beams can
// form a ring in which no link is empty, so the counter bounds the walk: starting from 0 with a
// limit of 15, the 16th pass is the last, because 16 > 15.
void mr_LaserController::DisableNextLaser(engine::Ref<mr_LaserController>& slot) {
    engine::Ref<mr_LaserController> local;
    engine::Ref<mr_LaserController>* current = &slot;
    for (;;) {
        ++countLimitNextLaser;
        engine::Ref<mr_LaserController> remembered;
        if (mr_LaserController* p = current->get()) {
            remembered = p->nextLaser;
            if (!p->isSource)
                p->enableProjectionLaser = false;
            current->reset();
        }
        // Only the caller's slot is cleared; the walk goes on in a local one.
        if (!remembered || countLimitNextLaser > maxLimitNextLaser)
            return;
        local = remembered;
        current = &local;
    }
}

// The chain goes dark before the dragable test, so a drag on a fixed piece does this too. If that
// piece is lit or a source, its next cast lights the target again.
void mr_LaserController::onBeginDrag(engine::PointerEventData& event) {
    if (nextLaser)
        DisableNextLaser(nextLaser);
    if (!dragable)
        return;
    if (!m_GameManager)
        return logWiringError(*this, "mr_LaserController", "m_GameManager is not set");
    m_GameManager->OnPointerDrag(&event);
}

void mr_LaserController::onDrag(engine::PointerEventData& event) {
    if (!dragable)
        return;
    if (!m_GameManager)
        return logWiringError(*this, "mr_LaserController", "m_GameManager is not set");
    m_GameManager->OnPointerDragin(&event);
}

void mr_LaserController::onEndDrag(engine::PointerEventData& event) {
    if (!dragable)
        return;
    if (!m_GameManager)
        return logWiringError(*this, "mr_LaserController", "m_GameManager is not set");
    m_GameManager->OnPointerDrop(&event);
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::mr_LaserController::LaserType, "LaserType",
                        {{"BLUE", game::mr_LaserController::LaserType::BLUE},
                         {"RED", game::mr_LaserController::LaserType::RED},
                         {"SOLIDE", game::mr_LaserController::LaserType::SOLIDE},
                         {"SOLIDE_TRANSPARENT",
                          game::mr_LaserController::LaserType::SOLIDE_TRANSPARENT}});

ROOMQUEST_REGISTER(game::mr_LaserController, "mr_LaserController") {
    using L = game::mr_LaserController;
    t.field("m_GameManager", &L::m_GameManager)
        .required("the beam lights no goal and the game never ends");
    t.field("laserLine", &L::laserLine).required("the piece draws no beam");
    t.field("enableProjectionLaser", &L::enableProjectionLaser);
    t.field("isSource", &L::isSource);
    t.field("enableRotationControl", &L::enableRotationControl);
    t.field("isEnd", &L::isEnd);
    t.field("goalBeamSortingOrder", &L::goalBeamSortingOrder);
    t.field("nextLaser", &L::nextLaser);
    t.field("maxLaserDist", &L::maxLaserDist);
    t.field("minLaserDist", &L::minLaserDist);
    t.field("rotationAmount", &L::rotationAmount);
    t.field("countLimitNextLaser", &L::countLimitNextLaser);
    t.field("maxLimitNextLaser", &L::maxLimitNextLaser);
    t.field("myBodyRenderer", &L::myBodyRenderer).required("the piece shows no colour");
    t.field("notOrigineSourceSprite", &L::notOrigineSourceSprite);
    t.field("myAnimator", &L::myAnimator).required("the piece plays no animation");
    t.field("skullSprite", &L::skullSprite);
    t.field("powerSprite", &L::powerSprite);
    t.field("shieldSprite", &L::shieldSprite);
    t.field("hartSprite", &L::hartSprite);
    t.field("myBackgroundRenderer", &L::myBackgroundRenderer)
        .required("the piece is not drawn as its kind");
    t.field("myBorderRenderer", &L::myBorderRenderer)
        .required("the piece is not drawn as its kind");
    t.field("myIconRenderer", &L::myIconRenderer).required("the piece is not drawn as its kind");
    t.field("myScrewsObject", &L::myScrewsObject)
        .required("the piece does not show whether it can be moved");
    t.field("myDirectionRenderer", &L::myDirectionRenderer)
        .required("the piece does not show where its beam goes");
    // Not marked as required, because UpdateLaserColor needs it only on the goal and reports it
    // there.
    t.field("currentColor", &L::currentColor);
    t.field("blueColor", &L::blueColor);
    t.field("redColor", &L::redColor);
    t.field("grayColor", &L::grayColor);
    t.field("draging", &L::draging);
    t.field("dragable", &L::dragable);
    t.field("defaultType", &L::defaultType);
    t.field("currentType", &L::currentType);
    t.field("canChangeType", &L::canChangeType);
    t.op("Init", &L::Init);
    t.op("CheckLaserRay", [](L& l) { l.CheckLaserRay(); });
    t.op("UpdateLaserColor", &L::UpdateLaserColor);
    t.op("SetProjectionLaser", &L::SetProjectionLaser);
    t.op("Rotate", &L::Rotate);
    // The method needs a slot, so the op supplies the piece's own nextLaser, which ends up
    // cleared.
    t.op("DisableNextLaser", [](L& l) { l.DisableNextLaser(l.nextLaser); });
}
