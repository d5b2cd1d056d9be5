// `roomquest play PACK`: the desktop player (the roomquest-player program, which
// `roomquest play` starts). A window shows the pack's scenes in the phone's portrait
// format; touch-screen fingers and the mouse are the fingers, the keyboard the keys.
// It runs on the real clock and the desktop device (the machine's own network and
// language).

#include "app/PlayCommand.h"
#include "app/player/AudioOut.h"
#include "app/player/CameraView.h"
#include "app/player/DeskTools.h"
#include "app/player/Drawer.h"

#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "frontend/Script.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace player {
namespace {

using engine::KeyCode;

std::optional<KeyCode> keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return std::nullopt;
    }
}

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Owns SDL's subsystems for the length of a play.
struct Sdl {
    bool ok = false;
    Sdl() {
        // Touch-screen fingers arrive as touches only (not also as a mouse), and the
        // mouse never as a finger: each reaches the engine once.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // On X11 alone SDL need not try Wayland first (which complains on its own when
        // it finds nothing).
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0 &&
             (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    }
    ~Sdl() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
};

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

// A picture to take once the run's clock reaches `at` seconds.
struct Shot {
    double at = 0;
    std::string file;
    bool taken = false;
};

// The option's list, as its check has accepted it.
std::vector<Shot> parseShots(const std::string& list) {
    std::vector<Shot> shots;
    for (const ShotItem& item : shotItems(list))
        shots.push_back({std::stod(item.at), item.file});
    return shots;
}

bool saveScreenshot(SDL_Renderer* renderer, const std::string& file, std::ostream& err) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool ok = s &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok)
        err << "roomquest play: cannot write the screenshot " << file << ": " << SDL_GetError()
            << '\n';
    if (s)
        SDL_FreeSurface(s);
    return ok;
}

constexpr float kDotRadius = 14; // a finger's dot, in window points
constexpr int kPanelFont = 15;   // the key list and the prompt, in window points

} // namespace

