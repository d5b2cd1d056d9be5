/*
 * Runs whole check, run and help commands in this process, on small packs written to a folder, and
 * compares the exit code and both output streams. The packs are built around a few types
 * registered here: a probe that logs the input, random draws and reachability its frames see, and
 * others that log an error, lack a reference or load another scene as they start. Play is told
 * through the log, so a test reads a run's text to learn what happened and in which frame.
 */
#include "frontend/CommandLine.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "frontend/Script.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/InOrder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace engine;
using namespace engine::content;

namespace {

// Logs what the frame sees, so that the run's output shows when input arrived.
struct AppProbe : Component {
    // A draw at the start shows the effect of --seed without a script: the same seed must log the
    // same number.
    void start() override {
        world().log().info("random " + std::to_string(world().random().range(0, 1000000)));
    }
    void update() override {
        ++frames;
        if (world().input().getMouseButtonDown(0))
            world().log().info("down at " + std::to_string(world().time().time()));
        if (world().input().getMouseButtonUp(0))
            world().log().info("up");
        if (world().input().getKeyDown(KeyCode::Space))
            world().log().info("space");
        // The draw is made just when R goes down, so a script decides when a number is taken.
        if (world().input().getKeyDown(KeyCode::R))
            world().log().info("drawn " + std::to_string(world().random().range(0, 1000000)));
        // Logged on change. last begins as NotReachable, so a run that starts without a connection
        // logs no line, and one that starts with a connection logs it in its first frame.
        auto r = world().device().internetReachability();
        if (r != last) {
            last = r;
            world().log().info(std::string("reachability ") + reachabilityName(r));
        }
    }
    // The count comes out when the component is destroyed, even if it was disabled long before, so
    // it tells after how many frames the updates stopped.
    void onDestroy() override { world().log().info("frames " + std::to_string(frames)); }
    int frames = 0;
    NetworkReachability last = NetworkReachability::NotReachable;
};

// An asset that finds its wiring wrong when it is enabled.
struct NoisyAsset : Asset {
    // This logs and throws nothing, so loading goes on and the check has to notice the error by
    // its log line.
    void onEnable() override { world().log().error("NoisyAsset: nothing to listen to"); }
};

// A component whose start finds its wiring incomplete.
struct NeedsTarget : Component {
    void start() override {
        // Passes the component itself, from which the message gets its object's name and its place
        // in the pack: the tests expect 'Hand' and /objects/0/children/0/components/1 before the
        // text given here.
        if (!target)
            game::logWiringError(*this, "NeedsTarget", "target is not set");
    }
    Ref<SceneObject> target;
};

// Logs an error in the rich text the screen draws.
struct Shouty : Component {
    // The color and b tags are markup and are dropped from the check's output. The word none in
    // angle brackets is not markup and must stay, so plain text that merely looks like a tag is
    // not lost.
    void start() override { world().log().error("<color=yellow>no <b>signal</b></color> <none>"); }
};

// Loads another scene as it starts.
struct SceneHop : Component {
    // The load is asked for while its own scene starts, which is the hard case for the check: what
    // the opened scene logs must not be told under the scene that opened it.
    void start() override { world().scenes().loadScene(sceneName); }
    std::string sceneName;
};

// An asset with a field that play sets itself.
struct TallyAsset : Asset {
    int start = 0;
    int seen = 0;
};

} // namespace

// The quoted name is the type a pack writes in its JSON. The empty body gives the type no members
// of its own.
ROOMQUEST_REGISTER(AppProbe, "AppProbe") {}
ROOMQUEST_REGISTER(NoisyAsset, "NoisyAsset") {}
ROOMQUEST_REGISTER(NeedsTarget, "NeedsTarget") {
    t.field("target", &NeedsTarget::target);
}
ROOMQUEST_REGISTER(Shouty, "Shouty") {}
ROOMQUEST_REGISTER(SceneHop, "SceneHop") {
    t.field("sceneName", &SceneHop::sceneName);
}
ROOMQUEST_REGISTER(TallyAsset, "TallyAsset") {
    t.field("start", &TallyAsset::start);
    // The text given here appears in brackets in the warning a pack gets for writing this member.
    // start beside it is an ordinary member, so a test can put an error and a warning into one
    // asset.
    t.field("seen", &TallyAsset::seen).setByRuntime("counted during play");
}

