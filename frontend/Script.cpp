/*
 * Turns a JSON list of timed steps into closures and runs them against a world. Script::parse
 * looks a step's kind up in a table filled during static initialisation; the kind's reader checks
 * the members through a StepReader and returns an action holding what it read. A script comes out
 * only when reading added no error, with its steps sorted by time. checkAfterLoad must run before
 * runDue, because it binds what has to wait for loaded content, such as assets and watched log
 * texts. Actions that span frames, like click or drag, queue their continuation in the session's
 * nextFrame.
 */
#include "frontend/Script.h"

#include "engine/content/JsonNode.h"
#include "engine/content/Registry.h"
#include "engine/core/RegularFile.h"
#include "engine/device/Device.h"
#include "engine/input/Camera.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace frontend {

namespace {

// The table lives inside the function so that it is built on first use. Registrations run during
// static initialisation, where a plain global of another source file might not exist yet.
std::vector<StepKind>& kindTable() {
    static std::vector<StepKind> table;
    return table;
}

// Used for descriptions and help in the log, not for the values a step works with. Default stream
// formatting keeps six significant digits: 0.5 stays "0.5", while 1234567 becomes "1.23457e+06".
std::string formatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// What the expectLog steps of a run look for: each watched text and whether a line
// holding it has been written since the watch began (the lines of the script's own
// steps left out). A system of the world, so that
// it leaves the world's log before the log goes.
class ExpectedLines : public WorldSystem, public LogSink {
public:
    // Trace lines count too: watching turns tracing on.
    explicit ExpectedLines(World& world) : world_(world) {
        world_.log().addSink(this);
        world_.log().setTracing(true);
    }
    ~ExpectedLines() override {
        world_.log().setTracing(false);
        world_.log().removeSink(this);
    }

    // The id is an index into watched_. Entries are added at the end and not removed, so ids stay
    // valid. The flag starts as false, so lines written before this call do not count, and two
    // steps with the same text get an entry each.
    size_t watch(std::string text) {
        watched_.emplace_back(std::move(text), false);
        return watched_.size() - 1;
    }
    // An id outside the list is answered as not seen instead of reading past the end.
    bool seen(size_t id) const { return id < watched_.size() && watched_[id].second; }

    void write(const LogLine& line) override {
        // The run's own lines for the steps name the texts looked for.
        if (line.text.starts_with("script: "))
            return;
        // A trace line as the run prints it, "TRACE reversi player plays cell [4, 6]".
        const std::string traced =
            line.level == LogLevel::Trace ? "TRACE " + line.what + " " + line.text : std::string();
        // A reference picks the string to search, so a line that is not a trace is searched in
        // place without a copy. For those lines only the text is looked at, not the level or the
        // `what` part.
        const std::string& said = line.level == LogLevel::Trace ? traced : line.text;
        // The flag sticks: once a text has been seen it stays seen, and the search is skipped for
        // it from then on.
        for (auto& [text, seen] : watched_)
            seen = seen || said.find(text) != std::string::npos;
    }

private:
    World& world_;
    std::vector<std::pair<std::string, bool>> watched_;
};

// Works in three stages. Reading checks the members now, the check registered below starts the
// watch after loading, and the returned action compares what was seen with what was expected at
// the step's own time.
StepAction expectLogStep(StepReader& r) {
    std::string text;
    bool present = true;
    if (!r.text("text", text))
        return nullptr;
    r.boolean("present", present, false); // absent: true
    // The result of reading `present` is not looked at, because absent is fine. A value of the
    // wrong type shows up here through the failed flag.
    if (r.failed())
        return nullptr;
    // An empty text is found in whatever line comes first, so the step would test nothing about
    // its content.
    if (text.empty()) {
        r.error(*r.node().member("text"), "expected a text to look for, found an empty one");
        return nullptr;
    }
    // Watching starts once the pack has loaded, before the first frame.
    auto id = std::make_shared<std::optional<size_t>>();
    // The shared optional is the link between the two closures: the check writes the id into it
    // and the action reads it later. Both hold the pointer, so it outlives this function. An empty
    // string means the check found no problem.
    r.checkAfterLoad(r.node(), [id, text](Session& s) -> std::string {
        *id = s.world.system<ExpectedLines>().watch(text);
        return {};
    });
    return [id, text, present](Session& s) {
        // If the check has not run, the id is still empty and the text counts as not seen.
        const bool seen = *id && s.world.system<ExpectedLines>().seen(**id);
        // With present true and no line seen, or present false and a line seen, an error is
        // written; the other two cases stay quiet. The error starts with "script: ", so it cannot
        // itself satisfy another watch for the same text.
        if (seen != present)
            s.world.log().error("script: expectLog: " +
                                std::string(present ? "no line so far holds '" : "a line holds '") +
                                text + "'");
    };
}

} // namespace

// ---- reading steps -----------------------------------------------------------------

StepReader::StepReader(const Node& step, std::string file, std::vector<LoadError>& errors)
    : step_(step), file_(std::move(file)), errors_(errors) {}

// Joins file and JSON pointer, for example "run.json: /2/key" for the member "key" of the third
// step.
std::string StepReader::where(const Node& at) const {
    return file_ + ": " + at.pointer();
}

// Besides adding the message this marks the reader as failed, so a kind can go on reading to
// gather more errors and test failed() once at the end.
void StepReader::error(const Node& at, const std::string& message) {
    errors_.push_back({where(at), message});
    failed_ = true;
}

// Builds the text that runDue logs after the step's kind, for example "position=[540, 960]
// button=1". Values are noted once they have been accepted, in the order they are read.
void StepReader::note(const std::string& name, const std::string& value) {
    description_ += (description_.empty() ? "" : " ") + name + "=" + value;
}

