// World frames of the turret game with bullets in flight: a row of bullet turrets fires
// upwards into a wall 10 units away (tagged "Wall"); a bullet flies 2 s (120 frames at
// 60 fps) and vanishes at the wall. Each frame `Arg` turrets fire, as taps would make
// them, so about 120 × Arg bullets are in flight: every frame has spawns (template
// instantiation, launch impulse), the physics step with its trigger notices, the
// bullets that vanish, and the controller's frame.
//
// BM_TurretBox2D is the floor beside it: the same bullets as Box2D bodies of their own
// (a sensor circle each, launched by the same impulse, taken away when they touch the
// wall), stepped as the world steps physics.

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/turret/ps_Bullet.h"
#include "games/turret/ps_GameController.h"
#include "games/turret/ps_GameManger.h"
#include "games/turret/ps_Turret.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kFlightFrames = 120;

struct Game {
    engine::World world;
    std::vector<game::ps_Turret*> turrets;
    size_t next = 0;

    // Enough turrets, 0.5 apart, that bullets of one column never touch each other.
    explicit Game(int perFrame) {
        auto& assets = world.assets();
        auto* speed = assets.create<game::IntVariable>("bulletSpeed");
        speed->Value(5);
        auto* manager = assets.create<game::ps_GameManger>("ps_GameManger");
        manager->onWinGame = assets.create<game::GameEvent>("onWinGame");
        auto* bullet = assets.create<engine::ObjectTemplate>("bullet");
        bullet->builder = [speed](engine::World& w, engine::Transform* parent) {
            engine::SceneObject* o = w.createObject("Bullet", parent);
            o->setTag("Bullet");
            auto* c = o->addComponent<engine::CircleCollider2D>();
            c->setRadius(0.08f);
            c->setIsTrigger(true);
            auto* rb = o->addComponent<engine::Rigidbody2D>();
            rb->setGravityScale(0);
            o->addComponent<engine::SpriteRenderer>();
            auto* b = o->addComponent<game::ps_Bullet>();
            b->myBody = rb;
            b->speed = speed;
            return o;
        };
        const int columns = 10 * (perFrame > 0 ? perFrame : 1);
        engine::World::Batch batch(world);
        for (int i = 0; i < columns; ++i) {
            engine::SceneObject* o = world.createObject("Turret " + std::to_string(i));
            o->transform().setPosition(engine::Vec2{0.5f * static_cast<float>(i), 0});
            auto* t = o->addComponent<game::ps_Turret>();
            t->bulletTemplate = bullet;
            t->spawnPos = world.createObject("Spawn", &o->transform());
            t->currentTurretActive = world.createObject("Selected", &o->transform());
            turrets.push_back(t);
        }
        engine::SceneObject* wall = world.createObject("Top");
        wall->setTag("Wall");
        wall->transform().setPosition(engine::Vec2{0.25f * static_cast<float>(columns), 10.08f});
        wall->addComponent<engine::BoxCollider2D>()->setSize(
            {0.5f * static_cast<float>(columns) + 1, 0.1f});
        engine::SceneObject* g = world.createObject("Game");
        auto* controller = g->addComponent<game::ps_GameController>();
        controller->m_GameManager = manager;
        controller->nextTurretIndex = assets.create<game::IntVariable>("nextTurretIndex");
        controller->wallColor = assets.create<game::ColorVariable>("wallColor");
        controller->wall =
            world.createObject("Frame", &g->transform())->addComponent<engine::SpriteRenderer>();
        for (auto* t : turrets)
            controller->turretList.emplace_back(t);
    }

    void frame(int perFrame) {
        for (int i = 0; i < perFrame; ++i) {
            turrets[next]->Shoot();
            next = (next + 1) % turrets.size();
        }
        world.step();
    }
};

// Frame time per bullet in flight, as a rate counter.
void countPerBullet(benchmark::State& state, double bullets) {
    state.counters["bullets_in_flight"] = bullets;
    // Flat when nothing costs more per bullet as bullets add up.
    if (bullets > 0)
        state.counters["s_per_bullet"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * bullets,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TurretFrame(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Game game(perFrame);
    for (int i = 0; i < 2 * kFlightFrames; ++i)
        game.frame(perFrame);
    for (auto _ : state)
        game.frame(perFrame);
    countPerBullet(state,
                   static_cast<double>(game.world.findObjectsOfType<game::ps_Bullet>().size()));
}
// About 120, 600, 2,400 and 5,000 bullets in flight.
BENCHMARK(BM_TurretFrame)->Arg(0)->Arg(1)->Arg(5)->Arg(20)->Arg(42)->Unit(benchmark::kMicrosecond);

void BM_TurretBox2D(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    const int columns = 10 * (perFrame > 0 ? perFrame : 1);
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(false);
    b2BodyDef wallDef;
    wallDef.position.Set(0.25f * static_cast<float>(columns), 10.08f);
    b2PolygonShape wallShape;
    wallShape.SetAsBox((0.5f * static_cast<float>(columns) + 1) / 2, 0.05f);
    b2Body* wall = world.CreateBody(&wallDef);
    wall->CreateFixture(&wallShape, 0);
    // Bullets that touched the wall, taken away after the step.
    struct Spent : b2ContactListener {
        b2Body* wall;
        std::vector<b2Body*> bodies;
        void BeginContact(b2Contact* c) override {
            b2Body* a = c->GetFixtureA()->GetBody();
            b2Body* b = c->GetFixtureB()->GetBody();
            if (a == wall || b == wall)
                bodies.push_back(a == wall ? b : a);
        }
    } spent;
    spent.wall = wall;
    world.SetContactListener(&spent);
    b2CircleShape bullet;
    bullet.m_radius = 0.08f;
    b2FixtureDef fd;
    fd.shape = &bullet;
    fd.isSensor = true;
    fd.density = 1;
    int next = 0;
    const double frame = 1.0 / 60, fixedStep = 0.02;
    double due = 0;
    auto step = [&] {
        for (int i = 0; i < perFrame; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.position.Set(0.5f * static_cast<float>(next), 0);
            next = (next + 1) % columns;
            b2Body* b = world.CreateBody(&def);
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            md.mass = 1;
            b->SetMassData(&md);
            b->ApplyLinearImpulseToCenter(b2Vec2(0, 5), true);
        }
        due += frame;
        for (; due >= fixedStep; due -= fixedStep) {
            world.Step(static_cast<float>(fixedStep), 8, 3);
            std::sort(spent.bodies.begin(), spent.bodies.end());
            spent.bodies.erase(std::unique(spent.bodies.begin(), spent.bodies.end()),
                               spent.bodies.end());
            for (b2Body* b : spent.bodies)
                world.DestroyBody(b);
            spent.bodies.clear();
        }
    };
    for (int i = 0; i < 2 * kFlightFrames; ++i)
        step();
    for (auto _ : state)
        step();
    countPerBullet(state, static_cast<double>(world.GetBodyCount() - 1));
}
BENCHMARK(BM_TurretBox2D)->Arg(1)->Arg(5)->Arg(20)->Arg(42)->Unit(benchmark::kMicrosecond);

} // namespace
