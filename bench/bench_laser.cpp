// One frame of a laser-mirror board of 30 pieces: every piece casts its beam (a ray
// with all hits sorted nearest first, walked to the first collider that stops beams;
// the game's pieces ask Physics2D for that first hit alone), lights the piece it
// reaches and passes its kind on; then the beam colours.
//
// The board is the shared "laser30" workload, read from the file named by
// ROOMQUEST_LASER30 (default /work/shared/bench/laser30.json). Three forms of the
// same frame are measured:
//   BM_LaserBoardFrame   the game's own pieces (mr_LaserController) in a world frame
//   BM_DemoBoardWorldFrame  a whole world frame of the board built as the demo builds
//                        its laser board: pieces with their sprites, animator, beam and
//                        collider child, the board controller on a grid and tile
//                        layer, the camera, the event system and the physics raycaster
//   BM_Physics2DFrame    the same walk on engine::Physics2D queries
//   BM_Box2DFrame        the same ray casts made directly on a Box2D world
// Each checks that the beam lengths of a frame add up to 111.900.

#include "engine/animation/Animator.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/variables/BoolVariable.h"
#include "games/laser_mirror/mr_GameManager.h"
#include "games/laser_mirror/mr_LaserController.h"
#include "games/laser_mirror/mr_PlayerController.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct PieceLayout {
    float x, y, dx, dy;
    bool stops;
};
struct WallLayout {
    float x, y, hx, hy;
    bool stops;
};
struct Board {
    std::vector<PieceLayout> pieces;
    std::vector<WallLayout> walls;
    std::string error;
};

constexpr double kExpectedSum = 111.900;
constexpr float kHalfPiece = 0.4f;
constexpr float kRayStart = 0.5f;
constexpr float kRayLength = 100.0f;

const Board& board() {
    static Board b = [] {
        Board out;
        const char* env = std::getenv("ROOMQUEST_LASER30");
        std::string path = env ? env : "/work/shared/bench/laser30.json";
        std::ifstream in(path);
        if (!in) {
            out.error =
                "cannot read " + path + " (set ROOMQUEST_LASER30 to the laser30.json board)";
            return out;
        }
        try {
            auto j = nlohmann::json::parse(in);
            for (auto& p : j.at("pieces"))
                out.pieces.push_back({p.at("x").get<float>(), p.at("y").get<float>(),
                                      p.at("dx").get<float>(), p.at("dy").get<float>(),
                                      p.at("tag").get<int>() == 1});
            for (auto& w : j.at("walls"))
                out.walls.push_back({w.at("x").get<float>(), w.at("y").get<float>(),
                                     w.at("hx").get<float>(), w.at("hy").get<float>(),
                                     w.at("tag").get<int>() == 1});
        } catch (const std::exception& e) {
            out.error = path + ": " + e.what();
        }
        return out;
    }();
    return b;
}

// The walls of the board as static colliders; tagged ones stop beams.
void addWalls(engine::World& world, const Board& b) {
    for (const WallLayout& w : b.walls) {
        engine::SceneObject* o = world.createObject("wall");
        o->transform().setPosition({w.x, w.y, 0});
        o->setTag(w.stops ? "Mirroir" : "Untagged");
        o->addComponent<engine::BoxCollider2D>()->setSize({2 * w.hx, 2 * w.hy});
    }
}

