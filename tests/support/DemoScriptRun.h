#pragma once
// One of the demo pack's scripts, run in a test as the headless runner runs it: a
// virtual 60 fps clock, the scripted device, a fresh preference file and every log
// line kept.

#include "engine/content/CommandLine.h"
#include "engine/content/Pack.h"
#include "engine/content/Script.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace test {

class DemoScriptRun {
public:
    // `script` is relative to the pack: "scripts/turret_win.json".
    explicit DemoScriptRun(const std::string& script);
    ~DemoScriptRun();

    // Loads the script and the pack and starts it; false with the first error.
    bool load(std::string& error);
    // Plays every step and one second more; `eachFrame` runs after every frame.
    void run(const std::function<void()>& eachFrame = {});

    engine::World& world() { return *world_; }
    engine::LogCapture& log() { return *log_; }

private:
    std::string demo_, script_;
    engine::test::TempFolder prefs_;
    engine::ScriptedDevice* device_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LogCapture> log_;
    engine::content::CommandArgs args_;
    std::unique_ptr<engine::content::Session> session_;
    std::optional<engine::content::Script> loaded_;
    std::unique_ptr<engine::content::Pack> pack_;
};

} // namespace test
