// The player in the browser: `play` runs the desktop player's loop (app/player/PlayLoop)
// as the browser's per-frame callback, and the page's program reports to the page when
// a command ends (window.roomquest.status, see web/page/roomquest.js).

#include "app/PlayCommand.h"
#include "app/player/PlayLoop.h"

#include "engine/scene/World.h"
#include "frontend/CommandLine.h"

#include <emscripten.h>

#include <memory>
#include <ostream>

namespace player {
namespace {

// What a play keeps between frames; lives until the play ends.
struct WebPlay {
    engine::content::CommandArgs args;
    SdlLibraries sdl;
    std::unique_ptr<PlayLoop> loop;
};

WebPlay* play = nullptr;

void ended(int status) {
    // clang-format off
    EM_ASM({ Module.roomquestEnded($0); }, status);
    // clang-format on
}

void frame(void*) {
    if (play->loop->frame())
        return;
    const int status = play->loop->close();
    emscripten_cancel_main_loop();
    delete play;
    play = nullptr;
    ended(status);
}

} // namespace

// Starts the loop and returns at once; the page learns of the play's end from ended().
int runPlayer(const engine::content::CommandArgs& args) {
    auto own = std::make_unique<WebPlay>();
    own->args = args;
    if (!own->sdl.ok) {
        *args.err << "roomquest play: the page cannot draw: " << SDL_GetError() << '\n';
        return 2;
    }
    own->loop = std::make_unique<PlayLoop>(own->args);
    if (int status = own->loop->open())
        return status;
    play = own.release();
    // At the browser's own frame rate; the call returns here at once.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return -1;
}

} // namespace player

// The page's sound button: 0 turns the sound off or on, 1 lowers it, 2 raises it, 3
// changes nothing. The volume in percent after it, -1 when muted, -2 with no sound (or
// no play).
extern "C" EMSCRIPTEN_KEEPALIVE int roomquest_sound(int change) {
    using Change = player::PlayLoop::SoundChange;
    if (!player::play || change < 0 || change > 3)
        return -2;
    if (change == 3)
        return player::play->loop->sound();
    return player::play->loop->changeSound(change == 0   ? Change::ToggleMute
                                           : change == 1 ? Change::Down
                                                         : Change::Up);
}

// The page's program: the command line; a command other than play reports its end at
// once, play when its loop ends.
int main(int argc, char** argv) {
    const int status = engine::content::runCommandLine(argc, argv);
    if (status != -1)
        player::ended(status);
    return 0;
}
