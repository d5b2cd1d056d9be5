/*
 * Builds a small turret row in code and lets a test drive it with simulated taps. The constructor
 * creates the shared variables, events and shot templates; build() then makes the turrets and the
 * controller that point at them. A test steps the world, calls tap() or lets time run, and reads
 * the outcome through the counters and the query helpers. Shots are made by the template builders
 * when a template is instantiated, so settings changed after construction still reach later shots.
 */
#pragma once
// A turret game for tests, built as a scene author builds it: turrets with a spawn
// point and a "selected" marker as children, a controller with the wall's sprite,
// templates for the bullet (tagged "Bullet", trigger circle, body, ps_Bullet), the
// target (trigger circle, body, sprite, ps_Target) and a solid block, and walls tagged
// "Wall". Nothing falls: bodies have no gravity.
//
// Targets are launched along +x from x = -3 at 2 units a second, on the line y = 0.

#include "tests/support/TestWorld.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/turret/ps_Bullet.h"
#include "games/turret/ps_GameController.h"
#include "games/turret/ps_GameManger.h"
#include "games/turret/ps_Target.h"
#include "games/turret/ps_Turret.h"

#include <string>
#include <vector>

namespace test {

using TurretType = game::ps_Turret::TurretType;

class TurretGame : public TestWorld {
protected:
    // Indexed by the number of lives left: a target with 2 lives shows kLives[2], and after one
    // hit kLives[1].
    static constexpr engine::Color kLives[3] = {
        {0.2f, 0.2f, 0.2f, 1}, {1, 0.6f, 0, 1}, {1, 0.1f, 0.1f, 1}};
    // Grey, so that neither the green of a hit nor the red of a miss can be mistaken for the
    // starting colour.
    static constexpr engine::Color kWallStart{0.5f, 0.5f, 0.5f, 1};

    TurretGame() {
        index = world.assets().create<game::IntVariable>("nextTurretIndex");
        index->onChange.add([this] { ++indexNotices; });
        wallColor = world.assets().create<game::ColorVariable>("wallColor");
        // Set before the listener below is added, so this write cannot count in wallNotices.
        wallColor->Value(kWallStart);
        wallColor->onChange.add([this] { ++wallNotices; });
        bulletSpeed = world.assets().create<game::IntVariable>("bulletSpeed");
        bulletSpeed->Value(10);
        targetSpeed = world.assets().create<game::IntVariable>("targetSpeed");
        targetSpeed->Value(2);
        win = world.assets().create<game::GameEvent>("onWinGame");
        win->RegisterDelegate(engine::Delegate<>::make([this] { ++wins; }));
        manager = world.assets().create<game::ps_GameManger>("ps_GameManger");
        manager->onWinGame = win;
        manager->onLoseGame = world.assets().create<game::GameEvent>("onLoseGame");

        bullet = world.assets().create<engine::ObjectTemplate>("bullet");
        // The lambda captures the fixture and runs later, once for each bullet, so it reads the
        // fields as they are at that moment.
        bullet->builder = [this](engine::World& w, engine::Transform* parent) {
            engine::SceneObject* o = w.createObject("Bullet", parent);
            o->setTag("Bullet");
            auto* c = o->addComponent<engine::CircleCollider2D>();
            c->setRadius(0.1f);
            c->setIsTrigger(true);
            auto* b = o->addComponent<game::ps_Bullet>();
            b->myBody = body(o);
            b->speed = bulletSpeed;
            return o;
        };
        target = world.assets().create<engine::ObjectTemplate>("target");
        target->builder = [this](engine::World& w, engine::Transform* parent) {
            engine::SceneObject* o = w.createObject("Target", parent);
            auto* c = o->addComponent<engine::CircleCollider2D>();
            c->setRadius(0.3f);
            c->setIsTrigger(true);
            auto* t = o->addComponent<game::ps_Target>();
            t->myBody = body(o);
            t->myBodyRenderer = o->addComponent<engine::SpriteRenderer>();
            t->speed = targetSpeed;
            // Read when the target is built: a test may set lives in its body, after the
            // constructor has run, and the next target launched gets the new number.
            t->lives = lives;
            t->livesLevelColor = colours;
            t->wallColor = wallColor;
            return o;
        };
        solid = world.assets().create<engine::ObjectTemplate>("solid");
        // Not a trigger and without ps_Target, which also makes it useful as a wrong
        // targetTemplate in the wiring test.
        solid->builder = [this](engine::World& w, engine::Transform* parent) {
            engine::SceneObject* o = w.createObject("Solid", parent);
            o->addComponent<engine::BoxCollider2D>()->setSize({0.5f, 0.5f});
            body(o);
            return o;
        };
    }

