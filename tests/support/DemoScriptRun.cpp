#include "tests/support/DemoScriptRun.h"

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceService.h"

namespace test {

DemoScriptRun::DemoScriptRun(const std::string& script)
    : demo_(sourceDir() + "/content/demo"), script_(demo_ + "/" + script) {
    auto device = std::make_unique<engine::ScriptedDevice>();
    device_ = device.get();
    world_ = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>(60.0),
                                             std::move(device));
    world_->system<engine::PreferenceService>().setFile(prefs_ / "prefs.json");
    log_ = std::make_unique<engine::LogCapture>(world_->log());
    args_.command = "run";
    session_ = std::unique_ptr<engine::content::Session>(
        new engine::content::Session{*world_, device_, demo_, &args_, {}, {}});
}

DemoScriptRun::~DemoScriptRun() {
    world_->shutdown();
}

bool DemoScriptRun::load(std::string& error) {
    std::vector<engine::content::LoadError> errors;
    auto first = [&] {
        error = errors.empty() ? "failed" : errors.front().text();
        return false;
    };
    loaded_ = engine::content::Script::load(script_, errors);
    if (!loaded_)
        return first();
    pack_ = engine::content::Pack::load(*world_, demo_, errors);
    if (!pack_ || !loaded_->checkAfterLoad(*session_, errors))
        return first();
    pack_->start(*world_);
    return true;
}

void DemoScriptRun::run(const std::function<void()>& eachFrame) {
    const engine::Ticks frame = engine::secondsToTicks(1.0 / 60.0);
    const engine::Ticks end = loaded_->end() + engine::secondsToTicks(1.0);
    while (world_->time().unscaledTimeTicks() < end) {
        auto later = std::move(session_->nextFrame);
        session_->nextFrame.clear();
        for (auto& f : later)
            f();
        loaded_->runDue(world_->time().unscaledTimeTicks() + frame, *session_);
        world_->step();
        if (eachFrame)
            eachFrame();
    }
}

} // namespace test
