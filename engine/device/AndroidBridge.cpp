/*
 * Restarts the app through a fixed series of bridge calls and provides two bridges to run it on:
 * one logs the calls, the other acts them out on a Linux desktop by spawning the program again and
 * ending this process. restartFromLauncher sees only the abstract interface; the handles it
 * obtains feed the later steps, and a null one becomes an AndroidBridgeError. The desktop bridge
 * keeps the intent's flags between calls, so setFlags has to come before startActivity.
 */
#include "engine/device/AndroidBridge.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

// Releases a class handle when it goes out of scope, also on a throw.
class ClassHandle {
public:
    // A throw here leaves the object unconstructed, so the destructor does not run and a null
    // handle is never released.
    ClassHandle(AndroidBridge& bridge, const std::string& name)
        : bridge_(bridge), handle_(bridge.openClass(name)) {
        if (!handle_)
            throw AndroidBridgeError("class not found: " + name);
    }
    // Destructors are noexcept by default: an error leaving this one would end the program, so it
    // is caught here.
    ~ClassHandle() {
        try {
            bridge_.releaseClass(handle_);
        } catch (const AndroidBridgeError&) {
            // Nothing more can be done for a handle the bridge refuses to release.
        }
    }
    ClassHandle(const ClassHandle&) = delete;
    ClassHandle& operator=(const ClassHandle&) = delete;
    AndroidBridge::Handle get() const { return handle_; }

private:
    AndroidBridge& bridge_;
    AndroidBridge::Handle handle_;
};

// Stops the restart at the step that gave no object, so that no later call receives id 0; `what`
// names that step in the message.
AndroidBridge::Handle required(AndroidBridge::Handle h, const char* what) {
    if (!h)
        throw AndroidBridgeError(std::string(what) + " returned null");
    return h;
}

std::string handleText(AndroidBridge::Handle h) {
    return "#" + std::to_string(h.id);
}

} // namespace

// On a fresh recording bridge the handles are player class #1, activity #2, package manager #3,
// intent #4 and process class #5. packageName is the fourth call, since it is evaluated as an
// argument before getLaunchIntentForPackage records itself.
void restartFromLauncher(AndroidBridge& bridge) {
    ClassHandle player(bridge, android::playerClass);
    auto activity = required(bridge.getStaticObject(player.get(), android::currentActivityField),
                             android::currentActivityField);
    auto packageManager = required(bridge.getPackageManager(activity), "getPackageManager");
    auto intent = required(bridge.getLaunchIntentForPackage(packageManager, bridge.packageName()),
                           "getLaunchIntentForPackage");
    (void)bridge.setFlags(intent, android::restartFlags);
    // Starting comes first: if it throws, the old activity is not finished and this process goes
    // on running.
    bridge.startActivity(activity, intent);
    bridge.finish(activity);
    // The process class is only needed for the two static calls that end us.
    ClassHandle process(bridge, android::processClass);
    // When killProcess returns, as the recording bridge's does, the class handles are released in
    // reverse order, process class first. The desktop bridge ends the process here, so neither
    // destructor runs.
    bridge.killProcess(process.get(), bridge.myPid(process.get()));
}

// ---- recording ---------------------------------------------------------------------

void RecordingAndroidBridge::record(std::string line) {
    // The line is stored before the check, so the failing call is in the list too. With failAtCall
    // 4, a restart on a fresh bridge throws "call 4 failed: packageName"; a fifth call would pass
    // again, as only an equal count throws.
    calls.push_back(std::move(line));
    if (failAtCall > 0 && static_cast<int>(calls.size()) == failAtCall)
        throw AndroidBridgeError("call " + std::to_string(failAtCall) + " failed: " + calls.back());
}

std::string RecordingAndroidBridge::packageName() {
    record("packageName");
    return package;
}

AndroidBridge::Handle RecordingAndroidBridge::openClass(const std::string& className) {
    record("openClass " + className);
    ++openClasses;
    return fresh();
}

void RecordingAndroidBridge::releaseClass(Handle cls) {
    // Lowered before recording, so a release made to fail still counts as done; openClass counts
    // after recording, so a failed open adds nothing.
    --openClasses;
    record("releaseClass " + handleText(cls));
}

AndroidBridge::Handle RecordingAndroidBridge::getStaticObject(Handle cls,
                                                              const std::string& field) {
    record("getStatic " + handleText(cls) + " " + field);
    return fresh();
}

AndroidBridge::Handle RecordingAndroidBridge::getPackageManager(Handle activity) {
    record("getPackageManager " + handleText(activity));
    return fresh();
}

AndroidBridge::Handle RecordingAndroidBridge::getLaunchIntentForPackage(Handle packageManager,
                                                                        const std::string& pkg) {
    record("getLaunchIntentForPackage " + handleText(packageManager) + " " + pkg);
    return fresh();
}

AndroidBridge::Handle RecordingAndroidBridge::setFlags(Handle intent, int flags) {
    record("setFlags " + handleText(intent) + " " + std::to_string(flags));
    return intent;
}

void RecordingAndroidBridge::startActivity(Handle activity, Handle intent) {
    record("startActivity " + handleText(activity) + " " + handleText(intent));
}

void RecordingAndroidBridge::finish(Handle activity) {
    record("finish " + handleText(activity));
}

int RecordingAndroidBridge::myPid(Handle processClass) {
    record("myPid " + handleText(processClass));
    return pid;
}

