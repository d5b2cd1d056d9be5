#pragma once
// The local date and time as the time utilities publish them: the sortable text and
// the tick count, both taken from one reading of the world's clock.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace game {

struct LocalStamp {
    std::string sortable; // yyyy-MM-ddTHH:mm:ss
    int64_t ticks = 0;    // 100 ns since 00:00 on 1 January of year 1
};

LocalStamp localStamp(engine::World& world);

} // namespace game
