/*
 * Checks the script steps and command-line options that concern AR targets and the network. Script
 * steps are parsed from JSON text and run against a Session, and their effect is read from the
 * world's scripted tracking source and its log. Options are looked up by name in the option table;
 * their check and afterLoad functions are called directly, without a full command line.
 */
#include "engine/ar/ArRuntime.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/ar/ScriptedTrackingSource.h"
#include "frontend/CommandLine.h"
#include "frontend/Script.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ar;
using namespace engine::content;

namespace {

// Returns the table's own entry. An unknown name throws, so a renamed option fails the test with
// its name in the message.
const OptionEntry& option(const std::string& name) {
    for (auto& o : options())
        if (o.name == name)
            return o;
    throw std::runtime_error("no " + name + " option");
}
const OptionEntry& networkOption() {
    return option("--network");
}

class ArCommandLine : public test::TestWorld {};

TEST_F(ArCommandLine, TargetStepsSetWhatTheScriptedCameraSees) {
    std::vector<LoadError> errors;
    auto script = Script::parse(R"([
        {"at": 0, "do": "arTarget", "target": "red_start"},
        {"at": 1, "do": "arTarget", "target": "red_tool", "status": "extended_tracked"},
        {"at": 2, "do": "arTarget", "target": "red_start", "status": "lost"}])",
                                "ar.json", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0].text());
    Session session(world, &device(), "pack", nullptr);
    auto& camera = ScriptedTrackingSource::of(world);
    // Runs the steps at 0 and 1 s; the one at 2 s waits for the next call. A step without "status"
    // means tracked, and "lost" reads back as NoPose.
    script->runDue(secondsToTicks(1), session);
    EXPECT_EQ(camera.status("red_start"), TrackableStatus::Tracked);
    EXPECT_EQ(camera.status("red_tool"), TrackableStatus::ExtendedTracked);
    script->runDue(secondsToTicks(2), session);
    EXPECT_EQ(camera.status("red_start"), TrackableStatus::NoPose);
    // This world's build has no AR scene: each step says it tracks nothing.
    EXPECT_TRUE(log.containsError("ar.json: /0: arTarget 'red_start' does nothing: the pack's "
                                  "build has no scene at build index 2"));
    // One error for each of the three steps, although each of them also set its status above.
    EXPECT_EQ(log.errorCount(), 3u);
}

TEST_F(ArCommandLine, BadTargetStepsAreReportedWithTheirPlace) {
    struct Case {
        const char* step;
        const char* error;
    };
    const Case cases[] = {
        {R"({"at": 0, "do": "arTarget", "target": "a", "status": "seen"})",
         "/0/status: unknown status 'seen'"},
        {R"({"at": 0, "do": "arTarget"})", "/0"},
        {R"({"at": 0, "do": "arTarget", "target": ""})", "/0/target: give the image target's name"},
        {R"({"at": 0, "do": "arTarget", "target": "a", "pose": 1})", "unknown member 'pose'"},
    };
    for (const Case& c : cases) {
        std::vector<LoadError> errors;
        // The step is wrapped in brackets because a script is an array. A failed parse returns
        // nothing and leaves its reasons in `errors`, of which only the first is compared.
        EXPECT_FALSE(Script::parse(std::string("[") + c.step + "]", "ar.json", errors)) << c.step;
        ASSERT_FALSE(errors.empty()) << c.step;
        EXPECT_NE(errors[0].text().find(c.error), std::string::npos) << errors[0].text();
    }
}

TEST_F(ArCommandLine, TheNetworkOptionSetsTheDevice) {
    const OptionEntry& o = networkOption();
    EXPECT_EQ(o.defaultValue, "auto");
    // An empty text from check means the value is accepted; otherwise the text is the complaint.
    EXPECT_TRUE(o.check("offline").empty());
    EXPECT_TRUE(o.check("auto").empty());
    EXPECT_FALSE(o.check("wifi").empty());

    Session runner(world, &device(), "pack", nullptr);
    o.afterLoad(runner, "online");
    EXPECT_EQ(device().reachability, NetworkReachability::ReachableViaLocalAreaNetwork);
    o.afterLoad(runner, "offline");
    EXPECT_EQ(device().reachability, NetworkReachability::NotReachable);
    o.afterLoad(runner, "auto");
    // Compared with what a fresh DesktopDevice reports, so the result does not depend on whether
    // the machine running the test is connected.
    EXPECT_EQ(device().reachability, DesktopDevice().internetReachability());

    // The player's device: forced, or the machine's own again.
    World player(nullptr, std::make_unique<DesktopDevice>());
    // No test device is passed this time, so the option has to act on the world's own
    // DesktopDevice.
    Session desktop(player, nullptr, "pack", nullptr);
    o.afterLoad(desktop, "offline");
    EXPECT_EQ(player.device().internetReachability(), NetworkReachability::NotReachable);
    o.afterLoad(desktop, "online");
    EXPECT_EQ(player.device().internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    o.afterLoad(desktop, "auto");
    // "auto" has to clear the override, not just store the current state; otherwise the device
    // would stop following the machine.
    EXPECT_FALSE(dynamic_cast<DesktopDevice&>(player.device()).forcedReachability);
}

TEST_F(ArCommandLine, ThePlayerTogglesTargetsFromTheKeyboard) {
    const OptionEntry& o = option("--ar-targets");
    EXPECT_EQ(o.defaultValue, "keys");
    EXPECT_FALSE(o.check("camera").empty());
    Session player(world, nullptr, "pack", nullptr);
    // "script" comes first, since "keys" adds the interactive source to the same world and its
    // absence could no longer be seen.
    o.afterLoad(player, "script");
    EXPECT_EQ(runtime(world).findSource<InteractiveTrackingSource>(), nullptr);
    o.afterLoad(player, "keys");
    EXPECT_NE(runtime(world).findSource<InteractiveTrackingSource>(), nullptr);
}

} // namespace
