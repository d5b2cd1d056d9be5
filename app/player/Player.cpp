// `roomquest play PACK`: the desktop player. A window shows the pack's scenes in the
// phone's portrait format; the mouse is the finger, the keyboard the keys. It runs on
// the real clock and the desktop device (the machine's own network and language).

#include "app/player/CameraView.h"
#include "app/player/Drawer.h"

#include "engine/content/CommandLine.h"
#include "engine/content/Pack.h"
#include "engine/content/Script.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>
#include <optional>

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
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0 &&
             (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    }
    ~Sdl() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
};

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

int play(const engine::content::CommandArgs& args) {
    using namespace engine;
    using namespace engine::content;
    if (args.positional.size() != 1) {
        *args.err << "roomquest play: give one pack's folder (roomquest play --help)\n";
        return 2;
    }
    const std::string& folder = args.positional.front();
    std::vector<LoadError> errors;
    std::optional<Script> script;
    if (auto path = args.option("--script")) {
        script = Script::load(*path, errors);
        if (!script) {
            for (auto& e : errors)
                *args.err << e.text() << '\n';
            return 1;
        }
    }
    const double scale = std::stod(args.option("--scale").value_or("0.4"));
    std::optional<double> stopAfter;
    if (auto s = args.option("--seconds"))
        stopAfter = std::stod(*s);
    const auto screenshot = args.option("--screenshot");

    Sdl sdl;
    if (!sdl.ok) {
        *args.err << "roomquest play: cannot open a window: " << SDL_GetError()
                  << " (is there a display? try xvfb-run)\n";
        return 1;
    }

    // With a script, the device is scripted as in the runner (network and language
    // steps act on it), starting from what this machine reads; without one, it is the
    // machine itself.
    std::unique_ptr<Device> device;
    ScriptedDevice* scripted = nullptr;
    if (script) {
        DesktopDevice desktop;
        auto own = std::make_unique<ScriptedDevice>();
        own->reachability = desktop.internetReachability();
        own->language = desktop.systemLanguage();
        scripted = own.get();
        device = std::move(own);
    } else {
        device = std::make_unique<DesktopDevice>();
    }
    World world(std::make_unique<RealClock>(), std::move(device));
    StreamLogSink sink(*args.out);
    world.log().addSink(&sink);
    Session session{world, scripted, folder, &args, {}, {}};
    applyOptionsBeforeLoad(session);
    auto pack = Pack::load(world, folder, errors);
    if (pack && script && !script->checkAfterLoad(session, errors))
        pack.reset();
    if (!pack) {
        world.log().removeSink(&sink);
        for (auto& e : errors)
            *args.err << e.text() << '\n';
        *args.err << errors.size() << (errors.size() == 1 ? " error\n" : " errors\n");
        return 1;
    }

    const int screenW = world.input().screenWidth(), screenH = world.input().screenHeight();
    SDL_Window* window = SDL_CreateWindow(("Roomquest - " + folder).c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, static_cast<int>(screenW * scale),
                                          static_cast<int>(screenH * scale), SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (renderer == nullptr && window != nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        *args.err << "roomquest play: cannot open a window: " << SDL_GetError() << '\n';
        world.log().removeSink(&sink);
        world.shutdown();
        return 1;
    }
    // Sprites drawn smaller or larger than their pictures are filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Drawer drawer(renderer, kFont);
    CameraView cameraView(renderer);
    drawer.underScene = [&](const View& v) { cameraView.drawBackground(world, v); };

    applyOptionsAfterLoad(session);
    pack->start(world);

    Input& input = world.input();
    // SDL's pointer coordinates (window points, top-left origin) to the logic's screen
    // points, through the view the drawer last drew with (the window may be resized,
    // and its pixels may be denser than its points).
    auto point = [&](float x, float y) {
        int winW = 1, winH = 1, outW = 1, outH = 1;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        return drawer.view().toScreen(
            {x * static_cast<float>(outW) / static_cast<float>(std::max(1, winW)),
             y * static_cast<float>(outH) / static_cast<float>(std::max(1, winH))});
    };
    bool running = true;
    int status = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.pointerDown(
                        point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    input.pointerDown(
                        point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 1);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.pointerUp(
                        point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0);
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    input.pointerUp(
                        point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 1);
                break;
            case SDL_MOUSEMOTION:
                input.pointerMove(
                    point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat)
                    if (auto k = keyOf(e.key.keysym.sym))
                        input.keyDown(*k);
                break;
            case SDL_KEYUP:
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
        session.beforeFrame();
        if (script)
            script->runDue(world.time().unscaledTimeTicks(), session);
        world.step();
        drawer.draw(world);
        cameraView.drawOutlines(world, drawer.view());
        drawer.drawPanel(cameraView.status(world), 14);
        if (!drawer.fontError().empty()) {
            *args.err << "roomquest play: " << drawer.fontError() << '\n';
            status = 1;
            break;
        }
        if (world.device().quitRequested()) {
            world.log().info("roomquest: the app quit");
            running = false;
        }
        if (stopAfter && engine::ticksToSeconds(world.time().unscaledTimeTicks()) >= *stopAfter) {
            if (screenshot && !saveScreenshot(renderer, *screenshot, *args.err))
                status = 1;
            running = false;
        }
        SDL_RenderPresent(renderer);
    }
    world.shutdown();
    world.log().removeSink(&sink);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return status;
}

[[maybe_unused]] const bool registered = [] {
    using engine::content::checkNumber;
    engine::content::registerCommand(
        {"play", "play PACK [options]",
         "Opens the pack in a window, portrait like the phone: the mouse is the finger, the\n"
         "keyboard the keys. Runs on the real clock with this machine's network and\n"
         "language; with --script, the script's network and language steps set them.",
         play});
    engine::content::registerOption(
        {.name = "--scale",
         .value = "S",
         .help = "the window's size against the phone's screen (0.4)",
         .commands = {"play"},
         .check = [](const std::string& v) { return checkNumber(v, 0.1, 4); }});
    engine::content::registerOption(
        {.name = "--screenshot",
         .value = "FILE",
         .help = "with --seconds: saves the window as a PNG picture when the time is up",
         .commands = {"play"}});
    return true;
}();

} // namespace
} // namespace player
