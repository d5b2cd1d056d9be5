/*
 * Sets up render components in a test world and checks the numbers they compute, such as points,
 * widths, particle counts and bounds, not a drawn picture. The trail and particle tests depend on
 * time, so they step the world between checks; the others read their results right after setting
 * values. The sprite test writes small files to a folder of its own and removes it at the end.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

using RenderModels = test::TestWorld;

TEST_F(RenderModels, LinePointsInLocalOrWorldSpaceAndGuardedIndices) {
    SceneObject* o = world.createObject("laser");
    o->transform().setPosition({1, 2, 0});
    o->transform().setEulerAngles({0, 0, 90});
    auto* line = o->addComponent<LineRenderer>();
    line->setPositionCount(2);
    line->setPosition(1, {0, 3, 0});
    line->useWorldSpace = false;
    // Turning (0, 3, 0) by 90 degrees about z gives (-3, 0, 0); adding the position (1, 2, 0)
    // gives (-2, 2, 0).
    Vec3 end = line->worldPosition(1);
    EXPECT_NEAR(end.x, -2, 1e-5);
    EXPECT_NEAR(end.y, 2, 1e-5);
    line->useWorldSpace = true;
    EXPECT_EQ(line->worldPosition(1), (Vec3{0, 3, 0}));
    // With two points the valid indices are 0 and 1. Setting index 2 logs an error and does not
    // grow the line.
    line->setPosition(2, {9, 9, 9});
    EXPECT_TRUE(log.containsError("point 2 is outside the line of 2 points"));
    EXPECT_EQ(line->positionCount(), 2);
    line->startWidth = 1;
    line->endWidth = 0;
    line->widthMultiplier = 2;
    // The width falls evenly from 1 to 0, so it is 0.75 a quarter of the way along; the multiplier
    // 2 makes it 1.5.
    EXPECT_FLOAT_EQ(line->widthAt(0.25f), 1.5f);
}

TEST_F(RenderModels, TrailKeepsRecentPointsWhileEmitting) {
    SceneObject* ball = world.createObject("ball");
    auto* trail = ball->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 30; ++i) {
        ball->transform().setPosition({i * 0.2f, 0, 0});
        world.step();
    }
    // Half a second at 60 fps: the points of the last 31 frames at most.
    EXPECT_LE(trail->positionCount(), 31);
    // The ball moves on each frame after the first, and 30 frames last just 0.5 s, so hardly a
    // point has expired yet.
    EXPECT_GE(trail->positionCount(), 29);
    trail->emitting = false;
    // With emitting off this jump leaves no point, and the second that follows outlasts the 0.5 s
    // each old point may live.
    ball->transform().setPosition({100, 0, 0});
    advance(1.0);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderModels, ParticlesEmitForTheirDurationAndDie) {
    SceneObject* o = world.createObject("fx");
    auto* fx = o->addComponent<ParticleSystem>();
    fx->stop(true);
    fx->duration = 1;
    fx->rateOverTime = 60;
    fx->burstCount = 5;
    fx->startLifetime = MinMaxCurve(2.0f);
    fx->play();
    // The burst comes out inside play(), before the world has stepped.
    EXPECT_EQ(fx->particleCount(), 5);
    advance(1.0);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    // The burst of 5 plus 60 per second for one second make 65; none has died, as each lives 2 s.
    // The living particles keep the system playing after emission has ended.
    EXPECT_EQ(fx->particleCount(), 65);
    // The last particles are born at about 1 s and die at about 3 s; this reaches 3.1 s.
    advance(2.1);
    EXPECT_FALSE(fx->isPlaying());
    fx->emit(3);
    EXPECT_EQ(fx->particleCount(), 3);
}

TEST_F(RenderModels, MaterialFloats) {
    Material m;
    EXPECT_EQ(m.getFloat("_Slider"), 0);
    m.setFloat("_Slider", 0.4f);
    m.setFloat("_Slider", 0.6f);
    EXPECT_EQ(m.getFloat("_Slider"), 0.6f);
    EXPECT_EQ(m.floats.size(), 1u);
}

TEST_F(RenderModels, SpriteReadsItsSizeFromTheImageHeader) {
    auto dir = std::filesystem::temp_directory_path() / "rq_sprite_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, std::string bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    // The length 29 is given because the bytes contain zeros, at which a plain C string would end.
    // Width and height are big-endian: 0x012c is 300 and 0x64 is 100.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x2c\0\0\0\x64\x08\x06\0\0\0", 29);
    std::string error;
    auto s = Sprite::load(write("piece.png", png), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->width, 300);
    EXPECT_EQ(s->height, 100);
    EXPECT_EQ(s->name(), "piece");
    // 300 by 100 pixels become 3 by 1 world units, that is 100 pixels per unit.
    EXPECT_EQ(s->worldSize(), (Vec2{3, 1}));
    // The name ends in .png but the content decides, so this is refused.
    EXPECT_FALSE(Sprite::load(write("notes.png", "hello"), error));
    EXPECT_NE(error.find("not an image file"), std::string::npos);
    EXPECT_FALSE(Sprite::load((dir / "missing.png").string(), error));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderModels, SpriteRendererBounds) {
    Sprite sprite("s", 200, 100);
    auto* r = world.createObject("r")->addComponent<SpriteRenderer>();
    EXPECT_EQ(r->worldBounds(), Rect{});
    r->sprite = &sprite;
    r->transform().setPosition({1, 1, 0});
    r->transform().setLocalScale({2, 2, 1});
    // 200 by 100 pixels are 2 by 1 units, doubled by the scale to 4 by 2. Centred on (1, 1), the
    // rectangle starts at (-1, 0).
    EXPECT_EQ(r->worldBounds(), (Rect{-1, 0, 4, 2}));
}

} // namespace
