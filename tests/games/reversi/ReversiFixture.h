#pragma once
// A reversi board for tests, drawn as text: rows from top to bottom, one character a
// cell of one world unit, cell (0, 0) at the world origin.
//   '#' a wall: a tile of the tile layer and a "Solid" box collider
//   'O' a PLAYER_ONE pawn, 'X' a PLAYER_TOW pawn (the pawn template, laid out in the
//       scene under the board's root as a scene author places them)
//   anything else a free cell ('*' marks the cells a test expects to be legal)
// The camera shows 100 pixels a unit with the world origin at the bottom-left corner
// of the screen, so screen(cell) is the cell centre times 100.

#include "tests/support/TestWorld.h"

#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/reversi/oth_PawnController.h"
#include "games/reversi/oth_PawnManager.h"
#include "games/reversi/oth_PlayerController.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Side = game::oth_PawnManager::PawnType;
using Cell = std::pair<int, int>; // column, row from the bottom

class ReversiBoard : public TestWorld {
protected:
    static constexpr engine::Color kOne{0.9f, 0.9f, 1, 1};
    static constexpr engine::Color kTow{0.2f, 0.1f, 0.1f, 1};

    ReversiBoard() {
        world.input().setScreenSize(1000, 1000);
        engine::SceneObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({5, 5, -10});
        cam->addComponent<engine::Camera>()->orthographicSize = 5;

        shield = world.assets().create<engine::Sprite>("shield", "shield", 32, 32);
        skull = world.assets().create<engine::Sprite>("skull", "skull", 32, 32);
        turn = world.assets().create<game::BoolVariable>("isBlackHatTurn");
        started = world.assets().create<game::BoolVariable>("isGameStarted");
        points = world.assets().create<game::IntVariable>("playerPointCount");
        enemyPoints = world.assets().create<game::IntVariable>("enemyPointCount");
        win = world.assets().create<game::GameEvent>("onWinGame");
        lose = world.assets().create<game::GameEvent>("onLoseGame");
        win->RegisterDelegate(engine::Delegate<>::make([this] { ++wins; }));
        lose->RegisterDelegate(engine::Delegate<>::make([this] { ++losses; }));

        manager = world.assets().create<game::oth_PawnManager>("oth_PawnManager");
        manager->isBlackHatTurn = turn;
        manager->isGameStarted = started;
        manager->onWinGame = win;
        manager->onLoseGame = lose;
        manager->timeSecoundLimit = 600;
        manager->maxCheckDistance = 8;
        manager->pawnTemplate = world.assets().create<engine::ObjectTemplate>(
            "pawn",
            [this](engine::World& w, engine::Transform* parent) { return makePawn(w, parent); });
        manager->availablePawnPosTemplate = world.assets().create<engine::ObjectTemplate>(
            "marker", [](engine::World& w, engine::Transform* parent) {
                engine::SceneObject* o = w.createObject("marker", parent);
                w.createObject("look", &o->transform())->addComponent<engine::SpriteRenderer>();
                return o;
            });

        root = world.createObject("Reversi");
        gridObject = world.createObject("Grid", &root->transform());
        gridObject->addComponent<engine::Grid>();
        tilemap = world.createObject("Tilemap", &gridObject->transform())
                      ->addComponent<engine::Tilemap>();
    }

    engine::SceneObject* makePawn(engine::World& w, engine::Transform* parent) {
        engine::SceneObject* o = w.createObject("pawn", parent);
        o->addComponent<engine::CircleCollider2D>()->setRadius(0.4f);
        auto* pawn = o->addComponent<game::oth_PawnController>();
        pawn->m_PawnManager = manager;
        pawn->playerOneColor = kOne;
        pawn->playerTowColor = kTow;
        pawn->myBodyRenderer = o->addComponent<engine::SpriteRenderer>();
        pawn->myIconRenderer =
            w.createObject("icon", &o->transform())->addComponent<engine::SpriteRenderer>();
        pawn->shieldIcon = shield;
        pawn->skullIcon = skull;
        return o;
    }

    static engine::Vec2 centre(Cell c) { return {c.first + 0.5f, c.second + 0.5f}; }
    static engine::Vec2 screen(Cell c) { return centre(c) * 100.0f; }

