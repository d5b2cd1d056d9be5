/*
 * Carries a launched target from its start to its single outcome. Starting applies the impulse and
 * the first colour; after that, trigger contacts drive everything, with bullets counting lives
 * down and a wall ending the flight. Both endings write the wall's colour, tell the controller and
 * go through finish, whose flag makes later contacts return at once. On a miss the colour has to
 * be written before the controller is told.
 */
#include "games/turret/ps_Target.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "games/turret/ps_GameController.h"
#include "games/turret/ps_ShotSupport.h"

namespace game {

namespace {
constexpr const char* kType = "ps_Target";
// The two colours must differ: the controller recognises a miss still on show by comparing
// wallColor with the colour it stored.
constexpr engine::Color kHitWall{0, 1, 0, 1};
constexpr engine::Color kMissWall{1, 0, 0, 1};
} // namespace

void ps_Target::start() {
    Launch();
    UpdateColorState();
}

void ps_Target::Launch() {
    launchShot(*this, kType, myBody.get(), speed);
}

void ps_Target::UpdateColorState() {
    engine::SpriteRenderer* renderer = myBodyRenderer.get();
    if (!renderer)
        return logWiringError(*this, kType, "myBodyRenderer is not set");
    // The list needs one entry more than the starting lives, because the last hit looks up entry
    // 0: 3 lives use entries 3, 2, 1 and 0. The negative test comes first, as the cast would turn
    // -1 into a huge index.
    if (lives < 0 || static_cast<size_t>(lives) >= livesLevelColor.size()) {
        world().log().error(engine::cat(kType, " '", object().name(), "': no colour for ", lives,
                                        " lives (livesLevelColor has ", livesLevelColor.size(),
                                        " entries); the colour stays"));
        return;
    }
    renderer->color = livesLevelColor[static_cast<size_t>(lives)];
}

void ps_Target::paintWall(engine::Color color) {
    if (wallColor)
        wallColor->Value(color);
    else
        logWiringError(*this, kType, "wallColor is not set");
}

void ps_Target::finish() {
    // The object lives on until the end of the frame, so the flag is what stops a contact still
    // delivered in that time from winning or missing a second time.
    finished_ = true;
    retireShot(*this);
}

void ps_Target::onTriggerEnter2D(engine::Collider2D& other) {
    if (finished_)
        return;
    if (other.compareTag(kBulletTag)) {
        // The colour is updated before the test for the last life, so the final hit shows entry 0
        // too.
        --lives;
        UpdateColorState();
        world().log().info(
            engine::cat(kType, " '", object().name(), "' hit: ", lives, " lives left"));
        if (world().log().tracing())
            world().log().trace("turret", engine::cat("target '", object().name(), "' hit: ", lives,
                                                      " lives left", lives > 0 ? "" : ": won"));
        // With 2 lives the first bullet leaves 1 and returns here; the second leaves 0 and goes on
        // to win. A target authored with 0 lives drops to -1 and also wins on its first hit.
        if (lives > 0)
            return;
        if (ps_GameController* controller = gameController.get())
            controller->Win();
        else
            logWiringError(*this, kType, "gameController is not set: the hit wins nothing");
        paintWall(kHitWall);
        finish();
    } else if (other.compareTag(kWallTag)) {
        // Must come before Loose, which reads wallColor to learn the colour it fades from. Painted
        // afterwards, the red would not match the stored colour and would stay without fading.
        paintWall(kMissWall);
        if (world().log().tracing())
            world().log().trace("turret", engine::cat("target '", object().name(),
                                                      "' reached the wall: back to the first "
                                                      "turret"));
        if (ps_GameController* controller = gameController.get())
            controller->Loose();
        else
            logWiringError(*this, kType, "gameController is not set: the miss resets nothing");
        finish();
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::ps_Target, "ps_Target") {
    using game::ps_Target;
    // Has no required text here, nor has myBody: launchShot reports either one when it is unset.
    t.field("speed", &ps_Target::speed);
    t.field("myBody", &ps_Target::myBody);
    t.field("lives", &ps_Target::lives);
    t.field("livesLevelColor", &ps_Target::livesLevelColor);
    t.field("myBodyRenderer", &ps_Target::myBodyRenderer).required("the target shows no colour");
    t.field("wallColor", &ps_Target::wallColor).required("the target's wall takes no colour");
    t.field("gameController", &ps_Target::gameController)
        .required("a hit wins nothing and a miss resets nothing");
    t.op("Launch", &ps_Target::Launch);
    t.op("UpdateColorState", &ps_Target::UpdateColorState);
}
