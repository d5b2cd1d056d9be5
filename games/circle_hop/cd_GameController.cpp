/*
 * Plays the hop from tap to arrival as routines on one component. Each frame CheckTap may start
 * one flight, which ends either in NextListedCircle (course) or in a shift of the four circle
 * slots followed by NextCircle's scroll (endless). ballIsMoving keeps a second flight out,
 * stopMovingBall lets a border hit end the flight under way, and the reset routine clears both.
 * Taps, and resuming after a disable, need isGameStarted and enableInput together. Init ends the
 * component's running routines, so the clock has to be started after it.
 */
#include "games/circle_hop/cd_GameController.h"

#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/variables/WiringError.h"
#include "games/circle_hop/cd_CircleController.h"
#include "games/circle_hop/cd_GameManager.h"

#include <string>

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kType = "cd_GameController";
// Radius of the arrival window around the target. Flights move in steps, so an exact hit can't be
// expected: with ballSpeed 15 and a frame of 0.02 s a step is 0.3 units, and the ball stops at the
// first step that ends within 0.2. Steps much longer than the window can jump over it, which the
// flight time limits below then settle.
constexpr float kArrival = 0.2f;
// Serves twice in MoveCircles: as the distance that counts as arrived and as the overshoot a step
// is allowed.
constexpr float kScrollEnd = 0.1f;
constexpr float kCourseFlightTime = 2.5f;
constexpr float kEndlessFlightTime = 3.0f;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// An empty reference gives the origin, so a caller to whom the difference matters must check the
// reference first.
Vec3 positionOf(const engine::Ref<engine::SceneObject>& o) {
    return o ? o->transform().position() : Vec3{};
}

cd_CircleController* circleOf(const engine::Ref<engine::SceneObject>& o) {
    return o ? o->getComponent<cd_CircleController>() : nullptr;
}

void setActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o)
        o->setActive(active);
}

// The circle's centre tinted and its particles played: the ball stands on it.
void markReached(cd_CircleController& circle) {
    if (engine::SpriteRenderer* centre = circle.centerRenderer.get())
        centre->color = circle.blueColor;
    if (engine::ParticleSystem* particles = circle.myParticles.get())
        particles->play();
}

} // namespace

// ---- helpers ----

void cd_GameController::placeBall(Vec3 at) {
    engine::SceneObject* b = ball.get();
    if (!b)
        return;
    // Only x and y come from the target. Taking its z as well would change the ball's depth
    // relative to the circles.
    b->transform().setPosition({at.x, at.y, b->transform().position().z});
}

float cd_GameController::ballDistanceTo(Vec3 target) const {
    return Vec2::distance(target.xy(), positionOf(ball).xy());
}

void cd_GameController::flightStep(Vec3 target) {
    engine::SceneObject* b = ball.get();
    if (!b)
        return;
    // The direction is worked out anew on each step from where ball and target are now, so a
    // flight follows a target that moves, and turns back after overshooting it.
    Vec2 at = b->transform().position().xy();
    Vec2 step = (target.xy() - at).normalized() * (world().time().deltaTime() * ballSpeed);
    b->transform().translate(Vec3{step.x, step.y, 0});
}

int cd_GameController::indexOf(const cd_CircleController* circle) const {
    if (!circle)
        return -1;
    // The first match wins, so the course order relies on each circle being listed once: in a list
    // A, B, A, C the second A would be found at 0 and followed by B again.
    for (size_t i = 0; i < circleList.size(); ++i)
        if (circleList[i].get() == circle)
            return static_cast<int>(i);
    return -1;
}

// ---- set-up ----

