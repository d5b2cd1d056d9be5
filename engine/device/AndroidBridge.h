#pragma once
// The engine's bridge to Android platform objects: the few classes and calls the app
// uses to restart itself from its launcher entry. Java objects are seen as opaque
// handles; a call that fails throws AndroidBridgeError.
//
// Three implementations: the real one belongs to the Android build; DesktopAndroidBridge
// plays the same calls on a desktop machine (the launch intent re-executes our own
// executable with its original arguments, killing our own process ends it);
// RecordingAndroidBridge records every call for tests and the headless runner.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace android {
// android.content.Intent flags.
inline constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;
inline constexpr int FLAG_ACTIVITY_CLEAR_TASK = 0x00008000;
// The flags of a restart: a new task for the app, with its old task cleared.
inline constexpr int restartFlags = FLAG_ACTIVITY_NEW_TASK | FLAG_ACTIVITY_CLEAR_TASK;
static_assert(restartFlags == 0x10008000 && restartFlags == 268468224);

// The engine's player class on Android and its static field holding the current activity.
inline constexpr const char* playerClass = "org.roomquest.player.RoomquestPlayerActivity";
inline constexpr const char* currentActivityField = "currentActivity";
inline constexpr const char* processClass = "android.os.Process";
} // namespace android

class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidBridge {
public:
    // A Java object or class held through the bridge; 0 is none.
    struct Handle {
        int64_t id = 0;
        explicit operator bool() const { return id != 0; }
        friend bool operator==(Handle, Handle) = default;
    };

    virtual ~AndroidBridge() = default;

    // The app's own package identifier.
    virtual std::string packageName() = 0;

    // A handle on a class by its Java name; released with releaseClass.
    virtual Handle openClass(const std::string& className) = 0;
    virtual void releaseClass(Handle cls) = 0;
    virtual Handle getStaticObject(Handle cls, const std::string& field) = 0;

    // activity.getPackageManager()
    virtual Handle getPackageManager(Handle activity) = 0;
    // packageManager.getLaunchIntentForPackage(package)
    virtual Handle getLaunchIntentForPackage(Handle packageManager, const std::string& package) = 0;
    // intent.setFlags(flags); returns the intent, as Java does.
    virtual Handle setFlags(Handle intent, int flags) = 0;
    // activity.startActivity(intent)
    virtual void startActivity(Handle activity, Handle intent) = 0;
    // activity.finish()
    virtual void finish(Handle activity) = 0;
    // android.os.Process.myPid() and android.os.Process.killProcess(pid)
    virtual int myPid(Handle processClass) = 0;
    virtual void killProcess(Handle processClass, int pid) = 0;
};

// Restarts the app from its launcher entry, in this order: the player class and its
// current activity; the package manager; the launch intent of our own package; its
// flags set to new task + clear task (the returned intent is not used); the activity
// started, then the old one finished; our own process killed. The player-class handle
// is released at the end, also when a step throws; the error is then passed on.
void restartFromLauncher(AndroidBridge& bridge);

// Records every call as one line ("openClass org...", "setFlags #4 268468224", ...), hands
// out fresh handles, and can be told to fail at the n-th call. Nothing really happens.
class RecordingAndroidBridge : public AndroidBridge {
public:
    std::string packageName() override;
    Handle openClass(const std::string& className) override;
    void releaseClass(Handle cls) override;
    Handle getStaticObject(Handle cls, const std::string& field) override;
    Handle getPackageManager(Handle activity) override;
    Handle getLaunchIntentForPackage(Handle packageManager, const std::string& package) override;
    Handle setFlags(Handle intent, int flags) override;
    void startActivity(Handle activity, Handle intent) override;
    void finish(Handle activity) override;
    int myPid(Handle processClass) override;
    void killProcess(Handle processClass, int pid) override;

    std::string package = "org.roomquest.app";
    int pid = 4242;
    // The call (counted from 1, packageName included) that throws; 0 for none.
    int failAtCall = 0;
    // Classes opened and not yet released.
    int openClasses = 0;
    std::vector<std::string> calls;

private:
    void record(std::string line);
    Handle fresh() { return Handle{++lastHandle_}; }
    int64_t lastHandle_ = 0;
};

// The desktop form: the "launch intent" is our own executable with the arguments the
// process was started with; starting it with the new-task flag spawns it directly (no
// shell, so no argument is ever interpreted); finishing the activity asks the front end
// to stop; killing our own process ends it at once. Only our own pid may be killed.
// The started process finds restartEnvironment set to 1 in its environment.
inline constexpr const char* restartEnvironment = "ROOMQUEST_RESTARTED";

class DesktopAndroidBridge : public AndroidBridge {
public:
    // The running process: /proc/self/exe and /proc/self/cmdline.
    DesktopAndroidBridge();
    // An explicit command: `executable` run with `arguments` (argv[1...]).
    DesktopAndroidBridge(std::filesystem::path executable, std::vector<std::string> arguments,
                         std::string package = "org.roomquest.desktop");

    std::string packageName() override { return package_; }
    Handle openClass(const std::string& className) override;
    void releaseClass(Handle cls) override;
    Handle getStaticObject(Handle cls, const std::string& field) override;
    Handle getPackageManager(Handle activity) override;
    Handle getLaunchIntentForPackage(Handle packageManager, const std::string& package) override;
    Handle setFlags(Handle intent, int flags) override;
    void startActivity(Handle activity, Handle intent) override;
    void finish(Handle activity) override;
    int myPid(Handle processClass) override;
    void killProcess(Handle processClass, int pid) override;

    // Called by finish(); the device sets it to its quit request.
    std::function<void()> onFinish;

    const std::filesystem::path& executable() const { return executable_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    // The process started by the last startActivity, 0 before.
    int startedPid() const { return startedPid_; }

private:
    enum : int64_t { PlayerClass = 1, ProcessClass, Activity, PackageManager, LaunchIntent };
    std::filesystem::path executable_;
    std::vector<std::string> arguments_;
    std::string package_;
    int intentFlags_ = 0;
    int startedPid_ = 0;
};

} // namespace engine
