// `roomquest play PACK`: the desktop player (the roomquest-player program, which
// `roomquest play` starts). A window shows the pack's scenes in the phone's portrait
// format; touch-screen fingers and the mouse are the fingers, the keyboard the keys.
// It runs on the real clock and the desktop device (the machine's own network and
// language).

#include "app/PlayCommand.h"
#include "app/player/PlayLoop.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace player {
namespace {

// Whether a desktop's display is named (X11 or Wayland); without one, SDL would try
// its other drivers and write its own complaints first. A driver asked for by name
// (SDL_VIDEODRIVER, e.g. kmsdrm on a console) is tried as asked.
bool displayNamed() {
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// SDL falls back to a video driver without a screen when there is no display; a
// window there shows nothing and the loop would spin. Asked for by name
// (SDL_VIDEODRIVER), such a driver is taken as wanted.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    const bool screenless =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !screenless || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

} // namespace

int runPlayer(const engine::content::CommandArgs& args) {
    auto noDisplay = [&](const std::string& why) {
        *args.err << "roomquest play: no display to open a window on (" << why
                  << "); run it on a desktop, or under xvfb-run for a picture: xvfb-run -a "
                     "roomquest play PACK --seconds 5 --screenshot shot.png\n";
        return 2;
    };
    if (!displayNamed())
        return noDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
    SdlLibraries sdl;
    if (!sdl.ok)
        return noDisplay(SDL_GetError());
    if (!hasDisplay())
        return noDisplay(std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver");
    PlayLoop loop(args);
    if (int status = loop.open())
        return status;
    while (loop.frame()) {
    }
    return loop.close();
}

} // namespace player
