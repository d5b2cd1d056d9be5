// Pointer and finger steps that name where they act: a widget, a scene object seen
// through the camera, a cell of a tile grid, and drags between them.

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/InOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace engine;
using namespace engine::content;

namespace {

// Rounds to whole pixels, so small float errors in the projection do not change the expected log
// lines.
std::string pointText(Vec2 p) {
    return "[" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + "]";
}

// Logs where the primary pointer and each finger went down, moved and came up.
struct PlaceProbe : Component {
    // A frame counts as a move only when the pointer was already down and its position differs
    // from the previous frame's. The frame of the press is never counted, thanks to the else.
    void update() override {
        const Input& in = world().input();
        if (in.primaryPointerDown())
            world().log().info("down at " + pointText(in.primaryPointerPosition()));
        else if (in.primaryPointerHeld() && in.primaryPointerPosition() != last)
            ++moves;
        // Tested apart from the branches above, so a release is logged whatever they did. The
        // count then starts again from zero for the next press.
        if (in.primaryPointerUp()) {
            world().log().info("up at " + pointText(in.primaryPointerPosition()) + " after " +
                               std::to_string(moves) + " moves");
            moves = 0;
        }
        // Updated on every frame, pressed or not, so the next comparison is with the frame just
        // before.
        last = in.primaryPointerPosition();
        // For fingers only the beginning of a touch is logged; their moves and releases leave no
        // line.
        for (const Touch& t : in.touches())
            if (t.phase == TouchPhase::Began)
                world().log().info("finger " + std::to_string(t.fingerId) + " down at " +
                                   pointText(t.position));
    }
    Vec2 last;
    int moves = 0;
};

} // namespace

// Makes the component known under the name that the scene text below uses as its "type".
ROOMQUEST_REGISTER(PlaceProbe, "PlaceProbe") {}

