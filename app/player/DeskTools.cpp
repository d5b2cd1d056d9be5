/*
 * Turns desk input into what the engine expects from a phone: touches with finger ids, and printed
 * targets held before the camera. Fingers maps touch screen fingers and pinned clicks to engine
 * ids that do not clash. TargetPrompt collects typed text, resolves it against keyboardTargets()
 * and toggles the target found in the interactive tracking source. The key list numbers its
 * targets from that same function, so a number read there is the number the prompt understands.
 * Texts are chosen by the culture of the world at the time of the call.
 */
#include "app/player/DeskTools.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/ar/Trackable.h"
#include "engine/core/Log.h"
#include "engine/culture/CultureSystem.h"
#include "engine/culture/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace player {

using engine::Input;
using engine::Vec2;

// Returns the lowest id used by none of three holders: the touch screen's fingers, the pinned ones
// and the touches the engine still lists. With 0 and 2 taken it gives 1.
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
        // A finger that begins again without having been lifted keeps its id. For a new one
        // freeId() runs before the map entry is made; the other way round, the fresh entry with
        // its 0 would make id 0 look taken.
        const int id = it != screen_.end() ? it->second : (screen_[key] = freeId(input));
        input.touchDown(id, at);
        return;
    }
    // A move or lift of a finger whose start was not seen here has no engine id and is dropped.
    if (it == screen_.end())
        return;
    if (phase == engine::TouchPhase::Moved) {
        input.touchMove(it->second, at);
        return;
    }
    // Ended and Canceled both come here: the touch is lifted and its entry removed, so the id can
    // be given out again once the engine has let go of it.
    input.touchUp(it->second, at);
    screen_.erase(it);
}

// The id is taken before the entry is added, and the place is kept because liftPinned() lifts the
// finger where it was put down.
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

std::string trimmed(const std::string& s) {
    // For text of blanks alone both searches find nothing, and the result is empty.
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One text or the other, by the language.
const char* say(DeskLanguage language, const char* french, const char* english) {
    return language == DeskLanguage::French ? french : english;
}

// A target as the lists show it: "Départ (Datacenter_start)", or its name alone.
std::string shown(const DeskTarget& t) {
    return t.label.empty() ? t.name : t.label + " (" + t.name + ")";
}

} // namespace

DeskLanguage deskLanguage(engine::World& world) {
    // rfind() with position 0 tests only the start of the name, so "fr" and "fr-CA" both count as
    // French.
    return engine::currentCulture(world).name().rfind("fr", 0) == 0 ? DeskLanguage::French
                                                                    : DeskLanguage::English;
}

// Works character by character on UTF-8, and the result can be longer than one letter for one:
// "Œuvre" becomes "oeuvre" and "ß" becomes "ss". Characters outside the table and the two
// ligatures are copied unchanged, capitals included.
std::string folded(const std::string& text) {
    // The Latin-1 letters U+00C0-U+00FF without their accents ('*': kept as they are).
    static constexpr const char* base[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "*", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "*", "y"};
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        bool valid = true;
        const size_t from = pos;
        // decode() moves pos past the character, so from to pos are its own bytes, which the last
        // branch copies.
        const char32_t c = engine::utf8::decode(text, pos, valid);
        if (c < 0x80)
            out += static_cast<char>(std::tolower(static_cast<int>(c)));
        else if (c >= 0xC0 && c <= 0xFF && *base[c - 0xC0] != '*')
            out += base[c - 0xC0];
        else if (c == 0x152 || c == 0x153) // Œ œ
            out += "oe";
        else
            out += text.substr(from, pos - from);
    }
    return out;
}

