// Circle-hop frames:
//   BM_EndlessGameFrame   one world frame of an endless game: four circles whose arcs
//                         turn every frame (their trigger colliders rebuilt in the
//                         physics world), the ball hopping on a tap every 40 frames,
//                         the column scrolling, border hits and resets
//   BM_TurningArcsFrame   one world frame of N circles whose arcs turn, no ball
//   BM_DrawCollisionArc   one new random arc (line and collider points)

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "games/circle_hop/cd_CircleController.h"
#include "games/circle_hop/cd_GameController.h"
#include "games/circle_hop/cd_GameManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

game::cd_CircleController* makeCircle(World& w, game::cd_GameController* controller, Vec2 at) {
    SceneObject* o = w.createObject("Circle");
    o->transform().setPosition(at);
    o->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    SceneObject* outline = w.createObject("Outline", &o->transform());
    outline->addComponent<LineRenderer>();
    SceneObject* arc = w.createObject("Arc", &o->transform());
    auto* line = arc->addComponent<LineRenderer>();
    auto* edge = arc->addComponent<EdgeCollider2D>();
    edge->setIsTrigger(true);
    auto* next = w.createObject("Next", &o->transform())->addComponent<LineRenderer>();
    auto* c = o->addComponent<game::cd_CircleController>();
    c->gameController = controller;
    c->enableRotation = true;
    c->rotationSpeed = 3;
    c->collisionLine = line;
    c->nextCircleLine = next;
    c->linesContener = outline;
    c->myArcCollider = edge;
    c->radius = 1;
    c->lineWidth = 0.05f;
    return c;
}

void BM_EndlessGameFrame(benchmark::State& state) {
    World w;
    auto* manager = w.assets().create<game::cd_GameManager>("manager");
    manager->timeSecoundLimit = 1 << 30;
    SceneObject* game = w.createObject("Game");
    auto* controller = game->addComponent<game::cd_GameController>();
    controller->m_GameManager = manager;
    controller->infinitGame = true;
    controller->ballSpeed = 8;
    controller->CircleTransitionSpeed = 6;
    Ref<SceneObject>* slots[4] = {&controller->currentCircle, &controller->nextCircle,
                                  &controller->thirdCircle, &controller->fourthCircle};
    for (int i = 0; i < 4; ++i)
        *slots[i] = &makeCircle(w, controller, {0, 3.0f * static_cast<float>(i)})->object();
    SceneObject* ball = w.createObject("Ball");
    ball->addComponent<Rigidbody2D>()->setGravityScale(0);
    ball->addComponent<CircleCollider2D>()->setRadius(0.15f);
    controller->ball = ball;
    controller->spriteBall = ball->addComponent<SpriteRenderer>();
    controller->trailBall = ball->addComponent<TrailRenderer>();
    w.step();
    controller->StartGame();
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 40 == 0)
            w.input().pointerDown({540, 960});
        else if (frame % 40 == 1)
            w.input().pointerUp({540, 960});
        w.step();
    }
    state.counters["hops"] = controller->winCount;
    state.counters["hits"] = controller->loseCount;
    w.shutdown();
}
BENCHMARK(BM_EndlessGameFrame);

void BM_TurningArcsFrame(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        makeCircle(w, nullptr,
                   {3.0f * static_cast<float>(i % 4), 3.0f * static_cast<float>(i / 4)});
    w.step();
    for (auto _ : state)
        w.step();
    state.SetItemsProcessed(state.iterations() * n);
    w.shutdown();
}
BENCHMARK(BM_TurningArcsFrame)->Arg(4)->Arg(16);

void BM_DrawCollisionArc(benchmark::State& state) {
    World w;
    game::cd_CircleController* c = makeCircle(w, nullptr, {});
    w.step();
    for (auto _ : state) {
        c->DrawRandomCollisionCircle();
        benchmark::DoNotOptimize(c->collisionLine->positionCount());
    }
    w.shutdown();
}
BENCHMARK(BM_DrawCollisionArc);

} // namespace