void cd_GameController::Init() {
    // The colours are saved on the first set-up only, before markReached tints the first circle; a
    // later save would take tinted centres for the original ones. A missing circle still adds an
    // entry, which keeps both lists on the same index.
    if (!initialised_)
        for (auto& circle : circleList) {
            engine::SpriteRenderer* centre = circle ? circle->centerRenderer.get() : nullptr;
            centreColours_.push_back(centre ? centre->color : engine::Color{1, 1, 1, 1});
        }
    initialised_ = true;
    enableInput = true;
    timeIsUp_ = false;
    if (engine::TrailRenderer* trail = trailBall.get())
        trail->emitting = false;
    UpdateNextCircleLine();
    UpdateNextCircleLineCircleListe();
    if (!ball)
        logWiringError(*this, kType, "ball is not set");
    if (infinitGame) {
        if (!currentCircle || !nextCircle || !thirdCircle || !fourthCircle)
            logWiringError(*this, kType,
                           "endless mode needs currentCircle, nextCircle, thirdCircle and "
                           "fourthCircle");
        placeBall(positionOf(currentCircle));
        for (auto& circle : circleList)
            if (circle)
                circle->object().setActive(false);
    } else {
        if (circleList.size() < 2 || !circleList[0] || !circleList[1]) {
            logWiringError(*this, kType, "course mode needs at least two circles in circleList");
        } else {
            // The first circle counts as reached from the start, so a course of n circles takes n
            // - 1 hops.
            currentListedCircle = circleList[0];
            nextListedCircle = circleList[1];
            markReached(*currentListedCircle);
            placeBall(currentListedCircle->transform().position());
        }
        setActive(currentCircle, false);
        setActive(nextCircle, false);
        setActive(thirdCircle, false);
        setActive(fourthCircle, false);
    }
    // Ends what an earlier game left running, such as a flight, a reset or the shrinking of the
    // arcs. StartGame therefore starts the clock after this call, not before.
    stopAllRoutines();
    UpdateUI();
}

void cd_GameController::onEnable() {
    // The first enable comes before Init; later ones follow a stop that ended every
    // routine, flights, resets and the clock among them.
    if (!isGameStarted || !enableInput)
        return;
    // The flight or reset that would have cleared these flags ended with the disable. Left set,
    // they would refuse each further tap or end the next flight after its first step.
    ballIsMoving = false;
    stopMovingBall = false;
    if (infinitGame) {
        placeBall(positionOf(currentCircle));
    } else {
        if (cd_CircleController* current = currentListedCircle.get())
            placeBall(current->transform().position());
        if (engine::TrailRenderer* trail = trailBall.get())
            trail->emitting = false;
        if (engine::SpriteRenderer* sprite = spriteBall.get())
            sprite->color = kWhite;
    }
    // The seconds already spent stay in the manager, so the count resumes from there. The first
    // pass counts a second at once.
    startRoutine(TimeCounter());
}

// The line of thirdCircle is not set here, because the circle above it is put in place only at the
// next arrival; by then thirdCircle has become nextCircle and gets its line. fourthCircle gets a
// zero offset, as no circle follows it.
void cd_GameController::UpdateNextCircleLine() {
    if (cd_CircleController* c = circleOf(currentCircle); c && nextCircle)
        c->SetNextCircleLine(positionOf(nextCircle) - positionOf(currentCircle));
    if (cd_CircleController* c = circleOf(nextCircle); c && thirdCircle)
        c->SetNextCircleLine(positionOf(thirdCircle) - positionOf(nextCircle));
    if (cd_CircleController* c = circleOf(fourthCircle))
        c->SetNextCircleLine(Vec3{});
}

void cd_GameController::UpdateNextCircleLineCircleListe() {
    // Writing i + 1 < size() rather than i < size() - 1 matters for an empty list, where the
    // unsigned subtraction would wrap round. The last circle's line is left as it is.
    for (size_t i = 0; i + 1 < circleList.size(); ++i) {
        cd_CircleController* here = circleList[i].get();
        cd_CircleController* next = circleList[i + 1].get();
        if (here && next)
            here->SetNextCircleLine(next->transform().position() - here->transform().position());
    }
}

void cd_GameController::StartGame() {
    if (!initialised_)
        Init();
    // played_ is still false for the first game, which uses the board as Init left it. From the
    // second game on, colours, flags, hop count and clock are put back before Init runs again.
    if (played_) {
        // Another game on this board: the course as it began.
        for (size_t i = 0; i < circleList.size() && i < centreColours_.size(); ++i)
            if (cd_CircleController* circle = circleList[i].get())
                if (engine::SpriteRenderer* centre = circle->centerRenderer.get())
                    centre->color = centreColours_[i];
        ballIsMoving = false;
        stopMovingBall = false;
        winCount = 0;
        if (m_GameManager)
            m_GameManager->timeSecoundSpend = 0;
        Init();
    }
    played_ = true;
    startRoutine(TimeCounter());
    isGameStarted = true;
}

