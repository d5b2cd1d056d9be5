/*
 * Turns UTF-8 text into code points and back, with U+FFFD standing in for bad input. sanitize
 * drives the other two functions: it walks the text with decode, copies well-formed sequences byte
 * for byte and sends the replacement character through append. No state is kept between calls;
 * position and validity flag belong to the caller.
 */
#include "engine/culture/Utf8.h"

namespace engine::utf8 {

char32_t decode(std::string_view text, size_t& pos, bool& valid) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must make sure that pos is below text.size(), as the first byte is read
    // unchecked.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The allowed range of the second byte rules out overlong forms and surrogates.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        ++pos;
        valid = false;
        return replacementCharacter;
    }
    size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) {
            // The offending byte stays unread, since it may start the next character: E2 82 41
            // gives one U+FFFD, then the letter A.
            pos = i;
            valid = false;
            return replacementCharacter;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
        // Only the second byte can have a narrowed range; later ones take 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    pos = i;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = replacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitize(std::string_view text, bool& changed) {
    changed = false;
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        // Must be reset for each sequence, because decode only ever sets it to false.
        bool valid = true;
        char32_t cp = decode(text, pos, valid);
        if (valid)
            out.append(text.substr(start, pos - start));
        else
            append(out, cp);
        changed = changed || !valid;
    }
    return out;
}

} // namespace engine::utf8
