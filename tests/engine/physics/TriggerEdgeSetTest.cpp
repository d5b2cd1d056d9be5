// A trigger chain of many edges is kept as one edge set instead of one Box2D fixture
// per edge. Each case here plays the same touches twice, once on each path, and the
// notices (and their frames) and the queries' answers must be the same.

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Recorder : Component {
    Recorder(Journal& j, const int& f) : journal(j), frame(f) {}
    Journal& journal;
    const int& frame;
    void note(const char* kind, Collider2D& other) {
        journal.push_back(
            cat("frame ", frame, " ", object().name(), ":", kind, ":", other.object().name()));
    }
    void onTriggerEnter2D(Collider2D& other) override { note("enter", other); }
    void onTriggerExit2D(Collider2D& other) override { note("exit", other); }
};

// The points of an arc on the unit circle, `from` to `to` degrees counter-clockwise
// from the up axis, as circle-hop draws them.
std::vector<Vec2> arcPoints(float from, float to, int edges = 24) {
    std::vector<Vec2> out;
    for (int i = 0; i <= edges; ++i) {
        float a =
            (from + (to - from) * static_cast<float>(i) / static_cast<float>(edges)) * kDeg2Rad;
        out.push_back({-std::sin(a), std::cos(a)});
    }
    return out;
}

// A kinematic hub at the origin whose child carries a trigger arc (turned by code as
// circle-hop turns its arcs), and a ball of radius 0.15 without gravity.
struct Arena {
    explicit Arena(bool asSet, Vec2 ballAt, Vec2 ballVelocity = {},
                   RigidbodyType2D ballType = RigidbodyType2D::Dynamic) {
        Physics2D& physics = world.system<Physics2D>();
        if (!asSet)
            physics.triggerEdgeSetMinEdges = INT_MAX;
        hub = world.createObject("hub");
        hub->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        hub->addComponent<Recorder>(journal, frame);
        arc = world.createObject("arc", &hub->transform())->addComponent<EdgeCollider2D>();
        arc->setIsTrigger(true);
        arc->setPoints(arcPoints(0, 90));
        ball = world.createObject("ball");
        ball->transform().setPosition(ballAt);
        auto* body = ball->addComponent<Rigidbody2D>();
        body->setBodyType(ballType);
        body->setGravityScale(0);
        body->setVelocity(ballVelocity);
        ball->addComponent<CircleCollider2D>()->setRadius(0.15f);
        ball->addComponent<Recorder>(journal, frame);
        physics.syncTransforms();
    }
    ~Arena() { world.shutdown(); }
    Physics2D& physics() { return world.system<Physics2D>(); }
    void play(int frames, float turn, const std::function<void(Arena&)>& each) {
        for (frame = 1; frame <= frames; ++frame) {
            if (turn != 0)
                arc->transform().rotate({0, 0, turn});
            if (each)
                each(*this);
            world.stepFrames(1);
        }
    }

    World world;
    Journal journal;
    int frame = 0;
    SceneObject* hub;
    EdgeCollider2D* arc;
    SceneObject* ball;
};

struct Touch {
    const char* name;
    Vec2 ballAt, ballVelocity;
    float turn; // degrees a frame
    int frames;
    size_t notices; // on both sides together
    std::function<void(Arena&)> each = {};
    RigidbodyType2D ballType = RigidbodyType2D::Dynamic;
};

TEST(TriggerEdgeSet, TellsTheSameNoticesAtTheSameFramesAsOneFixturePerEdge) {
    const Touch touches[] = {
        {"a ball crossing the arc", {-3, 0.7f}, {4, 0}, 0, 90, 4},
        // The arc ends at (-1, 0); the edges have a skin of 0.01.
        {"a ball grazing its end", {-1.155f, -2}, {0, 4}, 0, 70, 4},
        {"a ball passing just beyond its end", {-1.175f, -2}, {0, 4}, 0, 70, 0},
        {"a ball passing through the gap", {3, -0.5f}, {-4, 0}, 0, 90, 0},
        {"the arc turning onto a standing ball", {1, 0}, {}, 6, 100, 6},
        {"a kinematic ball makes no pair with the arc",
         {-3, 0.7f},
         {4, 0},
         0,
         90,
         0,
         {},
         RigidbodyType2D::Kinematic},
        // Redrawn in place while touching: nothing; redrawn away: the pair ends.
        {"the arc redrawn under a standing ball",
         {-0.7071f, 0.7071f},
         {},
         0,
         30,
         4,
         [](Arena& a) {
             if (a.frame == 10)
                 a.arc->setPoints(arcPoints(0, 90));
             if (a.frame == 20)
                 a.arc->setPoints(arcPoints(180, 270));
         }},
        // A side that leaves tells nothing; it begins again when it comes back.
        {"the ball hidden and shown while on the arc",
         {-0.7071f, 0.7071f},
         {},
         0,
         30,
         4,
         [](Arena& a) {
             if (a.frame == 10)
                 a.ball->setActive(false);
             if (a.frame == 20)
                 a.ball->setActive(true);
         }},
        // A kinematic ball makes no pair with a standing arc: the pair ends, and
        // begins again when the ball is dynamic again.
        {"the ball turned kinematic and back while on the arc",
         {-0.7071f, 0.7071f},
         {},
         1,
         30,
         6,
         [](Arena& a) {
             auto* body = a.ball->getComponent<Rigidbody2D>();
             if (a.frame == 10)
                 body->setBodyType(RigidbodyType2D::Kinematic);
             if (a.frame == 20)
                 body->setBodyType(RigidbodyType2D::Dynamic);
         }},
        // Turning as circle-hop does: Box2D finds a pair the layers (or a body type)
        // let in again at the step's start only when something was moved by code (as
        // a turned arc is); else a step late. The set always finds it at once.
        {"the ball hidden and shown again in one frame",
         {-0.7071f, 0.7071f},
         {},
         0,
         20,
         4,
         [](Arena& a) {
             if (a.frame == 10) {
                 a.ball->setActive(false);
                 a.ball->setActive(true);
             }
         }},
        {"the layers ruling the pair out and back in",
         {-0.7071f, 0.7071f},
         {},
         1,
         40,
         6,
         [](Arena& a) {
             if (a.frame == 10)
                 a.physics().ignoreLayerCollision(0, 9);
             if (a.frame == 15)
                 a.ball->setLayer(9);
             if (a.frame == 25)
                 a.physics().ignoreLayerCollision(0, 9, false);
         }},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        Arena set(true, t.ballAt, t.ballVelocity, t.ballType);
        Arena edges(false, t.ballAt, t.ballVelocity, t.ballType);
        EXPECT_EQ(set.physics().bridge().edgeSetSlots().size(), 1u);
        EXPECT_EQ(edges.physics().bridge().edgeSetSlots().size(), 0u);
        set.play(t.frames, t.turn, t.each);
        edges.play(t.frames, t.turn, t.each);
        EXPECT_EQ(set.journal, edges.journal);
        EXPECT_EQ(set.journal.size(), t.notices);
    }
}

