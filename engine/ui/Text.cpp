/*
 * Registers the text component and its two enums by name, with the base Graphic and a SetText
 * operation. The quoted names are separate from the C++ ones, so renaming a member or enumerator
 * leaves its registered name as it was.
 */
#include "engine/ui/Text.h"

#include "engine/content/Registry.h"

// The list is written out by hand: a new enumerator in the header has to be added here too before
// it has a registered name.
ROOMQUEST_REGISTER_ENUM(engine::TextAnchor, "TextAnchor",
                        {{"UpperLeft", engine::TextAnchor::UpperLeft},
                         {"UpperCenter", engine::TextAnchor::UpperCenter},
                         {"UpperRight", engine::TextAnchor::UpperRight},
                         {"MiddleLeft", engine::TextAnchor::MiddleLeft},
                         {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                         {"MiddleRight", engine::TextAnchor::MiddleRight},
                         {"LowerLeft", engine::TextAnchor::LowerLeft},
                         {"LowerCenter", engine::TextAnchor::LowerCenter},
                         {"LowerRight", engine::TextAnchor::LowerRight}});

ROOMQUEST_REGISTER_ENUM(engine::FontStyle, "FontStyle",
                        {{"Normal", engine::FontStyle::Normal},
                         {"Bold", engine::FontStyle::Bold},
                         {"Italic", engine::FontStyle::Italic},
                         {"BoldAndItalic", engine::FontStyle::BoldAndItalic}});

ROOMQUEST_REGISTER(engine::Text, "Text") {
    using engine::Text;
    t.base<engine::Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("fontStyle", &Text::fontStyle);
    t.field("supportRichText", &Text::supportRichText);
    t.field("lineSpacing", &Text::lineSpacing);
    // The string is taken by value and moved on, so it is not copied again on its way into the
    // text field.
    t.op("SetText", [](Text& x, std::string s) { x.setText(std::move(s)); });
}
