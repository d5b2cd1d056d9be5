#include "app/player/DeskTools.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/ar/Trackable.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace player {

using engine::Input;
using engine::Vec2;

int Fingers::freeId(const Input& input) const {
    // Not one that a lifted finger still holds until the engine has seen it go.
    for (int id = 0;; ++id) {
        bool used = std::any_of(screen_.begin(), screen_.end(),
                                [id](const auto& f) { return f.second == id; }) ||
                    std::any_of(pinned_.begin(), pinned_.end(),
                                [id](const auto& f) { return f.first == id; }) ||
                    std::any_of(input.touches().begin(), input.touches().end(),
                                [id](const engine::Touch& t) { return t.fingerId == id; });
        if (!used)
            return id;
    }
}

void Fingers::screen(engine::TouchPhase phase, int64_t device, int64_t finger, Vec2 at,
                     Input& input) {
    const auto key = std::make_pair(device, finger);
    auto it = screen_.find(key);
    if (phase == engine::TouchPhase::Began) {
        const int id = it != screen_.end() ? it->second : (screen_[key] = freeId(input));
        input.touchDown(id, at);
        return;
    }
    if (it == screen_.end())
        return;
    if (phase == engine::TouchPhase::Moved) {
        input.touchMove(it->second, at);
        return;
    }
    input.touchUp(it->second, at);
    screen_.erase(it);
}

void Fingers::pin(Vec2 at, Input& input) {
    int id = freeId(input);
    pinned_.emplace_back(id, at);
    input.touchDown(id, at);
}

void Fingers::liftPinned(Input& input) {
    for (auto& [id, at] : pinned_)
        input.touchUp(id, at);
    pinned_.clear();
}

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

std::string TargetPrompt::resolve(const std::vector<std::string>& targets, const std::string& entry,
                                  std::string& problem) {
    const std::string text = trimmed(entry);
    problem.clear();
    if (text.empty()) {
        problem = "type a printed target's name or number";
        return {};
    }
    if (targets.empty()) {
        problem = "no printed target is active yet (the camera is not running)";
        return {};
    }
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c); })) {
        size_t n = text.size() > 6 ? 0 : std::strtoul(text.c_str(), nullptr, 10);
        if (n >= 1 && n <= targets.size())
            return targets[n - 1];
        problem = "no target number " + text + " (1 to " + std::to_string(targets.size()) + ")";
        return {};
    }
    const std::string wanted = lower(text);
    std::vector<std::string> fits;
    for (auto& t : targets) {
        if (lower(t) == wanted)
            return t;
        if (lower(t).find(wanted) != std::string::npos)
            fits.push_back(t);
    }
    if (fits.size() == 1)
        return fits.front();
    if (fits.empty()) {
        problem = "no printed target called '" + text + "' (F1 lists them)";
    } else {
        problem = "'" + text + "' fits " + std::to_string(fits.size()) + " targets:";
        for (size_t i = 0; i < fits.size() && i < 4; ++i)
            problem += (i ? ", " : " ") + fits[i];
        if (fits.size() > 4)
            problem += "...";
    }
    return {};
}

void TargetPrompt::start() {
    open_ = true;
    entry_.clear();
}

void TargetPrompt::close() {
    open_ = false;
    entry_.clear();
}

void TargetPrompt::erase() {
    // One UTF-8 character: its continuation bytes, then its first byte.
    while (!entry_.empty() && (static_cast<unsigned char>(entry_.back()) & 0xC0) == 0x80)
        entry_.pop_back();
    if (!entry_.empty())
        entry_.pop_back();
}

void TargetPrompt::setMessage(std::string message, double now) {
    message_ = std::move(message);
    messageUntil_ = now + 4;
}

void TargetPrompt::enter(engine::World& world, bool keyboard, double now) {
    if (!keyboard) {
        setMessage("the printed targets follow the script (--ar-targets script)", now);
        close();
        return;
    }
    std::string problem;
    std::string target = resolve(keyboardTargets(world), entry_, problem);
    if (target.empty()) {
        setMessage(problem, now);
        return;
    }
    auto& source = engine::ar::InteractiveTrackingSource::of(world);
    source.toggle(world, target);
    setMessage("'" + target + "' " + (source.inView(target) ? "in view" : "out of view"), now);
    close();
}

std::vector<std::string> TargetPrompt::lines(double now) const {
    std::vector<std::string> out;
    if (open_) {
        out.push_back("Printed target (name or number), Return toggles it, Esc closes:");
        out.push_back("> " + entry_ + "_");
    }
    if (!message_.empty() && now < messageUntil_)
        out.push_back(message_);
    return out;
}

std::vector<std::string> keyboardTargets(engine::World& world) {
    std::vector<std::string> names;
    for (const engine::ar::Trackable* t : engine::ar::runtime(world).activeTargets())
        names.push_back(t->name);
    return names;
}

std::vector<std::string> keyList(engine::World& world, bool keyboard) {
    std::vector<std::string> out = {"Keys (F1 hides this list)", ""};
    if (keyboard) {
        auto targets = keyboardTargets(world);
        auto& source = engine::ar::InteractiveTrackingSource::of(world);
        out.push_back("Printed targets, held before the camera or taken away:");
        if (targets.empty())
            out.push_back("  (none active yet: the camera is not running)");
        std::string more;
        for (size_t i = 0; i < targets.size(); ++i) {
            std::string name = targets[i];
            if (source.inView(name))
                name += " (in view)";
            if (targets[i] == source.selected())
                name += " <- Space";
            if (i < 9)
                out.push_back("  " + std::to_string(i + 1) + "  " + name);
            else
                more += (more.empty() ? "" : ", ") + name;
        }
        if (!more.empty())
            out.push_back("  by Tab or F2: " + more);
        out.push_back("  Tab / Space   select the next target / toggle it");
        out.push_back("  F2   type a target's name or number to toggle it");
    } else {
        out.push_back("Printed targets follow the script (--ar-targets script)");
    }
    out.push_back("");
    out.push_back("Fingers at a desk:");
    out.push_back("  mouse   the first finger (press, drag, release)");
    out.push_back("  Ctrl + click   puts a finger down there, held while Ctrl is;");
    out.push_back("      three held 3 s open the facilitator's finger code");
    out.push_back("");
    out.push_back("Sound: F4 off / on, F5 / F6 volume down / up");
    out.push_back("The window: drag its edges to resize; closing it ends the play.");
    return out;
}

} // namespace player
