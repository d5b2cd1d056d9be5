// The desktop player as a person starts it: the roomquest program's play command, its
// option errors (each ends with status 2 and says what is wrong, before any window), and
// under Xvfb the facilitator's finger code entered with the desk's mouse fingers
// (Ctrl + click), which opens the parameter screen, where parameters are saved.
//
// The window test replays content/demo/scripts/params.json through the real window with
// xdotool: its touch steps become Ctrl + clicks (Ctrl held until the fingers lift), its
// clicks and pointer steps mouse actions, each at its time.

#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::binaryDir;
using test::sourceDir;

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Why the window tests cannot run here; empty when they can.
std::string whyNoWindow() {
    if (!fs::exists(binaryDir() + "/app/roomquest-player"))
        return "the desktop player is not built";
    if (!onPath("xvfb-run"))
        return "xvfb-run is needed (scripts/install-deps installs it)";
    return "";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a shell command line with its output and errors kept apart.
Outcome shell(const std::string& command, const fs::path& folder) {
    const fs::path out = folder / "out.txt", err = folder / "err.txt";
    int rc = std::system((command + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

// Runs a command line under Xvfb. The status is the command's own: xvfb-run may end with
// another one when it fails to clean up after itself, which says nothing of the command.
Outcome underXvfb(const std::string& command, const fs::path& folder) {
    const fs::path inner = folder / "under-xvfb.sh", status = folder / "status.txt";
    std::ofstream(inner) << command << "\necho $? >" << quoted(status.string()) << "\n";
    Outcome o =
        shell("xvfb-run -a -s '-screen 0 800x1000x24' bash " + quoted(inner.string()), folder);
    std::ifstream in(status);
    int own = 0;
    if (in >> own)
        o.status = own;
    return o;
}

struct OptionCase {
    const char* name;
    std::vector<std::string> args; // after "roomquest play"; "DEMO" is the demo pack
    const char* says;
};

TEST(PlayerOptions, EachMistakeEndsWithStatusTwoAndSaysWhatIsWrong) {
    const std::string roomquest = binaryDir() + "/app/roomquest";
    if (!fs::exists(binaryDir() + "/app/roomquest-player"))
        GTEST_SKIP() << "the desktop player is not built";
    const std::string demo = sourceDir() + "/content/demo";
    const OptionCase cases[] = {
        {"no pack", {}, "give one pack's folder"},
        {"two packs", {"DEMO", "DEMO"}, "give one pack's folder"},
        {"a screenshot without a time",
         {"DEMO", "--screenshot", "x.png"},
         "--screenshot needs --seconds"},
        {"a scale out of range",
         {"DEMO", "--scale", "9"},
         "--scale: expected a number from 0.1 to 4"},
        {"a scale that is no number", {"DEMO", "--scale=big"}, "--scale: expected a number"},
        {"a value missing", {"DEMO", "--seconds"}, "--seconds needs a value"},
        {"a time that is no number", {"DEMO", "--seconds", "soon"}, "--seconds: expected a number"},
        {"an unknown option", {"DEMO", "--fullscreen"}, "unknown option --fullscreen"},
        {"an option of another command", {"DEMO", "--seed", "3"}, "unknown option --seed"},
        {"pictures without a file", {"DEMO", "--screenshots", "2=a.png,3"}, "'3' is not T=FILE"},
        {"pictures at no time", {"DEMO", "--screenshots", "soon=a.png"}, "'soon=a.png': expected"},
        {"a bad target source", {"DEMO", "--ar-targets", "camera"}, "expected keys or script"},
        {"no display", {"DEMO", "--prefs", "PREFS"}, "no display to open a window on"},
    };
    engine::test::TempFolder folder;
    for (const OptionCase& c : cases) {
        // No display for any of them: the mistakes are found before a window is asked for.
        std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + quoted(roomquest) + " play";
        for (const std::string& a : c.args)
            command += " " + quoted(a == "DEMO"    ? demo
                                    : a == "PREFS" ? (folder.path() / "prefs.json").string()
                                                   : a);
        Outcome o = shell(command, folder.path());
        EXPECT_EQ(o.status, 2) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name << ": one line\n"
                                                                   << o.err;
    }
}

// Window points of the player at scale 0.4 (432 x 768) for a screen point of the logic.
std::string windowPoint(const nlohmann::json& position) {
    const double x = position.at(0).get<double>(), y = position.at(1).get<double>();
    return std::to_string(static_cast<int>(x * 0.4)) + " " +
           std::to_string(static_cast<int>((1920 - y) * 0.4));
}

// A shell script that replays the runner script's input steps before `until` through
// the window with xdotool, each at its time after the window appeared.
std::string replay(const nlohmann::json& steps, double until) {
    std::string s = "W=$(xdotool search --sync --name Roomquest) || exit 3\n"
                    "T0=$(date +%s%N)\n"
                    "at() { local d=$(( T0 + $1 - $(date +%s%N) )); if [ $d -gt 0 ]; then "
                    "sleep $(printf '%d.%09d' $((d / 1000000000)) $((d % 1000000000))); fi; }\n";
    int fingers = 0;
    for (auto& step : steps) {
        const double at = step.at("at").get<double>();
        if (at >= until)
            break;
        const std::string kind = step.at("do");
        const auto ns = std::to_string(static_cast<long long>(at * 1e9));
        std::string act;
        if (kind == "touchDown") {
            act = (fingers++ == 0 ? "xdotool keydown ctrl; " : "") +
                  std::string("xdotool mousemove --window $W ") + windowPoint(step["position"]) +
                  " click 1";
        } else if (kind == "touchUp") {
            if (--fingers == 0)
                act = "xdotool keyup ctrl";
        } else if (kind == "click") {
            act = "xdotool mousemove --window $W " + windowPoint(step["position"]) + " click 1";
        } else if (kind == "pointerDown" || kind == "pointerMove" || kind == "pointerUp") {
            act = "xdotool mousemove --window $W " + windowPoint(step["position"]) +
                  (kind == "pointerDown" ? " mousedown 1"
                   : kind == "pointerUp" ? " mouseup 1"
                                         : "");
        } else if (kind != "network") { // the player runs offline
            ADD_FAILURE() << "the window replay has no way to play a " << kind << " step";
        }
        if (!act.empty())
            s += "at " + ns + "; " + act + "\n";
    }
    return s;
}

// A scripted play ends as a scripted run does: status 1 when a line it expects never came.
TEST(PlayerWindow, AScriptedPlayEndsWithStatusOneWhenAnExpectationIsUnmet) {
    const std::string player = binaryDir() + "/app/roomquest";
    if (const std::string why = whyNoWindow(); !why.empty())
        GTEST_SKIP() << why;
    const std::string pack = sourceDir() + "/content/examples/first-pack";
    struct Case {
        const char* expected;
        int status;
    };
    for (const Case c : {Case{"scene 'Main' (0) loaded", 0}, Case{"a line nobody writes", 1}}) {
        SCOPED_TRACE(c.expected);
        engine::test::TempFolder folder;
        const fs::path script = folder.path() / "expect.json";
        std::ofstream(script) << nlohmann::json::array(
            {{{"at", 0.5}, {"do", "expectLog"}, {"text", c.expected}}});
        Outcome o = underXvfb(quoted(player) + " play " + quoted(pack) +
                                  " --fps 60 --seconds 1 --script " + quoted(script.string()),
                              folder.path());
        EXPECT_EQ(o.status, c.status) << o.err << o.out;
        if (c.status == 1) {
            EXPECT_NE(o.err.find("roomquest play: 1 error line"), std::string::npos) << o.err;
        }
    }
}

TEST(PlayerWindow, TheFingerCodeFromTheMouseOpensTheParameterScreenWhereParametersAreSaved) {
    const std::string player = binaryDir() + "/app/roomquest";
    if (!fs::exists(binaryDir() + "/app/roomquest-player"))
        GTEST_SKIP() << "the desktop player is not built";
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run and xdotool are needed (scripts/install-deps installs them)";
    const std::string demo = sourceDir() + "/content/demo";
    std::ifstream in(demo + "/scripts/params.json");
    ASSERT_TRUE(in);
    const auto steps = nlohmann::json::parse(in);

    // Up to "back to the hub"; the picture is taken on the hub a little later.
    const double until = 15.0, picture = 16.0;
    engine::test::TempFolder folder;
    const fs::path prefs = folder.path() / "prefs.json", shot = folder.path() / "hub.png",
                   log = folder.path() / "log.txt", script = folder.path() / "drive.sh";
    std::ofstream(script) << quoted(player) << " play " << quoted(demo)
                          << " --network offline --prefs " << quoted(prefs.string())
                          << " --seconds " << picture << " --screenshot " << quoted(shot.string())
                          << " >" << quoted(log.string()) << " 2>&1 &\nPLAYER=$!\n"
                          << replay(steps, until) << "wait $PLAYER\n";
    Outcome o = underXvfb("bash " + quoted(script.string()), folder.path());
    const std::string played = slurp(log);
    ASSERT_EQ(o.status, 0) << o.err << played;

    EXPECT_NE(played.find("start3Touches count"), std::string::npos) << played;
    EXPECT_NE(played.find("scene 'PARAMS HUB' loaded"), std::string::npos) << played;
    EXPECT_EQ(played.find("ERROR"), std::string::npos) << played;
    // The save of the parameter screen reached the preference file.
    const std::string saved = slurp(prefs);
    EXPECT_NE(saved.find("_missionNumber"), std::string::npos) << saved;
    EXPECT_NE(saved.find("_saveTimeStamp"), std::string::npos) << saved;
    // The picture of the window: a PNG of the window's size (432 x 768).
    const std::string png = slurp(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 432u);
    EXPECT_EQ(be32(20), 768u);
}

// "Rejouer" on the desktop: the player starts itself again with the same options (a new
// process, which begins at the first scene) and the old one ends. The script's call is
// played once: the new process runs without it, so the restart does not repeat.
TEST(PlayerWindow, RestartStartsANewPlayerAtTheFirstScreen) {
    const std::string player = binaryDir() + "/app/roomquest";
    if (const std::string why = whyNoWindow(); !why.empty())
        GTEST_SKIP() << why;
    engine::test::TempFolder folder;
    const fs::path script = folder.path() / "restart.json", log = folder.path() / "log.txt",
                   shot = folder.path() / "shot.png";
    std::ofstream(script) << nlohmann::json::array(
        {{{"at", 0.5},
          {"do", "call"},
          {"target", {{"object", "App Shell"}, {"type", "QuitController"}}},
          {"op", "RestartExperience"}}});
    // The new process outlives the first one: the display stays until it has ended.
    const std::string command =
        quoted(player) + " play " + quoted(sourceDir() + "/content/demo") +
        " --network offline --fps 60 --scale 0.25 --seconds 1.5 --prefs " +
        quoted((folder.path() / "prefs.json").string()) + " --script " + quoted(script.string()) +
        " --screenshot " + quoted(shot.string()) + " >" + quoted(log.string()) + " 2>&1\n" +
        "first=$?\n"
        "for i in $(seq 600); do grep -q 'started again' " +
        quoted(log.string()) +
        " && break; sleep 0.1; done\n"
        "pid=$(grep -o 'started again (process [0-9]*' " +
        quoted(log.string()) +
        " | grep -o '[0-9]*$')\n"
        "while [ -n \"$pid\" ] && kill -0 \"$pid\" 2>/dev/null; do sleep 0.1; done\n"
        "exit $first";
    Outcome o = underXvfb(command, folder.path());
    const std::string out = slurp(log);
    EXPECT_EQ(o.status, 0) << out;
    const size_t restart = out.find("QuitController 'App Shell': the experience restarts");
    const size_t again = out.find("roomquest: the player started again (process ");
    ASSERT_NE(restart, std::string::npos) << out;
    ASSERT_NE(again, std::string::npos) << out;
    EXPECT_LT(restart, again);
    // The new process shows the first screen again and plays without the script.
    EXPECT_NE(out.find("scene 'Notice' (0) loaded", again), std::string::npos) << out;
    EXPECT_EQ(out.find("script: call", again), std::string::npos) << out;
    EXPECT_EQ(out.find("the experience restarts", again), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(shot)) << "the new process takes the picture at 1.5 s\n" << out;
}

// The mix SDL's disk audio driver wrote (float stereo at 44.1 kHz, at the device's
// pace) and the play's log beside it: the clock is the machine's, so that the file's
// time is the play's.
struct HeardPlay {
    static constexpr double rate = 44100;
    std::string out;
    std::vector<float> mix;

    // When the first line holding `line` was logged, in seconds.
    double timeOf(const std::string& line) const {
        const size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << out;
        const size_t open = out.rfind('[', at);
        return at == std::string::npos ? -1.0 : std::stod(out.substr(open + 1));
    }
    // The loudest mean level of 50 ms windows from `from` to `to` seconds.
    double level(double from, double to) const {
        double loudest = 0;
        const size_t window = static_cast<size_t>(rate * 0.05);
        for (size_t f = static_cast<size_t>(std::max(0.0, from) * rate);
             f + window <= static_cast<size_t>(to * rate) && 2 * (f + window) <= mix.size();
             f += window) {
            double sum = 0;
            for (size_t i = f; i < f + window; ++i)
                sum += std::abs(mix[2 * i]);
            loudest = std::max(loudest, sum / static_cast<double>(window));
        }
        return loudest;
    }
};

// Plays the demo with `script` for `seconds` under Xvfb, its sound through the disk
// driver.
HeardPlay playHeard(const std::string& script, double seconds, const fs::path& folder) {
    const fs::path raw = folder / "mix.raw", log = folder / "log.txt";
    Outcome o = underXvfb(
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quoted(raw.string()) + " " +
            quoted(binaryDir() + "/app/roomquest") + " play " +
            quoted(sourceDir() + "/content/demo") + " --network offline --scale 0.25 --seconds " +
            std::to_string(seconds) + " --prefs " + quoted((folder / "prefs.json").string()) +
            " --script " + quoted(script) + " >" + quoted(log.string()) + " 2>&1",
        folder);
    HeardPlay heard;
    heard.out = slurp(log);
    EXPECT_EQ(o.status, 0) << heard.out;
    EXPECT_EQ(heard.out.find("no sound"), std::string::npos) << heard.out;
    heard.mix.resize(fs::exists(raw) ? fs::file_size(raw) / sizeof(float) : 0);
    std::ifstream(raw, std::ios::binary)
        .read(reinterpret_cast<char*>(heard.mix.data()),
              static_cast<std::streamsize>(heard.mix.size() * sizeof(float)));
    EXPECT_GT(heard.mix.size(), static_cast<size_t>(2 * HeardPlay::rate * (seconds - 2.5)))
        << "the mix covers the play";
    return heard;
}

// A tap on a button, the laser board won and a right answer are heard when they
// happen, and the quiet moment between is silent. The guide's voice is switched off
// first, as the facilitator can, so that only these sounds are heard.
TEST(PlayerSound, ATapAWinAndARightAnswerAreHeardWhenTheyHappen) {
    if (const std::string why = whyNoWindow(); !why.empty())
        GTEST_SKIP() << why;
    engine::test::TempFolder folder;
    nlohmann::json steps =
        nlohmann::json::parse(slurp(sourceDir() + "/content/demo/scripts/playthrough.json"));
    steps.insert(steps.begin(), nlohmann::json::parse(R"({"at": 0, "do": "call",
        "target": "speech/voiceOn", "op": "SetValue", "arg": false})"));
    const fs::path script = folder.path() / "playthrough.json";
    std::ofstream(script) << steps.dump();
    const HeardPlay p = playHeard(script.string(), 10.5, folder.path());
    // Each moment's window reaches a little before it (the device opened before the
    // first frame) and after it (a loaded machine lets the disk driver fall behind);
    // the tap's stops before the start target's sound half a second later.
    struct Moment {
        const char* what;
        double at, after;
    };
    for (const Moment m :
         {Moment{"a tap on Mission 1",
                 p.timeOf("script: click object=Mission Canvas/Map Page/Mission 1"), 0.3},
          Moment{"the laser board won", p.timeOf("Player Win Game"), 0.8},
          Moment{"a right answer", p.timeOf("answered 0: right"), 0.8}})
        EXPECT_GT(p.level(m.at - 0.4, m.at + m.after), 0.005) << m.what << " at " << m.at;
    // Between the map's arrival and the first tap nothing is played.
    EXPECT_LT(p.level(1.3, 2.4), 0.001);
}

// The guide's first line is heard while it types, and a tap on skip silences it: the
// typing jumps to its end and the rest of the line is not said.
TEST(PlayerSound, TheGuideSpeaksItsLineAndTheSkipButtonSilencesIt) {
    if (const std::string why = whyNoWindow(); !why.empty())
        GTEST_SKIP() << why;
    engine::test::TempFolder folder;
    const fs::path script = folder.path() / "skip.json";
    std::ofstream(script)
        << R"([{"at": 1.6, "do": "call", "target": "speech/skip", "op": "Raise"}])";
    const HeardPlay p = playHeard(script.string(), 4.5, folder.path());
    const double hello = p.timeOf("welcome enters 'Hello' at 0");
    const double skip = p.timeOf("script: call target=speech/skip");
    if (hello + 0.3 > skip || skip + 0.7 > hello + 2.1)
        GTEST_SKIP() << "the line began at " << hello << " s and the skip came at " << skip
                     << " s: the machine is too loaded to hear the skip in the line";

    EXPECT_GT(p.level(hello, skip), 0.005) << "the guide's voice";
    // The line lasts two seconds; after the skip nothing more is said.
    EXPECT_LT(p.level(skip + 0.25, hello + 2.2), 0.001) << "silent after the skip at " << skip;
}

} // namespace