// Tries the entry as a number, then as a full name or label, then as a part of one. An empty
// result always comes with a problem text in the given language, which enter() shows.
std::string TargetPrompt::resolve(const std::vector<DeskTarget>& targets, const std::string& entry,
                                  std::string& problem, DeskLanguage language) {
    const std::string text = trimmed(entry);
    problem.clear();
    if (text.empty()) {
        problem = say(language, "tapez le nom, l'étiquette ou le numéro d'une cible imprimée",
                      "type a printed target's name, label or number");
        return {};
    }
    if (targets.empty()) {
        problem =
            say(language, "aucune cible imprimée n'est encore active (la caméra ne tourne pas)",
                "no printed target is active yet (the camera is not running)");
        return {};
    }
    // An entry of digits alone is read as a number and is not looked for in names, so a part such
    // as "12" cannot find a target.
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c); })) {
        // More than six digits become 0, which is refused like any number out of range; this keeps
        // the conversion away from overflow.
        size_t n = text.size() > 6 ? 0 : std::strtoul(text.c_str(), nullptr, 10);
        if (n >= 1 && n <= targets.size())
            return targets[n - 1].name;
        problem = engine::cat(say(language, "pas de cible numéro ", "no target number "), text,
                              " (1 ", say(language, "à", "to"), " ", targets.size(), ")");
        return {};
    }
    const std::string wanted = folded(text);
    // fits holds the texts for the message and fitNames the names to return, in step with each
    // other.
    std::vector<std::string> fits, fitNames;
    for (const DeskTarget& t : targets) {
        const std::string name = folded(t.name), label = folded(t.label);
        // A full match wins at once, even over partial ones found earlier: with "Start2" and
        // "Start" in the list, "start" gives "Start" and is not ambiguous.
        if (name == wanted || (!label.empty() && label == wanted))
            return t.name;
        // wanted is not empty here, so a target without a label cannot match through its empty
        // label.
        if (name.find(wanted) != std::string::npos || label.find(wanted) != std::string::npos) {
            fits.push_back(shown(t));
            fitNames.push_back(t.name);
        }
    }
    if (fits.size() == 1)
        return fitNames.front();
    if (fits.empty()) {
        problem =
            engine::cat(say(language, "aucune cible imprimée « ", "no printed target called '"),
                        text, say(language, " » (F1 les liste)", "' (F1 lists them)"));
    } else {
        problem =
            engine::cat(say(language, "« ", "'"), text, say(language, " » désigne ", "' fits "),
                        fits.size(), say(language, " cibles :", " targets:"));
        // At most four candidates are listed, with dots for the rest, to keep the message short;
        // the count before them is the full one.
        for (size_t i = 0; i < fits.size() && i < 4; ++i)
            problem += (i ? ", " : " ") + fits[i];
        if (fits.size() > 4)
            problem += "...";
    }
    return {};
}

// Each opening begins with an empty entry; a message still on show is left alone.
void TargetPrompt::start() {
    open_ = true;
    entry_.clear();
}

// Leaves the message too, which lets enter() set its result and then close while lines() goes on
// showing it.
void TargetPrompt::close() {
    open_ = false;
    entry_.clear();
}

void TargetPrompt::erase() {
    // One UTF-8 character: its continuation bytes, then its first byte.
    while (!entry_.empty() && (static_cast<unsigned char>(entry_.back()) & 0xC0) == 0x80)
        entry_.pop_back();
    // For "é", stored as the bytes C3 A9, the loop above takes off A9 and this takes off C3.
    if (!entry_.empty())
        entry_.pop_back();
}

// now is in seconds and must come from the same clock as the one given to lines(); the message
// shows for 4 seconds. A new message replaces the old one.
void TargetPrompt::setMessage(std::string message, double now) {
    message_ = std::move(message);
    messageUntil_ = now + 4;
}

// Return in the prompt. The prompt closes when a target was toggled or when the script controls
// the targets; an entry that fits nothing leaves it open for correction.
void TargetPrompt::enter(engine::World& world, bool keyboard, double now) {
    const DeskLanguage language = deskLanguage(world);
    if (!keyboard) {
        setMessage(say(language, "les cibles imprimées suivent le script (--ar-targets script)",
                       "the printed targets follow the script (--ar-targets script)"),
                   now);
        close();
        return;
    }
    std::string problem;
    // The target list is fetched at this moment, so a number refers to the targets active now, not
    // to those when the prompt was opened.
    std::string target = resolve(keyboardTargets(world), entry_, problem, language);
    if (target.empty()) {
        setMessage(problem, now);
        return;
    }
    auto& source = engine::ar::InteractiveTrackingSource::of(world);
    source.toggle(world, target);
    // Asked after the toggle, so the message tells the new state.
    const bool in = source.inView(target);
    setMessage(engine::cat(say(language, "« ", "'"), target, say(language, " » ", "' "),
                           in ? say(language, "devant la caméra", "in view")
                              : say(language, "hors de vue", "out of view")),
               now);
    close();
}

