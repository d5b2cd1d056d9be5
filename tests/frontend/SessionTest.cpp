// The session every front end plays a pack through: `run`'s and the player's setups
// differ only in clock, device and when the play ends.

#include "frontend/Session.h"
#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine::content;

namespace {

// Holds the text a session writes. The arguments it builds point at its own two streams, so a
// Streams object must outlive both them and the session made from them.
struct Streams {
    std::ostringstream out, err;
    CommandArgs args(const std::string& command, const std::string& pack,
                     std::vector<std::pair<std::string, std::string>> options) {
        CommandArgs a;
        a.command = command;
        a.positional = {pack};
        a.options = std::move(options);
        a.out = &out;
        a.err = &err;
        return a;
    }
};

// As roomquest-player sets its session up (its device aside).
Session::Setup playerSetup() {
    return {.realClock = true, .untilQuit = true, .failOnErrorLines = true, .flushEachLine = true};
}

TEST(Session, RunAndPlayReportABadScriptAndThePacksErrorsAlike) {
    test::PackFolder pack;
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    pack.write("scenes/a.json",
               R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    pack.write("script.json", R"([{"at": 1, "do": "jump"}])");
    for (const std::string command : {"run", "play"}) {
        SCOPED_TRACE(command);
        // Fresh streams on each pass, so the text found below can't be left over from the other
        // command.
        Streams s;
        const CommandArgs args =
            s.args(command, pack.path(), {{"--script", pack.path() + "/script.json"}});
        Session session(args, command == "run" ? Session::Setup{} : playerSetup());
        // A failed start must leave the session already ended with status 1, so a loop that waits
        // on ended() never runs a frame.
        EXPECT_FALSE(session.start());
        EXPECT_EQ(session.status(), 1);
        EXPECT_TRUE(session.ended());
        EXPECT_EQ(s.out.str(), ""); // nothing ran
        EXPECT_NE(s.err.str().find("script.json: /0/do: unknown step 'jump'"), std::string::npos)
            << s.err.str();
        EXPECT_NE(s.err.str().find("scenes/a.json: /objects/0/components/0/type"),
                  std::string::npos)
            << s.err.str();
        // One error comes from the script and one from the scene, so a total of 2 shows that the
        // first didn't keep the second from being reported.
        EXPECT_NE(s.err.str().find("2 errors"), std::string::npos) << s.err.str();
    }
}

TEST(Session, EndsWhenItsFrontEndAsks) {
    test::PackFolder pack;
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    pack.write("scenes/a.json", R"({"objects": [{"name": "X"}]})");
    pack.write("late.json", R"([{"at": 0.5, "do": "keyDown", "key": "Space"}])");
    pack.write("quits.json", R"([{"at": 0.5, "do": "quit"}])");
    struct Case {
        const char* name;
        bool player;
        std::vector<std::pair<std::string, std::string>> options;
        double endsAt; // seconds; 0: still going after 5 s
    };
    // The script's only step is at 0.5 s, so the first case expects 0.5 + 1 = 1.5 s. With the
    // player's setup the same script ends nothing, hence the 0 there.
    const Case cases[] = {
        {"run: a second after the script", false, {{"--script", "late.json"}}, 1.5},
        {"run: without a script, 10 s", false, {}, 10},
        {"run: --seconds", false, {{"--seconds", "2"}}, 2},
        {"play: until the window closes", true, {{"--script", "late.json"}, {"--fps", "60"}}, 0},
        {"play: --seconds", true, {{"--fps", "60"}, {"--seconds", "2"}}, 2},
        {"both: when the app quits", true, {{"--script", "quits.json"}, {"--fps", "60"}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Streams s;
        // The cases are const and name scripts by bare file name; the copy lets each name be
        // joined to this test's pack folder.
        auto options = c.options;
        for (auto& [name, value] : options)
            if (name == "--script")
                value = pack.path() + "/" + value;
        const CommandArgs args = s.args(c.player ? "play" : "run", pack.path(), options);
        Session session(args, c.player ? playerSetup() : Session::Setup{});
        ASSERT_TRUE(session.start()) << s.err.str();
        // The 12 s cap lies beyond the longest expected end, 10 s, so it only stops sessions that
        // don't end by themselves.
        while (!session.ended() && session.seconds() < 12)
            session.frame();
        // An endless case must have left the loop through the cap. The others may miss their time
        // by one frame at 60 fps, and 1e-9 absorbs rounding in both checks.
        if (c.endsAt == 0)
            EXPECT_GE(session.seconds(), 12 - 1e-9);
        else
            EXPECT_NEAR(session.seconds(), c.endsAt, 1.0 / 60 + 1e-9);
        // Finishing must give 0 and print the closing line even when the loop stopped at the cap.
        EXPECT_EQ(session.finish(), 0) << s.err.str();
        EXPECT_NE(s.out.str().find("roomquest: the run ends after"), std::string::npos);
    }
}

} // namespace
