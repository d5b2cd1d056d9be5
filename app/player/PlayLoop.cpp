// The player's loop, one frame at a time (see PlayLoop.h).

#include "app/player/PlayLoop.h"

#include "app/PlayCommand.h"

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace player {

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

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kDotRadius = 14; // a finger's dot, in window points
constexpr int kPanelFont = 15;   // the key list and the prompt, in window points

} // namespace

SdlLibraries::SdlLibraries() {
    // Touch-screen fingers arrive as touches only (not also as a mouse), and the mouse
    // never as a finger: each reaches the engine once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifndef __EMSCRIPTEN__
    // On X11 alone SDL need not try Wayland first (which complains on its own when it
    // finds nothing).
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0 &&
         (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
}

SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

PlayLoop::PlayLoop(const engine::content::CommandArgs& args) : args_(args) {}

PlayLoop::~PlayLoop() {
    close();
}

int PlayLoop::open() {
    using namespace engine;
    using namespace engine::content;
    const std::string& folder = args_.positional.front();
    const double scale = std::stod(args_.option("--scale").value_or("0.4"));
    if (auto s = args_.option("--seconds"))
        stopAfter_ = std::stod(*s);
    screenshot_ = args_.option("--screenshot");
    if (auto list = args_.option("--screenshots"))
        for (const ShotItem& item : shotItems(*list))
            shots_.push_back({std::stod(item.at), item.file});
    // A virtual clock steps whole frames however long drawing takes, so that pictures
    // taken at a time come out the same on every machine.
    const std::optional<std::string> fps = args_.option("--fps");
    virtualClock_ = fps.has_value();
    keyboardTargets_ = args_.option("--ar-targets").value_or("keys") == "keys";
    SDL_StopTextInput(); // typed text is read only while the target prompt is open

    // With a script, the device is scripted as in the runner (network and language
    // steps act on it), starting from what this machine reads; without one, it is the
    // machine itself.
    const bool scripted = args_.has("--script");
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
    session_ = std::make_unique<Session>(args_, Session::Setup{.realClock = true,
                                                               .device = std::move(device),
                                                               .untilQuit = true,
                                                               .failOnErrorLines = scripted,
                                                               .flushEachLine = true});
    world_ = &session_->world;
    if (!session_->start()) {
        closed_ = true;
        return session_->status();
    }

    screenW_ = world_->input().screenWidth();
    screenH_ = world_->input().screenHeight();
    window_ = SDL_CreateWindow(("Roomquest - " + folder).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, static_cast<int>(screenW_ * scale),
                               static_cast<int>(screenH_ * scale),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer_ =
        window_ ? SDL_CreateRenderer(
                      window_, -1, SDL_RENDERER_ACCELERATED | (fps ? 0 : SDL_RENDERER_PRESENTVSYNC))
                : nullptr;
    if (renderer_ == nullptr && window_ != nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        *args_.err << "roomquest play: cannot open a window: " << SDL_GetError() << '\n';
        session_->finish();
        closed_ = true;
        return 2;
    }
    // Sprites drawn smaller or larger than their pictures are filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    drawer_ = std::make_unique<Drawer>(renderer_, kFont);
    audio_ = std::make_unique<AudioOut>();
    if (!audio_->open())
        world_->log().info("roomquest play: no sound (" + audio_->error() + ")");
    cameraView_ = std::make_unique<CameraView>(renderer_);
    drawer_->underScene = [this](const View& v) { cameraView_->drawBackground(*world_, v); };

    // A process started by the experience's restart has the same options; a script's
    // input was played by the process that restarted, so this one starts without it
    // (it would restart again at the same step, without end).
    if (const char* again = std::getenv(engine::restartEnvironment); again && *again) {
        world_->log().info(
            engine::cat("roomquest: the player started again (process ", ::getpid(), ")",
                        session_->script() ? "; its script was played before the restart" : ""));
        session_->dropScript();
    }
    return 0;
}

// Output pixels per window point (more than 1 on a dense screen).
float PlayLoop::density() const {
    int winW = 1, outW = 1, h = 0;
    SDL_GetWindowSize(window_, &winW, &h);
    SDL_GetRendererOutputSize(renderer_, &outW, &h);
    return static_cast<float>(outW) / static_cast<float>(std::max(1, winW));
}

// A window point (top-left origin) to the logic's screen point, through the view the
// drawer draws with (the window may have been resized since).
engine::Vec2 PlayLoop::point(float x, float y) const {
    int outW = 1, outH = 1;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float d = density();
    return View::fit(screenW_, screenH_, outW, outH).toScreen({x * d, y * d});
}

double PlayLoop::now() const {
    return session_->seconds();
}

void PlayLoop::handle(const SDL_Event& e) {
    using namespace engine;
    Input& input = world_->input();
    auto windowPoint = [&](float nx, float ny) { // a finger's place, 0-1 across the window
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window_, &winW, &winH);
        return point(nx * static_cast<float>(winW), ny * static_cast<float>(winH));
    };
    switch (e.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const Vec2 p = point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down && e.button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL)) {
            fingers_.pin(p, input);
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
        fingers_.screen(e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                        : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                     : TouchPhase::Ended,
                        e.tfinger.touchId, e.tfinger.fingerId,
                        windowPoint(e.tfinger.x, e.tfinger.y), input);
        break;
    case SDL_TEXTINPUT:
        if (prompt_.open())
            prompt_.type(e.text.text);
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F1 && !e.key.repeat) {
            showKeys_ = !showKeys_;
            break;
        }
        if ((k == SDLK_F4 || k == SDLK_F5 || k == SDLK_F6) && !e.key.repeat) {
            changeSound(k == SDLK_F4   ? SoundChange::ToggleMute
                        : k == SDLK_F5 ? SoundChange::Down
                                       : SoundChange::Up);
            break;
        }
        if (k == SDLK_F2 && !e.key.repeat) {
            if (prompt_.open()) {
                prompt_.close();
                SDL_StopTextInput();
            } else {
                prompt_.start();
                SDL_StartTextInput();
            }
            break;
        }
        if (prompt_.open()) { // the prompt takes the keys while it is open
            if (k == SDLK_ESCAPE)
                prompt_.close();
            else if (k == SDLK_BACKSPACE)
                prompt_.erase();
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                prompt_.enter(*world_, keyboardTargets_, now());
            if (!prompt_.open())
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
            fingers_.liftPinned(input);
        if (auto k = keyOf(e.key.keysym.sym))
            input.keyUp(*k);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            world_->setApplicationFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            world_->setApplicationFocus(false);
        break;
    default:
        break;
    }
}