// Every variant must measure the same beams: the sum of their lengths tells.
void report(benchmark::State& state, double sum) {
    if (std::fabs(sum - kExpectedSum) >= 0.0005)
        state.SkipWithError(("beam lengths add up to " + std::to_string(sum)).c_str());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One piece of the board: the laser component on an object at its cell, turned to its
// direction, with its collider and its beam on children. Every piece is lit and
// casting, so that every beam is drawn and measured.
game::mr_LaserController* addPiece(engine::World& world, const Board& b, size_t i,
                                   engine::Transform* parent) {
    const PieceLayout& s = b.pieces[i];
    engine::SceneObject* o = world.createObject("piece " + std::to_string(i), parent);
    o->transform().setPosition({s.x, s.y, 0});
    o->transform().setUp({s.dx, s.dy, 0});
    engine::SceneObject* collider = world.createObject("Collider", &o->transform());
    collider->setTag(s.stops ? "Mirroir" : "Untagged");
    collider->addComponent<engine::BoxCollider2D>()->setSize({2 * kHalfPiece, 2 * kHalfPiece});
    auto* beam = world.createObject("Beam", &o->transform())->addComponent<engine::LineRenderer>();
    beam->setPositionCount(2);
    beam->useWorldSpace = false;
    auto* piece = o->addComponent<game::mr_LaserController>();
    piece->laserLine = beam;
    piece->isSource = true;
    piece->enableProjectionLaser = true;
    piece->minLaserDist = kRayStart;
    piece->maxLaserDist = kRayLength;
    piece->defaultType = i % 2 == 0 ? game::mr_LaserController::LaserType::BLUE
                                    : game::mr_LaserController::LaserType::RED;
    return piece;
}

// The measured world frames, after a first one (Init of every piece, then their
// beams), and the check of the beams they drew.
void runBoardFrames(benchmark::State& state, engine::World& world,
                    const std::vector<game::mr_LaserController*>& pieces) {
    world.step();
    for (auto _ : state)
        world.step();
    double sum = 0;
    for (auto* piece : pieces)
        sum += piece->laserLine->getPosition(1).y;
    report(state, sum);
}

// ---- the game's pieces ------------------------------------------------------------

void BM_LaserBoardFrame(benchmark::State& state) {
    const Board& b = board();
    if (!b.error.empty())
        return state.SkipWithError(b.error.c_str());
    engine::World world;
    std::vector<game::mr_LaserController*> pieces;
    for (size_t i = 0; i < b.pieces.size(); ++i)
        pieces.push_back(addPiece(world, b, i, nullptr));
    addWalls(world, b);
    runBoardFrames(state, world, pieces);
    world.shutdown();
}
BENCHMARK(BM_LaserBoardFrame)->Unit(benchmark::kMicrosecond);

// ---- the demo-shaped board -------------------------------------------------------------

void BM_DemoBoardWorldFrame(benchmark::State& state) {
    const Board& b = board();
    if (!b.error.empty())
        return state.SkipWithError(b.error.c_str());
    engine::World world;
    engine::LogCapture log(world.log());
    auto& assets = world.assets();
    auto* manager = assets.create<game::mr_GameManager>("mr_GameManager");
    manager->IsGameStarted = assets.create<game::BoolVariable>("IsGameStarted");
    manager->IsGameStarted->SetValue(true);
    std::vector<game::mr_LaserController*> pieces;
    // Wired before anything is enabled, as a scene file's objects are.
    std::optional<engine::World::Batch> batch(world);
    engine::SceneObject* root = world.createObject("Laser Mirror");
    root->addComponent<engine::Physics2DRaycaster>();
    engine::SceneObject* camera = world.createObject("Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({5, 5, -10});
    camera->addComponent<engine::Camera>();
    world.createObject("EventSystem")->addComponent<engine::EventSystem>();

    engine::SceneObject* boardObject = world.createObject("Board", &root->transform());
    engine::SceneObject* grid = world.createObject("Grid", &boardObject->transform());
    grid->addComponent<engine::Grid>();
    auto* tiles =
        world.createObject("Tilemap", &grid->transform())->addComponent<engine::Tilemap>();
    auto* player = boardObject->addComponent<game::mr_PlayerController>();
    player->m_GameManager = manager;
    player->tileMap = tiles;
    engine::SceneObject* canvas = world.createObject("Canvas", &boardObject->transform());
    canvas->addComponent<engine::Canvas>();
    engine::SceneObject* time = world.createObject("Temps", &canvas->transform());
    time->addComponent<engine::RectTransform>();
    player->timeText = time->addComponent<engine::Text>();

    for (size_t i = 0; i < b.pieces.size(); ++i) {
        game::mr_LaserController* piece = addPiece(world, b, i, &boardObject->transform());
        engine::SceneObject& o = piece->object();
        auto sprite = [&](const char* name) {
            return world.createObject(name, &o.transform())->addComponent<engine::SpriteRenderer>();
        };
        piece->myBodyRenderer = o.addComponent<engine::SpriteRenderer>();
        piece->myAnimator = o.addComponent<engine::Animator>();
        piece->myBackgroundRenderer = sprite("Background");
        piece->myBorderRenderer = sprite("Border");
        piece->myIconRenderer = sprite("Icon");
        piece->myDirectionRenderer = sprite("Arrow");
        piece->myScrewsObject = &sprite("Screws")->object();
        pieces.push_back(piece);
    }
    addWalls(world, b);
    batch.reset();
    runBoardFrames(state, world, pieces);
    if (log.errorCount() > 0)
        state.SkipWithError(("the board logged errors, the first: " + log.texts().front()).c_str());
    world.shutdown();
}
BENCHMARK(BM_DemoBoardWorldFrame)->Unit(benchmark::kMicrosecond);

// ---- the walk on engine::Physics2D ----------------------------------------------------

void BM_Physics2DFrame(benchmark::State& state) {
    const Board& b = board();
    if (!b.error.empty())
        return state.SkipWithError(b.error.c_str());
    engine::World world;
    auto& physics = world.system<engine::Physics2D>();
    std::vector<engine::SceneObject*> pieces;
    for (const PieceLayout& s : b.pieces) {
        engine::SceneObject* o = world.createObject("piece");
        o->transform().setPosition({s.x, s.y, 0});
        o->setTag(s.stops ? "Mirroir" : "Untagged");
        o->addComponent<engine::BoxCollider2D>()->setSize({2 * kHalfPiece, 2 * kHalfPiece});
        pieces.push_back(o);
    }
    addWalls(world, b);
    std::vector<int> kind(b.pieces.size()), lit(b.pieces.size(), 0);
    for (size_t i = 0; i < kind.size(); ++i)
        kind[i] = static_cast<int>(i % 2);
    double sum = 0;
    std::vector<engine::RaycastHit2D> hits;
    for (auto _ : state) {
        sum = 0;
        for (size_t i = 0; i < b.pieces.size(); ++i) {
            const PieceLayout& s = b.pieces[i];
            engine::Vec2 c{s.x, s.y}, d{s.dx, s.dy};
            physics.raycastAll(hits, c + d * kRayStart, d, kRayLength);
            for (auto& h : hits) {
                if (!h.collider->compareTag("Mirroir"))
                    continue;
                sum += engine::Vec2::distance(c, h.point);
                auto it = std::find(pieces.begin(), pieces.end(), &h.collider->object());
                if (it != pieces.end()) {
                    size_t k = static_cast<size_t>(it - pieces.begin());
                    lit[k] = 1;
                    kind[k] = kind[i];
                }
                break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    report(state, sum);
    world.shutdown();
}
BENCHMARK(BM_Physics2DFrame)->Unit(benchmark::kMicrosecond);

// ---- the same casts straight on Box2D -------------------------------------------------

void BM_Box2DFrame(benchmark::State& state) {
    const Board& b = board();
    if (!b.error.empty())
        return state.SkipWithError(b.error.c_str());
    b2World world(b2Vec2(0, 0));
    // A fixture's user data is its index in `stops`: the pieces first, then the walls.
    std::vector<bool> stops;
    auto addBox = [&](float x, float y, float hx, float hy, bool stop) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.userData.pointer = stops.size();
        stops.push_back(stop);
        body->CreateFixture(&fd);
    };
    for (const PieceLayout& s : b.pieces)
        addBox(s.x, s.y, kHalfPiece, kHalfPiece, s.stops);
    for (const WallLayout& w : b.walls)
        addBox(w.x, w.y, w.hx, w.hy, w.stops);
    const size_t pieceCount = b.pieces.size();

    struct Hit {
        uintptr_t id;
        b2Vec2 point;
        float fraction;
    };
    struct Collect : b2RayCastCallback {
        std::vector<Hit> hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
            hits.push_back({f->GetUserData().pointer, p, fraction});
            return 1;
        }
    } collect;
    std::vector<int> kind(pieceCount), lit(pieceCount, 0);
    for (size_t i = 0; i < pieceCount; ++i)
        kind[i] = static_cast<int>(i % 2);
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (size_t i = 0; i < pieceCount; ++i) {
            const PieceLayout& s = b.pieces[i];
            b2Vec2 c(s.x, s.y), d(s.dx, s.dy);
            b2Vec2 from = c + kRayStart * d;
            collect.hits.clear();
            world.RayCast(&collect, from, from + kRayLength * d);
            std::sort(collect.hits.begin(), collect.hits.end(),
                      [](const Hit& x, const Hit& y) { return x.fraction < y.fraction; });
            for (auto& h : collect.hits) {
                if (!stops[h.id])
                    continue;
                sum += (h.point - c).Length();
                if (h.id < pieceCount) {
                    lit[h.id] = 1;
                    kind[h.id] = kind[i];
                }
                break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    report(state, sum);
}
BENCHMARK(BM_Box2DFrame)->Unit(benchmark::kMicrosecond);

} // namespace
