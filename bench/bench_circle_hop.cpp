// Circle-hop frames:
//   BM_EndlessGameFrame      one world frame of an endless game: four circles whose
//                            arcs turn every frame, the ball hopping on a tap every 40
//                            frames, the column scrolling, border hits and resets
//   BM_TurningArcsFrame      one world frame of N circles whose arcs turn, no ball:
//                            each arc of two edges or more a trigger edge set (one
//                            bound, no fixture) on a body of its own that follows it
//                            by SetTransform
//   BM_TurningArcsPerEdge    the same world with each arc kept as one trigger edge
//                            fixture per segment (the physics world's path for a
//                            single edge), to show what the edge sets save
//   BM_TurningArcsBox2D      the floor of the per-edge form: the same arcs (points,
//                            places, speeds) as edge fixtures on Box2D bodies of their
//                            own, turned by SetTransform before each physics step that
//                            frame time brings
//   BM_TurningArcsBox2DSets  the floor of the set form: the same bodies without
//                            fixtures, turned the same way, and before each step one
//                            query of the world's tree over each arc's bound
//   BM_DrawCollisionArc      one new random arc (line and collider points)

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "games/circle_hop/cd_CircleController.h"
#include "games/circle_hop/cd_GameController.h"
#include "games/circle_hop/cd_GameManager.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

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

std::vector<game::cd_CircleController*> turningCircles(World& w, int n) {
    std::vector<game::cd_CircleController*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(makeCircle(
            w, nullptr, {3.0f * static_cast<float>(i % 4), 3.0f * static_cast<float>(i / 4)}));
    w.step();
    return out;
}

// With `minEdgesForSet` 0 the physics world keeps its own threshold.
void turningArcsFrame(benchmark::State& state, int minEdgesForSet) {
    World w;
    if (minEdgesForSet > 0)
        w.system<Physics2D>().triggerEdgeSetMinEdges = minEdgesForSet;
    const int n = static_cast<int>(state.range(0));
    turningCircles(w, n);
    for (auto _ : state)
        w.step();
    state.SetItemsProcessed(state.iterations() * n);
    w.shutdown();
}

void BM_TurningArcsFrame(benchmark::State& state) {
    turningArcsFrame(state, 0); // the physics world's own choice
}
BENCHMARK(BM_TurningArcsFrame)->Arg(4)->Arg(16);

void BM_TurningArcsPerEdge(benchmark::State& state) {
    turningArcsFrame(state, INT_MAX);
}
BENCHMARK(BM_TurningArcsPerEdge)->Arg(4)->Arg(16);

// The arcs the game drew, read from its world, as Box2D bodies at their circles; with
// `fixtures`, one edge fixture per segment on each.
struct RawArcs {
    struct Arc {
        b2Body* body;
        float degrees, speed;
        b2Vec2 centre; // of the points, in the body's frame
        float radius;  // about it
    };
    b2World box2d{b2Vec2(0, 0)};
    std::vector<Arc> arcs;

    RawArcs(int n, bool fixtures) {
        World w;
        for (game::cd_CircleController* c : turningCircles(w, n)) {
            b2BodyDef def;
            Vec3 at = c->transform().position();
            def.position.Set(at.x, at.y);
            Arc arc{box2d.CreateBody(&def), c->myArcCollider->transform().eulerAngles().z,
                    c->rotationSpeed, b2Vec2_zero, 0};
            const auto& points = c->myArcCollider->points();
            b2AABB box{b2Vec2(points[0].x, points[0].y), b2Vec2(points[0].x, points[0].y)};
            for (Vec2 p : points)
                box.Combine(b2AABB{b2Vec2(p.x, p.y), b2Vec2(p.x, p.y)});
            arc.centre = box.GetCenter();
            for (Vec2 p : points)
                arc.radius = std::max(arc.radius, b2Distance(arc.centre, b2Vec2(p.x, p.y)));
            for (size_t i = 0; fixtures && i + 1 < points.size(); ++i) {
                b2EdgeShape edge;
                edge.SetTwoSided(b2Vec2(points[i].x, points[i].y),
                                 b2Vec2(points[i + 1].x, points[i + 1].y));
                b2FixtureDef fd;
                fd.shape = &edge;
                fd.isSensor = true;
                arc.body->CreateFixture(&fd);
            }
            arcs.push_back(arc);
        }
        w.shutdown();
    }

    // Frames of 1/60 s; a physics step of 0.02 s whenever one is due, as the world
    // does, with `beforeStep` just before it.
    template <class F> void run(benchmark::State& state, F beforeStep) {
        const double frame = 1.0 / 60, fixedStep = 0.02;
        double due = 0;
        for (auto _ : state) {
            for (Arc& a : arcs)
                a.degrees += a.speed;
            due += frame;
            for (; due >= fixedStep; due -= fixedStep) {
                for (Arc& a : arcs)
                    a.body->SetTransform(a.body->GetPosition(), a.degrees * kDeg2Rad);
                beforeStep();
                box2d.Step(static_cast<float>(fixedStep), 8, 3);
            }
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(arcs.size()));
    }
};

void BM_TurningArcsBox2D(benchmark::State& state) {
    RawArcs raw(static_cast<int>(state.range(0)), true);
    raw.run(state, [] {});
}
BENCHMARK(BM_TurningArcsBox2D)->Arg(4)->Arg(16);

void BM_TurningArcsBox2DSets(benchmark::State& state) {
    RawArcs raw(static_cast<int>(state.range(0)), false);
    struct Count : b2QueryCallback {
        int found = 0;
        bool ReportFixture(b2Fixture*) override {
            ++found;
            return true;
        }
    } count;
    raw.run(state, [&] {
        for (const RawArcs::Arc& a : raw.arcs) {
            b2Vec2 c = b2Mul(a.body->GetTransform(), a.centre), r(a.radius, a.radius);
            raw.box2d.QueryAABB(&count, b2AABB{c - r, c + r});
        }
    });
    benchmark::DoNotOptimize(count.found);
}
BENCHMARK(BM_TurningArcsBox2DSets)->Arg(4)->Arg(16);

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
