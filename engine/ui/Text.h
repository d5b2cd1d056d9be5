#pragma once
// A UI text: the string shown, its size, alignment and style. Texts are UTF-8.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    // Rich-text tags such as <color=yellow> and <b> are interpreted by the drawer.
    bool supportRichText = true;
    float lineSpacing = 1.0f;

    void setText(std::string value) { text = std::move(value); }
};

} // namespace engine
