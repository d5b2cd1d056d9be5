#include "framework/variables/LocalizationVariable.h"

#include "engine/content/Registry.h"
#include "engine/culture/Utf8.h"
#include "framework/variables/WiringError.h"

namespace game {

static char32_t upper(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c == U'\u00FF') // ÿ
        return U'\u0178';
    if (c >= U'\u00E0' && c <= U'\u00FE' && c != U'\u00F7') // à..þ but ÷
        return c - 32;
    if (c >= U'\u0100' && c <= U'\u0137' && (c & 1)) // ā..ķ pairs
        return c - 1;
    if (c >= U'\u0139' && c <= U'\u0148' && !(c & 1)) // ĺ..ň pairs
        return c - 1;
    if (c >= U'\u014A' && c <= U'\u0177' && (c & 1)) // ŋ..ŷ pairs (œ included)
        return c - 1;
    if (c == U'\u017A' || c == U'\u017C' || c == U'\u017E') // ź ż ž
        return c - 1;
    return c;
}

std::string toUpperText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        bool valid = true;
        char32_t c = engine::utf8::decode(text, pos, valid);
        if (!valid) {
            out.append(text.substr(start, pos - start)); // kept as it was
            continue;
        }
        engine::utf8::append(out, upper(c));
    }
    return out;
}

std::string LocalizationVariable::Value() const {
    if (!actualLanguage)
        logWiringError(world(), "LocalizationVariable", name(), "actualLanguage is not set");
    bool english = actualLanguage && actualLanguage->Value() == engine::SystemLanguage::English;
    const std::string& text = english && !en.empty() ? en : fr;
    return fullCap ? toUpperText(text) : text;
}

} // namespace game

ROOMQUEST_REGISTER(game::LocalizationVariable, "LocalizationVariable") {
    using game::LocalizationVariable;
    t.field("actualLanguage", &LocalizationVariable::actualLanguage);
    t.field("fullCap", &LocalizationVariable::fullCap);
    t.field("fr", &LocalizationVariable::fr);
    t.field("en", &LocalizationVariable::en);
}
