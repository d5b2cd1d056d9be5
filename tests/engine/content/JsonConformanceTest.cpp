// JSON conformance of every reader: the cases of a standard JSON test suite's kind, each
// accepted or refused alike by the content loader, the run-script reader and the
// preference reader. A refused text is refused as JSON, with the parser's reason; an
// accepted one may still be refused for what it holds, never for how it is written.

#include "engine/content/JsonNode.h"
#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "frontend/Script.h"
#include "tests/engine/content/PackFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::content;

namespace {

struct Case {
    const char* name;
    std::string text;
    bool accepted;
};

std::string nested(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Structure.
        {"empty array", "[]", true},
        {"empty object", "{}", true},
        {"a text alone", R"("text")", true},
        {"a number alone", "1", true},
        {"white space around", " \t\r\n[1]\n ", true},
        {"byte order mark", "\xEF\xBB\xBF{}", true},
        {"byte order mark alone", "\xEF\xBB\xBF", false},
        {"nothing", "", false},
        {"only white space", " \n", false},
        {"trailing comma in an array", "[1,]", false},
        {"trailing comma in an object", R"({"a": 1,})", false},
        {"missing value", R"({"a":})", false},
        {"missing colon", R"({"a" 1})", false},
        {"unclosed array", "[1", false},
        {"unclosed object", R"({"a": 1)", false},
        {"a second value after the first", "[1] [2]", false},
        {"line comment", "// note\n[]", false},
        {"block comment", "/* note */ []", false},
        {"single quotes", "['a']", false},
        {"key without quotes", "{a: 1}", false},
        // Nesting.
        {"12 levels", nested(12), true},
        {"2000 levels", nested(2000), false},
        {"100000 levels", nested(100000), false},
        // Numbers.
        {"zero", "[0]", true},
        {"minus zero", "[-0]", true},
        {"exponent", "[1E22]", true},
        {"negative exponent", "[1e-3]", true},
        {"underflow to zero", "[1e-400]", true},
        {"largest double", "[1.7976931348623157e308]", true},
        {"smallest 64-bit integer", "[-9223372036854775808]", true},
        {"largest unsigned 64-bit integer", "[18446744073709551615]", true},
        {"integer beyond 64 bits", "[18446744073709551616]", true},
        {"beyond the largest double", "[1e999]", false},
        {"beyond the smallest double", "[-1e999]", false},
        {"leading zero", "[01]", false},
        {"leading point", "[.5]", false},
        {"trailing point", "[1.]", false},
        {"plus sign", "[+1]", false},
        {"hexadecimal", "[0x10]", false},
        {"NaN", "[NaN]", false},
        {"Infinity", "[Infinity]", false},
        // Texts and escapes.
        {"every short escape", R"(["\"\\\/\b\f\n\r\t"])", true},
        {"escaped NUL", R"(["\u0000"])", true},
        {"surrogate pair", R"(["\ud834\udd1e"])", true},
        {"UTF-8 text", "[\"\xE2\x82\xAC \xF0\x9D\x84\x9E\"]", true},
        {"lone high surrogate", R"(["\ud800"])", false},
        {"lone low surrogate", R"(["\udc00"])", false},
        {"high surrogate then a letter", R"(["\ud800a"])", false},
        {"unknown escape", R"(["\x41"])", false},
        {"short unicode escape", R"(["\u00"])", false},
        {"raw tab in a text", "[\"a\tb\"]", false},
        {"raw line feed in a text", "[\"a\nb\"]", false},
        {"invalid UTF-8", "[\"\xFF\"]", false},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", false},
        {"unclosed text", "[\"abc]", false},
        // NUL bytes: the whole text is read.
        {"a NUL after a value", std::string("123\0", 4), false},
        {"a NUL between two values", std::string("[1]\0[2]", 7), false},
        {"a NUL inside an array", std::string("[1,\0 2]", 7), false},
        {"a NUL inside a text", std::string("[\"a\0b\"]", 7), false},
    };
    return table;
}

// The parser's reason for refusing `text`, or empty when it accepts it.
std::string jsonFault(const std::string& text) {
    std::string error, pointer;
    if (JsonDocument::parse(text, error, &pointer))
        return {};
    return error;
}

bool mentions(const std::vector<LoadError>& errors, const std::string& fault) {
    for (auto& e : errors)
        if (e.message == fault)
            return true;
    return false;
}

TEST(JsonConformance, ANulByteIsAnErrorAtItsLineAndColumn) {
    EXPECT_EQ(jsonFault(std::string("[1,\n 2]\0", 8)).rfind("parse error at line 2, column 4: ", 0),
              0u);
    // An error before the NUL is the one told.
    EXPECT_EQ(jsonFault(std::string("[1,]\0", 5)).rfind("parse error at line 1, column 4: ", 0),
              0u);
}

TEST(JsonConformance, EveryReaderAcceptsAndRefusesTheSameTexts) {
    test::PackFolder pack;
    pack.write("project.json", R"({"scenes": [], "assets": "assets/a.json"})");
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string fault = jsonFault(c.text);
        EXPECT_EQ(fault.empty(), c.accepted) << fault;

        // The loader, as one of a pack's files.
        pack.write("assets/a.json", c.text);
        World world;
        std::vector<LoadError> errors;
        Pack::load(world, pack.path(), errors);
        EXPECT_EQ(mentions(errors, fault), !c.accepted);

        // The run-script reader.
        errors.clear();
        auto script = Script::parse(c.text, "s.json", errors);
        EXPECT_EQ(mentions(errors, fault), !c.accepted);

        // The preference reader: a refused text is damage of its JSON; an accepted one
        // is damage of what it holds, never a crash.
        pack.write("prefs.json", c.text);
        Log log;
        LogCapture captured(log);
        PreferenceStore store(std::filesystem::path(pack.path()) / "prefs.json", log);
        ASSERT_EQ(captured.errorCount(), 1u);
        const bool refusedAsJson =
            captured.contains("not valid JSON") || captured.contains("the file is empty");
        EXPECT_EQ(refusedAsJson, !c.accepted) << captured.lines[0].text;
        std::filesystem::remove_all(std::filesystem::path(pack.path()) / "prefs.json.damaged");
    }
}

} // namespace