    // Without gravity a shot keeps its straight line, so tests can work out arrival times: from x
    // = -3 at 2 units a second a target's centre is at x = 0 after 1.5 s.
    static engine::Rigidbody2D* body(engine::SceneObject* o) {
        auto* b = o->addComponent<engine::Rigidbody2D>();
        b->setGravityScale(0);
        return b;
    }

    struct TurretLayout {
        TurretType type;
        engine::Vec2 at;
        // Becomes the turret's up axis, along which its shots leave. The default points along +y;
        // launcher() uses {1, 0} to fire to the right.
        engine::Vec2 up{0, 1};
    };

    // The turrets in firing order and the controller; built in one batch, as a scene is.
    game::ps_GameController* build(const std::vector<TurretLayout>& layouts) {
        // Stays open until the function returns, so each object made here is also wired inside the
        // batch. Call build() once per test: turrets is appended to, not cleared.
        engine::World::Batch batch(world);
        for (size_t i = 0; i < layouts.size(); ++i) {
            engine::SceneObject* o = world.createObject("Turret " + std::to_string(i));
            o->transform().setPosition(layouts[i].at);
            o->transform().setUp(layouts[i].up);
            auto* t = o->addComponent<game::ps_Turret>();
            t->type = layouts[i].type;
            t->bulletTemplate = bullet;
            t->targetTemplate = target;
            t->solideTemplate = solid;
            // Fired shots become children of this object, which is what shotsUnder() counts.
            t->spawnPos = world.createObject("Spawn", &o->transform());
            t->currentTurretActive = world.createObject("Selected", &o->transform());
            turrets.push_back(t);
        }
        engine::SceneObject* o = world.createObject("Game");
        controller = o->addComponent<game::ps_GameController>();
        controller->m_GameManager = manager;
        controller->nextTurretIndex = index;
        controller->wallColor = wallColor;
        controller->wall = world.createObject("Wall sprite", &o->transform())
                               ->addComponent<engine::SpriteRenderer>();
        // Same order as the layouts, so turrets[i], layouts[i] and the value i of nextTurretIndex
        // all mean the same turret.
        for (auto* t : turrets)
            controller->turretList.emplace_back(t);
        return controller;
    }

    // The position is the centre of the box: at x = 4 with a width of 0.5 the left face is at
    // 3.75. A tag other than "Wall" gives a solid block that does not count as a miss.
    engine::SceneObject* wall(engine::Vec2 at, engine::Vec2 size, const char* tag = "Wall") {
        engine::SceneObject* o = world.createObject(std::string("Wall ") + tag);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider2D>()->setSize(size);
        return o;
    }

    // The usual row: a target launcher on the left aimed along +x.
    static TurretLayout launcher() { return {TurretType::TARGET, {-3, 0}, {1, 0}}; }

    // Press and release each get their own step, so the next tap is a new press and not a pointer
    // still held down. One tap therefore moves the game on by two frames.
    void tap() {
        world.input().pointerDown({500, 500});
        world.step();
        world.input().pointerUp({500, 500});
        world.step();
    }

    // Which turrets show their marker.
    std::vector<bool> marked() const {
        std::vector<bool> out;
        for (auto* t : turrets)
            out.push_back(t->currentTurretActive->activeSelf());
        return out;
    }

    // Searches the world afresh at each call. The pointers are raw and a step may destroy a
    // target, so ask again after time has moved on.
    std::vector<game::ps_Target*> targets() const {
        return world.findObjectsOfType<game::ps_Target>();
    }
    std::vector<game::ps_Bullet*> bullets() const {
        return world.findObjectsOfType<game::ps_Bullet>();
    }
    // Counts the shots of one turret that still exist, whatever their kind. The turret's spawnPos
    // must be set.
    int shotsUnder(size_t turret) const {
        return turrets[turret]->spawnPos->transform().childCount();
    }

    int lives = 2;
    std::vector<engine::Color> colours{kLives[0], kLives[1], kLives[2]};
    game::IntVariable* index = nullptr;
    game::ColorVariable* wallColor = nullptr;
    game::IntVariable* bulletSpeed = nullptr;
    game::IntVariable* targetSpeed = nullptr;
    game::GameEvent* win = nullptr;
    game::ps_GameManger* manager = nullptr;
    engine::ObjectTemplate* bullet = nullptr;
    engine::ObjectTemplate* target = nullptr;
    engine::ObjectTemplate* solid = nullptr;
    std::vector<game::ps_Turret*> turrets;
    game::ps_GameController* controller = nullptr;
    // Totals since the fixture was made. A test interested in one step takes the value before it
    // and compares the difference, as the miss test does with indexNotices.
    int wins = 0, indexNotices = 0, wallNotices = 0;
};

} // namespace test