namespace {

using ::test::sourceDir;

struct Result {
    int code;
    std::string out, err;
};

// The arguments are given without a program name, so an empty list is a command line without a
// command. Both streams are new for each run, so a search of the output cannot hit the text of an
// earlier one.
Result run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = runCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

// The smallest pack the tests use: one scene at build index 0 that holds the probe. Tests that
// need assets or scripts write project.json again afterwards, since the project has to name those
// folders.
void writeProbePack(const test::PackFolder& pack) {
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    pack.write("scenes/a.json",
               R"({"objects": [{"name": "Probe", "components": [{"type": "AppProbe"}]}]})");
}

// The words no errors also begin the summary of a pack that has warnings, so this does not demand
// a demo without them.
TEST(CommandLine, CheckPassesOnTheDemoPack) {
    auto r = run({"check", sourceDir() + "/content/demo"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("no errors"), std::string::npos) << r.out;
}

// One mistake in each of two assets, and a count of 2: the unknown type of asset 0 must not keep
// the check from reading asset 1.
TEST(CommandLine, CheckReportsEveryErrorWithItsPlace) {
    test::PackFolder pack;
    writeProbePack(pack);
    pack.write("assets/a.json",
               R"({"assets": [{"id": "x", "type": "Nope"}, {"id": "y", "type": "BoolVariable",
        "DefaultValue": 3}]})");
    pack.write(
        "project.json",
        R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}], "assets": "assets"})");
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(pack.path() + "/assets/a.json: /assets/0/type: unknown type 'Nope'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(
        r.err.find(pack.path() + "/assets/a.json: /assets/1/DefaultValue: expected true or false"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2 errors"), std::string::npos) << r.err;
}

TEST(CommandLine, CheckFailsOnErrorsLoggedAsAssetsAreEnabled) {
    test::PackFolder pack;
    writeProbePack(pack);
    pack.write(
        "project.json",
        R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}], "assets": "a"})");
    pack.write("a/a.json", R"({"assets": [{"id": "noisy", "type": "NoisyAsset"}]})");
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("logged while loading: NoisyAsset: nothing to listen to"),
              std::string::npos)
        << r.err;
}

TEST(CommandLine, CheckListsWarningsApartAndTheyDoNotFailIt) {
    test::PackFolder pack;
    writeProbePack(pack);
    pack.write(
        "project.json",
        R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}], "assets": "a"})");
    pack.write("a/a.json", R"({"assets": [{"id": "tally", "type": "TallyAsset", "seen": 3}]})");
    const std::string warning =
        pack.path() + "/a/a.json: /assets/0/seen: warning: 'seen' of TallyAsset is set by the "
                      "runtime (counted during play): the value written here is lost";
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("no errors, 1 warning"), std::string::npos) << r.out;

    // With an error beside it, the warning is still listed, after the errors.
    pack.write("a/a.json", R"({"assets": [{"id": "tally", "type": "TallyAsset", "seen": 3,
        "start": "one"}]})");
    r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    auto error = r.err.find("/assets/0/start: expected");
    ASSERT_NE(error, std::string::npos) << r.err;
    // Positions in the text stand for the order of the findings: errors first, then warnings.
    EXPECT_GT(r.err.find(warning), error) << r.err;
    EXPECT_NE(r.err.find("1 error, 1 warning"), std::string::npos) << r.err;

    // A run writes it once, as a warning line of the log.
    pack.write("a/a.json", R"({"assets": [{"id": "tally", "type": "TallyAsset", "seen": 3}]})");
    r = run({"run", pack.path(), "--seconds", "0.1"});
    EXPECT_EQ(r.code, 0) << r.err;
    // A run has the warning in its log on out, where the check prints it on err. The second search
    // starts one character after the first hit, so it finds a repeat but not the same line.
    auto first = r.out.find("'seen' of TallyAsset is set by the runtime");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("'seen' of TallyAsset", first + 1), std::string::npos) << r.out;
}

