#pragma once
// The player's short fades, drawing only: a screen that appears (a scene loaded, or a
// panel covering an eighth of the screen or more shown in a screen-space canvas: a
// page, an end card, the guide's panel) comes up out of the screen's dark background
// over kSeconds. The logic
// is never waited for: a tap during a fade acts on the new screen, and what the play
// logs does not change.

#include "engine/core/Math.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace player {

class Fades {
public:
    static constexpr double kSeconds = 0.2;

    // A dark veil over a screen quad (the logic's corners: bottom-left first).
    struct Veil {
        engine::Vec2 corners[4];
        float alpha = 0; // 1 covers
    };

    // Looks at the world after its frame (at `now`, seconds of the play's own clock)
    // and gives the veils to draw over it, the newest last.
    const std::vector<Veil>& update(engine::World& world, double now);

private:
    struct Running {
        Veil veil;
        double start = 0;
    };
    std::set<int> panels_; // the panels shown at the last update, by instance id
    std::string scenes_;   // the loaded scenes at the last update
    std::vector<Running> running_;
    std::vector<Veil> veils_;
};

} // namespace player
