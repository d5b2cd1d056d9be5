#pragma once
// What the app asks of the device it runs on: network reachability, the system
// language, quitting, the back-button flag, the streaming-assets folder, and the bridge
// to the platform's Android objects (used by the restart).

#include "engine/device/AndroidBridge.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Numbered as the platform numbers them where content or stored data may hold the
// number: English is 10 and French 14.
enum class SystemLanguage {
    Unknown = 0,
    English = 10,
    French = 14,
    German,
    Spanish,
    Italian,
    Portuguese,
    Dutch
};

const char* reachabilityName(NetworkReachability r);
const char* languageName(SystemLanguage l);

class Device {
public:
    virtual ~Device() = default;
    virtual NetworkReachability internetReachability() = 0;
    virtual SystemLanguage systemLanguage() = 0;
    // Asks the app to end; the front end stops its loop after the current frame.
    virtual void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    bool backButtonLeavesApp = false;

    const std::string& streamingAssetsPath() const { return streamingAssetsPath_; }
    void setStreamingAssetsPath(std::string p) { streamingAssetsPath_ = std::move(p); }

    // The Android bridge; null when the device has none.
    AndroidBridge* androidBridge() const { return androidBridge_.get(); }
    void setAndroidBridge(std::unique_ptr<AndroidBridge> bridge) {
        androidBridge_ = std::move(bridge);
    }

private:
    bool quitRequested_ = false;
    std::string streamingAssetsPath_;
    std::unique_ptr<AndroidBridge> androidBridge_;
};

// Everything set by hand: tests and the headless runner's script. Its Android bridge
// records the calls (see recordingBridge()).
class ScriptedDevice : public Device {
public:
    ScriptedDevice() { setAndroidBridge(std::make_unique<RecordingAndroidBridge>()); }
    // The recording bridge, or null once another bridge was set.
    RecordingAndroidBridge* recordingBridge() const {
        return dynamic_cast<RecordingAndroidBridge*>(androidBridge());
    }
    NetworkReachability internetReachability() override { return reachability; }
    SystemLanguage systemLanguage() override { return language; }

    NetworkReachability reachability = NetworkReachability::NotReachable;
    SystemLanguage language = SystemLanguage::French;
};

// The machine the desktop player runs on. Reachability is read from the network
// interfaces (reachable over a local network when a non-loopback interface is up with
// an address); the language from the locale environment (LC_ALL, LC_MESSAGES, LANG).
// Its Android bridge restarts the running executable with its original arguments.
// In the browser build it is the browser's device (engine/device/WebDevice.cpp):
// reachability from navigator.onLine, the language from navigator.language, and a
// restart reloads the page.
class DesktopDevice : public Device {
public:
    DesktopDevice();
    NetworkReachability internetReachability() override;
    SystemLanguage systemLanguage() override;

    // Set (by `--network offline|online`), the reachability reported instead of the
    // interfaces' one.
    std::optional<NetworkReachability> forcedReachability;
};

// "fr_FR.UTF-8" -> French; unknown codes -> Unknown.
SystemLanguage languageFromLocale(const std::string& locale);
// The language of the locale environment (LC_ALL, LC_MESSAGES, LANG); English when
// none is set.
SystemLanguage languageFromEnvironment();

} // namespace engine