// Wiring errors show when a scene starts: check starts every scene as a run would and
// names the file and pointer of the object that logged one; run fails on them too.
TEST(CommandLine, CheckAndRunFailOnWiringErrorsOfTheStartUp) {
    test::PackFolder pack;
    pack.write("project.json", R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"},
        {"name": "Other", "files": "other"}]})");
    pack.write("scenes/a.json",
               R"({"objects": [{"name": "Probe", "components": [{"type": "AppProbe"}]}]})");
    pack.write("other/a.json", R"({"objects": [{"name": "Lost", "children": [{"name": "Hand",
        "components": [{"type": "AppProbe"}, {"type": "NeedsTarget"}]}]}]})");
    const std::string place = pack.path() + "/other/a.json: /objects/0/children/0/components/1: "
                                            "NeedsTarget 'Hand': target is not set";
    // No scene opens Other, and it has no build index, yet the check starts it too.
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("at the start of scene 'Other': " + place), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 error"), std::string::npos) << r.err;

    // The start scene alone runs clean; loading the other one fails the run.
    r = run({"run", pack.path(), "--seconds", "0.5"});
    EXPECT_EQ(r.code, 0) << r.err;
    pack.write("scenes/a.json",
               R"({"objects": [{"name": "Probe", "components": [{"type": "AppProbe"},
        {"type": "SceneHop", "sceneName": "Other"}]}]})");
    // The error line is logged both ways; --keep-going just keeps it from making the exit code 1.
    for (bool keepGoing : {false, true}) {
        std::vector<std::string> args = {"run", pack.path(), "--seconds", "0.5"};
        if (keepGoing)
            args.push_back("--keep-going");
        r = run(args);
        EXPECT_EQ(r.code, keepGoing ? 0 : 1) << r.err;
        EXPECT_NE(r.out.find("ERROR " + place), std::string::npos) << r.out;
    }
    // The start scene opens the other one: its error is told once, under its own scene,
    // and the markup of a logged line is left out.
    pack.write("other/b.json", R"({"objects": [{"name": "Loud", "components": [
        {"type": "Shouty"}]}]})");
    // Scene Only opens Other through SceneHop, so the errors of Other can arise in two starts, its
    // own and the one of Only. The check must tell them once, under Other, and count 2.
    r = run({"check", pack.path()});
    EXPECT_NE(r.err.find("at the start of scene 'Other': " + place), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at the start of scene 'Other': no signal <none>\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("scene 'Only'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 errors"), std::string::npos) << r.err;
    // The error of Loud would otherwise keep the last check of this test from passing.
    std::filesystem::remove(pack.path() + "/other/b.json");

    pack.write("other/a.json", R"({"objects": [{"name": "Lost", "children": [{"name": "Hand",
        "components": [{"type": "NeedsTarget", "target": "Lost"}]}]}]})");
    r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(CommandLine, CheckWarnsOfWidgetsWithoutAnEventSystem) {
    test::PackFolder pack;
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    // The transform, the image and the button sit on one object, so the warning counts 1 widget
    // and names Go.
    pack.write("scenes/a.json",
               R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button"}]}]}]})");
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning: scene 'Only' has 1 button or other widget (the first: 'Go') "
                         "but no EventSystem"),
              std::string::npos)
        << r.err;
    // A scene that opens this one as it starts is not blamed for its widgets.
    pack.write("project.json", R"({"scenes": [{"name": "Hop", "buildIndex": 0, "files": "hop"},
        {"name": "Only", "buildIndex": 1, "files": "scenes"}]})");
    pack.write("hop/a.json", R"({"objects": [{"name": "Hop", "components": [
        {"type": "SceneHop", "sceneName": "Only"}]}]})");
    // Hop has no widget of its own but opens the scene that has one; the warning must name Only
    // and not Hop.
    r = run({"check", pack.path()});
    EXPECT_NE(r.err.find("warning: scene 'Only' has 1 button"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("scene 'Hop'"), std::string::npos) << r.err;
    // The files member of a scene names a folder, so a second file there adds its objects to the
    // same scene.
    pack.write("scenes/b.json", R"({"objects": [{"name": "EventSystem", "components": [
        {"type": "EventSystem"}]}]})");
    r = run({"check", pack.path()});
    EXPECT_EQ(r.err.find("EventSystem"), std::string::npos) << r.err;
}

