/*
 * Builds a world on a virtual clock and a scripted device, loads a script and the demo pack into
 * it, and plays them frame by frame. One of the two loaders has to succeed before a frame can run,
 * because frames read the loaded script. In each frame the input comes first and the world steps
 * last, so the step already sees what the script did.
 */
#include "tests/support/DemoScriptRun.h"

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceService.h"

namespace test {

DemoScriptRun::DemoScriptRun(const std::string& script)
    : demo_(sourceDir() + "/content/demo"), script_(demo_ + "/" + script) {
    auto device = std::make_unique<engine::ScriptedDevice>();
    // The raw pointer is taken before the move: the world then owns the device, and the session
    // still has to reach it.
    device_ = device.get();
    world_ = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>(60.0),
                                             std::move(device));
    world_->system<engine::PreferenceService>().setFile(prefs_ / "prefs.json");
    log_ = std::make_unique<engine::LogCapture>(world_->log());
    args_.command = "run";
    session_ = std::make_unique<engine::content::Session>(*world_, device_, demo_, &args_);
}

DemoScriptRun::~DemoScriptRun() {
    world_->shutdown();
}

bool DemoScriptRun::load(std::string& error) {
    std::vector<engine::content::LoadError> errors;
    loaded_ = engine::content::Script::load(script_, errors);
    return start(errors, error);
}

bool DemoScriptRun::loadText(const std::string& scriptText, std::string& error) {
    std::vector<engine::content::LoadError> errors;
    loaded_ = engine::content::Script::parse(scriptText, script_, errors);
    return start(errors, error);
}

bool DemoScriptRun::start(std::vector<engine::content::LoadError>& errors, std::string& error) {
    // A script that fails to load skips the pack, so the error given back is the script's own.
    if (loaded_)
        pack_ = engine::content::Pack::load(*world_, demo_, errors);
    if (!loaded_ || !pack_ || !loaded_->checkAfterLoad(*session_, errors)) {
        error = errors.empty() ? "failed" : errors.front().text();
        return false;
    }
    pack_->start(*world_);
    return true;
}

void DemoScriptRun::frame(const std::function<void(double frameTime)>& before) {
    const engine::Ticks next =
        world_->time().unscaledTimeTicks() + engine::secondsToTicks(1.0 / 60.0);
    session_->beforeFrame();
    loaded_->runDue(next, *session_);
    if (before)
        before(engine::ticksToSeconds(next));
    world_->step();
}

void DemoScriptRun::run(const std::function<void()>& eachFrame) {
    // A script that ends at 2 s plays until the clock reaches 3 s.
    const engine::Ticks end = loaded_->end() + engine::secondsToTicks(1.0);
    while (world_->time().unscaledTimeTicks() < end) {
        frame();
        if (eachFrame)
            eachFrame();
    }
}

double DemoScriptRun::now() const {
    return engine::ticksToSeconds(world_->time().unscaledTimeTicks());
}

} // namespace test