int runPlayer(const engine::content::CommandArgs& args) {
    using namespace engine;
    using namespace engine::content;
    const std::string& folder = args.positional.front();
    const double scale = std::stod(args.option("--scale").value_or("0.4"));
    const auto screenshot = args.option("--screenshot");
    std::vector<Shot> shots;
    if (auto list = args.option("--screenshots"))
        shots = parseShots(*list);
    // A virtual clock steps whole frames however long drawing takes, so that pictures
    // taken at a time come out the same on every machine.
    const std::optional<std::string> fps = args.option("--fps");
    std::optional<double> stopAfter;
    if (auto s = args.option("--seconds"))
        stopAfter = std::stod(*s);
    const bool keyboardTargets = args.option("--ar-targets").value_or("keys") == "keys";

    auto noDisplay = [&](const std::string& why) {
        *args.err << "roomquest play: no display to open a window on (" << why
                  << "); run it on a desktop, or under xvfb-run for a picture: xvfb-run -a "
                     "roomquest play PACK --seconds 5 --screenshot shot.png\n";
        return 2;
    };
    if (!displayNamed())
        return noDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
    Sdl sdl;
    if (!sdl.ok)
        return noDisplay(SDL_GetError());
    if (!hasDisplay())
        return noDisplay(std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver");
    SDL_StopTextInput(); // typed text is read only while the target prompt is open

    // With a script, the device is scripted as in the runner (network and language
    // steps act on it), starting from what this machine reads; without one, it is the
    // machine itself.
    const bool scripted = args.has("--script");
    std::unique_ptr<Device> device;
    if (scripted) {
        DesktopDevice desktop;
        auto own = std::make_unique<ScriptedDevice>();
        own->reachability = desktop.internetReachability();
        own->language = desktop.systemLanguage();
        // A restart is the desktop's own even in a scripted play: the program starts
        // again with the same options (see the script's note below).
        auto bridge = std::make_unique<DesktopAndroidBridge>();
        bridge->onFinish = [d = own.get()] { d->quit(); };
        own->setAndroidBridge(std::move(bridge));
        device = std::move(own);
    } else {
        device = std::make_unique<DesktopDevice>();
    }
    // A scripted play fails on error lines as a run does (an unmet expectLog is one).
    Session session(args, {.realClock = true,
                           .device = std::move(device),
                           .untilQuit = true,
                           .failOnErrorLines = scripted,
                           .flushEachLine = true});
    if (!session.start())
        return session.status();
    World& world = session.world;

    const int screenW = world.input().screenWidth(), screenH = world.input().screenHeight();
    SDL_Window* window = SDL_CreateWindow(("Roomquest - " + folder).c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, static_cast<int>(screenW * scale),
                                          static_cast<int>(screenH * scale),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(
                     window, -1, SDL_RENDERER_ACCELERATED | (fps ? 0 : SDL_RENDERER_PRESENTVSYNC))
               : nullptr;
    if (renderer == nullptr && window != nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        *args.err << "roomquest play: cannot open a window: " << SDL_GetError() << '\n';
        session.finish();
        if (window)
            SDL_DestroyWindow(window);
        return 2;
    }
    // Sprites drawn smaller or larger than their pictures are filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Drawer drawer(renderer, kFont);
    AudioOut audio;
    if (!audio.open())
        world.log().info("roomquest play: no sound (" + audio.error() + ")");
    CameraView cameraView(renderer);
    drawer.underScene = [&](const View& v) { cameraView.drawBackground(world, v); };

    // A process started by the experience's restart has the same options; a script's
    // input was played by the process that restarted, so this one starts without it
    // (it would restart again at the same step, without end).
    if (const char* again = std::getenv(engine::restartEnvironment); again && *again) {
        world.log().info(
            engine::cat("roomquest: the player started again (process ", ::getpid(), ")",
                        session.script() ? "; its script was played before the restart" : ""));
        session.dropScript();
    }

    Input& input = world.input();
    // Output pixels per window point (more than 1 on a dense screen).
    auto density = [&] {
        int winW = 1, outW = 1, h = 0;
        SDL_GetWindowSize(window, &winW, &h);
        SDL_GetRendererOutputSize(renderer, &outW, &h);
        return static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
    };
    // A window point (top-left origin) to the logic's screen point, through the view
    // the drawer draws with (the window may have been resized since).
    auto point = [&](float x, float y) {
        int outW = 1, outH = 1;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        const float d = density();
        return View::fit(screenW, screenH, outW, outH).toScreen({x * d, y * d});
    };
    auto windowPoint = [&](float nx, float ny) { // a finger's place, 0-1 across the window
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window, &winW, &winH);
        return point(nx * static_cast<float>(winW), ny * static_cast<float>(winH));
    };

    Fingers fingers;
    TargetPrompt prompt;
    bool showKeys = false;
    auto now = [&] { return session.seconds(); };
    bool running = true;
    int status = 0;
    while (running) {
        const Uint64 frameStart = SDL_GetTicks64();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                const Vec2 p =
                    point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down && e.button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL)) {
                    fingers.pin(p, input);
                    break;
                }
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0)
                    break;
                if (down)
                    input.pointerDown(p, button);
                else if (input.getMouseButton(button)) // not the release of a Ctrl-click
                    input.pointerUp(p, button);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.pointerMove(
                        point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                fingers.screen(e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                               : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                            : TouchPhase::Ended,
                               e.tfinger.touchId, e.tfinger.fingerId,
                               windowPoint(e.tfinger.x, e.tfinger.y), input);
                break;
            case SDL_TEXTINPUT:
                if (prompt.open())
                    prompt.type(e.text.text);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F1 && !e.key.repeat) {
                    showKeys = !showKeys;
                    break;
                }
                if ((k == SDLK_F4 || k == SDLK_F5 || k == SDLK_F6) && !e.key.repeat) {
                    if (k == SDLK_F4)
                        audio.setMuted(!audio.muted());
                    else
                        audio.setVolume(audio.volume() + (k == SDLK_F5 ? -0.1f : 0.1f));
                    world.log().info(audio.muted()
                                         ? std::string("roomquest play: sound off")
                                         : engine::cat("roomquest play: sound on, volume ",
                                                       std::lround(audio.volume() * 100), " %"));
                    break;
                }
                if (k == SDLK_F2 && !e.key.repeat) {
                    if (prompt.open()) {
                        prompt.close();
                        SDL_StopTextInput();
                    } else {
                        prompt.start();
                        SDL_StartTextInput();
                    }
                    break;
                }
                if (prompt.open()) { // the prompt takes the keys while it is open
                    if (k == SDLK_ESCAPE)
                        prompt.close();
                    else if (k == SDLK_BACKSPACE)
                        prompt.erase();
                    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                        prompt.enter(world, keyboardTargets, now());
                    if (!prompt.open())
                        SDL_StopTextInput();
                    break;
                }
                if (!e.key.repeat)
                    if (auto key = keyOf(k))
                        input.keyDown(*key);
                break;
            }
            case SDL_KEYUP:
                if ((e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) &&
                    !(SDL_GetModState() & KMOD_CTRL))
                    fingers.liftPinned(input);
                if (auto k = keyOf(e.key.keysym.sym))
                    input.keyUp(*k);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    world.setApplicationFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    world.setApplicationFocus(false);
                break;
            default:
                break;
            }
        }
        session.frame();
        audio.update(world);
        drawer.draw(world);
        cameraView.drawOutlines(world, drawer.view());
        const float d = density();
        for (const Touch& t : input.touches())
            drawer.drawDot(t.position, kDotRadius * d, Color{1, 1, 1, 0.55f});
        // One panel at the top-left: the camera's status, the key list, the prompt.
        std::vector<std::string> panel = cameraView.status(world);
        if (showKeys)
            for (auto& line : keyList(world, keyboardTargets))
                panel.push_back(line);
        for (auto& line : prompt.lines(now(), deskLanguage(world)))
            panel.push_back(line);
        drawer.drawPanel(panel, static_cast<int>(std::lround(kPanelFont * d)));
        if (!drawer.fontError().empty()) {
            *args.err << "roomquest play: " << drawer.fontError() << '\n';
            status = 1;
            break;
        }
        if (session.ended())
            running = false;
        for (Shot& shot : shots)
            if (!shot.taken && now() >= shot.at) {
                shot.taken = true;
                if (!saveScreenshot(renderer, shot.file, *args.err))
                    status = 1;
            }
        if (stopAfter && now() >= *stopAfter) {
            if (screenshot && !saveScreenshot(renderer, *screenshot, *args.err))
                status = 1;
            running = false;
        }
        SDL_RenderPresent(renderer);
        // About 60 frames a second where presenting does not wait for the screen.
        const Uint64 spent = SDL_GetTicks64() - frameStart;
        if (spent < 16 && !fps)
            SDL_Delay(static_cast<Uint32>(16 - spent));
    }
    if (session.finish() != 0 && status == 0)
        status = 1;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return status;
}

} // namespace player
