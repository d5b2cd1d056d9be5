/*
 * Converts speech texts between UTF-8 and 16-bit units, and cuts them at a number of units without
 * splitting a surrogate pair.
 */
#include "speech/Utf16.h"

#include "engine/culture/Utf8.h"

namespace game::utf16 {

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        bool valid = true;
        char32_t c = engine::utf8::decode(text, pos, valid);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits
            // 0x200 give 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The test of i + 1 comes before the reads of the next unit, which keeps them inside the
        // text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = engine::utf8::replacementCharacter;
        }
        engine::utf8::append(out, c);
    }
    return out;
}

std::string prefix(std::u16string_view text, size_t units) {
    if (units > text.size())
        units = text.size();
    // "a" followed by U+1F600 is three units; a cut at 2 ends on the first half, so only "a" is
    // returned.
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF)
        --units;
    return toUtf8(text.substr(0, units));
}

} // namespace game::utf16