// Check decodes every picture: one cut short is an error naming the file, though its
// header alone reads well (as play reads it).
TEST(CommandLine, CheckDecodesEveryPicture) {
    test::PackFolder pack;
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    pack.write("scenes/a.json", R"({"objects": [{"name": "Ball", "components": [
        {"type": "SpriteRenderer", "sprite": "ball.png"}]}]})");
    std::ifstream in(sourceDir() + "/content/demo/sprites/circle_hop/ball.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is cut in half below. From more than 200 bytes at least 100 stay, and a PNG has its
    // signature and header in the first 33, so the damage lies in the picture data after them. The
    // test also stops here when the picture could not be read.
    ASSERT_GT(png.size(), 200u);
    pack.write("ball.png", png);
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 0) << r.err;
    pack.write("ball.png", png.substr(0, png.size() / 2));
    r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(pack.path() +
                         "/scenes/a.json: /objects/0/components/0/sprite: cannot load "
                         "Sprite 'ball.png': damaged PNG image"),
              std::string::npos)
        << r.err;
}

TEST(CommandLine, CheckReadsThePacksOwnScripts) {
    test::PackFolder pack;
    writeProbePack(pack);
    pack.write("project.json", R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}],
        "scripts": "scripts"})");
    pack.write("scripts/good.json", R"([{"at": 1, "do": "click", "position": [1, 2]}])");
    auto r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("1 script: no errors"), std::string::npos) << r.out;
    pack.write("scripts/late.json",
               R"([{"at": 1, "do": "call", "target": "nothing", "op": "Raise"}])");
    r = run({"check", pack.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(pack.path() + "/scripts/late.json: /0: no asset with id 'nothing'"),
              std::string::npos)
        << r.err;
}

