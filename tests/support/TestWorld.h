#pragma once
// A world for tests: virtual 60 fps clock, scripted device, every log line captured.

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace test {

class TestWorld : public ::testing::Test {
protected:
    TestWorld();
    // The world shuts down before the fixture's own members go, so that onDisable and
    // onDestroy may still reach them.
    void TearDown() override { world.shutdown(); }
    engine::World world;
    engine::LogCapture log{world.log()};

    engine::ScriptedDevice& device();
    // Steps frames until `seconds` of scaled time have passed.
    void advance(double seconds) { world.stepSeconds(seconds); }
    void frames(int n) { world.stepFrames(n); }
};

} // namespace test