TEST(TriggerEdgeSet, AnswersQueriesAsOneFixturePerEdge) {
    Arena set(true, {5, 5});
    Arena edges(false, {5, 5});
    for (Arena* a : {&set, &edges}) {
        a->arc->transform().setLocalRotation(Quat::euler(0, 0, 33));
        a->hub->transform().setPosition({0.25f, -0.5f});
    }
    struct Line {
        Vec2 from, to;
    };
    std::vector<Line> lines = {
        {{-3, 0}, {3, 0}},
        {{0, 0}, {-3, 3}},
        {{-0.2f, 0.1f}, {-0.3f, 0.2f}},
        {{-2, 0.95f}, {2, 0.95f}},
        {{0, -3}, {0, 3}},
        {{-0.3f, 0.1f}, {0.9f, 2}},
        {{-0.6f, 0.6f}, {-0.5f, 0.5f}}, // inside the bound, short of the arc
    };
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 22.5f * kDeg2Rad;
        lines.push_back({{0.25f, -0.5f}, {0.25f + 3 * std::cos(a), -0.5f + 3 * std::sin(a)}});
    }
    size_t hits = 0;
    for (const Line& l : lines) {
        auto a = set.physics().linecastAll(l.from, l.to);
        auto b = edges.physics().linecastAll(l.from, l.to);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].collider->object().name(), b[i].collider->object().name());
            EXPECT_EQ(a[i].point, b[i].point);
            EXPECT_EQ(a[i].normal, b[i].normal);
            EXPECT_EQ(a[i].fraction, b[i].fraction);
            EXPECT_EQ(a[i].rigidbody == nullptr, b[i].rigidbody == nullptr);
        }
        hits += a.size();
    }
    EXPECT_GE(hits, 6u);
    auto names = [](const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (auto* c : found)
            out.push_back(c->object().name());
        return out;
    };
    // Probes inside, on and outside the arc, along it and beyond its ends (it spans
    // 33 to 123 degrees about (0.25, -0.5)).
    size_t found = 0, probes = 0;
    for (float degrees = 13; degrees <= 143; degrees += 10) {
        for (float r : {0.85f, 0.93f, 1.0f, 1.07f}) {
            float a = degrees * kDeg2Rad;
            Vec2 at{0.25f - r * std::sin(a), -0.5f + r * std::cos(a)};
            auto a1 = names(set.physics().overlapCircleAll(at, 0.1f));
            EXPECT_EQ(a1, names(edges.physics().overlapCircleAll(at, 0.1f)));
            auto b1 = names(set.physics().overlapBoxAll(at, {0.1f, 0.2f}, 20));
            EXPECT_EQ(b1, names(edges.physics().overlapBoxAll(at, {0.1f, 0.2f}, 20)));
            EXPECT_EQ(set.physics().overlapPoint(at), nullptr); // edges have no inside
            found += a1.size() + b1.size();
            probes += 2;
        }
    }
    EXPECT_GT(found, probes / 4);
    EXPECT_LT(found, probes);
    Rect x = set.arc->bounds(), y = edges.arc->bounds();
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_GT(x.width, 0.4f);
    // Layer masks and triggers left out of queries hold for sets as for fixtures.
    EXPECT_TRUE(set.physics().linecastAll({-3, 0}, {3, 0}, 0).empty());
    set.physics().queriesHitTriggers = false;
    EXPECT_TRUE(set.physics().linecastAll({-3, 0}, {3, 0}).empty());
}

} // namespace
