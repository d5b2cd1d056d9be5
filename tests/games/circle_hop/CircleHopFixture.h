#pragma once
// Circle-hop scenes for tests, built as a scene author builds them: each circle an
// object with a kinematic body and the circle component, its outline, arc (line and
// trigger edge collider on one child), next-circle line, tinted centre and particles
// on children; a ball with a dynamic body (no gravity), a small circle collider, a
// sprite and a trail; a controller with its texts and tutorial object; the manager
// asset with its win and loss events counted, reporting to a mission flow.

#include "tests/support/TestWorld.h"

#include "engine/animation/AnimatorController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/circle_hop/cd_CircleController.h"
#include "games/circle_hop/cd_GameController.h"
#include "games/circle_hop/cd_GameManager.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "speech/SpeechGlobalManager.h"

#include <string>
#include <vector>

namespace test {

class CircleHop : public TestWorld {
protected:
    static constexpr engine::Color kBlue{0.2f, 0.5f, 1, 1};

    CircleHop() {
        win = world.assets().create<game::GameEvent>("onWinGame");
        lose = world.assets().create<game::GameEvent>("onLoseGame");
        win->RegisterDelegate(engine::Delegate<>::make([this] { ++wins; }));
        lose->RegisterDelegate(engine::Delegate<>::make([this] { ++losses; }));
        manager = world.assets().create<game::cd_GameManager>("cd_GameManager");
        manager->onWinGame = win;
        manager->onLoseGame = lose;
        manager->timeSecoundLimit = 60;

        missions = world.assets().create<game::MissionManager>("missions");
        mission = world.assets().create<game::MissionData>("mission");
        mission->gameState = world.assets().create<game::IntVariable>("gameState");
        auto* sequencer = world.assets().create<game::SpeechGlobalManager>("sequencer");
        speech = world.assets().create<game::AnimatorControllerVariable>("auto");
        sequencer->autoSpeechAnimatorController = speech;
        missions->m_SpeechGlobalManager = sequencer;
        missions->currentMissionData = mission;
        manager->m_MissionManager = missions;
        manager->AIOnWinSpeech = world.assets().create<engine::AnimatorController>("win");
        manager->AIOnLooseSpeech = world.assets().create<engine::AnimatorController>("loss");
        log.clear(); // what the assets said when enabled half-wired
    }

    // A circle at `at`; its arc turns `speed` degrees a frame before the speed draw.
    game::cd_CircleController* circle(const std::string& name, engine::Vec2 at, float speed = 0,
                                      bool turning = false) {
        engine::SceneObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Kinematic);
        auto* outline = world.createObject("Outline", &o->transform());
        outline->addComponent<engine::LineRenderer>();
        auto* arc = world.createObject("Arc", &o->transform());
        auto* arcLine = arc->addComponent<engine::LineRenderer>();
        arcLine->startWidth = 0.05f;
        arcLine->setPositionCount(5);
        auto* arcCollider = arc->addComponent<engine::EdgeCollider2D>();
        arcCollider->setIsTrigger(true);
        auto* next =
            world.createObject("Next", &o->transform())->addComponent<engine::LineRenderer>();
        next->useWorldSpace = false;
        next->setPositionCount(2);
        auto* centre =
            world.createObject("Centre", &o->transform())->addComponent<engine::SpriteRenderer>();
        auto* particles = world.createObject("Particles", &o->transform())
                              ->addComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;

        auto* c = o->addComponent<game::cd_CircleController>();
        c->gameController = controller;
        c->enableRotation = turning;
        c->rotationSpeed = speed;
        c->collisionLine = arcLine;
        c->nextCircleLine = next;
        c->linesContener = outline;
        c->myArcCollider = arcCollider;
        c->segments = 360;
        c->radius = 1;
        c->lineWidth = 0.1f;
        c->myParticles = particles;
        c->centerRenderer = centre;
        c->blueColor = kBlue;
        circles.push_back(c);
        return c;
    }

    engine::SceneObject* makeBall(engine::Vec2 at = {}) {
        ball = world.createObject("Ball");
        ball->transform().setPosition(at);
        auto* body = ball->addComponent<engine::Rigidbody2D>();
        body->setGravityScale(0);
        ball->addComponent<engine::CircleCollider2D>()->setRadius(0.15f);
        ballSprite = ball->addComponent<engine::SpriteRenderer>();
        trail = ball->addComponent<engine::TrailRenderer>();
        return ball;
    }

    // The controller, made first so that circles can name it; wire() fills it in.
    void makeController() {
        engine::SceneObject* o = world.createObject("Game");
        moves = world.createObject("Moves", &o->transform())->addComponent<engine::Text>();
        time = world.createObject("Time", &o->transform())->addComponent<engine::Text>();
        hint = world.createObject("Tutorial", &o->transform());
        controller = o->addComponent<game::cd_GameController>();
        controller->m_GameManager = manager;
        controller->ballSpeed = 5;
        controller->CircleTransitionSpeed = 4;
        controller->txt_moves = moves;
        controller->txt_time = time;
        controller->tutorial = hint;
    }

    void wireBall() {
        controller->ball = ball;
        controller->spriteBall = ballSprite;
        controller->trailBall = trail;
    }

    // A course of circles one above the other, `gap` apart, from the origin up.
    void course(int count, float gap = 3) {
        makeController();
        for (int i = 0; i < count; ++i)
            controller->circleList.emplace_back(
                circle("Circle " + std::to_string(i), {0, gap * static_cast<float>(i)}));
        makeBall();
        wireBall();
    }

    // The endless column: four circles `gap` apart from the origin up.
    void column(float gap = 3) {
        makeController();
        controller->infinitGame = true;
        engine::Ref<engine::SceneObject>* slots[4] = {
            &controller->currentCircle, &controller->nextCircle, &controller->thirdCircle,
            &controller->fourthCircle};
        for (int i = 0; i < 4; ++i)
            *slots[i] =
                &circle("Column " + std::to_string(i), {0, gap * static_cast<float>(i)})->object();
        makeBall();
        wireBall();
    }

    // Init on the first frame, then the game starts.
    void begin() {
        frames(1);
        controller->StartGame();
    }

    void tap() {
        world.input().pointerDown({540, 960});
        frames(1);
        world.input().pointerUp({540, 960});
    }

    engine::Vec2 ballAt() const { return ball->transform().position().xy(); }
    static engine::Vec2 at(const game::cd_CircleController* c) {
        return c->transform().position().xy();
    }

    game::GameEvent* win = nullptr;
    game::GameEvent* lose = nullptr;
    int wins = 0, losses = 0;
    game::cd_GameManager* manager = nullptr;
    game::MissionManager* missions = nullptr;
    game::MissionData* mission = nullptr;
    game::AnimatorControllerVariable* speech = nullptr;
    game::cd_GameController* controller = nullptr;
    std::vector<game::cd_CircleController*> circles;
    engine::SceneObject* ball = nullptr;
    engine::SpriteRenderer* ballSprite = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::Text* moves = nullptr;
    engine::Text* time = nullptr;
    engine::SceneObject* hint = nullptr;
};

} // namespace test
