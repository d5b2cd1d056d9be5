/*
 * Tests derive from LaserBoard, whose constructor prepares the assets, game manager, camera and
 * grid that everything else shares. A test then fills cells through piece, block and marker, and
 * calls board to attach the controller wired to the same manager. Pointer input is given in world
 * units and turned into pixels by screen, which works only while the camera and screen size set in
 * the constructor stay as they are. Results come back through the win and lose events, counted in
 * wins and losses, and through the small readers for positions and beam ends.
 */
#pragma once
// A laser-mirror board for tests: pieces built as a scene author builds them (the
// body renderer and animator on the piece, collider, beam, background, border, icon,
// arrow and screws on children), walls, free-cell markers, a tile grid of one-unit
// cells at the origin and an orthographic camera that shows 100 pixels a unit with
// the world origin at the screen centre.

#include "tests/support/TestWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "games/laser_mirror/mr_GameManager.h"
#include "games/laser_mirror/mr_LaserController.h"
#include "games/laser_mirror/mr_PlayerController.h"

#include <memory>
#include <string>

namespace test {

using Kind = game::mr_LaserController::LaserType;

// Tests fill this by position, as in {{7, 7}, {0, 1}, Kind::RED, false, true} for an unlit red
// goal. The flags are all bools, so reordering them or inserting one would compile and silently
// change existing boards.
struct PieceLayout {
    engine::Vec2 cell;     // lower-left corner of its cell
    engine::Vec2 up{0, 1}; // where its beam goes
    Kind kind = Kind::BLUE;
    bool source = false;
    bool goal = false;
    bool lit = false;
    bool dragable = true;
    bool canChangeType = true;
    std::string tag = "Mirroir"; // of its collider
};

// The members are protected because googletest derives a class from the fixture for each test and
// builds a new instance for it, so counters and assets start afresh.
class LaserBoard : public TestWorld {
protected:
    static constexpr engine::Color kBlue{0.1f, 0.3f, 1, 1};
    static constexpr engine::Color kRed{1, 0.2f, 0.1f, 1};
    static constexpr engine::Color kGray{0.4f, 0.4f, 0.4f, 1};

    LaserBoard() {
        world.input().setScreenSize(1000, 1000);
        // One graph serves pieces, markers, mask and tutorial, so it declares the parameters of
        // all of them together. Tests read Blink on markers and Visible on the mask.
        graph = world.assets().create<engine::AnimatorController>("piece graph");
        graph->addParameter("Blink", engine::AnimatorParameterType::Bool);
        graph->addParameter("Visible", engine::AnimatorParameterType::Bool);
        graph->addParameter("Hide", engine::AnimatorParameterType::Trigger);
        graph->addState("Idle", 1, true);
        // The order matters: piece() picks these sprites by index, from 0 for skull to 4 for
        // turned.
        for (const char* s : {"skull", "power", "shield", "hart", "turned"})
            sprites.push_back(world.assets().create<engine::Sprite>(s, s, 64, 64));
        started = world.assets().create<game::BoolVariable>("IsGameStarted");
        endColor = world.assets().create<game::ColorVariable>("endColor");
        goalColor = world.assets().create<game::ColorVariable>("goalColor");
        win = world.assets().create<game::GameEvent>("onWinGame");
        lose = world.assets().create<game::GameEvent>("onLoseGame");
        // The delegates capture this, so the events must not be raised once the fixture is gone.
        win->RegisterDelegate(engine::Delegate<>::make([this] { ++wins; }));
        lose->RegisterDelegate(engine::Delegate<>::make([this] { ++losses; }));
        manager = world.assets().create<game::mr_GameManager>("mr_GameManager");
        manager->IsGameStarted = started;
        manager->endColor = endColor;
        manager->onWinGame = win;
        manager->onLoseGame = lose;
        // A test that needs another limit overwrites this before it calls board().
        manager->timeSecoundLimit = 60;

        engine::SceneObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        // This is half the view height: 10 units over 1000 pixels give the 100 pixels a unit that
        // screen() hard-codes. Changing either number alone would make presses miss their pieces.
        cam->addComponent<engine::Camera>()->orthographicSize = 5;
        grid = world.createObject("Grid");
        grid->addComponent<engine::Grid>();
        tilemap =
            world.createObject("Tilemap", &grid->transform())->addComponent<engine::Tilemap>();
    }

    // Cell {2, 2} gives the point (2.5, 2.5).
    static engine::Vec2 centre(engine::Vec2 cell) { return cell + engine::Vec2{0.5f, 0.5f}; }
    // The point (2.5, 2.5) becomes pixel (750, 750); y grows upwards in both spaces, so nothing is
    // flipped.
    static engine::Vec2 screen(engine::Vec2 w) { return {500 + w.x * 100, 500 + w.y * 100}; }

    engine::SpriteRenderer* renderer(engine::SceneObject* parent, const char* name) {
        return world.createObject(name, &parent->transform())
            ->addComponent<engine::SpriteRenderer>();
    }

