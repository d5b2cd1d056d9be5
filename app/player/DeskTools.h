#pragma once
// What the desktop player adds for a person at a desk: fingers from a touch screen and
// from the mouse, and the facilitator's tools (the key list and the target prompt).
//
//   Touch screen   every finger is a touch of the engine (the first one also the
//                  primary pointer, as the mouse's left button is)
//   Ctrl + click   puts a finger down at the pointer; it stays while Ctrl is held, and
//                  all of them lift when Ctrl is let go (so three Ctrl-clicks, held for
//                  three seconds, are the three fingers of the parameter screen's code)
//   F1             shows or hides the key list: which key is which printed target, and
//                  the facilitator's shortcuts
//   F2             opens the target prompt: type a printed target's name or the label
//                  of its card (or a part of one) or its number, Return holds it before
//                  the camera or takes it away (for a print that the camera cannot
//                  read), Esc closes
// The texts are in the app's language.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
} // namespace engine

namespace player {

// Engine finger ids for the touch screen's fingers and the pinned mouse fingers: each
// gets the lowest id free at the time it touches.
class Fingers {
public:
    // A touch screen's finger (by device and SDL finger id) touched (Began), moved or
    // lifted (Ended, Canceled).
    void screen(engine::TouchPhase phase, int64_t device, int64_t finger, engine::Vec2 at,
                engine::Input& input);
    // A finger pinned where the mouse clicked, until liftPinned().
    void pin(engine::Vec2 at, engine::Input& input);
    void liftPinned(engine::Input& input);
    size_t pinnedCount() const { return pinned_.size(); }

private:
    int freeId(const engine::Input& input) const;

    std::map<std::pair<int64_t, int64_t>, int> screen_;
    std::vector<std::pair<int, engine::Vec2>> pinned_;
};

// The language of the desk tools' texts: the app's (French for French, English for
// every other language).
enum class DeskLanguage { French, English };
DeskLanguage deskLanguage(engine::World& world);

// A printed target the keys 1-9 and the prompt name: its dataset name and the label a
// card of the screen shows it by ("Départ"; empty when none does).
struct DeskTarget {
    std::string name;
    std::string label;
};

// The printed targets the player can hold before the camera, in the order of the keys
// 1-9, and the prompt that names one.
class TargetPrompt {
public:
    // Which target an entry names: its number (1 is the first), its name or its label,
    // or a part of one of them that fits only one target; case and accents do not
    // count ("dep" fits "Départ"). Empty with `problem` set when none or several fit.
    static std::string resolve(const std::vector<DeskTarget>& targets, const std::string& entry,
                               std::string& problem, DeskLanguage language);

    bool open() const { return open_; }
    void start();
    void close();
    void type(const std::string& text) { entry_ += text; }
    void erase();
    // Return: the named target is toggled (and the prompt closes), or the problem is
    // shown and the entry kept.
    void enter(engine::World& world, bool keyboardTargets, double now);
    // The prompt's lines for the panel; the last message stays a few seconds.
    std::vector<std::string> lines(double now, DeskLanguage language) const;
    void setMessage(std::string message, double now);

private:
    bool open_ = false;
    std::string entry_;
    std::string message_;
    double messageUntil_ = 0;
};

// Lower case without accents, for matching what a person types ("Départ" -> "depart").
std::string folded(const std::string& text);

// The printed targets of the keys 1-9: those the screen's cards show (the current
// room's), else those of the active datasets.
std::vector<DeskTarget> keyboardTargets(engine::World& world);
// The key list's lines (F1).
std::vector<std::string> keyList(engine::World& world, bool keyboardTargets);

} // namespace player
