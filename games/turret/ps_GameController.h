#pragma once
// Runs the turret game: each tap (the primary pointer going down) fires the marked
// turret of turretList and marks the next one; once every turret has fired, taps do
// nothing and the last turret stays marked. A target that reaches a wall (Loose) sends
// the sequence back to the first turret; a destroyed target (Win) raises the game's
// win event. The wall takes the colour of wallColor every frame, except after a miss:
// the miss's colour then fades back to the wall's colour of when the board opened over
// missFadeSeconds (0: it stays), while play goes on; the variable keeps the miss.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class ColorVariable;
class IntVariable;
class ps_GameManger;
class ps_Turret;

class ps_GameController : public engine::Component {
public:
    ps_GameManger* m_GameManager = nullptr;
    // The turret that fires at the next tap.
    IntVariable* nextTurretIndex = nullptr;
    // In firing order.
    std::vector<engine::Ref<ps_Turret>> turretList;
    engine::Ref<engine::SpriteRenderer> wall;
    ColorVariable* wallColor = nullptr;
    // Targets that reached a wall, and targets destroyed.
    int missedCounter = 0;
    int touchedCounter = 0;
    float missFadeSeconds = 1.0f;

    // Hands this controller to every turret and marks the turret at nextTurretIndex
    // (kept inside the list).
    void Init();
    // The frame's work: the wall's colour, then the tap.
    void Step();
    // Hides the marker of every turret.
    void DisableSelectedTurret();
    // A target was destroyed.
    void Win();
    // A target reached a wall: back to the first turret.
    void Loose();
    // The players left the game: every shot still flying is taken away and the turrets
    // start again from the first, so nothing fired before can still hit and win.
    void QuitGame();

    void onEnable() override {
        restWall();
        Init();
    }
    void start() override { Init(); }
    void update() override { Step(); }

private:
    // Marks the turret that fires next, or the last one once all have fired.
    void markNextTurret();
    // The wall's colour at rest: wallColor's value now.
    void restWall();
    // The wall's colour this frame.
    engine::Color wallShown() const;

    engine::Color restColor_, missColor_;
    float missAt_ = -1; // scaled time of the last miss, -1 for none

    bool reportedNoIndex_ = false;
    bool reportedNoWall_ = false;
};

} // namespace game