void RecordingAndroidBridge::killProcess(Handle processClass, int p) {
    record("killProcess " + handleText(processClass) + " " + std::to_string(p));
}

// ---- desktop -----------------------------------------------------------------------

namespace {

// An unreadable link gives an empty path, for which getLaunchIntentForPackage answers with a null
// handle; a restart then fails before anything is spawned.
std::filesystem::path ownExecutable() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

// Splits the command line at its NUL bytes. From "app" NUL "-v" NUL (7 bytes) the loop takes bytes
// 0 to 2, then 4 to 5, and stops at start 7; erasing the first leaves "-v". An empty argument is
// kept as an empty string.
std::vector<std::string> ownArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!args.empty())
        args.erase(args.begin()); // argv[0]: the executable is taken from /proc/self/exe
    return args;
}

} // namespace

DesktopAndroidBridge::DesktopAndroidBridge()
    : DesktopAndroidBridge(ownExecutable(), ownArguments()) {}

DesktopAndroidBridge::DesktopAndroidBridge(std::filesystem::path executable,
                                           std::vector<std::string> arguments, std::string package)
    : executable_(std::move(executable)), arguments_(std::move(arguments)),
      package_(std::move(package)) {}

// Handles are fixed ids, so later calls can check what they are given by comparing ids.
AndroidBridge::Handle DesktopAndroidBridge::openClass(const std::string& className) {
    if (className == android::playerClass)
        return Handle{PlayerClass};
    if (className == android::processClass)
        return Handle{ProcessClass};
    return Handle{};
}

void DesktopAndroidBridge::releaseClass(Handle) {}

AndroidBridge::Handle DesktopAndroidBridge::getStaticObject(Handle cls, const std::string& field) {
    if (cls.id == PlayerClass && field == android::currentActivityField)
        return Handle{Activity};
    return Handle{};
}

AndroidBridge::Handle DesktopAndroidBridge::getPackageManager(Handle activity) {
    return activity.id == Activity ? Handle{PackageManager} : Handle{};
}

AndroidBridge::Handle DesktopAndroidBridge::getLaunchIntentForPackage(Handle packageManager,
                                                                      const std::string& package) {
    if (packageManager.id != PackageManager || package != package_ || executable_.empty())
        return Handle{};
    return Handle{LaunchIntent};
}

AndroidBridge::Handle DesktopAndroidBridge::setFlags(Handle intent, int flags) {
    if (intent.id != LaunchIntent)
        throw AndroidBridgeError("setFlags on an unknown intent");
    // Replaces earlier flags; they are kept in the bridge, where startActivity reads them.
    intentFlags_ = flags;
    return intent;
}

void DesktopAndroidBridge::startActivity(Handle activity, Handle intent) {
    if (activity.id != Activity || intent.id != LaunchIntent)
        throw AndroidBridgeError("startActivity with an unknown activity or intent");
    if (!(intentFlags_ & android::FLAG_ACTIVITY_NEW_TASK))
        throw AndroidBridgeError("startActivity of the launch intent needs FLAG_ACTIVITY_NEW_TASK");
    // The arguments go to the program as they are: no shell ever sees them.
    std::string exe = executable_.string();
    // The pointers refer to exe and arguments_ directly, so both must stay unchanged until
    // posix_spawn returns.
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (auto& a : arguments_)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The new process is told that it is a restart (restartEnvironment), and nothing else
    // of the environment changes.
    std::vector<std::string> env;
    // Leaves out an inherited restart variable, so that a second restart does not pass it twice.
    // The prefix match alone would also drop longer names; the '=' test limits it to the exact
    // name.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, restartEnvironment, std::strlen(restartEnvironment)) != 0 ||
            (*e)[std::strlen(restartEnvironment)] != '=')
            env.emplace_back(*e);
    env.push_back(std::string(restartEnvironment) + "=1");
    // Pointers are taken only once env is complete, because its growth could move the strings.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = 0;
    // Uses the path as given, without a PATH search, and returns the error number instead of
    // setting errno; startedPid_ changes only on success.
    int rc = ::posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (rc != 0)
        throw AndroidBridgeError("cannot start " + exe + ": " + std::strerror(rc));
    startedPid_ = static_cast<int>(child);
}

void DesktopAndroidBridge::finish(Handle activity) {
    if (activity.id != Activity)
        throw AndroidBridgeError("finish on an unknown activity");
    // The callback may be unset. It has to return for the restart to reach killProcess.
    if (onFinish)
        onFinish();
}

int DesktopAndroidBridge::myPid(Handle processClass) {
    if (processClass.id != ProcessClass)
        throw AndroidBridgeError("myPid on an unknown class");
    return static_cast<int>(::getpid());
}

// _exit skips destructors, atexit handlers and the flushing of stdio buffers, hence the fflush
// before it; a waiting parent sees status 0.
void DesktopAndroidBridge::killProcess(Handle processClass, int pid) {
    if (processClass.id != ProcessClass)
        throw AndroidBridgeError("killProcess on an unknown class");
    if (pid != static_cast<int>(::getpid()))
        throw AndroidBridgeError("killProcess may only end our own process, not " +
                                 std::to_string(pid));
    // As on the device: the process ends at once, without unwinding. Nothing is lost:
    // preferences reach the disk only on an explicit save.
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace engine
