/*
 * Turns the host's network state and language into the engine's enums and gives the desktop device
 * its restart bridge. The language goes from an environment variable through the locale's leading
 * letters to an enum value; reachability comes from the network interfaces unless a value was
 * forced.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

// There is no default case, so compilers can warn about an enumerator left out; the return after
// the switch serves values outside the enum.
const char* reachabilityName(NetworkReachability r) {
    switch (r) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

const char* languageName(SystemLanguage l) {
    switch (l) {
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Dutch:
        return "Dutch";
    case SystemLanguage::Unknown:
        break;
    }
    return "Unknown";
}

// The browser build's DesktopDevice is the browser's (WebDevice.cpp).
#ifndef __EMSCRIPTEN__
DesktopDevice::DesktopDevice() {
    auto bridge = std::make_unique<DesktopAndroidBridge>();
    // Set before the bridge is handed over, as the AndroidBridge interface has no onFinish. quit()
    // only sets a flag, so the restart goes on to killProcess.
    bridge->onFinish = [this] { quit(); };
    setAndroidBridge(std::move(bridge));
}

NetworkReachability DesktopDevice::internetReachability() {
    if (forcedReachability)
        return *forcedReachability;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        // ifa_addr may be null, so it is tested before sa_family is read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        int family = i->ifa_addr->sa_family;
        // An interface has one entry per address; link-layer entries do not count, and the first
        // IPv4 or IPv6 one ends the loop.
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable;
}
#endif

SystemLanguage languageFromLocale(const std::string& locale) {
    std::string code;
    // "fr_FR.UTF-8" stops at '_' and gives "fr"; "PT-br" gives "pt". The casts are needed because
    // isalpha and tolower are undefined for negative char values.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "fr")
        return SystemLanguage::French;
    if (code == "en")
        return SystemLanguage::English;
    if (code == "de")
        return SystemLanguage::German;
    if (code == "es")
        return SystemLanguage::Spanish;
    if (code == "it")
        return SystemLanguage::Italian;
    if (code == "pt")
        return SystemLanguage::Portuguese;
    if (code == "nl")
        return SystemLanguage::Dutch;
    return SystemLanguage::Unknown;
}

#ifndef __EMSCRIPTEN__
SystemLanguage DesktopDevice::systemLanguage() {
    return languageFromEnvironment();
}
#endif

SystemLanguage languageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first usable variable decides, even when its language is not known: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives German, but LC_ALL=ja_JP gives Unknown whatever LANG holds.
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX")
            return languageFromLocale(v);
    }
    return SystemLanguage::English;
}

} // namespace engine
