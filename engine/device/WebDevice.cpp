// The device of the browser build: the browser's own network state (navigator.onLine,
// which the online and offline events keep current) and language (navigator.language).
// The restart's Android calls are answered by the page: starting the launch intent
// reloads it, as a new process of the app would start afresh; finishing the activity
// stops the loop, and killing our own process is left to the reload. Under node (the
// command line of the browser build) there is no navigator: the device is offline and
// takes the language from the environment as on the desktop.
#ifdef __EMSCRIPTEN__

#include "engine/device/Device.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The page's answers, in JavaScript (kept as written: clang-format would take them for
// C++).
// clang-format off
EM_JS(void, rq_reload_page, (), {
    if (typeof location != 'undefined') setTimeout(function() { location.reload(); }, 0);
});
EM_JS(int, rq_in_browser, (), {
    return typeof navigator != 'undefined' && typeof window != 'undefined' ? 1 : 0;
});
EM_JS(int, rq_browser_online, (), {
    return typeof navigator != 'undefined' && typeof window != 'undefined' && navigator.onLine ? 1 : 0;
});
// The browser's language as a C string the caller frees.
EM_JS(char*, rq_browser_language, (), {
    var l = (typeof navigator != 'undefined' && navigator.language) || "";
    var n = lengthBytesUTF8(l) + 1;
    var p = _malloc(n);
    stringToUTF8(l, p, n);
    return p;
});
// clang-format on

namespace engine {
namespace {

class WebAndroidBridge : public RecordingAndroidBridge {
public:
    explicit WebAndroidBridge(Device& device) : device_(device) {
        package = "org.roomquest.web";
        pid = 1;
    }
    void startActivity(Handle activity, Handle intent) override {
        RecordingAndroidBridge::startActivity(activity, intent);
        rq_reload_page();
    }
    void finish(Handle activity) override {
        RecordingAndroidBridge::finish(activity);
        device_.quit();
    }

private:
    Device& device_;
};

std::string browserLanguage() {
    char* text = rq_browser_language();
    std::string l = text ? text : "";
    std::free(text);
    return l;
}

} // namespace

DesktopDevice::DesktopDevice() {
    setAndroidBridge(std::make_unique<WebAndroidBridge>(*this));
}

NetworkReachability DesktopDevice::internetReachability() {
    if (forcedReachability)
        return *forcedReachability;
    const bool online = rq_browser_online() != 0;
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork
                  : NetworkReachability::NotReachable;
}

SystemLanguage DesktopDevice::systemLanguage() {
    if (rq_in_browser()) {
        const std::string l = browserLanguage();
        return l.empty() ? SystemLanguage::English : languageFromLocale(l);
    }
    return languageFromEnvironment();
}

} // namespace engine

#endif
