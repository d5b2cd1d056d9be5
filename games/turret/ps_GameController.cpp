/*
 * Drives a row of turrets one tap at a time and shows the outcome on the wall. The shared state is
 * nextTurretIndex: Step fires the turret it points to, adds one and marks again, while Loose and
 * QuitGame set it back to 0. A target calls Win or Loose when it ends; Loose stores the colour and
 * time of the miss, and Step turns them into a fade on the following frames. restWall has to run
 * before a miss, since it records the colour that the fade returns to.
 */
#include "games/turret/ps_GameController.h"

#include "engine/content/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "games/turret/ps_Bullet.h"
#include "games/turret/ps_GameManger.h"
#include "games/turret/ps_Target.h"
#include "games/turret/ps_Turret.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kType = "ps_GameController";
}

// Can run repeatedly (on enable, on start, after a miss, on leaving the game): it rewrites the
// back references and the marker but leaves nextTurretIndex and the counters alone. Null entries
// are skipped.
void ps_GameController::Init() {
    for (auto& turret : turretList)
        if (turret)
            turret->gameController = this;
    markNextTurret();
}

void ps_GameController::DisableSelectedTurret() {
    for (auto& turret : turretList)
        if (turret)
            turret->SetSelected(false);
}

void ps_GameController::markNextTurret() {
    DisableSelectedTurret();
    // Returns before the clamp: with no entries, last would be -1, and std::clamp needs a lower
    // bound that is not above the upper one.
    if (turretList.empty())
        return;
    if (!nextTurretIndex)
        return logWiringError(*this, kType, "nextTurretIndex is not set");
    const int last = static_cast<int>(turretList.size()) - 1;
    // With three turrets, index 3 (all have fired) gives 2 and index -1 gives 0, so the subscript
    // stays inside the list.
    const int index = std::clamp(nextTurretIndex->Value(), 0, last);
    if (ps_Turret* turret = turretList[static_cast<size_t>(index)].get())
        turret->SetSelected(true);
    else
        logWiringError(*this, kType, engine::cat("turretList entry ", index, " is not set"));
}

void ps_GameController::restWall() {
    // Drops a fade left over from before the board was enabled again; a negative missAt_ makes
    // wallShown return the variable's value as it is.
    missAt_ = -1;
    if (wallColor)
        restColor_ = wallColor->Value();
}

engine::Color ps_GameController::wallShown() const {
    const engine::Color c = wallColor->Value();
    // Comparing with missColor_ ends the fade as soon as another colour is written to wallColor,
    // so the green of a later hit shows at once.
    if (missAt_ < 0 || missFadeSeconds <= 0 || !(c == missColor_))
        return c;
    // With missFadeSeconds 2 and a miss at time 10, time 10.5 gives t = 0.25, a quarter of the way
    // to restColor_. From time 12 on restColor_ is shown, although the variable still holds the
    // miss's colour.
    const float t = (world().time().time() - missAt_) / missFadeSeconds;
    return t >= 1 ? restColor_ : engine::Color::lerp(missColor_, restColor_, t);
}

void ps_GameController::Step() {
    // The wall is coloured before the tap is tested, because the frames without a tap return
    // early. The else branch still sees w and uses it to tell which reference is missing; with
    // both unset it names the wall.
    if (engine::SpriteRenderer* w = wall.get(); w && wallColor) {
        w->color = wallShown();
    } else if (!reportedNoWall_) {
        // Said once: this runs every frame.
        reportedNoWall_ = true;
        logWiringError(*this, kType, w ? "wallColor is not set" : "wall is not set");
    }

    // A tap on a widget above the game ("Quitter le jeu") is the widget's alone.
    if (!engine::EventSystem::primaryPointerDownOnScene(world()))
        return;
    if (!nextTurretIndex) {
        if (!reportedNoIndex_)
            logWiringError(*this, kType, "nextTurretIndex is not set");
        reportedNoIndex_ = true;
        return;
    }
    const int count = static_cast<int>(turretList.size());
    int index = nextTurretIndex->Value();
    if (index >= count)
        return; // every turret has fired
    if (index < 0) {
        // The marker shows the first turret for an index below the list: that one fires.
        world().log().error(engine::cat(kType, " '", object().name(), "': nextTurretIndex ", index,
                                        " is below 0; the first turret fires"));
        index = 0;
        nextTurretIndex->Value(0);
    }
    if (ps_Turret* turret = turretList[static_cast<size_t>(index)].get())
        turret->Shoot();
    else
        logWiringError(*this, kType, engine::cat("turretList entry ", index, " is not set"));
    // The index moves on even when the entry was unset, so a gap costs one tap and does not block
    // the turrets after it. With three turrets the last shot takes it from 2 to 3, and taps then
    // stop at the count check until Loose or QuitGame resets it.
    nextTurretIndex->ApplyChange(1);
    markNextTurret();
}

