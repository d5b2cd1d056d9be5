#pragma once
// Runs one circle-hop game. A tap (anywhere) launches the ball from the centre of the
// circle it stands on straight to the centre of the next one; a circle whose arc the
// ball touches reports a border hit, which turns the ball red and puts it back on
// its circle after one second. The timer counts whole seconds up to the manager's
// limit, which loses the game.
//
// Course mode (infinitGame false): the circles of circleList in order; reaching the
// last one wins, the arcs then stop and shrink away. Endless mode: four circles in
// one column (currentCircle at the bottom, then nextCircle, thirdCircle,
// fourthCircle, equal gaps) are recycled: after each hop the column scrolls down by
// one gap and the circle left behind gets a new arc and speed; it is moved to the top
// at the next arrival. Endless mode has no win.
//
// The ball and the circles' own objects are never rotated or scaled; flights,
// scrolls and line offsets work in world directions, distances in the board plane.
// A flight step moves the ball towards the target by frame time x ballSpeed and waits
// 0.01 second.
//
// Where the rules leave a hole, the controller closes it:
// - a flight that has not arrived after its time (2.5 s in course mode, 3 s in
//   endless mode) completes the hop at the target, so the game never waits forever
//   for a ball that cannot arrive;
// - a scroll whose step would jump past the end window ends on the target, and a
//   scroll that finds the current circle already past its target ends there;
// - a course-mode arrival after the time has run out does not report a win (the
//   game is already lost);
// - disabling the component (or hiding its object) stops its routines, the clock
//   among them; enabled again while its game still runs, it goes on where it stood:
//   the ball back on its circle, no flight under way, the clock counting again;
// - QuitGame ends a running game without a result (the players left it), and a
//   StartGame after a game (ended or left) plays afresh: the course's circles as they
//   began, the ball on the first one, the clock full. StartGame may come before the
//   board's first frame: the board is set up first.

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class ObjectTemplate;
class SpriteRenderer;
class Text;
class TrailRenderer;
} // namespace engine

namespace game {

class cd_CircleController;
class cd_GameManager;

class cd_GameController : public engine::Component {
public:
    cd_GameManager* m_GameManager = nullptr;
    engine::ObjectTemplate* circleTemplate = nullptr;
    int winCount = 0;
    int loseCount = 0;
    bool infinitGame = false;
    bool enableInput = false;
    // Endless mode, from bottom to top.
    engine::Ref<engine::SceneObject> currentCircle;
    engine::Ref<engine::SceneObject> nextCircle;
    engine::Ref<engine::SceneObject> thirdCircle;
    engine::Ref<engine::SceneObject> fourthCircle;
    // Units a second.
    float CircleTransitionSpeed = 0;
    // Course mode: the course in order.
    std::vector<engine::Ref<cd_CircleController>> circleList;
    engine::Ref<cd_CircleController> currentListedCircle;
    engine::Ref<cd_CircleController> nextListedCircle;
    engine::Ref<engine::SceneObject> ball;
    float ballSpeed = 0;
    bool ballIsMoving = false;
    bool stopMovingBall = false;
    engine::Ref<engine::TrailRenderer> trailBall;
    engine::Ref<engine::SpriteRenderer> spriteBall;
    engine::Ref<engine::Text> txt_moves;
    engine::Ref<engine::Text> txt_time;
    engine::Ref<engine::SceneObject> tutorial;
    bool isGameStarted = false;

    void Init();
    void StartGame();
    // The per-frame tap check.
    void CheckTap();
    engine::Routine MoveBallListedCircles();
    engine::Routine MoveBall();
    void NextListedCircle();
    void NextCircle();
    engine::Routine MoveCircles(engine::Vec2 direction, engine::Vec2 target);
    void BallHitCircleBorder();
    engine::Routine ResetLevel();
    engine::Routine ResetLevelCircleList();
    engine::Routine UpdateBallApperence(engine::Color color);
    void UpdateUI();
    void UpdateNextCircleLine();
    void UpdateNextCircleLineCircleListe();
    void ClearAllCollisionLines();
    void SpawnCircle();
    engine::Routine TimeCounter();

    // Ends the running game without a result.
    void QuitGame();

    void start() override {
        if (!initialised_)
            Init();
    }
    void update() override { CheckTap(); }
    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }

private:
    void trace(const std::string& text) const;
    // One flight step towards `target`.
    void flightStep(engine::Vec3 target);
    // The ball onto a point of the board (its own depth kept).
    void placeBall(engine::Vec3 at);
    float ballDistanceTo(engine::Vec3 target) const;
    int indexOf(const cd_CircleController* circle) const;

    // The time ran out: a late arrival no longer wins.
    bool timeIsUp_ = false;
    bool initialised_ = false;
    // A game was started since the board was set up.
    bool played_ = false;
    // The centre colour of each circle of circleList as the board began.
    std::vector<engine::Color> centreColours_;
};

} // namespace game