void cd_GameController::QuitGame() {
    if (!isGameStarted || !enableInput)
        return; // not running, or its result is known
    // Stopping the routines comes first so that the clock can't report a loss for a game that was
    // left. With enableInput false, onEnable won't resume the game either.
    stopAllRoutines();
    isGameStarted = false;
    enableInput = false;
    ballIsMoving = false;
    if (m_GameManager)
        m_GameManager->timeSecoundSpend = 0;
    world().log().info(
        engine::cat(kType, " '", object().name(), "': the game was left, no result"));
}

engine::Routine cd_GameController::TimeCounter() {
    if (!m_GameManager) {
        logWiringError(*this, kType, "m_GameManager is not set");
        co_return;
    }
    // The second is counted before it is waited for. With a limit of 3 the display shows 2, 1 and
    // 0 at 0, 1 and 2 seconds, and the loss comes at 3 seconds. A limit of zero or less loses at
    // once.
    while (m_GameManager->timeSecoundSpend < m_GameManager->timeSecoundLimit) {
        ++m_GameManager->timeSecoundSpend;
        UpdateUI();
        co_await engine::WaitSeconds(1.0f);
    }
    m_GameManager->timeSecoundSpend = 0;
    // A flight under way isn't stopped by the loss and may still reach the last circle.
    // NextListedCircle reads this flag to keep that arrival from reporting a win.
    timeIsUp_ = true;
    trace("time is up: lost");
    m_GameManager->Loose();
    enableInput = false;
    co_await engine::NextFrame();
}

void cd_GameController::UpdateUI() {
    if (!m_GameManager)
        return logWiringError(*this, kType, "m_GameManager is not set");
    // indexOf gives -1 when there is no current circle, so the display then starts at 0; on the
    // first circle of five it reads 1 / 5.
    if (engine::Text* moves = txt_moves.get())
        moves->text = std::to_string(indexOf(currentListedCircle.get()) + 1) + " / " +
                      std::to_string(circleList.size());
    if (engine::Text* time = txt_time.get())
        time->text =
            std::to_string(m_GameManager->timeSecoundLimit - m_GameManager->timeSecoundSpend) +
            " Sec";
}

// ---- taps and flights ----

void cd_GameController::trace(const std::string& text) const {
    if (world().log().tracing())
        world().log().trace("circle-hop", text);
}

void cd_GameController::CheckTap() {
    if (!engine::EventSystem::primaryPointerDownOnScene(world()))
        return;
    // ballIsMoving stays true from take-off until arrival or until the reset after a border hit,
    // so a tap during the one-second penalty of a stopped flight is refused too.
    if (!enableInput || !isGameStarted || ballIsMoving) {
        trace(ballIsMoving ? "tap while the ball flies: not taken"
                           : "tap: not taken (the game has not started or is over)");
        return;
    }
    trace(engine::cat("hop ", winCount + loseCount + 1, " (", winCount, " rings reached, ",
                      loseCount, " misses)"));
    setActive(tutorial, false);
    startRoutine(infinitGame ? MoveBall() : MoveBallListedCircles());
}