bool PlayLoop::frame() {
    using namespace engine;
    if (closed_ || !running_)
        return false;
    const Uint64 frameStart = SDL_GetTicks64();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (!running_)
        return false;
    session_->frame();
    if (audio_)
        audio_->update(*world_);
    drawer_->draw(*world_);
    cameraView_->drawOutlines(*world_, drawer_->view());
    const float d = density();
    for (const Touch& t : world_->input().touches())
        drawer_->drawDot(t.position, kDotRadius * d, Color{1, 1, 1, 0.55f});
    // One panel at the top-left: the camera's status, the key list, the prompt.
    std::vector<std::string> panel = cameraView_->status(*world_);
    for (auto& line : notices)
        panel.push_back(line);
    if (showKeys_)
        for (auto& line : keyList(*world_, keyboardTargets_))
            panel.push_back(line);
    for (auto& line : prompt_.lines(now(), deskLanguage(*world_)))
        panel.push_back(line);
    drawer_->drawPanel(panel, static_cast<int>(std::lround(kPanelFont * d)));
    if (!drawer_->fontError().empty()) {
        *args_.err << "roomquest play: " << drawer_->fontError() << '\n';
        status_ = 1;
        running_ = false;
        return false;
    }
    if (session_->ended())
        running_ = false;
    for (Shot& shot : shots_)
        if (!shot.taken && now() >= shot.at) {
            shot.taken = true;
            if (!saveScreenshot(shot.file))
                status_ = 1;
        }
    if (stopAfter_ && now() >= *stopAfter_) {
        if (screenshot_ && !saveScreenshot(*screenshot_))
            status_ = 1;
        running_ = false;
    }
    SDL_RenderPresent(renderer_);
#ifndef __EMSCRIPTEN__
    // About 60 frames a second where presenting does not wait for the screen (the
    // browser calls each frame at the screen's own rate).
    const Uint64 spent = SDL_GetTicks64() - frameStart;
    if (spent < 16 && !virtualClock_)
        SDL_Delay(static_cast<Uint32>(16 - spent));
#else
    (void)frameStart;
#endif
    return running_;
}

int PlayLoop::changeSound(SoundChange change) {
    if (!audio_ || !audio_->open())
        return -2;
    if (change == SoundChange::ToggleMute)
        audio_->setMuted(!audio_->muted());
    else
        audio_->setVolume(audio_->volume() + (change == SoundChange::Down ? -0.1f : 0.1f));
    world_->log().info(audio_->muted() ? std::string("roomquest play: sound off")
                                       : engine::cat("roomquest play: sound on, volume ",
                                                     std::lround(audio_->volume() * 100), " %"));
    return sound();
}

int PlayLoop::sound() const {
    if (!audio_ || !audio_->open())
        return -2;
    return audio_->muted() ? -1 : static_cast<int>(std::lround(audio_->volume() * 100));
}

int PlayLoop::close() {
    if (closed_)
        return status_;
    closed_ = true;
    if (session_->finish() != 0 && status_ == 0)
        status_ = 1;
    audio_.reset();
    cameraView_.reset();
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    return status_;
}

bool PlayLoop::saveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool ok = s &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok)
        *args_.err << "roomquest play: cannot write the screenshot " << file << ": "
                   << SDL_GetError() << '\n';
    if (s)
        SDL_FreeSurface(s);
    return ok;
}

} // namespace player