// The typed readers below go through here. The name is recorded before the lookup, so finish()
// knows it as a member of this step even when it is absent, and can list it in its message.
std::unique_ptr<Node> StepReader::member(const std::string& name, bool required) {
    read_.push_back(name);
    auto m = step_.member(name);
    if (!m && required)
        error(step_, "this step needs \"" + name + "\"");
    return m;
}

// `out` is written only on success, so a caller's default survives an absent or wrong member. The
// other typed readers keep the same rule. A false result alone does not tell absent from wrong;
// failed() does.
bool StepReader::number(const std::string& name, double& out, bool required) {
    auto m = member(name, required);
    if (!m)
        return false;
    if (!m->isNumber()) {
        error(*m, std::string("expected a number, found ") + Node::typeName(m->type()));
        return false;
    }
    out = m->number();
    note(name, formatNumber(out));
    return true;
}

bool StepReader::integer(const std::string& name, int& out, bool required) {
    auto m = member(name, required);
    if (!m)
        return false;
    // The limits of a thousand million either way fit a 32-bit int, so the cast below loses
    // nothing. A fraction or a number outside them gives an empty result and the error.
    auto v = m->integralIn(-1'000'000'000, 1'000'000'000);
    if (!v) {
        error(*m, "expected a whole number");
        return false;
    }
    out = static_cast<int>(*v);
    note(name, std::to_string(out));
    return true;
}

bool StepReader::boolean(const std::string& name, bool& out, bool required) {
    auto m = member(name, required);
    if (!m)
        return false;
    if (!m->isBool()) {
        error(*m, std::string("expected true or false, found ") + Node::typeName(m->type()));
        return false;
    }
    out = m->boolean();
    note(name, out ? "true" : "false");
    return true;
}

bool StepReader::text(const std::string& name, std::string& out, bool required) {
    auto m = member(name, required);
    if (!m)
        return false;
    if (!m->isString()) {
        error(*m, std::string("expected a text, found ") + Node::typeName(m->type()));
        return false;
    }
    out = m->text();
    note(name, out);
    return true;
}

bool StepReader::point(const std::string& name, Vec2& out, bool required) {
    auto m = member(name, required);
    if (!m)
        return false;
    // Far beyond any screen, but well inside what a float holds.
    auto onScreen = [](const Node& c) { return c.isNumber() && std::fabs(c.number()) <= 1e6; };
    // The order matters: the size is tested before the elements are fetched, so at(0) and at(1)
    // exist when they are looked at.
    if (!m->isArray() || m->size() != 2 || !onScreen(*m->at(0)) || !onScreen(*m->at(1))) {
        error(*m, "expected a screen point [x, y] in pixels");
        return false;
    }
    out = {static_cast<float>(m->at(0)->number()), static_cast<float>(m->at(1)->number())};
    note(name, "[" + formatNumber(out.x) + ", " + formatNumber(out.y) + "]");
    return true;
}

// Keeps the place as text, not the node: the check runs after parsing, when the JSON document held
// by Script::parse is gone.
void StepReader::checkAfterLoad(const Node& at, Check check) {
    checks_.emplace_back(where(at), std::move(check));
}

// Has to run after the kind's reader, since read_ is filled by it. The three names skipped here
// are handled by Script::parse. A quit step with a "key", for example, gets "unknown member 'key'"
// with "it takes none", as that kind asks for no member.
void StepReader::finish() {
    for (const std::string& key : step_.memberNames()) {
        if (key == "at" || key == "do" || key == "comment")
            continue;
        if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
            std::string known;
            for (auto& r : read_)
                known += (known.empty() ? "" : ", ") + r;
            error(*step_.member(key), "unknown member '" + key + "' of this step (" +
                                          (known.empty() ? "it takes none" : known) + ")");
        }
    }
}

// ---- kinds --------------------------------------------------------------------------

bool registerStepKind(StepKind kind, std::source_location where) {
    // When the name cannot be claimed the table is left as it was and the caller gets false. The
    // claim comes first because the kind is moved from on the next step.
    if (!claimName("script step", kind.name, where))
        return false;
    kindTable().push_back(std::move(kind));
    return true;
}

// The table can still grow, and growing may move its elements, so keep no pointer to a single kind
// across a call of registerStepKind.
const std::vector<StepKind>& stepKinds() {
    return kindTable();
}

// The list of steps is built from the table in order of registration, so a newly registered kind
// shows up without a change here.
std::string scriptHelp() {
    std::ostringstream s;
    s << "A script (--script FILE) is a JSON list of timed steps:\n"
         "  [{\"at\": 0.5, \"do\": \"pointerDown\", \"position\": [540, 960]}, ...]\n"
         "\"at\" is seconds since the start of the run; a step runs before the first frame at or\n"
         "after it. Screen points are pixels from the bottom-left corner (the screen is\n"
         "1080 x 1920). Any step may carry a \"comment\". Steps:\n";
    for (auto& k : kindTable()) {
        // A kind with members is headed like "keyDown {key}", one without like plain "quit".
        std::string head = k.name + (k.members.empty() ? "" : " {" + k.members + "}");
        s << "  " << head << '\n' << "      " << k.help << '\n';
    }
    return s.str();
}