void ps_GameController::Win() {
    // Counted before the wiring checks, so the total includes hits for which no event could be
    // raised.
    ++touchedCounter;
    world().log().info(
        engine::cat(kType, " '", object().name(), "': target destroyed (", touchedCounter, ")"));
    if (!m_GameManager)
        return logWiringError(*this, kType, "m_GameManager is not set");
    if (!m_GameManager->onWinGame)
        return logWiringError(*this, kType, "m_GameManager's onWinGame is not set");
    m_GameManager->onWinGame->Raise();
}

void ps_GameController::Loose() {
    Init();
    if (nextTurretIndex)
        nextTurretIndex->SetValue(0);
    ++missedCounter;
    if (wallColor) {
        // ps_Target paints the miss before it calls Loose, so a variable shared with the target
        // already holds the miss's colour here. restColor_ is not touched: a second miss during a
        // fade restarts it towards the same resting colour.
        missColor_ = wallColor->Value();
        missAt_ = world().time().time();
    }
    world().log().info(engine::cat(kType, " '", object().name(), "': a target reached a wall (",
                                   missedCounter, "), back to the first turret"));
    // Init marked the turret of the old index; the next tap fires the first one.
    if (nextTurretIndex)
        markNextTurret();
}

void ps_GameController::QuitGame() {
    // A closed board has nothing in play: it was cleared when it closed.
    if (!object().activeInHierarchy())
        return;
    int taken = 0;
    // Shots are matched by the controller reference that their turret gave them, so those of
    // another controller stay in play.
    for (ps_Target* shot : world().findObjectsOfType<ps_Target>())
        if (shot->gameController.get() == this) {
            world().destroyImmediate(&shot->object());
            ++taken;
        }
    for (ps_Bullet* shot : world().findObjectsOfType<ps_Bullet>())
        if (shot->gameController.get() == this) {
            world().destroyImmediate(&shot->object());
            ++taken;
        }
    // Reset before Init, so that Init already marks the first turret; Loose does it the other way
    // round and has to mark a second time.
    if (nextTurretIndex)
        nextTurretIndex->SetValue(0);
    Init();
    world().log().info(engine::cat(kType, " '", object().name(), "': the game was left (", taken,
                                   " shots taken away), no result"));
}

} // namespace game

ROOMQUEST_REGISTER(game::ps_GameController, "ps_GameController") {
    using game::ps_GameController;
    t.field("m_GameManager", &ps_GameController::m_GameManager)
        .required("the game never starts or ends");
    t.field("nextTurretIndex", &ps_GameController::nextTurretIndex)
        .required("no turret is chosen to fire");
    // An empty list is accepted in silence: markNextTurret clears the markers and returns without
    // an error line.
    t.field("turretList", &ps_GameController::turretList);
    t.field("wall", &ps_GameController::wall).required("the target's wall is not placed");
    t.field("wallColor", &ps_GameController::wallColor).required("the wall takes no colour");
    t.field("missFadeSeconds", &ps_GameController::missFadeSeconds);
    t.field("missedCounter", &ps_GameController::missedCounter);
    t.field("touchedCounter", &ps_GameController::touchedCounter);
    t.op("Init", &ps_GameController::Init);
    t.op("DisableSelectedTurret", &ps_GameController::DisableSelectedTurret);
    t.op("Win", &ps_GameController::Win);
    t.op("Loose", &ps_GameController::Loose);
    t.op("QuitGame", &ps_GameController::QuitGame);
}