TEST(CommandLine, RunPlaysTheScriptOnAVirtualClock) {
    test::PackFolder pack;
    writeProbePack(pack);
    // The steps are not in time order: the one at 0.5 is written before the one at 0.25 and must
    // still play after it.
    pack.write("script.json", R"([
        {"at": 0.5, "do": "click", "position": [10, 20], "comment": "seen by the frame at 0.5"},
        {"at": 0.25, "do": "keyPress", "key": "Space"},
        {"at": 1, "do": "network", "reachability": "carrier"}])");
    // At 20 fps a frame lasts 0.05 s, so the first frame is at 0.050 and the fifth at 0.250. The
    // click at 0.5 is a press seen by that frame and a release seen by the next one, at 0.550.
    auto r = run({"run", pack.path(), "--script", pack.path() + "/script.json", "--fps", "20"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Steps run in time order, each before the frame of its time; the run ends a
    // second after the last step (2 s at 20 fps: 40 frames).
    EXPECT_TRUE(test::holdsInOrder(
        r.out, {"[    0.050] roomquest: scene 'Only' (0) loaded",
                "[    0.250] script: keyPress key=Space", "[    0.250] space",
                "[    0.500] script: click position=[10, 20]", "[    0.500] down at 0.500000",
                "[    0.550] up", "[    1.000] script: network reachability=carrier",
                "[    1.000] reachability ReachableViaCarrierDataNetwork",
                "[    2.000] roomquest: the run ends after 40 frames", "frames 40"}));
}

TEST(CommandLine, ExpectLogStepsCheckTheLinesWrittenBeforeThem) {
    test::PackFolder pack;
    writeProbePack(pack);
    // Steps of one time run in the order of the list, before the frame. The first expectation
    // passes, as the probe logs space after it. At 0.5 the line is there: the third step passes,
    // while the fourth and fifth fail and make the 2 error lines.
    pack.write("script.json", R"([
        {"at": 0.25, "do": "expectLog", "text": "space", "present": false,
         "comment": "runs before the frame that sees the key"},
        {"at": 0.25, "do": "keyPress", "key": "Space"},
        {"at": 0.5, "do": "expectLog", "text": "space"},
        {"at": 0.5, "do": "expectLog", "text": "never written"},
        {"at": 0.5, "do": "expectLog", "text": "space", "present": false}])");
    auto r = run({"run", pack.path(), "--script", pack.path() + "/script.json", "--fail-on-error"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("ERROR script: expectLog: no line so far holds 'never written'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ERROR script: expectLog: a line holds 'space'"), std::string::npos);
    EXPECT_NE(r.out.find(", 2 error lines"), std::string::npos);

    // An empty text is found in any line, so such a step would say nothing; it is refused with its
    // place when the script is read.
    pack.write("bad.json", R"([{"at": 1, "do": "expectLog", "text": ""}])");
    r = run({"run", pack.path(), "--script", pack.path() + "/bad.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.json: /0/text: expected a text to look for"), std::string::npos)
        << r.err;
}

TEST(CommandLine, ScriptsCallOperationsOfSceneObjectsAndComponents) {
    test::PackFolder pack;
    writeProbePack(pack);
    // The step at 0.5 runs before the frame of that time, so the last update is the one before it.
    // 29 updates fit 60 frames a second: the 30th frame falls at 0.5 s and is no longer counted.
    pack.write("script.json", R"([
        {"at": 0.5, "do": "call", "target": {"object": "Probe", "type": "AppProbe"}, "op": "SetEnabled", "arg": false},
        {"at": 0.75, "do": "call", "target": {"object": "Nobody"}, "op": "SetActive", "arg": true}])");
    auto r = run({"run", pack.path(), "--script", pack.path() + "/script.json", "--seconds", "1"});
    EXPECT_EQ(r.code, 1) << r.err; // the error line of the missing object
    EXPECT_NE(r.out.find("frames 29"), std::string::npos)
        << r.out; // updates stop with the frame at 0.5
    EXPECT_NE(r.out.find("[    0.750] ERROR script: no active scene object at path 'Nobody'"),
              std::string::npos)
        << r.out;

    // An operation or component type that does not exist is told on err with its place in the
    // script. The missing object of the script above is different: it came out as an error line of
    // the log at the time of its step, because which objects are active depends on play.
    pack.write("script.json",
               R"([{"at": 1, "do": "call", "target": {"object": "Probe", "type": "AppProbe"},
        "op": "Fly"}, {"at": 1, "do": "call", "target": {"object": "Probe", "type": "Nope"}, "op": "SetEnabled"}])");
    r = run({"run", pack.path(), "--script", pack.path() + "/script.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.json: /0/op: AppProbe has no operation 'Fly'"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("script.json: /1/target/type: expected a component type"),
              std::string::npos)
        << r.err;
}

TEST(CommandLine, RunsAreRepeatableBySeed) {
    test::PackFolder pack;
    writeProbePack(pack);
    // Gives the text from the word random to the end of its line, or an empty string when there is
    // none. Two empty results would be equal, but the comparison of seeds 7 and 8 would then fail.
    auto randomLine = [&](const char* seed) {
        auto r = run({"run", pack.path(), "--seconds", "0.1", "--seed", seed});
        EXPECT_EQ(r.code, 0) << r.err;
        auto at = r.out.find("random ");
        return at == std::string::npos ? std::string()
                                       : r.out.substr(at, r.out.find('\n', at) - at);
    };
    EXPECT_EQ(randomLine("7"), randomLine("7"));
    EXPECT_NE(randomLine("7"), randomLine("8"));
}

