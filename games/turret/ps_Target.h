#pragma once
// A target: launched along its own up axis by an impulse of `speed` when it starts, in
// the colour of its remaining lives. Each bullet that touches it takes a life; the
// last one destroys it and wins the game (the wall turns green). Touching a wall
// destroys it as a miss (the wall turns red) and the turrets start again from the
// first. Once destroyed either way it takes part in no other contact.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace game {

class ColorVariable;
class IntVariable;
class ps_GameController;

class ps_Target : public engine::Component {
public:
    static constexpr const char* kBulletTag = "Bullet";
    static constexpr const char* kWallTag = "Wall";

    // Impulse strength.
    IntVariable* speed = nullptr;
    engine::Ref<engine::Rigidbody2D> myBody;
    // Hits still needed.
    int lives = 1;
    // The target's colour per number of remaining lives (entry 0 included).
    std::vector<engine::Color> livesLevelColor;
    engine::Ref<engine::SpriteRenderer> myBodyRenderer;
    // Written without notice on a hit that destroys the target (green) and on a miss (red).
    ColorVariable* wallColor = nullptr;
    // Set by the turret that launched it.
    engine::Ref<ps_GameController> gameController;

    void Launch();
    // The sprite takes livesLevelColor[lives]; a count with no colour keeps the
    // current one (an error line).
    void UpdateColorState();

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Leaves the game: no more contacts, destroyed at the end of the frame.
    void finish();
    void paintWall(engine::Color color);

    bool finished_ = false;
};

} // namespace game
