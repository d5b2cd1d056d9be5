#pragma once
// UTF-8 decoding and encoding of single code points, for the text functions of the
// culture layer and for checking texts before they are stored.

#include <string>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t replacementCharacter = U'\uFFFD';

// Decodes the code point that starts at `pos` and moves `pos` past it. An invalid
// sequence (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut short)
// yields U+FFFD and moves past its longest invalid prefix only, as Unicode recommends;
// `valid` then becomes false.
char32_t decode(std::string_view text, size_t& pos, bool& valid);

void append(std::string& out, char32_t codePoint);

// The text with every invalid sequence replaced by U+FFFD; `changed` tells whether there
// was one.
std::string sanitize(std::string_view text, bool& changed);

} // namespace engine::utf8