TEST(CommandLine, ASeedStepRepeatsTheDrawsThatFollowIt) {
    test::PackFolder pack;
    writeProbePack(pack);
    auto drawn = [&](const char* seed) {
        pack.write("script.json", std::string(R"([
            {"at": 0.2, "do": "seed", "seed": )") +
                                      seed + R"(},
            {"at": 0.25, "do": "keyPress", "key": "R"},
            {"at": 0.5, "do": "seed", "seed": 7},
            {"at": 0.55, "do": "keyPress", "key": "R"}])");
        auto r = run({"run", pack.path(), "--script", pack.path() + "/script.json"});
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> lines;
        // Cut from the bracket on, so the time before it, which differs between the two draws,
        // stays out of the comparison.
        for (size_t at = r.out.find("] drawn "); at != std::string::npos;
             at = r.out.find("] drawn ", at + 1))
            lines.push_back(r.out.substr(at, r.out.find('\n', at) - at));
        EXPECT_EQ(lines.size(), 2u) << r.out;
        return lines;
    };
    auto same = drawn("7");
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0], same[1]); // the draws before the second seed do not count
    // With 8 first, the draw after it differs, but the second draw is the same as before: a seed
    // step sets the generator anew, whatever was drawn earlier.
    auto other = drawn("8");
    ASSERT_EQ(other.size(), 2u);
    EXPECT_NE(other[0], same[0]);
    EXPECT_EQ(other[1], same[1]);
}

TEST(CommandLine, ABadScriptIsReportedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Places are JSON pointers from the root of the script: / is the whole file, /0 the first step
    // and /0/at a member of it. The last row shows that a member the step does not know is an
    // error and is not skipped, so a misspelled one gets noticed.
    const Case cases[] = {
        {R"({"at": 0})", "script.json: /: a script is a JSON list of steps"},
        {R"([{"at": 0, "do": "click"]})", "script.json: parse error at line 1"},
        {R"([{"do": "click", "position": [1, 2]}])", "script.json: /0: a step needs \"at\""},
        {R"([{"at": -1, "do": "quit"}])", "script.json: /0/at: expected seconds"},
        {R"([{"at": 1, "do": "jump"}])", "script.json: /0/do: unknown step 'jump' ("},
        {R"([{"at": 1, "do": "pointerDown", "position": [1]}])",
         "script.json: /0/position: expected a screen point"},
        {R"([{"at": 1, "do": "keyDown", "key": "Spacebar"}])",
         "script.json: /0/key: unknown key 'Spacebar'"},
        {R"([{"at": 1, "do": "network", "reachability": "5G"}])",
         "script.json: /0/reachability: unknown reachability"},
        {R"([{"at": 1, "do": "language", "language": "Klingon"}])",
         "script.json: /0/language: unknown language"},
        {R"([{"at": 1, "do": "touchDown", "finger": 1.5, "position": [1, 2]}])",
         "script.json: /0/finger: expected a whole number"},
        {R"([{"at": 1, "do": "quit", "now": true}])",
         "script.json: /0/now: unknown member 'now' of this step"},
    };
    test::PackFolder pack;
    writeProbePack(pack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        pack.write("script.json", c.script);
        auto r = run({"run", pack.path(), "--script", pack.path() + "/script.json"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, ""); // nothing ran
        EXPECT_NE(r.err.find(pack.path() + "/" + c.error), std::string::npos) << r.err;
    }
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    // The pack itself is good, so the code 2 comes from the arguments; mistakes in a pack or a
    // script give 1.
    test::PackFolder pack;
    writeProbePack(pack);
    // Among the rows are a rate of 0, a negative length and a seed that is not whole. An option
    // that run takes, such as --fps, is refused by check, and a switch such as --fail-on-error
    // takes no value.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"fly", pack.path()},
        {"run"},
        {"run", pack.path(), pack.path()},
        {"run", pack.path(), "--fps"},
        {"run", pack.path(), "--fps", "fast"},
        {"run", pack.path(), "--fps", "0"},
        {"run", pack.path(), "--seconds", "-1"},
        {"run", pack.path(), "--seed", "1.5"},
        {"run", pack.path(), "--speed", "2"},
        {"check", pack.path(), "--fps", "30"},
        {"check", pack.path(), "--network", "5G"},
        {"run", pack.path(), "--fail-on-error=yes"},
    };
    for (auto& args : bad) {
        auto r = run(args);
        std::string all;
        for (auto& a : args)
            all += a + " ";
        EXPECT_EQ(r.code, 2) << all;
        EXPECT_FALSE(r.err.empty()) << all;
    }
}

