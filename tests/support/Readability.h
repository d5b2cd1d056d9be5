#pragma once
// Measures what a frame shows a player, from its draw list (engine/ui/DrawList.h):
// each text's size and its contrast against what is drawn beneath it, and each
// control a finger uses (an interactable widget, a drag-and-drop cell or item, a game
// piece with a collider that takes the pointer, a cell of a game board's grid) for its
// size and the contrast of its drawn part against what lies beneath (reached by a
// quarter of its area at least: an icon's disc, not the marks drawn on it). Contrast is the
// ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05), of the colours composited
// as the player draws them (textures sampled where they lie). Under the scene is the
// player's screen colour, or a camera picture: then the worst of a white wall and a
// black one. One alignment per kind of text: a button's label is centred.

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
class SceneObject;
} // namespace engine

namespace test {

struct Figures {
    static constexpr float kTextContrast = 4.5f;
    static constexpr float kControlContrast = 3.0f;
    static constexpr float kControlSize = 100.0f; // design pixels, the shorter side
    static constexpr float kTextSize = 32.0f;     // design pixels
};

struct MeasuredText {
    std::string path, text;
    float size = 0, contrast = 0;
    int alignment = 0;
    engine::Rect bounds;
    // The label of a button (a Button above it): centred, as every button's is (a
    // toggle's caption beside its box is not one).
    bool buttonLabel = false;
};

struct MeasuredControl {
    std::string path;
    float size = 0, contrast = 0;
    // A cell of a game board's grid: its size only (its look is the board's; the pieces
    // on it that a finger presses are controls of their own).
    bool boardCell = false;
};

struct Measurement {
    std::vector<MeasuredText> texts;
    std::vector<MeasuredControl> controls;
    bool overCamera = false;
    // What falls short of the figures, one line each.
    std::vector<std::string> faults() const;
};

// The scene object's path from its root ("Mission Canvas/Answers/A").
std::string objectPath(const engine::SceneObject& object);
float contrastRatio(engine::Color a, engine::Color b);

class ReadabilityMeter {
public:
    ReadabilityMeter();
    ~ReadabilityMeter();
    // `overCamera`: a camera picture is under the scene.
    Measurement measure(engine::World& world, bool overCamera);
    Measurement
    measure(const std::vector<engine::DrawItem>& items, bool overCamera,
            const std::vector<std::pair<const engine::SceneObject*, engine::Rect>>& controls);

private:
    struct Texture;
    // The colour of `item` at screen point p (its texture sampled), alpha included.
    engine::Color colourAt(const engine::DrawItem& item, engine::Vec2 p);
    // What items [0, end) composite to at p over `base`.
    engine::Color beneath(const std::vector<engine::DrawItem>& items, size_t end, engine::Vec2 p,
                          engine::Color base);
    Texture& texture(const std::string& path);
    std::map<std::string, std::unique_ptr<Texture>> textures_;
};

} // namespace test