namespace {

// The camera sees 10 world units over the 1920 px height: 192 px a unit, the world's
// origin at the screen's centre.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Probe", "components": [{"type": "PlaceProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
   "children": [
     {"name": "Play", "transform": {"position": [0, -300, 0]},
      "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}]},
     {"name": "Panel", "transform": {"position": [-200, 400, 0]},
      "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}],
      "children": [{"name": "Inner", "transform": {"position": [50, 0, 0]},
                    "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}]}]}]},
  {"name": "Ball", "transform": {"position": [1, 2, 0]}},
  {"name": "Board", "children": [
     {"name": "Grid", "transform": {"position": [-2.5, -0.25, 0]},
      "components": [{"type": "Grid", "cellSize": [0.5, 0.5, 0]}],
      "children": [{"name": "Tilemap", "components": [{"type": "Tilemap"}]}]}]}
]})";

struct Result {
    int code;
    std::string out, err;
};

// Stores the script in the pack and runs the whole command line in this process, with both output
// streams caught as text. Each call overwrites script.json, so one pack can serve many scripts.
Result runScript(const test::PackFolder& pack, const std::string& script) {
    pack.write("script.json", script);
    std::ostringstream out, err;
    int code =
        runCommandLine({"run", pack.path(), "--script", pack.path() + "/script.json"}, out, err);
    return {code, out.str(), err.str()};
}

// The smallest project that can run: one scene at build index 0, read from the "scenes" folder.
void writePlacesPack(const test::PackFolder& pack) {
    pack.write("project.json",
               R"({"scenes": [{"name": "Only", "buildIndex": 0, "files": "scenes"}]})");
    pack.write("scenes/a.json", kScene);
}

TEST(ScriptPlaces, StepsActAtTheCentreOfWhatTheyName) {
    test::PackFolder pack;
    writePlacesPack(pack);
    // The canvas reference equals the 1080 x 1920 screen, so its units are pixels around (540,
    // 960): Play is at 960 - 300 = 660, Inner at 540 - 200 + 50 = 390. Ball at (1, 2) is 192 and
    // 384 pixels from the centre, at [732, 1344]. Cell [3, 4] has its centre at x = -2.5 + 3.5 *
    // 0.5 = -0.75 and y = -0.25 + 4.5 * 0.5 = 2, giving [396, 1344]. The grid may be named by its
    // Tilemap, by itself or by the parent "Board".
    auto r = runScript(pack, R"([
      {"at": 0.1, "do": "click", "object": "Canvas/Play"},
      {"at": 0.2, "do": "tap", "finger": 3, "object": "Canvas/Panel/Inner"},
      {"at": 0.3, "do": "pointerDown", "object": "Ball"},
      {"at": 0.35, "do": "pointerUp", "object": "Ball"},
      {"at": 0.4, "do": "click", "cell": [3, 4], "grid": "Board/Grid/Tilemap"},
      {"at": 0.5, "do": "touchDown", "finger": 1, "cell": [0, 0], "grid": "Board/Grid"},
      {"at": 0.55, "do": "touchUp", "finger": 1, "cell": [0, 0], "grid": "Board"},
      {"at": 0.6, "do": "drag", "from": {"cell": [0, 0], "grid": "Board/Grid"},
       "to": {"object": "Ball"}, "frames": 4},
      {"at": 0.9, "do": "drag", "from": [10, 10], "to": [20, 20], "finger": 2}])");
    // A step whose place is not found makes the exit code 1, so 0 means that each place was
    // resolved. The output is printed on failure.
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    // The drag presses at 0.600, moves on the next 4 frames and releases on the fifth, 5 / 60 =
    // 0.083 s later. A click releases one frame after its press, at 0.117.
    EXPECT_TRUE(test::holdsInOrder(
        r.out, {
                   "[    0.100] script: click object=Canvas/Play",
                   "[    0.100] down at [540, 660]",
                   "[    0.117] up at [540, 660]",
                   "[    0.200] finger 3 down at [390, 1360]",
                   "[    0.300] down at [732, 1344]",
                   "[    0.350] up at [732, 1344]",
                   "script: click grid=Board/Grid/Tilemap cell=[3, 4]",
                   "[    0.400] down at [396, 1344]",
                   "[    0.500] finger 1 down at [108, 960]",
                   "script: drag from={grid=Board/Grid cell=[0, 0]} to={object=Ball} frames=4",
                   "[    0.600] down at [108, 960]",
                   "[    0.683] up at [732, 1344] after 4 moves",
                   "[    0.900] finger 2 down at [10, 10]",
               }));
}

TEST(ScriptPlaces, APlaceThatIsNotThereIsAnErrorLineAndTheRunGoesOn) {
    test::PackFolder pack;
    writePlacesPack(pack);
    // One failure of each kind: a missing object, an object without a grid, and a drag whose start
    // exists but whose end does not. The last step is sound and shows that the run reached it.
    auto r = runScript(pack, R"([
      {"at": 0.1, "do": "click", "object": "Canvas/Gone"},
      {"at": 0.2, "do": "tap", "cell": [1, 1], "grid": "Ball"},
      {"at": 0.3, "do": "drag", "from": {"object": "Ball"}, "to": {"object": "Nobody"}},
      {"at": 0.4, "do": "click", "object": "Ball"}])");
    // The errors do not stop the run, but they still decide the exit code.
    EXPECT_EQ(r.code, 1);
    for (const char* line : {"ERROR script: click: no active scene object at path 'Canvas/Gone'",
                             "ERROR script: tap: 'Ball' has no Tilemap or Grid to find a cell on",
                             "ERROR script: drag: no active scene object at path 'Nobody'",
                             "[    0.400] down at [732, 1344]"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(ScriptPlaces, ABadPlaceIsReportedBeforeAnythingRuns) {
    // `error` is the text expected after the pack's path, including the JSON place of the fault.
    struct Case {
        const char* script;
        const char* error;
    };
    // A pointer step takes exactly one place, so none and two give the same message. A cell also
    // needs its grid, and a drag needs both ends.
    const Case cases[] = {
        {R"([{"at": 1, "do": "pointerDown"}])", "script.json: /0: this step needs one place"},
        {R"([{"at": 1, "do": "click", "position": [1, 2], "object": "Ball"}])",
         "script.json: /0: this step needs one place"},
        {R"([{"at": 1, "do": "tap", "cell": [1, 2]}])",
         "script.json: /0: this step needs \"grid\""},
        {R"([{"at": 1, "do": "click", "cell": [1.5, 2], "grid": "Board"}])",
         "script.json: /0/cell: expected a cell [x, y] of whole numbers"},
        {R"([{"at": 1, "do": "click", "object": 3}])", "script.json: /0/object: expected a text"},
        {R"([{"at": 1, "do": "drag", "from": "Ball", "to": [1, 2]}])",
         "script.json: /0/from: expected a screen point [x, y] or a place"},
        {R"([{"at": 1, "do": "drag", "from": {"object": "Ball", "size": 2}, "to": [1, 2]}])",
         "script.json: /0/from/size: unknown member 'size'"},
        {R"([{"at": 1, "do": "drag", "from": [1, 2]}])", "script.json: /0: this step needs \"to\""},
        {R"([{"at": 1, "do": "drag", "from": [1, 2], "to": [3, 4], "frames": 0}])",
         "script.json: /0/frames: expected 1 to 10000 frames"},
    };
    test::PackFolder pack;
    writePlacesPack(pack);
    for (const Case& c : cases) {
        // The cases share one loop, so this names the failing script in the test output.
        SCOPED_TRACE(c.script);
        auto r = runScript(pack, c.script);
        EXPECT_EQ(r.code, 1);
        // Empty output shows that the script was refused as a whole before the scene ran; the
        // errors go to the other stream.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(pack.path() + "/" + c.error), std::string::npos) << r.err;
        // The file was read without trouble, so its faults must not be reported as a failure to
        // read it.
        EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
    }
}

} // namespace
