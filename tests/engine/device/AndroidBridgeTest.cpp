#include "engine/device/AndroidBridge.h"

#include "engine/device/Device.h"
#include "tests/engine/prefs/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

const std::vector<std::string> restartCalls = {
    "openClass org.roomquest.player.RoomquestPlayerActivity",
    "getStatic #1 currentActivity",
    "getPackageManager #2",
    "packageName",
    "getLaunchIntentForPackage #3 org.roomquest.app",
    "setFlags #4 268468224",
    "startActivity #2 #4",
    "finish #2",
    "openClass android.os.Process",
    "myPid #5",
    "killProcess #5 4242",
    "releaseClass #5",
    "releaseClass #1",
};

TEST(AndroidBridge, RestartMakesTheCallsInOrderWithNewTaskAndClearTask) {
    RecordingAndroidBridge bridge;
    restartFromLauncher(bridge);
    EXPECT_EQ(bridge.calls, restartCalls);
    EXPECT_EQ(bridge.openClasses, 0);
}

TEST(AndroidBridge, AFailingCallStopsTheRestartReleasesTheClassAndIsPassedOn) {
    // Fail at each call that belongs to the sequence (the releases excluded).
    for (int failing = 1; failing <= 11; ++failing) {
        SCOPED_TRACE(restartCalls[failing - 1]);
        RecordingAndroidBridge bridge;
        bridge.failAtCall = failing;
        EXPECT_THROW(restartFromLauncher(bridge), AndroidBridgeError);
        EXPECT_EQ(bridge.openClasses, 0);
        ASSERT_GE(bridge.calls.size(), static_cast<size_t>(failing));
        // Nothing after the failing call but releases.
        for (size_t i = failing; i < bridge.calls.size(); ++i)
            EXPECT_EQ(bridge.calls[i].rfind("releaseClass", 0), 0u) << bridge.calls[i];
        // The player class is released whenever it was opened.
        if (failing > 1) {
            EXPECT_EQ(bridge.calls.back(), "releaseClass #1");
        }
    }
}

TEST(AndroidBridge, ScriptedDeviceRecordsAndDesktopDeviceRestartsItsOwnExecutable) {
    ScriptedDevice scripted;
    ASSERT_NE(scripted.recordingBridge(), nullptr);
    EXPECT_EQ(scripted.androidBridge(), scripted.recordingBridge());

    DesktopDevice desktop;
    auto* bridge = dynamic_cast<DesktopAndroidBridge*>(desktop.androidBridge());
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->executable(), std::filesystem::read_symlink("/proc/self/exe"));
    // Finishing the activity asks the front end to stop.
    EXPECT_FALSE(desktop.quitRequested());
    auto player = bridge->openClass(android::playerClass);
    bridge->finish(bridge->getStaticObject(player, android::currentActivityField));
    EXPECT_TRUE(desktop.quitRequested());
}

TEST(AndroidBridge, DesktopKillsOnlyItsOwnProcess) {
    DesktopAndroidBridge bridge("/bin/true", {});
    auto process = bridge.openClass(android::processClass);
    EXPECT_THROW(bridge.killProcess(process, bridge.myPid(process) + 1), AndroidBridgeError);
    EXPECT_THROW(bridge.killProcess(AndroidBridge::Handle{}, 1), AndroidBridgeError);
}

TEST(AndroidBridge, DesktopRestartSpawnsTheCommandWithoutAShellAndEndsTheOldProcess) {
    test::TempFolder folder;
    // A shell would run the command in this name; exec passes it as one argument.
    auto marker = folder / "new process; touch injected $(touch injected2)";
    auto finished = folder / "finished";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DesktopAndroidBridge bridge("/usr/bin/touch", {marker.string()});
        bridge.onFinish = [&] { test::writeAll(finished, "x"); };
        try {
            restartFromLauncher(bridge);
        } catch (...) {
        }
        ::_exit(3); // only reached when the restart did not end the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(finished));
    // The spawned process runs on its own; give it a moment.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected2"));
}

} // namespace
} // namespace engine
