/*
 * Builds the world for one play, loads the script and pack into it, steps it frame by frame and
 * turns the error lines it logged into an exit status. The constructor makes the clock and device,
 * start() attaches the log sinks and loads, frame() runs the queued actions and due script steps
 * before the world steps, and finish() detaches the sinks after the shutdown. started_, finished_
 * and status_ tie these together: until start() succeeds, ended() is true and finish() only shuts
 * the world down.
 */
#include "frontend/Session.h"

#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "frontend/Report.h"
#include "frontend/Script.h"

#include <ostream>

namespace frontend {

namespace {

// The log as it is written: a line reaches a file or a pipe at once.
class LineLogSink : public StreamLogSink {
public:
    explicit LineLogSink(std::ostream& out) : StreamLogSink(out), out_(out) {}
    // The flush must follow the base's write, or the line just logged would stay in the stream's
    // buffer until the next one.
    void write(const LogLine& line) override {
        StreamLogSink::write(line);
        out_.flush();
    }

private:
    std::ostream& out_;
};

double framesPerSecond(const CommandArgs& args) {
    return std::stod(args.option("--fps").value_or("60"));
}

// The constructor tests the same two conditions when it sets frameTicks_, so change them together.
std::unique_ptr<Clock> clockFor(const CommandArgs& args, bool realClock) {
    if (realClock && !args.option("--fps"))
        return std::make_unique<RealClock>();
    return std::make_unique<VirtualClock>(framesPerSecond(args));
}

} // namespace

// own_ is declared first, so world and device can be bound to it here. setup.device is moved out
// before setup_ takes the rest, so setup_.device is null afterwards. The cast gives a null device
// when the caller's device is not a scripted one.
Session::Session(const CommandArgs& a, Setup setup)
    : own_(std::make_unique<World>(clockFor(a, setup.realClock),
                                   setup.device ? std::move(setup.device)
                                                : std::make_unique<ScriptedDevice>())),
      world(*own_), device(dynamic_cast<ScriptedDevice*>(&own_->device())),
      pack(a.positional.empty() ? std::string() : a.positional.front()), args(&a),
      setup_(std::move(setup)) {
    if (!setup_.realClock || a.option("--fps"))
        frameTicks_ = secondsToTicks(1.0 / framesPerSecond(a));
    if (auto seed = a.option("--seed"))
        world.random().seed(std::stoull(*seed));
    applyOptionsBeforeLoad(*this);
}

Session::Session(const CommandArgs& a) : Session(a, Setup{}) {}

Session::Session(World& w, ScriptedDevice* d, std::string p, const CommandArgs* a)
    : world(w), device(d), pack(std::move(p)), args(a) {}

// The sinks are destroyed before own_, so finish() has to take them off the world's log first.
Session::~Session() {
    if (own_)
        finish();
}

bool Session::start() {
    std::vector<LoadError> scriptErrors, packErrors;
    if (auto path = args->option("--script")) {
        auto script = Script::load(*path, scriptErrors);
        if (!script) {
            // The pack's errors are reported too, and nothing of it reaches this world.
            World aside;
            Pack::load(aside, pack, packErrors);
            aside.shutdown();
            printErrors(*args->err, pack, packErrors, scriptErrors);
            status_ = 1;
            return false;
        }
        script_ = std::make_unique<Script>(std::move(*script));
    }
    if (setup_.flushEachLine)
        sink_ = std::make_unique<LineLogSink>(*args->out);
    else
        sink_ = std::make_unique<StreamLogSink>(*args->out);
    errorLines_ = std::make_unique<ErrorCountSink>();
    // Attached before the pack loads, so error lines logged while loading are counted too.
    world.log().addSink(sink_.get());
    world.log().addSink(errorLines_.get());
    pack_ = Pack::load(world, pack, packErrors);
    if (!pack_ || (script_ && !script_->checkAfterLoad(*this, scriptErrors))) {
        world.log().removeSink(sink_.get());
        world.log().removeSink(errorLines_.get());
        printErrors(*args->err, pack, packErrors, scriptErrors);
        pack_.reset();
        status_ = 1;
        return false;
    }
    // The hooks and the scene logger come before the pack starts, so they are in place when the
    // first scene loads.
    applyOptionsAfterLoad(*this);
    logSceneLoads(world);
    pack_->start(world);

    // --seconds wins even with untilQuit. Without either, a script whose last step is at 2 s ends
    // the run at 3 s.
    if (auto s = args->option("--seconds"))
        end_ = secondsToTicks(std::stod(*s));
    else if (!setup_.untilQuit)
        end_ = script_ ? script_->end() + secondsToTicks(1.0) : secondsToTicks(10.0);
    started_ = true;
    return true;
}

void Session::dropScript() {
    script_.reset();
}

void Session::frame() {
    // The unscaled time at which this frame ends: at 10 fps, the frame from 0.2 to 0.3 s runs a
    // step set at 0.25. With the machine's clock frameTicks_ is 0, so only steps already due run.
    const Ticks next = world.time().unscaledTimeTicks() + frameTicks_;
    world.log().setTimestamp(world.time().timeAsDouble() +
                                 ticksToSeconds(frameTicks_) * world.time().timeScale(),
                             world.time().frameCount() + 1);
    // Runs before the script, so an action that a script step puts in nextFrame waits for the
    // following frame.
    beforeFrame();
    if (script_)
        script_->runDue(next, *this);
    world.step();
}

bool Session::ended() const {
    return !started_ || world.device().quitRequested() ||
           (end_ && world.time().unscaledTimeTicks() >= *end_);
}

double Session::seconds() const {
    return ticksToSeconds(world.time().unscaledTimeTicks());
}

int Session::finish() {
    if (finished_ || !own_)
        return status_;
    finished_ = true;
    if (!started_) {
        world.shutdown();
        return status_;
    }
    if (world.device().quitRequested())
        world.log().info("roomquest: the app quit");
    // Copied before the shutdown: an error line logged by the shutdown is still written, but does
    // not change the status.
    const size_t errors = errorLines_->count;
    world.log().info(
        "roomquest: the run ends after " + std::to_string(world.time().frameCount()) + " frames" +
        (errors ? ", " + counted(errors, "error line", "error lines") : std::string()));
    world.shutdown();
    world.log().removeSink(sink_.get());
    world.log().removeSink(errorLines_.get());
    args->out->flush();
    if (errors > 0 && setup_.failOnErrorLines) {
        const bool keepGoing = args->has("--keep-going");
        *args->err << "roomquest " << args->command << ": "
                   << counted(errors, "error line", "error lines")
                   << (keepGoing ? " (--keep-going: exit status 0)" : "") << "\n";
        if (!keepGoing && status_ == 0)
            status_ = 1;
    }
    return status_;
}

void Session::beforeFrame() {
    // The list is emptied first, so an action that queues another puts it off to the next frame
    // instead of growing the vector being looped over.
    auto later = std::move(nextFrame);
    nextFrame.clear();
    for (auto& f : later)
        f();
    for (auto& f : everyFrame)
        f();
}

void logSceneLoads(World& world) {
    world.scenes().sceneLoaded.add([&world](Scene& scene, LoadSceneMode) {
        world.log().info("roomquest: scene '" + scene.name + "'" +
                         (scene.buildIndex >= 0 ? " (" + std::to_string(scene.buildIndex) + ")"
                                                : std::string()) +
                         " loaded");
        world.log().trace("scene", "'" + scene.name + "' loaded");
    });
}

} // namespace frontend
