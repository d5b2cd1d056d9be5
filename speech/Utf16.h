#pragma once
// Texts are kept in UTF-8; speech texts are measured, cut and split in 16-bit units
// (UTF-16 code units), the unit their lengths and typing positions are counted in.

#include <string>
#include <string_view>

namespace game::utf16 {

// Invalid UTF-8 becomes U+FFFD.
std::u16string fromUtf8(std::string_view text);
// A surrogate without its other half becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// The first `units` units as UTF-8. A cut through a surrogate pair leaves out its
// first half, which cannot be shown alone.
std::string prefix(std::u16string_view text, size_t units);

} // namespace game::utf16