TEST(CommandLine, ModulesAddOptionsAndStepsThatHelpDocuments) {
    // value is the word help shows after the option, and commands limits the option to run.
    // afterLoad gets the session, whose world is there by then, so it can write to the log.
    registerOption(
        {.name = "--greeting",
         .value = "WORD",
         .help = "says WORD before the first frame",
         .commands = {"run"},
         .check = [](const std::string& v) { return v.empty() ? "give a word" : ""; },
         .afterLoad = [](Session& s,
                         const std::string& v) { s.world.log().info("greeting " + v); }});
    // The parts are the step's name, its members as help prints them, its description and a
    // reader. The reader takes the members from the script and gives back the action that is
    // played at the step's time.
    registerStepKind(
        {"shout", "word", "logs the word in capitals", [](StepReader& r) -> StepAction {
             std::string w;
             if (!r.text("word", w))
                 return nullptr;
             // toupper is defined for the values of unsigned char and EOF, and a plain char may be
             // negative, hence the casts.
             for (auto& ch : w)
                 ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             // Captures w by copy: the action is played after this reader has returned and its
             // local is gone.
             return [w](Session& s) { s.world.log().info(w); };
         }});
    auto help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* part :
         {"roomquest check PACK", "roomquest run PACK", "--seed N", "--greeting WORD",
          "shout {word}", "pointerDown {position [x, y] | object | cell [x, y] + grid, button (0)}",
          "templates"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_NE(run({"run", "--help"}).out.find("--greeting WORD"), std::string::npos);

    test::PackFolder pack;
    writeProbePack(pack);
    pack.write("script.json", R"([{"at": 0.1, "do": "shout", "word": "hey"}])");
    auto r =
        run({"run", pack.path(), "--greeting", "hello", "--script", pack.path() + "/script.json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("greeting hello"), std::string::npos) << r.out;
    // The search spans two lines: the step's own script line and, right after it, what the action
    // logged. So the action runs as soon as its step is announced, at the step's time.
    EXPECT_NE(r.out.find("script: shout word=hey\n[    0.100] HEY"), std::string::npos) << r.out;
}

} // namespace

namespace {

TEST(CommandLineHelp, VersionAndTheHelpCommand) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        const char* err;
    };
    // The expected help comes from helpText() itself, so options and steps that another test
    // registers change both sides alike. The last two rows are usage errors: an unknown command,
    // and two names where one is taken.
    const Case cases[] = {
        {{"--version"}, 0, "roomquest " ROOMQUEST_VERSION_TEXT "\n", ""},
        {{"help"}, 0, helpText(), ""},
        {{"help", "run"}, 0, helpText("run"), ""},
        {{"help", "nope"}, 2, "", "roomquest help: give one command's name"},
        {{"help", "run", "check"}, 2, "", "roomquest help: give one command's name"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // back() needs a list that is not empty; each row has at least one argument.
        EXPECT_EQ(runCommandLine(c.args, out, err), c.status) << c.args.back();
        EXPECT_EQ(out.str(), c.out) << c.args.back();
        // rfind with position 0 looks at the start alone, so a row gives the beginning of the
        // message and leaves the rest open.
        EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
    }
}

} // namespace