engine::Routine cd_GameController::MoveBallListedCircles() {
    if (!nextListedCircle || !ball) {
        logWiringError(*this, kType, "a hop needs the ball and the next circle of the course");
        co_return;
    }
    if (engine::TrailRenderer* trail = trailBall.get())
        trail->emitting = true;
    ballIsMoving = true;
    float d = ballDistanceTo(nextListedCircle->transform().position());
    world().log().info(engine::cat("Start Moving ball => ", d));
    float timer = 0;
    while (d > kArrival) {
        flightStep(nextListedCircle->transform().position());
        co_await engine::WaitSeconds(0.01f);
        // The ball or the circle may have been destroyed during the wait, so both are checked
        // again before use. Clearing ballIsMoving here keeps later taps from being refused.
        if (!nextListedCircle || !ball) {
            logWiringError(*this, kType, "the hop's target circle or the ball is gone");
            ballIsMoving = false;
            co_return;
        }
        d = ballDistanceTo(nextListedCircle->transform().position());
        timer += world().time().deltaTime();
        // The time limit is tested before the hit flag, so a flight that is out of time completes
        // even if a border was just hit. Otherwise a hit beats an arrival in the same step,
        // because the flag is read before the loop tests the distance again.
        if (timer > kCourseFlightTime)
            d = 0; // the hop completes whatever else happened
        else if (stopMovingBall)
            co_return; // the reset routine takes over
    }
    // Takes the ball from wherever it stopped, up to 0.2 away or further after a timeout, to the
    // exact centre, so that errors don't add up from hop to hop.
    placeBall(nextListedCircle->transform().position());
    ballIsMoving = false;
    if (world().log().tracing())
        trace(engine::cat("ring ", indexOf(nextListedCircle.get()) + 1, " of ", circleList.size(),
                          " reached"));
    NextListedCircle();
    ++winCount;
    UpdateUI();
    co_await engine::NextFrame();
}

void cd_GameController::NextListedCircle() {
    currentListedCircle = nextListedCircle;
    cd_CircleController* reached = currentListedCircle.get();
    if (!reached)
        return;
    markReached(*reached);
    // This is the index of the circle after the one reached. In a course of five, reaching index 3
    // gives 4, the last target; reaching index 4 gives 5, which is past the end and finishes the
    // course.
    size_t a = static_cast<size_t>(indexOf(reached) + 1);
    if (a < circleList.size()) {
        nextListedCircle = circleList[a];
        return;
    }
    if (timeIsUp_) {
        // The last circle reached after the time ran out: the game was lost already.
        world().log().info("Course ended after the time limit: no win");
    } else if (m_GameManager) {
        trace("the last ring reached: won");
        m_GameManager->Win();
    } else {
        logWiringError(*this, kType, "m_GameManager is not set");
    }
    // Ends the clock as well, so no loss can follow a win. It has to come before
    // ClearAllCollisionLines, whose routines run on this component and would be stopped with the
    // rest.
    stopAllRoutines();
    enableInput = false;
    if (!timeIsUp_)
        ClearAllCollisionLines();
}

engine::Routine cd_GameController::MoveBall() {
    if (!nextCircle || !currentCircle || !thirdCircle || !fourthCircle || !ball) {
        logWiringError(*this, kType, "a hop needs the ball and the four circles");
        co_return;
    }
    if (engine::TrailRenderer* trail = trailBall.get())
        trail->emitting = true;
    ballIsMoving = true;
    float d = ballDistanceTo(positionOf(nextCircle));
    world().log().info(engine::cat("Start Moving ball => ", d));
    float timer = 0;
    while (d > kArrival) {
        flightStep(positionOf(nextCircle));
        co_await engine::WaitSeconds(0.01f);
        if (!nextCircle || !currentCircle || !thirdCircle || !fourthCircle || !ball) {
            logWiringError(*this, kType, "a circle of the column or the ball is gone");
            ballIsMoving = false;
            co_return;
        }
        d = ballDistanceTo(positionOf(nextCircle));
        timer += world().time().deltaTime();
        if (timer > kEndlessFlightTime) {
            // Too long: the hop completes on the target rather than leaving the ball
            // flagged as flying for the rest of the game.
            placeBall(positionOf(nextCircle));
            d = 0;
        } else if (stopMovingBall) {
            co_return;
        }
    }
    engine::Ref<engine::SceneObject> left = currentCircle;
    // The circle left behind scrolls with the others and carries the ball down as its child. This
    // must come before fourthCircle is moved: after an earlier hop the ball is still a child of
    // that circle and would be taken to the top with it.
    ball->transform().setParent(&left->transform(), true);
    // Two gaps above the circle just reached. With circles at y = 0, 3 and 6 and the hop going to
    // 3, the top is 3 + 2 * (6 - 3) = 9, one gap above thirdCircle.
    Vec3 top = positionOf(nextCircle) +
               Vec3{0, 2 * (positionOf(thirdCircle).y - positionOf(nextCircle).y), 0};
    fourthCircle->transform().setPosition(top);
    // The slots move up by one, each read before it is overwritten; the old currentCircle was kept
    // in left for the last assignment.
    currentCircle = nextCircle;
    nextCircle = thirdCircle;
    thirdCircle = fourthCircle;
    fourthCircle = left;
    // Taps are accepted again before the scroll has finished. A flight started meanwhile still
    // works because it reads the position of nextCircle on each step.
    ballIsMoving = false;
    trace(engine::cat("ring ", winCount + 1, " reached"));
    NextCircle();
    ++winCount;
    co_await engine::NextFrame();
}

