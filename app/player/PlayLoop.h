#pragma once
// One play of a pack in a window, stepped one frame at a time: the desktop player
// loops over frame() until it returns false; the browser calls it once per animation
// frame (web/WebPlayer.cpp). Opening loads the pack and the window; each frame reads
// the window's events, runs the script's due steps and the world's step, and draws.

#include "app/player/AudioOut.h"
#include "app/player/CameraView.h"
#include "app/player/DeskTools.h"
#include "app/player/Drawer.h"

#include "engine/input/Input.h"
#include "frontend/CommandLine.h"
#include "frontend/Session.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace player {

// Owns SDL's subsystems (video, events, fonts, pictures) for the length of a play.
struct SdlLibraries {
    bool ok = false;
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

class PlayLoop {
public:
    // `args` are checked and outlive the loop.
    explicit PlayLoop(const engine::content::CommandArgs& args);
    ~PlayLoop();
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    // Loads the pack and opens the window (SDL is initialised): 0, or the exit status
    // when the play cannot start (its reasons are written to the error stream).
    int open();
    // One frame; false once the play has ended (the window closed, the app quit, the
    // time given by --seconds reached, a font that cannot be read).
    bool frame();
    // Ends the play and closes the window: the play's exit status.
    int close();

    // The facilitator's sound controls (F4, F5, F6 on the desktop; the page's sound
    // button in the browser): the volume in percent after the change, -1 when muted,
    // -2 when there is no sound at all.
    enum class SoundChange { ToggleMute, Down, Up };
    int changeSound(SoundChange change);
    int sound() const; // the same figure, unchanged

    engine::World& world() { return session_->world; }
    // What the browser's page adds to the panel (the camera's trouble).
    std::vector<std::string> notices;

private:
    struct Shot {
        double at = 0;
        std::string file;
        bool taken = false;
    };
    void handle(const SDL_Event& e);
    engine::Vec2 point(float x, float y) const;
    float density() const;
    double now() const;
    bool saveScreenshot(const std::string& file);

    const engine::content::CommandArgs& args_;
    std::optional<double> stopAfter_;
    std::optional<std::string> screenshot_;
    std::vector<Shot> shots_;
    bool virtualClock_ = false;
    bool keyboardTargets_ = true;

    std::unique_ptr<engine::content::Session> session_;
    engine::World* world_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Drawer> drawer_;
    std::unique_ptr<CameraView> cameraView_;
    std::unique_ptr<AudioOut> audio_;
    int screenW_ = 1080, screenH_ = 1920;
    Fingers fingers_;
    TargetPrompt prompt_;
    bool showKeys_ = false;
    bool running_ = true;
    bool closed_ = false;
    int status_ = 0;
};

// The engine's key for an SDL key, if it has one.
std::optional<engine::KeyCode> keyOf(SDL_Keycode k);

} // namespace player