namespace {

// Takes short words as well as the names of the enum values. The match is exact and
// case-sensitive; anything else gives nullopt, which the network step turns into an error.
std::optional<NetworkReachability> reachabilityFrom(const std::string& v) {
    if (v == "offline" || v == "none" || v == "NotReachable")
        return NetworkReachability::NotReachable;
    if (v == "carrier" || v == "ReachableViaCarrierDataNetwork")
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (v == "wifi" || v == "lan" || v == "ReachableViaLocalAreaNetwork")
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

std::optional<SystemLanguage> languageFrom(const std::string& v) {
    // Walks the enum by number from 0 to Dutch and compares with the names that languageName
    // gives. This relies on the values having no gaps and Dutch being the last; a language added
    // after it would not be found until the bound is moved.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Dutch); ++i)
        if (v == languageName(static_cast<SystemLanguage>(i)))
            return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

// Returns null after an error line, so callers must test the result. The step then does nothing
// and the run goes on.
ScriptedDevice* deviceOf(Session& s) {
    if (!s.device)
        s.world.log().error("script: this step needs the runner's scripted device");
    return s.device;
}

// Where a pointer or finger step acts: a screen point ("position": [x, y]), the centre
// of a scene object on the screen ("object": "path": a UI element's rectangle through
// its canvas, anything else its position through the main camera), or the centre of a
// cell of a tile grid ("cell": [x, y], "grid": "path" of an object with a Tilemap or a
// Grid, or with a Tilemap below it). Objects are looked up when the step runs, so that
// a step may name an object of a scene loaded later.
struct ScreenPlace {
    // readPlace fills this in one of three ways: `position` alone, `object` alone, or `object`
    // with `cell`, where `object` then holds the path given as "grid". resolve tells them apart by
    // which optionals are set.
    std::optional<Vec2> position;
    std::string object;
    std::optional<Vec3Int> cell;

    // The screen point now; nullopt after an error line naming the step.
    std::optional<Vec2> resolve(Session& s, const std::string& step) const {
        if (position)
            return position;
        SceneObject* o = s.world.find(object);
        // Returns an empty point itself, so each failing branch can log and leave in one
        // statement.
        auto fail = [&](const std::string& problem) -> std::optional<Vec2> {
            s.world.log().error("script: " + step + ": " + problem);
            return std::nullopt;
        };
        if (!o)
            return fail("no active scene object at path '" + object +
                        "' (paths start at a root object: \"Canvas/Play\")");
        // The main camera is looked up at the moment the step runs, so a camera change between
        // steps is followed. Only x and y of the projected point are kept.
        auto throughCamera = [&](Vec3 world) -> std::optional<Vec2> {
            Camera* camera = Camera::main(s.world);
            if (!camera)
                return fail("no main camera to see '" + object + "' through");
            return camera->worldToScreenPoint(world).xy();
        };
        // The order decides which layout counts: the object's own Tilemap first, then its own
        // Grid, and a Tilemap below it only when it has neither. An object with a Grid and
        // Tilemaps as children is thus measured by the Grid.
        if (cell) {
            if (auto* map = o->getComponent<Tilemap>())
                return throughCamera(map->getCellCenterWorld(*cell));
            if (auto* grid = o->getComponent<Grid>())
                return throughCamera(grid->getCellCenterWorld(*cell));
            if (auto* map = o->getComponentInChildren<Tilemap>())
                return throughCamera(map->getCellCenterWorld(*cell));
            return fail("'" + object + "' has no Tilemap or Grid to find a cell on");
        }
        if (auto* rect = o->getComponent<RectTransform>()) {
            // Corners 0 and 2 lie opposite each other, so their mean is the centre even of a
            // turned rectangle: (100, 200) and (300, 260) give (200, 230).
            auto corners = rect->worldCorners();
            Vec3 centre = (corners[0] + corners[2]) * 0.5f;
            // A screen-space canvas's world units are screen pixels.
            Canvas* canvas = o->getComponentInParent<Canvas>(true);
            // The root canvas decides, not the nearest one, because a nested canvas is drawn as
            // part of its root. A rectangle without a canvas is also taken as being in pixels.
            // Only a canvas placed in the world needs the camera.
            if (!canvas || canvas->rootCanvas()->isScreenSpace())
                return Vec2{centre.x, centre.y};
            return throughCamera(centre);
        }
        return throughCamera(o->transform().position());
    }
};

// Reads a place from the step's members: "position", "object", or "cell" with "grid".
bool readPlace(StepReader& r, ScreenPlace& out) {
    const Node& step = r.node();
    // Presence is asked of the node and not of the reader, which would record all four names as
    // read and so list them as members the step takes.
    const bool hasPosition = static_cast<bool>(step.member("position"));
    const bool hasObject = static_cast<bool>(step.member("object"));
    const bool hasCell = static_cast<bool>(step.member("cell"));
    const bool hasGrid = static_cast<bool>(step.member("grid"));
    // The flags add up as 0 or 1, with cell and grid counted as one place. "object" with "grid"
    // makes 2 and is refused; "cell" alone makes 1, passes here and is caught below by the missing
    // "grid".
    if (hasPosition + hasObject + (hasCell || hasGrid) != 1) {
        for (const char* name : {"position", "object", "cell", "grid"})
            r.member(name, false); // told here, not again as unknown
        r.error(step, "this step needs one place: \"position\": [x, y], \"object\": \"path\" "
                      "or \"cell\": [x, y] with \"grid\": \"path\"");
        return false;
    }
    if (hasPosition) {
        Vec2 p;
        if (!r.point("position", p))
            return false;
        out.position = p;
        return true;
    }
    if (hasObject)
        return r.text("object", out.object);
    // The result is kept instead of returning at once, so that problems with the cell are reported
    // along with those of the grid.
    bool ok = r.text("grid", out.object);
    auto c = r.member("cell", true);
    if (!c)
        return false;
    // Gives an empty result for a fraction or a number out of range. It is called once to test and
    // again below to fetch, where the value is known to be there and to fit an int.
    auto whole = [](const Node& n) { return n.integralIn(-100000, 100000); };
    if (!c->isArray() || c->size() != 2 || !whole(*c->at(0)) || !whole(*c->at(1))) {
        r.error(*c, "expected a cell [x, y] of whole numbers");
        return false;
    }
    out.cell = Vec3Int{static_cast<int>(*whole(*c->at(0))), static_cast<int>(*whole(*c->at(1))), 0};
    r.note("cell", "[" + std::to_string(out.cell->x) + ", " + std::to_string(out.cell->y) + "]");
    return ok;
}

// One end of a drag: [x, y], {"object": "path"} or {"cell": [x, y], "grid": "path"}.
bool readEnd(StepReader& r, const std::string& name, ScreenPlace& out) {
    auto m = r.member(name, true);
    if (!m)
        return false;
    // The form of the value chooses the reading: an array is a point, which point() looks up again
    // by name and checks for size and range.
    if (m->isArray()) {
        Vec2 p;
        if (!r.point(name, p))
            return false;
        out.position = p;
        return true;
    }
    if (!m->isObject()) {
        r.error(*m, "expected a screen point [x, y] or a place {\"object\": \"path\"} or "
                    "{\"cell\": [x, y], \"grid\": \"path\"}");
        return false;
    }
    // The nested object gets a reader of its own, with its own list of known members, description
    // and failed flag. Only the error list is shared, which is why the failure has to be passed on
    // to the outer reader by hand below.
    StepReader inner(*m, r.file(), r.errors());
    bool ok = readPlace(inner, out);
    // Called before the result is tested, so unknown members of this end are told even when the
    // place itself is wrong.
    inner.finish();
    if (!ok || inner.failed()) {
        r.markFailed(); // the inner reader has told what is wrong
        return false;
    }
    // The inner description is wrapped, giving for example from={object=Canvas/Play} in the log
    // line.
    r.note(name, "{" + inner.description() + "}");
    return true;
}

// `which` is 0 down, 1 move, 2 up, 3 click, and must match the order of the names in the action
// below.
StepAction pointerStep(StepReader& r, int which) {
    ScreenPlace place;
    int button = 0;
    bool ok = readPlace(r, place);
    // A move has no button, and since it is not asked for here, finish() reports a "button" on
    // pointerMove as unknown. The range is tested only when the member is present and a whole
    // number; otherwise the default 0 stands.
    if (which != 1 && r.integer("button", button, false) && (button < 0 || button > 2))
        r.error(r.node(), "button is 0 (primary), 1 or 2");
    if (!ok || r.failed())
        return nullptr;
    return [place, button, which](Session& s) {
        static const char* names[] = {"pointerDown", "pointerMove", "pointerUp", "click"};
        // The place is resolved now, not at reading. When that fails, resolve has already written
        // the error and no input is sent.
        auto p = place.resolve(s, names[which]);
        if (!p)
            return;
        Input& in = s.world.input();
        if (which == 0 || which == 3)
            in.pointerDown(*p, button);
        if (which == 1)
            in.pointerMove(*p);
        if (which == 2)
            in.pointerUp(*p, button);
        // The release uses the point worked out for the press, so it lands there even if the
        // object has moved or gone by the next frame. The world is captured by reference and must
        // outlive the queued call; point and button are copies.
        if (which == 3)
            s.nextFrame.push_back(
                [&w = s.world, p = *p, button] { w.input().pointerUp(p, button); });
    };
}

// `which` is 0 down, 1 move, 2 up, 3 tap, in the order of the names below.
StepAction touchStep(StepReader& r, int which) {
    ScreenPlace place;
    int finger = 0;
    r.integer("finger", finger, false);
    bool ok = readPlace(r, place);
    if (!ok || r.failed())
        return nullptr;
    return [place, finger, which](Session& s) {
        static const char* names[] = {"touchDown", "touchMove", "touchUp", "tap"};
        auto p = place.resolve(s, names[which]);
        if (!p)
            return;
        Input& in = s.world.input();
        // A tap passes this test and the last one, so down and up are both sent within this step.
        // Unlike a click it queues nothing for the next frame.
        if (which == 0 || which == 3)
            in.touchDown(finger, *p);
        if (which == 1)
            in.touchMove(finger, *p);
        if (which == 2 || which == 3)
            in.touchUp(finger, *p);
    };
}

// One frame of a drag: the move `k` of `frames` (linear from a to b), or past the last
// one the release at b; each queues the next for the frame after.
struct DragMotion {
    // Screen points in pixels, fixed when the drag starts.
    Vec2 a, b;
    // dragStep lets only 1 to 10000 through.
    int frames = 10;
    int finger = -1; // the mouse's primary button when negative

    // `how` is 0 for the press, 1 for a move and 2 for the release, sent through the mouse or the
    // finger as `finger` says.
    void act(Input& in, Vec2 p, int how) const {
        if (finger < 0) {
            if (how == 0)
                in.pointerDown(p, 0);
            else if (how == 1)
                in.pointerMove(p);
            else
                in.pointerUp(p, 0);
        } else {
            if (how == 0)
                in.touchDown(finger, p);
            else if (how == 1)
                in.touchMove(finger, p);
            else
                in.touchUp(finger, p);
        }
    }
    // With 4 frames from (0, 0) to (100, 0), k = 1 to 4 moves to x = 25, 50, 75 and 100, and k = 5
    // releases. The press is k = 0 and is made by dragStep, so a drag ends frames + 1 frames after
    // its press.
    void frame(Session& s, int k) const {
        if (k > frames) {
            act(s.world.input(), b, 2);
            return;
        }
        // Both sides are cast, since whole-number division would give 0 until the last move. At k
        // = frames this is exactly 1, so the pointer has reached the end before it is released
        // there.
        const float t = static_cast<float>(k) / static_cast<float>(frames);
        act(s.world.input(), a + (b - a) * t, 1);
        // The queued call holds a copy of the motion, because the object this runs on belongs to a
        // closure that may be gone by the next frame. The session is held by reference and has to
        // last until the release.
        s.nextFrame.push_back([&s, self = *this, k] { self.frame(s, k + 1); });
    }
};

// A press at one place, moves over `frames` frames to the other, and the release there
// on the frame after: the pointer's (mouse), or a finger's when "finger" is given.
StepAction dragStep(StepReader& r) {
    ScreenPlace from, to;
    int frames = 10, finger = -1;
    bool ok = readEnd(r, "from", from);
    // readEnd stands before `ok` so that it is called even when the first end failed; the other
    // way round, && would skip it and its errors would go untold.
    ok = readEnd(r, "to", to) && ok;
    if (r.integer("frames", frames, false) && (frames < 1 || frames > 10000))
        r.error(*r.node().member("frames"), "expected 1 to 10000 frames");
    // A negative number stands for the mouse inside DragMotion, so a script may not give one;
    // leaving the member out is how it asks for the mouse.
    if (r.integer("finger", finger, false) && finger < 0)
        r.error(*r.node().member("finger"), "a finger is 0 or more");
    if (!ok || r.failed())
        return nullptr;
    return [from, to, frames, finger](Session& s) {
        // Both ends are resolved before either is tested, so two missing objects give two error
        // lines and no press is sent without a known end. The end point stays as it is now: an
        // object that moves during the drag is not followed.
        auto a = from.resolve(s, "drag");
        auto b = to.resolve(s, "drag");
        if (!a || !b)
            return;
        DragMotion motion{*a, *b, frames, finger};
        // The press goes out in this frame and the first move is queued for the next one.
        motion.act(s.world.input(), *a, 0);
        s.nextFrame.push_back([&s, motion] { motion.frame(s, 1); });
    };
}

std::optional<KeyCode> keyStep(StepReader& r) {
    std::string name;
    if (!r.text("key", name))
        return std::nullopt;
    auto key = keyFromName(name);
    // None is a value of the enum but no key that can be pressed, so it is refused like an unknown
    // name.
    if (!key || *key == KeyCode::None) {
        r.error(*r.node().member("key"), "unknown key '" + name +
                                             "' (A..Z, Alpha0..Alpha9, Space, Return, Escape, "
                                             "LeftArrow, F1...)");
        return std::nullopt;
    }
    return key;
}

// The operation `op` of `type` that takes the step's argument (or none); empty and
// `problem` set when there is none.
const OpInfo* findOp(const TypeInfo& type, const std::string& op, const Arg& arg, bool hasArg,
                     void* self, void*& opSelf, std::string& problem) {
    auto& reg = Registry::instance();
    // Operations of one name may differ in their parameters; the first that fits the argument
    // wins. Each comes paired with the pointer to call it on, which is why the caller gets opSelf
    // back and must not use its own `self` for the call. Callers that only ask whether an
    // operation exists pass a null `self`.
    for (auto& [o, me] : reg.ops(type, op, self)) {
        if (o->params.size() != (hasArg ? 1u : 0u))
            continue;
        if (hasArg) {
            bool fits = false;
            switch (o->params[0].kind) {
            case ArgKind::Bool:
                fits = std::holds_alternative<bool>(arg);
                break;
            case ArgKind::Int:
                fits = std::holds_alternative<int>(arg);
                break;
            case ArgKind::Float:
                // A whole number in a script is held as an int, so it has to be let through here
                // too: 3 suits both an Int and a Float parameter, 2.5 only a Float one.
                fits = std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
                break;
            case ArgKind::Text:
                fits = std::holds_alternative<std::string>(arg);
                break;
            // Other kinds of parameter have no counterpart in a script, so such an operation does
            // not fit.
            default:
                break;
            }
            if (!fits)
                continue;
        }
        opSelf = me;
        return o;
    }
    problem = type.name + " has no operation '" + op + "' taking " +
              (hasArg ? "this argument" : "no argument");
    return nullptr;
}

// The registered type whose operations a scene-side target offers: its component
// type, or SceneObject; Component's own operations come with every component.
const TypeInfo* sceneTargetType(const std::string& component) {
    return Registry::instance().find(component.empty() ? std::string_view("SceneObject")
                                                       : std::string_view(component));
}

// The two forms of target are bound at different times. An operation on a scene object is checked
// while reading and its object looked up whenever the step runs; an asset and its operation are
// looked up once, in the check after loading.
StepAction callStep(StepReader& r) {
    std::string asset, object, component, op;
    bool ok = true;
    auto targetNode = r.member("target", true);
    if (!targetNode) {
        ok = false;
    } else if (targetNode->isString()) {
        asset = targetNode->text();
        r.note("target", asset);
    } else if (targetNode->isObject() && targetNode->member("object") &&
               targetNode->member("object")->isString()) {
        object = targetNode->member("object")->text();
        r.note("object", object);
        // No inner StepReader is used for the target, so its unknown members are looked for here:
        // {"object": "Board", "typ": "Tilemap"} is told about 'typ'.
        for (auto& key : targetNode->memberNames())
            if (key != "object" && key != "type")
                r.error(*targetNode->member(key),
                        "unknown member '" + key + "' of a target (object, type)");
        if (auto t = targetNode->member("type")) {
            // The name must be that of a registered component type, since only a component can be
            // found on a scene object by the action below.
            const TypeInfo* info = t->isString() ? Registry::instance().find(t->text()) : nullptr;
            if (!info || info->kind != Kind::Component)
                r.error(*t, "expected a component type");
            else
                component = t->text();
            r.note("type", component);
        }
    } else {
        r.error(*targetNode, "expected an asset id or {\"object\": path(, \"type\": T)}");
    }
    // text() is called first so that a bad "op" is reported even when the target was already
    // wrong.
    ok = r.text("op", op) && ok;
    Arg arg;
    bool hasArg = false;
    if (auto a = r.member("arg", false)) {
        hasArg = true;
        if (a->isBool()) {
            arg = a->boolean();
            r.note("arg", a->boolean() ? "true" : "false");
        } else if (auto whole = a->intValue()) {
            arg = *whole;
            r.note("arg", std::to_string(*whole));
        } else if (a->isNumber() && !a->isInteger()) {
            // Only numbers that are not whole become floats. A whole number that does not fit an
            // int falls through to the error below instead of being rounded to a float.
            arg = static_cast<float>(a->number());
            r.note("arg", formatNumber(a->number()));
        } else if (a->isString()) {
            arg = a->text();
            r.note("arg", a->text());
        } else {
            r.error(*a,
                    "a static argument is a bool, a number (a whole one fits an int) or a text");
        }
    }
    if (!ok || r.failed())
        return nullptr;

    // A path in `object` marks the scene form; from here on the asset form is what remains.
    if (!object.empty()) {
        // Scene objects come and go: the object is looked up when the step runs, the
        // operation now.
        const TypeInfo* type = sceneTargetType(component);
        std::string problem;
        void* unused = nullptr;
        const TypeInfo* common = Registry::instance().find(typeid(Component));
        std::string alsoNot;
        // Asks only whether the operation exists, so `self` is null and the pointer found is
        // dropped. For a named component type the operations of Component are tried as well, and
        // the error is given only when both lack it. Its text then names the component type asked
        // for, as alsoNot is not used.
        if (type && !findOp(*type, op, arg, hasArg, nullptr, unused, problem) &&
            !(common && !component.empty() &&
              findOp(*common, op, arg, hasArg, nullptr, unused, alsoNot))) {
            r.error(*r.node().member("op"), problem);
            return nullptr;
        }
        // The closure owns copies of the names and the argument, so nothing in it refers to the
        // JSON document.
        return [object, component, op, arg, hasArg](Session& s) {
            SceneObject* o = s.world.find(object);
            if (!o) {
                s.world.log().error("script: no active scene object at path '" + object + "'");
                return;
            }
            auto& reg = Registry::instance();
            Object* target = o;
            const TypeInfo* type = sceneTargetType(component);
            if (!component.empty()) {
                target = nullptr;
                // fromObject gives null for a component of another type. The loop runs to its end,
                // so with several components of the type the last one is the target.
                for (auto& c : o->components())
                    if (type->fromObject(c.get()))
                        target = c.get();
                if (!target) {
                    s.world.log().error("script: scene object '" + object + "' has no " +
                                        component);
                    return;
                }
            }
            std::string problem;
            void* self = nullptr;
            // The search is made again with the live object, because the pointer to call on is
            // only known now.
            const OpInfo* chosen =
                findOp(*type, op, arg, hasArg, type->fromObject(target), self, problem);
            // Falls back to Component's own operations in the same order as the check at reading,
            // so what was accepted there is found here.
            if (!chosen && !component.empty()) {
                const TypeInfo* common = reg.find(typeid(Component));
                chosen =
                    findOp(*common, op, arg, hasArg, common->fromObject(target), self, problem);
            }
            // A missing operation and a call that answers false lead to the same error line. The
            // span points at the captured argument for the time of the call, or is empty when
            // there is none.
            if (!chosen || !chosen->call(self, hasArg ? std::span<const Arg>(&arg, 1)
                                                      : std::span<const Arg>()))
                s.world.log().error("script: " + object + "." + op + " could not be called");
        };
    }

    // Shared between the check, which fills it once the asset is known, and the action, which
    // calls it. It is empty until the check has succeeded.
    auto call = std::make_shared<std::function<bool()>>();
    // A text returned here becomes a load error at the step's place, so a wrong asset id or
    // operation is told before the first step runs, not in the middle of the run.
    r.checkAfterLoad(r.node(), [=](Session& s) -> std::string {
        Asset* a = s.world.assets().find(asset);
        if (!a)
            return "no asset with id '" + asset + "'";
        const TypeInfo* info = Registry::instance().typeOf(*a);
        if (!info)
            return "asset '" + asset + "' has no operations for content";
        std::string problem;
        void* self = nullptr;
        // The function kept below holds plain pointers to the operation and its asset, so both
        // must stay where they are until the script is done.
        const OpInfo* chosen = findOp(*info, op, arg, hasArg, info->fromObject(a), self, problem);
        if (!chosen)
            return problem;
        *call = [chosen, self, arg, hasArg]() {
            return chosen->call(self,
                                hasArg ? std::span<const Arg>(&arg, 1) : std::span<const Arg>());
        };
        return {};
    });
    return [call, asset, op](Session& s) {
        // The function is tested before it is called, as calling an empty std::function throws.
        if (!*call || !(*call)())
            s.world.log().error("script: " + asset + "." + op + " could not be called");
    };
}

// The members that say where a pointer or finger step acts.
const std::string kPlace = "position [x, y] | object | cell [x, y] + grid";

// The initialiser exists for its effect of registering the kinds; the value itself is not needed.
// It has to stay below kPlace, because globals of one source file are initialised in the order
// they are written.
[[maybe_unused]] const bool builtInSteps = [] {
    registerStepKind({"pointerDown", kPlace + ", button (0)",
                      "presses a pointer button at a screen point, or at the centre of a scene\n"
                      "      object on the screen (\"object\": \"Canvas/Play\": a UI element "
                      "through its\n      canvas, anything else through the main camera), or "
                      "of a cell of a tile\n      grid (\"cell\": [3, 4], \"grid\": "
                      "\"Board/Grid\"); so do the other pointer and\n      finger steps",
                      [](StepReader& r) { return pointerStep(r, 0); }});
    registerStepKind({"pointerMove", kPlace, "moves the pointer",
                      [](StepReader& r) { return pointerStep(r, 1); }});
    registerStepKind({"pointerUp", kPlace + ", button (0)",
                      "releases a pointer button at a screen point",
                      [](StepReader& r) { return pointerStep(r, 2); }});
    registerStepKind({"click", kPlace + ", button (0)",
                      "pointerDown now and pointerUp at the same point on the next frame",
                      [](StepReader& r) { return pointerStep(r, 3); }});
    registerStepKind({"touchDown", "finger (0), " + kPlace, "puts a finger on the screen",
                      [](StepReader& r) { return touchStep(r, 0); }});
    registerStepKind({"touchMove", "finger (0), " + kPlace, "moves a finger",
                      [](StepReader& r) { return touchStep(r, 1); }});
    registerStepKind({"touchUp", "finger (0), " + kPlace, "lifts a finger",
                      [](StepReader& r) { return touchStep(r, 2); }});
    registerStepKind({"tap", "finger (0), " + kPlace,
                      "touchDown and touchUp at once: the finger is seen down in this frame and "
                      "up in the next",
                      [](StepReader& r) { return touchStep(r, 3); }});
    registerStepKind(
        {"drag", "from, to, frames (10), finger (none: the mouse)",
         "presses at `from`, moves to `to` over the frames and releases there on the next;\n"
         "      each end is [x, y], {\"object\": \"path\"} or {\"cell\": [x, y], \"grid\": "
         "\"path\"}",
         [](StepReader& r) { return dragStep(r); }});
    registerStepKind({"keyDown", "key",
                      "presses a key (names as in KeyCode: A, Alpha1, Space, Escape...)",
                      [](StepReader& r) -> StepAction {
                          // When the key is missing or unknown keyStep has already added the
                          // error, so the empty action needs no message of its own.
                          auto k = keyStep(r);
                          if (!k)
                              return nullptr;
                          return [key = *k](Session& s) { s.world.input().keyDown(key); };
                      }});
    registerStepKind({"keyUp", "key", "releases a key", [](StepReader& r) -> StepAction {
                          auto k = keyStep(r);
                          if (!k)
                              return nullptr;
                          return [key = *k](Session& s) { s.world.input().keyUp(key); };
                      }});
    registerStepKind({"keyPress", "key", "keyDown now and keyUp on the next frame",
                      [](StepReader& r) -> StepAction {
                          auto k = keyStep(r);
                          if (!k)
                              return nullptr;
                          return [key = *k](Session& s) {
                              s.world.input().keyDown(key);
                              // Captures the world and the key, not the session, since the release
                              // needs nothing else a frame later.
                              s.nextFrame.push_back([&w = s.world, key] { w.input().keyUp(key); });
                          };
                      }});
    registerStepKind({"network", "reachability", "sets the network: offline, carrier or wifi",
                      [](StepReader& r) -> StepAction {
                          std::string v;
                          if (!r.text("reachability", v))
                              return nullptr;
                          auto reach = reachabilityFrom(v);
                          if (!reach) {
                              r.error(*r.node().member("reachability"),
                                      "unknown reachability '" + v + "' (offline, carrier, wifi)");
                              return nullptr;
                          }
                          return [reach = *reach](Session& s) {
                              // Without a scripted device the step leaves an error line and
                              // changes nothing; the language step does the same.
                              if (auto* d = deviceOf(s))
                                  d->reachability = reach;
                          };
                      }});
    registerStepKind(
        {"language", "language", "sets the system language: French, English, German...",
         [](StepReader& r) -> StepAction {
             std::string v;
             if (!r.text("language", v))
                 return nullptr;
             auto lang = languageFrom(v);
             if (!lang) {
                 r.error(*r.node().member("language"), "unknown language '" + v +
                                                           "' (English, French, German, Spanish, "
                                                           "Italian, Portuguese, Dutch, Unknown)");
                 return nullptr;
             }
             return [lang = *lang](Session& s) {
                 if (auto* d = deviceOf(s))
                     d->language = lang;
             };
         }});
    registerStepKind({"pause", "paused",
                      "the app goes to the background (true) or comes back (false)",
                      [](StepReader& r) -> StepAction {
                          bool paused = true;
                          if (!r.boolean("paused", paused))
                              return nullptr;
                          return [paused](Session& s) { s.world.setApplicationPaused(paused); };
                      }});
    registerStepKind(
        {"call", "target, op, arg (none)",
         "calls an operation, as a callback entry would: of an asset (\"target\": \"id\"), a\n"
         "      scene object ({\"object\": \"path\"}) or a component ({\"object\": \"path\", "
         "\"type\": T})",
         [](StepReader& r) -> StepAction { return callStep(r); }});
    registerStepKind({"seed", "seed",
                      "seeds the random source again (as --seed does at the start), so that\n"
                      "      what is drawn after it does not hang on the draws before it",
                      [](StepReader& r) -> StepAction {
                          int seed = 0;
                          if (!r.integer("seed", seed))
                              return nullptr;
                          // Tested before the cast to an unsigned 64-bit value, where -1 would
                          // turn into 18446744073709551615.
                          if (seed < 0) {
                              r.error(*r.node().member("seed"), "expected a seed from 0 up");
                              return nullptr;
                          }
                          return [seed](Session& s) {
                              s.world.random().seed(static_cast<uint64_t>(seed));
                          };
                      }});
    registerStepKind({"expectLog", "text, present (true)",
                      "checks that a log line holding the text was written since the run began\n"
                      "      (present: false, that none was; the script's own lines do not\n"
                      "      count); else writes an error line. Trace lines count, as --trace\n"
                      "      prints them (\"TRACE reversi player plays cell [4, 6]\"), with or\n"
                      "      without the option",
                      [](StepReader& r) { return expectLogStep(r); }});
    registerStepKind({"quit", "", "ends the run", [](StepReader&) -> StepAction {
                          // Goes to the world's own device, so this step also works in a session
                          // without a scripted one.
                          return [](Session& s) { s.world.device().quit(); };
                      }});
    return true;
}();

} // namespace

// ---- scripts ------------------------------------------------------------------------

std::optional<Script> Script::parse(const std::string& text, const std::string& file,
                                    std::vector<LoadError>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // has grown, not by whether it is empty.
    const size_t before = errors.size();
    std::string err, pointer;
    auto doc = JsonDocument::parse(text, err, &pointer);
    if (!doc) {
        errors.push_back({pointer.empty() ? file : file + ": " + pointer, err});
        return std::nullopt;
    }
    // Takes the name from the last part of the pointer: "/2/at" gives 'at'. Reading goes on
    // afterwards, but the added error keeps the script from being returned.
    for (auto& p : doc->duplicateMembers())
        errors.push_back({file + ": " + p, "member '" + p.substr(p.rfind('/') + 1) +
                                               "' is given twice in one object"});
    auto root = doc->root();
    if (!root->isArray()) {
        errors.push_back(
            {file + ": /", "a script is a JSON list of steps [{\"at\": 0, \"do\": ...}, ...]"});
        return std::nullopt;
    }
    Script script;
    // A bad step is skipped with `continue` and the loop goes on, so one attempt reports the
    // problems of the whole script.
    for (size_t i = 0; i < root->size(); ++i) {
        auto step = root->at(i);
        std::string where = file + ": " + step->pointer();
        if (!step->isObject()) {
            errors.push_back({where, "expected a step {\"at\": seconds, \"do\": kind, ...}"});
            continue;
        }
        auto at = step->member("at");
        auto kindNode = step->member("do");
        double seconds = 0;
        // A missing or wrong time only marks the step; its kind and members are still read so that
        // their errors are told in the same pass.
        bool ok = true;
        if (!at) {
            errors.push_back({where, "a step needs \"at\": seconds since the start"});
            ok = false;
        } else if (!at->isNumber() || !(at->number() >= 0 && at->number() <= 1e7)) {
            errors.push_back(
                {file + ": " + at->pointer(), "expected seconds (a number from 0 to 10000000)"});
            ok = false;
        } else {
            seconds = at->number();
        }
        if (!kindNode || !kindNode->isString()) {
            errors.push_back({kindNode ? file + ": " + kindNode->pointer() : where,
                              "a step needs \"do\": its kind"});
            // Without a kind there is no reader to check the other members, so this step ends
            // here.
            continue;
        }
        if (auto comment = step->member("comment"); comment && !comment->isString())
            errors.push_back({file + ": " + comment->pointer(), "a comment is a text"});
        auto& kinds = kindTable();
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](auto& k) { return k.name == kindNode->text(); });
        if (kind == kinds.end()) {
            std::string names;
            for (auto& k : kinds)
                names += (names.empty() ? "" : ", ") + k.name;
            errors.push_back({file + ": " + kindNode->pointer(),
                              "unknown step '" + kindNode->text() + "' (" + names + ")"});
            continue;
        }
        // The reader adds to the same error list, which is how its errors count in the size test
        // after the loop.
        StepReader reader(*step, file, errors);
        StepAction action = kind->parse(reader);
        reader.finish();
        // Covers a kind that gives no action and reports nothing. Without this message the list
        // would not grow and the step would drop out of an accepted script unnoticed.
        if (!action && !reader.failed())
            errors.push_back({where, "this step could not be read"});
        if (!ok || !action || reader.failed())
            continue;
        script.steps_.push_back(
            {secondsToTicks(seconds), kind->name, reader.description(), std::move(action)});
        // Checks are kept in the order of the file and are not sorted with the steps, as they all
        // run together after loading.
        for (auto& c : reader.takeChecks())
            script.checks_.push_back(std::move(c));
    }
    // One error is enough to refuse the whole script, so a partly read one is not run.
    if (errors.size() > before)
        return std::nullopt;
    // runDue relies on this order to stop at the first step that is not due. The sort is stable so
    // that steps of the same time keep their order in the file: times 1, 0.5, 1 become 0.5, then
    // the first 1, then the second.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::vector<LoadError>& errors) {
    std::string text, problem;
    // `problem` is worded to follow "the script". The path also serves as the file name in the
    // messages of parse.
    if (readRegularFile(path, text, problem) != FileRead::Ok) {
        errors.push_back({path, "the script " + problem});
        return std::nullopt;
    }
    return parse(text, path, errors);
}

// Runs all the checks even after one has failed, so every problem is reported at once. Besides
// testing, the checks bind assets and start log watches that the actions depend on.
bool Script::checkAfterLoad(Session& session, std::vector<LoadError>& errors) const {
    bool ok = true;
    for (auto& [where, check] : checks_) {
        if (std::string problem = check(session); !problem.empty()) {
            errors.push_back({where, problem});
            ok = false;
        }
    }
    return ok;
}

void Script::runDue(Ticks time, Session& session) {
    // next_ only moves forward, so a step runs once, and a late call catches up on all that is
    // due. With steps at 0, 0.5 and 2 seconds, a first call at 0.6 runs two, and the next call
    // begins with the third.
    while (next_ < steps_.size() && steps_[next_].at <= time) {
        const Step& step = steps_[next_++];
        // Written before the action, so that an error from the step follows the line naming it.
        // The prefix must stay "script: ": ExpectedLines skips such lines, and without it an
        // expectLog step's own description would count as the text it looks for.
        session.world.log().info("script: " + step.kind +
                                 (step.description.empty() ? "" : " " + step.description));
        step.action(session);
    }
}

} // namespace frontend