void cd_GameController::NextCircle() {
    // The slots have already shifted, so currentCircle is the circle just reached. With it at y =
    // 3 and nextCircle at 6 the target is 3 - (6 - 3) = 0, the height of the circle the ball left.
    Vec3 target = positionOf(currentCircle) -
                  Vec3{0, positionOf(nextCircle).y - positionOf(currentCircle).y, 0};
    startRoutine(MoveCircles({0, -1}, target.xy()));
}

engine::Routine cd_GameController::MoveCircles(Vec2 direction, Vec2 target) {
    world().log().info(engine::cat("Start Moving circles => ",
                                   Vec2::distance(target, positionOf(currentCircle).xy())));
    const Vec2 along = direction.normalized();
    for (;;) {
        if (!currentCircle)
            co_return;
        Vec2 remaining = target - positionOf(currentCircle).xy();
        // The distance still to go, measured along the scroll direction; it turns negative once
        // the circle has passed its target.
        float ahead = Vec2::dot(remaining, along);
        // Arrived; or already past the target (another scroll carried it on), or no way
        // to get nearer along the direction.
        if (remaining.length() <= kScrollEnd || ahead <= 0)
            break;
        float length = world().time().deltaTime() * CircleTransitionSpeed * direction.length();
        // A step that would jump past the end window lands on the target instead.
        if (CircleTransitionSpeed <= 0 || length > ahead + kScrollEnd)
            length = ahead;
        Vec2 step = along * length;
        // The same step goes to all four slots, which keeps the gaps equal. The slots are read
        // afresh each time because a hop during the scroll shifts them.
        for (auto* slot : {&currentCircle, &nextCircle, &thirdCircle, &fourthCircle})
            if (engine::SceneObject* o = slot->get())
                o->transform().translate(Vec3{step.x, step.y, 0});
        co_await engine::WaitSeconds(0.01f);
    }
    // The circle left behind is now below the column, so its arc can change without touching the
    // ring the ball stands on.
    if (cd_CircleController* behind = circleOf(fourthCircle)) {
        behind->DrawRandomCollisionCircle();
        behind->RandomRotationSpeed();
    }
    UpdateNextCircleLine();
    co_await engine::NextFrame();
}

// ---- border hits ----

void cd_GameController::BallHitCircleBorder() {
    trace(engine::cat("miss: the ball hit a ring's border (", loseCount + 1, " misses)"));
    startRoutine(UpdateBallApperence(kRed));
    ++loseCount;
    // Only a request: the flight reads it after its current wait and returns, leaving ballIsMoving
    // set for the reset routine to clear.
    stopMovingBall = true;
    startRoutine(infinitGame ? ResetLevel() : ResetLevelCircleList());
}

engine::Routine cd_GameController::ResetLevel() {
    co_await engine::WaitSeconds(1.0f);
    // The ball returns to currentCircle, which changes only on arrival, so a miss costs no
    // progress. The flags are cleared after the move, so no new flight can start from the old
    // spot.
    placeBall(positionOf(currentCircle));
    ballIsMoving = false;
    stopMovingBall = false;
    co_await engine::NextFrame();
}

engine::Routine cd_GameController::ResetLevelCircleList() {
    co_await engine::WaitSeconds(1.0f);
    // Switched off before the ball is put back, so the jump to the circle leaves no trail; the
    // next flight switches it on again.
    if (engine::TrailRenderer* trail = trailBall.get())
        trail->emitting = false;
    if (cd_CircleController* current = currentListedCircle.get())
        placeBall(current->transform().position());
    ballIsMoving = false;
    stopMovingBall = false;
    // The fade to white starts 1.5 s after the hit. The fade to red takes about half a second, so
    // the two don't pull at the colour together.
    co_await engine::WaitSeconds(0.5f);
    startRoutine(UpdateBallApperence(kWhite));
    co_await engine::NextFrame();
}

