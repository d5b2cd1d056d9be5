// `roomquest check` on the guide's voice: a line the guide types with no spoken line, a
// text with live values with no line of its shape, and a line whose clip file is not
// there are errors naming the place; the mended pack checks clean.

#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// A pack of one graph that types `text` (a live value "Datacenter" at each '#') and a
// voice list of `lines` (JSON members of its array).
void writePack(const test::PackFolder& pack, const std::string& text, const std::string& lines) {
    pack.write("project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "main"}],
        "assets": "assets", "graphs": "graphs"})");
    pack.write("main/a.json", R"({"objects": []})");
    pack.write("assets/a.json", R"({"assets": [
        {"id": "room", "type": "StringVariable", "DefaultValue": "Datacenter"},
        {"id": "channel", "type": "SpeechManager"},
        {"id": "text", "type": "SpeechTextVariable", "value": ")" +
                                    text + R"(", "stringsToConcatenateList": ["room"]},
        {"id": "voice", "type": "SpeechVoiceLines", "lines": [)" +
                                    lines + "]}]}");
    pack.write("graphs/a.json", R"({"graphs": [{"id": "talk", "states": [{"name": "Say",
        "hooks": [{"type": "SpeechTextBehavior", "m_SpeechManager": "channel",
                   "SpeechText": "text"}]}]}]})");
    std::filesystem::create_directories(std::filesystem::path(pack.path()) / "voice");
    std::filesystem::copy_file(test::sourceDir() + "/content/demo/voice/hello.wav",
                               std::filesystem::path(pack.path()) / "voice/hello.wav",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(VoiceCheck, UnspokenLinesAndMissingClipsAreErrorsAtTheirPlace) {
    struct Case {
        const char* what;
        std::string text, lines;
        std::string expected; // empty: checks clean
    } cases[] = {
        {"a spoken line", "Bonjour.", R"({"text": "Bonjour.", "clip": "voice/hello.wav"})", ""},
        {"a line without voice", "Bonjour.", R"({"text": "Salut.", "clip": "voice/hello.wav"})",
         "assets/a.json: /assets/2/value: the guide says \"Bonjour.\" (graph 'talk', state "
         "'Say') and SpeechVoiceLines 'voice' has no line for it"},
        {"live values, a line of their shape", "Allez en #.",
         R"({"text": "Allez en Datacenter.", "clip": "voice/hello.wav"})", ""},
        {"live values, no line of their shape", "Allez en #.",
         R"({"text": "Allez au Datacenter.", "clip": "voice/hello.wav"})",
         "has no line for it (one per text its live values make)"},
        {"a clip that is not there", "Bonjour.",
         R"({"text": "Bonjour.", "clip": "voice/gone.wav"})", "/assets/3/lines/0/clip"},
    };
    for (const Case& c : cases) {
        test::PackFolder pack;
        writePack(pack, c.text, c.lines);
        std::ostringstream out, err;
        const int code = engine::content::runCommandLine({"check", pack.path()}, out, err);
        if (c.expected.empty()) {
            EXPECT_EQ(code, 0) << c.what << "\n" << out.str() << err.str();
        } else {
            EXPECT_NE(code, 0) << c.what;
            EXPECT_NE((out.str() + err.str()).find(c.expected), std::string::npos)
                << c.what << "\n"
                << out.str() << err.str();
        }
    }
}

} // namespace