    game::mr_LaserController* piece(const std::string& name, const PieceLayout& s) {
        engine::SceneObject* o = world.createObject(name);
        o->transform().setPosition(centre(s.cell));
        o->transform().setUp(s.up);
        auto* body = o->addComponent<engine::SpriteRenderer>();
        auto* animator = o->addComponent<engine::Animator>();
        animator->setController(graph);
        // The collider has to stay the first child, because the swipe test finds it with child(0).
        engine::SceneObject* col = world.createObject(name + " collider", &o->transform());
        col->setTag(s.tag);
        // Slightly smaller than a cell, so neighbours do not touch: a piece in column 2 ends at x
        // 2.95 and one in column 3 begins at 3.05.
        col->addComponent<engine::BoxCollider2D>()->setSize({0.9f, 0.9f});
        auto* beam = world.createObject(name + " beam", &o->transform())
                         ->addComponent<engine::LineRenderer>();
        // Points are local to the beam object, so the beam turns with the piece, and beamStart and
        // beamEnd return local coordinates.
        beam->useWorldSpace = false;
        beam->setPositionCount(2);

        // Here the fields are set after the component is attached, unlike in board(). They must
        // all be in place before the first frame runs, when the pieces initialise.
        auto* p = o->addComponent<game::mr_LaserController>();
        p->m_GameManager = manager;
        p->laserLine = beam;
        p->myBodyRenderer = body;
        p->myAnimator = animator;
        p->myBackgroundRenderer = renderer(o, "background");
        p->myBorderRenderer = renderer(o, "border");
        p->myIconRenderer = renderer(o, "icon");
        p->myDirectionRenderer = renderer(o, "arrow");
        p->myScrewsObject = world.createObject("screws", &o->transform());
        p->skullSprite = sprites[0];
        p->powerSprite = sprites[1];
        p->shieldSprite = sprites[2];
        p->hartSprite = sprites[3];
        p->notOrigineSourceSprite = sprites[4];
        p->blueColor = kBlue;
        p->redColor = kRed;
        p->grayColor = kGray;
        p->minLaserDist = 0.5f;
        p->maxLaserDist = 20;
        p->rotationAmount = 90;
        p->enableRotationControl = true;
        p->defaultType = s.kind;
        // Starts equal to the default, but light can change it: a red goal lit by a blue beam
        // reports BLUE.
        p->currentType = s.kind;
        p->isSource = s.source;
        p->isEnd = s.goal;
        p->enableProjectionLaser = s.lit;
        p->dragable = s.dragable;
        p->canChangeType = s.canChangeType;
        // The variable is shared by the whole fixture, so two goals on one board would both be
        // tied to it.
        if (s.goal)
            p->currentColor = goalColor;
        return p;
    }

    // A collider with no piece: tagged "Mirroir" it is a wall.
    engine::SceneObject* block(const std::string& name, engine::Vec2 cell, const std::string& tag) {
        engine::SceneObject* o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition(centre(cell));
        o->addComponent<engine::BoxCollider2D>()->setSize({0.9f, 0.9f});
        return o;
    }

    // A free-cell marker: a trigger tagged "ValidePos" with a sprite and a blinking animator.
    engine::SpriteRenderer* marker(engine::Vec2 cell) {
        engine::SceneObject* o = world.createObject("marker");
        o->setTag("ValidePos");
        o->transform().setPosition(centre(cell));
        auto* c = o->addComponent<engine::BoxCollider2D>();
        // Wider than the 0.9 box of a piece yet still inside its own cell, so it does not reach a
        // neighbouring one.
        c->setSize({0.95f, 0.95f});
        c->setIsTrigger(true);
        o->addComponent<engine::Animator>()->setController(graph);
        return o->addComponent<engine::SpriteRenderer>();
    }

    // Does not start the game. Tests place their pieces and markers first, call this, run a frame
    // for initialisation and then call StartGame.
    game::mr_PlayerController* board() {
        engine::SceneObject* o = world.createObject("Board");
        auto* text = world.createObject("Time", &o->transform())->addComponent<engine::Text>();
        // A second call in the same test makes mask and tutorial point at the newer board.
        mask = world.createObject("Mask", &o->transform())->addComponent<engine::Animator>();
        mask->setController(graph);
        tutorial =
            world.createObject("Tutorial", &o->transform())->addComponent<engine::Animator>();
        tutorial->setController(graph);
        // Fields first, then the component's lifecycle, as the content loader does.
        auto comp = std::make_unique<game::mr_PlayerController>();
        comp->m_GameManager = manager;
        comp->tileMap = tilemap;
        comp->timeText = text;
        comp->tutorialAnimator = tutorial;
        comp->blackBackgroundMaskAnimator = mask;
        comp->tolerenceDraging = 0.2f;
        // Ownership moves to the object, leaving comp empty, so only the returned pointer may be
        // used afterwards.
        auto* p = static_cast<game::mr_PlayerController*>(o->addComponent(std::move(comp)));
        return p;
    }

    // The point is converted to pixels but delta is passed on unscaled. Other fields keep their
    // defaults, so a test that needs pointerDrag sets it itself.
    std::unique_ptr<engine::PointerEventData> event(engine::Vec2 worldPoint,
                                                    engine::Vec2 delta = {}) {
        auto e = std::make_unique<engine::PointerEventData>();
        e->position = screen(worldPoint);
        e->delta = delta;
        return e;
    }

    // Drops the depth, so a test that cares about z must read the transform.
    static engine::Vec2 at(const game::mr_LaserController* p) {
        return p->transform().position().xy();
    }
    static engine::Vec3 beamEnd(const game::mr_LaserController* p) {
        return p->laserLine->getPosition(1);
    }
    static engine::Vec3 beamStart(const game::mr_LaserController* p) {
        return p->laserLine->getPosition(0);
    }

    engine::AnimatorController* graph = nullptr;
    std::vector<engine::Sprite*> sprites;
    game::BoolVariable* started = nullptr;
    game::ColorVariable* endColor = nullptr;
    game::ColorVariable* goalColor = nullptr;
    game::GameEvent* win = nullptr;
    game::GameEvent* lose = nullptr;
    // Not reset between games, so a replay within one test adds to the earlier counts.
    int wins = 0, losses = 0;
    game::mr_GameManager* manager = nullptr;
    engine::SceneObject* grid = nullptr;
    engine::Tilemap* tilemap = nullptr;
    // This and tutorial stay null until board() has run.
    engine::Animator* mask = nullptr;
    engine::Animator* tutorial = nullptr;
};

} // namespace test