    // Lays the board out; returns the cells drawn with '*'.
    std::set<Cell> layout(const std::vector<std::string>& rows) {
        std::set<Cell> starred;
        const int height = static_cast<int>(rows.size());
        for (int r = 0; r < height; ++r) {
            const std::string& line = rows[static_cast<size_t>(r)];
            for (int col = 0; col < static_cast<int>(line.size()); ++col) {
                const Cell c{col, height - 1 - r};
                const char ch = line[static_cast<size_t>(col)];
                if (ch == '#')
                    wall(c);
                else if (ch == 'O' || ch == 'X')
                    pawnAt(c, ch == 'O' ? Side::PLAYER_ONE : Side::PLAYER_TOW);
                else if (ch == '*')
                    starred.insert(c);
            }
        }
        return starred;
    }

    void wall(Cell c) {
        tilemap->setTile({c.first, c.second}, "wall");
        engine::SceneObject* o = world.createObject("wall", &root->transform());
        o->setTag("Solid");
        o->transform().setPosition(engine::Vec3(centre(c)));
        o->addComponent<engine::BoxCollider2D>()->setSize({1, 1});
    }

    game::oth_PawnController* pawnAt(Cell c, Side side) {
        engine::SceneObject* o = world.instantiate(*manager->pawnTemplate, &root->transform());
        o->transform().setPosition(engine::Vec3(centre(c)));
        auto* pawn = o->getComponent<game::oth_PawnController>();
        pawn->pawnType = side;
        return pawn;
    }

    // Takes every pawn and wall away, for the next case of a table.
    void clearBoard() {
        for (auto* pawn : world.findObjectsOfType<game::oth_PawnController>(true))
            world.destroyImmediate(&pawn->object());
        tilemap->clearAllTiles();
        for (engine::Transform* t : std::vector<engine::Transform*>(root->transform().children()))
            if (t->object().compareTag("Solid"))
                world.destroyImmediate(&t->object());
    }

    // The board found by the manager, as Init of the controller does it.
    void initBoard() { manager->Init(root); }

    std::set<Cell> marked() const {
        std::set<Cell> out;
        for (engine::Vec3 p : manager->allowedPositions())
            out.insert({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))});
        return out;
    }

    // The pawn standing in a cell, or null.
    game::oth_PawnController* pawnIn(Cell c) const {
        for (auto& ref : manager->pawnsList)
            if (ref && game::oth_PawnManager::SamePlace(ref->position().xy(), centre(c)))
                return ref.get();
        return nullptr;
    }
    // The board as text, for comparing whole boards.
    std::vector<std::string> picture(int columns, int rows) const {
        std::vector<std::string> out;
        for (int r = rows - 1; r >= 0; --r) {
            std::string line;
            for (int col = 0; col < columns; ++col) {
                if (tilemap->hasTile({col, r}))
                    line += '#';
                else if (auto* p = pawnIn({col, r}))
                    line += p->pawnType == Side::PLAYER_ONE ? 'O' : 'X';
                else
                    line += '.';
            }
            out.push_back(line);
        }
        return out;
    }

    // The game's component, with its widgets, on the board's root.
    game::oth_PlayerController* controller() {
        auto comp = std::make_unique<game::oth_PlayerController>();
        comp->m_PawnManager = manager;
        comp->playerPointCount = points;
        comp->enemyPointCount = enemyPoints;
        comp->txt_time = text("time");
        comp->playerOneCount = text("one");
        comp->playerTowCount = text("tow");
        hint = world.createObject("tutorial", &root->transform());
        comp->tutorial = hint;
        return static_cast<game::oth_PlayerController*>(root->addComponent(std::move(comp)));
    }
    engine::Text* text(const char* name) {
        return world.createObject(name, &root->transform())->addComponent<engine::Text>();
    }

    // A tap on a cell, seen by the next frame.
    void tap(Cell c) {
        world.input().pointerDown(screen(c));
        frames(1);
        world.input().pointerUp(screen(c));
        frames(1);
    }

    engine::Sprite* shield = nullptr;
    engine::Sprite* skull = nullptr;
    game::BoolVariable* turn = nullptr;
    game::BoolVariable* started = nullptr;
    game::IntVariable* points = nullptr;
    game::IntVariable* enemyPoints = nullptr;
    game::GameEvent* win = nullptr;
    game::GameEvent* lose = nullptr;
    int wins = 0, losses = 0;
    game::oth_PawnManager* manager = nullptr;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* gridObject = nullptr;
    engine::Tilemap* tilemap = nullptr;
    engine::SceneObject* hint = nullptr;
};

} // namespace test
