/*
 * Splices the current values of string variables into a raw speech text, and reads the separator
 * character from content. parsed16 does the splicing and ParseWithDinamycStrings converts its
 * result to UTF-8. Each read computes the text anew, but a change in a spliced variable does not
 * run onChange here.
 */
#include "speech/SpeechTextVariable.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "speech/Utf16.h"

namespace game {

void SpeechTextVariable::SetValue(std::string raw) {
    value = std::move(raw);
    onChange.invoke();
}

// Walks the raw text once and swaps the n-th separator for the n-th variable. "A # B #" with the
// single variable "7" gives "A 7 B #", with j = 2 and missing = 1. A separator inside a spliced
// value is not replaced, since only the raw text is scanned.
std::u16string SpeechTextVariable::parsed16() const {
    const std::u16string raw = utf16::fromUtf8(value);
    std::u16string out;
    out.reserve(raw.size());
    size_t j = 0; // separators met so far
    size_t missing = 0;
    for (char16_t c : raw) {
        if (c != separatorChar) {
            out.push_back(c);
            continue;
        }
        StringVariable* v =
            j < stringsToConcatenateList.size() ? stringsToConcatenateList[j] : nullptr;
        if (v)
            out += utf16::fromUtf8(v->Value());
        else {
            out.push_back(c);
            ++missing;
        }
        // Advances for an unset variable too, so the separators after it still match their own
        // list entries.
        ++j;
    }
    // Reads may come many times for one text, so the raw text last reported is kept and not
    // reported twice in a row.
    if (missing > 0 && reported_ != value) {
        reported_ = value;
        world().log().error(engine::cat(
            "SpeechTextVariable '", id().empty() ? name() : id(), "': the text has ", j,
            " separators but ", missing, " of them have no variable in stringsToConcatenateList (",
            stringsToConcatenateList.size(), " entries); they are left in the text"));
    }
    return out;
}

std::string SpeechTextVariable::ParseWithDinamycStrings() const {
    return utf16::toUtf8(parsed16());
}

} // namespace game

namespace engine::content {
// One 16-bit character: a text of one unit ("#") or its code (35).
template <> struct Codec<char16_t> {
    static void read(const Node& n, char16_t& out, LoadContext& ctx) {
        if (n.isString()) {
            std::u16string u = game::utf16::fromUtf8(n.text());
            // An empty text has no unit and a character above U+FFFF has two; both are errors and
            // leave out unchanged.
            if (u.size() == 1)
                out = u[0];
            else
                ctx.error(n, "expected one 16-bit character, found \"" + n.text() + "\"");
            return;
        }
        long long v = out;
        detail::readInt(n, v, 0, 0xFFFF, ctx);
        out = static_cast<char16_t>(v);
    }
};
} // namespace engine::content

ROOMQUEST_REGISTER(game::SpeechTextVariable, "SpeechTextVariable") {
    using game::SpeechTextVariable;
    t.field("info", &SpeechTextVariable::info);
    t.field("separatorChar", &SpeechTextVariable::separatorChar);
    t.field("stringsToConcatenateList", &SpeechTextVariable::stringsToConcatenateList);
    t.field("value", &SpeechTextVariable::value);
    t.field("onChange", &SpeechTextVariable::onChange);
    t.op("SetValue", &SpeechTextVariable::SetValue);
    // The plain write: stores the raw text without notifying.
    t.op("Value", [](SpeechTextVariable& v, std::string raw) { v.Value(std::move(raw)); });
    t.op("OnChange", [](SpeechTextVariable& v) { v.onChange.invoke(); });
}