// The prompt and the message are independent: a closed prompt can still show its last message, and
// an open one shows both. The trailing underscore stands for the cursor.
std::vector<std::string> TargetPrompt::lines(double now, DeskLanguage language) const {
    std::vector<std::string> out;
    if (open_) {
        out.push_back(say(
            language, "Cible imprimée (nom, étiquette ou numéro), Entrée la bascule, Échap ferme :",
            "Printed target (name, label or number), Return toggles it, Esc closes:"));
        out.push_back("> " + entry_ + "_");
    }
    if (!message_.empty() && now < messageUntil_)
        out.push_back(message_);
    return out;
}

// The order of this list is the numbering used by the key list and by resolve(), so both must take
// it unsorted.
std::vector<DeskTarget> keyboardTargets(engine::World& world) {
    std::vector<DeskTarget> out;
    for (auto& offer : engine::ar::InteractiveTrackingSource::of(world).keyTargets(
             engine::ar::runtime(world).activeTargets()))
        out.push_back({offer.target, offer.label});
    return out;
}

// Built afresh on each call, so the marks for targets in view and for the selected one follow the
// current state. With keyboard false the targets belong to the script, and one line says so in
// place of the list.
std::vector<std::string> keyList(engine::World& world, bool keyboard) {
    const DeskLanguage l = deskLanguage(world);
    std::vector<std::string> out = {
        say(l, "Touches (F1 masque cette liste)", "Keys (F1 hides this list)"), ""};
    if (keyboard) {
        auto targets = keyboardTargets(world);
        auto& source = engine::ar::InteractiveTrackingSource::of(world);
        out.push_back(say(l, "Cibles imprimées, tenues devant la caméra ou retirées :",
                          "Printed targets, held before the camera or taken away:"));
        if (targets.empty())
            out.push_back(say(l, "  (aucune active : la caméra ne tourne pas)",
                              "  (none active yet: the camera is not running)"));
        std::string more;
        for (size_t i = 0; i < targets.size(); ++i) {
            std::string name = shown(targets[i]);
            if (source.inView(targets[i].name))
                name += say(l, " (devant la caméra)", " (in view)");
            // Marks the target that Space would toggle.
            if (targets[i].name == source.selected())
                name += say(l, " <- Espace", " <- Space");
            // Only the first nine have a digit key; the tenth and later ones are gathered in one
            // line, as Tab or F2 reaches them.
            if (i < 9)
                out.push_back("  " + std::to_string(i + 1) + "  " + name);
            else
                more += (more.empty() ? "" : ", ") + name;
        }
        if (!more.empty())
            out.push_back(say(l, "  par Tab ou F2 : ", "  by Tab or F2: ") + more);
        out.push_back(say(l, "  Tab / Espace   choisir la cible suivante / la basculer",
                          "  Tab / Space   select the next target / toggle it"));
        out.push_back(say(l, "  F2   taper le nom, l'étiquette ou le numéro d'une cible",
                          "  F2   type a target's name, label or number to toggle it"));
    } else {
        out.push_back(say(l, "Les cibles imprimées suivent le script (--ar-targets script)",
                          "Printed targets follow the script (--ar-targets script)"));
    }
    out.push_back("");
    out.push_back(say(l, "Doigts au bureau :", "Fingers at a desk:"));
    out.push_back(say(l, "  souris   le premier doigt (appuyer, glisser, relâcher)",
                      "  mouse   the first finger (press, drag, release)"));
    out.push_back(say(l, "  Ctrl + clic   pose un doigt là, tenu tant que Ctrl l'est ;",
                      "  Ctrl + click   puts a finger down there, held while Ctrl is;"));
    out.push_back(say(l, "      trois tenus 3 s ouvrent le code à doigts de l'animateur",
                      "      three held 3 s open the facilitator's finger code"));
    out.push_back("");
    out.push_back(say(l, "F3 : widgets de développement (score, progression, horloge...)",
                      "F3: developer widgets (score, progress, clock...)"));
    out.push_back(say(l, "Son : F4 coupé / actif, F5 / F6 volume moins / plus",
                      "Sound: F4 off / on, F5 / F6 volume down / up"));
    out.push_back(
        say(l, "La fenêtre : tirez ses bords pour la redimensionner ; la fermer termine la partie.",
            "The window: drag its edges to resize; closing it ends the play."));
    return out;
}

} // namespace player
