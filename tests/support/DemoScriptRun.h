#pragma once
// One of the demo pack's scripts, run in a test as the headless runner runs it: a
// virtual 60 fps clock, the scripted device, a fresh preference file and every log
// line kept.

#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "frontend/Script.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

class DemoScriptRun {
public:
    // `script` is relative to the pack: "scripts/turret_win.json".
    explicit DemoScriptRun(const std::string& script);
    ~DemoScriptRun();

    // Loads the script and the pack and starts it; false with the first error.
    bool load(std::string& error);
    // The same with the script given as JSON text instead of the file.
    bool loadText(const std::string& scriptText, std::string& error);
    // One frame as the runner plays it: what is due before it, the script's steps due
    // by its end, then the step. `before` runs just before the step, with the frame's
    // time in seconds, and may add input of its own.
    void frame(const std::function<void(double frameTime)>& before = {});
    // Plays every step and one second more; `eachFrame` runs after every frame.
    void run(const std::function<void()>& eachFrame = {});

    double now() const;
    engine::Ticks scriptEnd() const { return loaded_->end(); }
    engine::World& world() { return *world_; }
    engine::LogCapture& log() { return *log_; }

private:
    bool start(std::vector<engine::content::LoadError>& errors, std::string& error);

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