engine::Routine cd_GameController::UpdateBallApperence(Color color) {
    for (int i = 0; i < 10; ++i) {
        // Each pass blends from the colour reached so far, by 0, 0.1 and so on up to 0.9. The
        // share of the old colour left is 1 * 0.9 * 0.8 * ... * 0.1, about 0.0004, so ten passes
        // come very close to the target colour without setting it exactly.
        if (engine::SpriteRenderer* sprite = spriteBall.get())
            sprite->color = Color::lerp(sprite->color, color, static_cast<float>(i) / 10.0f);
        co_await engine::WaitSeconds(0.05f);
    }
    co_await engine::NextFrame();
}

// ---- end of a course, spawning ----

void cd_GameController::ClearAllCollisionLines() {
    for (auto& ref : circleList) {
        cd_CircleController* circle = ref.get();
        if (!circle)
            continue;
        // The turning stops first, so the arc stands still while its points are taken away. The
        // routine is started on this controller, so disabling the controller also ends the
        // shrinking.
        circle->enableRotation = false;
        startRoutine(circle->CleanCollisionLine());
    }
}

void cd_GameController::SpawnCircle() {
    if (!circleTemplate)
        return logWiringError(*this, kType, "circleTemplate is not set");
    if (!thirdCircle)
        return logWiringError(*this, kType, "thirdCircle is not set");
    // The new object isn't put into one of the four slots, so hops don't aim at it and MoveCircles
    // doesn't move it by itself.
    world().instantiate(*circleTemplate, &thirdCircle->transform());
}

} // namespace game

// Lists what can be set and called by name. Values the game works out while running, such as
// currentListedCircle, ballIsMoving and isGameStarted, are left out, and the operations are plain
// methods, none of them a routine.
ROOMQUEST_REGISTER(game::cd_GameController, "cd_GameController") {
    using G = game::cd_GameController;
    t.field("m_GameManager", &G::m_GameManager).required("the game never starts or ends");
    t.field("circleTemplate", &G::circleTemplate)
        .requiredFor("the endless mode (infinitGame)", "no ring is made");
    t.field("winCount", &G::winCount);
    t.field("loseCount", &G::loseCount);
    t.field("infinitGame", &G::infinitGame);
    t.field("enableInput", &G::enableInput);
    t.field("currentCircle", &G::currentCircle);
    t.field("nextCircle", &G::nextCircle);
    t.field("thirdCircle", &G::thirdCircle)
        .requiredFor("the endless mode (infinitGame)", "no ring is made");
    t.field("fourthCircle", &G::fourthCircle);
    t.field("CircleTransitionSpeed", &G::CircleTransitionSpeed);
    t.field("circleList", &G::circleList);
    t.field("ball", &G::ball).required("there is no ball to hop");
    t.field("ballSpeed", &G::ballSpeed);
    t.field("trailBall", &G::trailBall);
    t.field("spriteBall", &G::spriteBall);
    t.field("txt_moves", &G::txt_moves);
    t.field("txt_time", &G::txt_time);
    t.field("tutorial", &G::tutorial);
    t.op("Init", &G::Init);
    t.op("StartGame", &G::StartGame);
    t.op("QuitGame", &G::QuitGame);
    t.op("NextListedCircle", &G::NextListedCircle);
    t.op("NextCircle", &G::NextCircle);
    t.op("BallHitCircleBorder", &G::BallHitCircleBorder);
    t.op("UpdateUI", &G::UpdateUI);
    t.op("UpdateNextCircleLine", &G::UpdateNextCircleLine);
    t.op("UpdateNextCircleLineCircleListe", &G::UpdateNextCircleLineCircleListe);
    t.op("ClearAllCollisionLines", &G::ClearAllCollisionLines);
    t.op("SpawnCircle", &G::SpawnCircle);
}
