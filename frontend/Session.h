#pragma once
// One play of a pack, as every front end runs it: `roomquest run` (headless), `roomquest
// play` (the window) and the browser page set up a Session and call it each frame.
//
//   Session session(args, {.realClock = true});   // the world, its clock and device
//   if (!session.start())                          // script, pack, checks, first scene
//       return session.status();                   // the errors are printed already
//   while (!session.ended() && windowOpen)
//       session.frame();                           // then draw session.world
//   return session.finish();                       // 0, or 1 after error lines
//
// It is also what command-line options and script steps act on (OptionEntry's hooks,
// StepAction): the world, the scripted device, and the actions to run before frames.

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "frontend/Namespace.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class LogSink;
class ErrorCountSink;
} // namespace engine

namespace frontend {

struct CommandArgs;
class Script;

class Session {
    std::unique_ptr<World> own_; // first: `world` below may refer to it

public:
    // What differs between the front ends; the rest comes from the command's arguments
    // (the pack's folder, --script, --fps, --seed, --seconds and every module's options).
    struct Setup {
        // The machine's clock, unless --fps asks for a virtual one; otherwise a virtual
        // clock at --fps (60).
        bool realClock = false;
        // The device; null: the scripted device (everything set by hand, as in `run`).
        std::unique_ptr<Device> device = {};
        // Without --seconds: ends only when the app quits (a window closes on its own);
        // otherwise a second after the script's last step, or after 10 s.
        bool untilQuit = false;
        // A play ends with status 1 when it logged error lines (--keep-going: 0).
        bool failOnErrorLines = true;
        // Each log line reaches `args.out` at once (a file, a pipe read as it runs).
        bool flushEachLine = false;
    };

    // A world of its own made from `args` (which must outlive the session): its clock
    // and device, the seed, the options' before-load hooks. The world may be set up
    // further before start().
    Session(const CommandArgs& args, Setup setup);
    explicit Session(const CommandArgs& args);
    // Over a world made elsewhere (tests, the check's look at a pack): nothing is set
    // up, nothing loaded, start() and frame() are not to be called.
    Session(World& world, ScriptedDevice* device, std::string pack, const CommandArgs* args);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the script, loads the pack, checks the script's steps against it, runs the
    // options' after-load hooks and asks for the start scene. False when the script or
    // the pack has errors: all of them (the pack's too, after a bad script) are printed
    // to `args.err` and nothing has run.
    bool start();
    // One frame: the actions due before it, the script's steps due by its end, then the
    // world's step. The lines its steps log carry the frame's time.
    void frame();
    // Whether the play is over: its time is up, or the app asked to quit.
    bool ended() const;
    // Shuts the world down and tells how the play went: 0, or 1 when it logged error
    // lines (see Setup::failOnErrorLines) or start() failed. Once; also in ~Session.
    int finish();
    // 0 while all is well; 1 after a failed start() or a finish() that found error lines.
    int status() const { return status_; }
    // The loaded pack and script (null before start() or without a --script).
    const Pack* loaded() const { return pack_.get(); }
    const Script* script() const { return script_.get(); }
    // Plays on without the script's remaining steps (the player restarted by the
    // experience: the first process played them).
    void dropScript();
    // Seconds of the run's own clock (unscaled) since the start.
    double seconds() const;

    // What options and script steps act on.
    World& world;
    // The scripted device (everything set by hand); null where the device is a machine's.
    ScriptedDevice* device = nullptr;
    std::string pack;                              // the pack's folder as given
    const CommandArgs* args = nullptr;             // null in tests
    std::vector<std::function<void()>> nextFrame;  // run once, before the next frame
    std::vector<std::function<void()>> everyFrame; // run before every frame
    // The pending next-frame actions, then the every-frame ones (frame() calls it).
    void beforeFrame();

private:
    Setup setup_;
    Ticks frameTicks_ = 0; // a virtual clock's frame; 0 with the machine's clock
    std::unique_ptr<Script> script_;
    std::unique_ptr<Pack> pack_;
    std::unique_ptr<LogSink> sink_;
    std::unique_ptr<ErrorCountSink> errorLines_;
    std::optional<Ticks> end_;
    bool started_ = false;
    bool finished_ = false;
    int status_ = 0;
};

// A log line each time a scene has loaded ("roomquest: scene 'Map' (1) loaded").
void logSceneLoads(World& world);

} // namespace frontend
