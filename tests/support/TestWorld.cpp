/*
 * Hands tests the world's device as a ScriptedDevice; another kind throws std::bad_cast.
 */
#include "tests/support/TestWorld.h"

namespace test {

TestWorld::TestWorld() = default;

engine::ScriptedDevice& TestWorld::device() {
    return dynamic_cast<engine::ScriptedDevice&>(world.device());
}

} // namespace test
