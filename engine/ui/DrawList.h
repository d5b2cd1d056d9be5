#pragma once
// What a frame of the world shows, as a list of flat items in drawing order (first
// drawn first): world-space sprites, lines, trails and particles through the main
// camera by sorting order, then the UI canvases (world-space first, then screen-space
// by sorting order), each element in hierarchy order, its image before its text.
// Corners are screen points of the logic (origin bottom-left, y up). The desktop
// player draws exactly this list, and tests read it to measure what a player sees
// (sizes, contrast against what lies beneath).
//
// A pressed widget and its children are listed a little smaller about the widget's
// centre (kPressedShrink), besides the darker tint of its colour states.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

struct DrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    // Bottom-left, top-left, top-right, bottom-right; a quad's texture runs (0, 1),
    // (0, 0), (1, 0), (1, 1) over them (a flipped sprite has them swapped).
    Vec2 corners[4];
    // A quad's colour multiplies its texture; a text is drawn in it.
    Color color = Color::white();
    // The image file of a textured quad, empty for a plain one.
    std::string texture;
    // A text: its plain characters (rich-text tags dropped), its size in screen pixels
    // (the canvas's scale included) and its alignment (TextAnchor's order: upper,
    // middle, lower rows by left, centre, right).
    std::string text;
    float fontSize = 0;
    int alignment = 0;
    // The scene object it belongs to (a world item's renderer, a UI element).
    const SceneObject* object = nullptr;

    // The item's bounding box in screen points.
    Rect bounds() const;
};

// A pressed widget's size against its own.
constexpr float kPressedShrink = 0.94f;

// The frame's items, in drawing order.
std::vector<DrawItem> buildDrawList(World& world);

// The text without rich-text tags (<b>, <color=...>, </i>...).
std::string plainText(const std::string& text);

} // namespace engine
