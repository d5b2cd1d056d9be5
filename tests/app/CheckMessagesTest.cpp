// The mistakes of the content author's friction list, each in a small pack: `roomquest
// check` names the place (file and JSON pointer) and what is wrong, and the mended
// pack checks clean.

#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// What one check gave back. The findings go to err and make the exit code 1 when one of them is an
// error; warnings alone leave it 0.
struct Result {
    int code;
    std::string out, err;
};

// Runs the check in this process rather than as a child program, so its output lands in two local
// streams and can be compared as plain strings. The pack's files must be written before the call,
// since the check reads them from disk.
Result check(const test::PackFolder& pack) {
    std::ostringstream out, err;
    int code = engine::content::runCommandLine({"check", pack.path()}, out, err);
    return {code, out.str(), err.str()};
}

// A notice scene holding the connection controller, with its dataSetName when given.
std::string notice(const std::string& dataSetName = "") {
    // The first piece leaves the component's object open so that the member can be spliced in
    // before the closing brackets; an empty name writes no member, which is how a case gets the
    // component's default. The controller is component 0 of object 0, and its finding points to
    // dataSetName even when the member is not written.
    return R"({"objects": [{"name": "Connectivity", "components": [
        {"type": "InternetCheckController")" +
           (dataSetName.empty() ? "" : R"(, "dataSetName": ")" + dataSetName + "\"") + "}]}]}";
}

// A script of the pack that puts `target` in front of the camera.
std::pair<std::string, std::string> seeing(const std::string& target) {
    // One step at time 0 in a list of one, so a finding about it has the pointer /0. The path is
    // the same for each target, so the file of a second call replaces the first one's: that is how
    // red_strat is mended to red_start.
    return {"scripts/see.json", R"([{"at": 0, "do": "arTarget", "target": ")" + target + "\"}]"};
}

// The bytes of a real picture of the demo pack, so that the image the dataset names for red_start
// is a whole PNG file and not made-up text.
std::string demoPicture() {
    // Binary mode keeps the bytes as they are. On Windows, text mode would turn CR LF into LF and
    // take a 0x1A byte for the end of the file, and the signature of a PNG holds both.
    std::ifstream in(
        test::sourceDir() +
            "/content/demo/StreamingAssets/ImageTargets/1908-TALWICK/restRoom_start.png",
        std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scenes 0 and 1 (and 2, the AR scene, with `arScene`, loaded beside 1) as the
// connection controller expects them, the notice scene from `noticeScene`, one dataset of one
// target, red_start, and a script that shows it (when the AR scene is there to track it).
Files layout(const std::string& noticeScene, bool arScene = true) {
    // Without arScene three things change together: the project lists no scene 2, the experience
    // holds no ArSceneLoader, and the script is an empty list, because an arTarget step would be
    // an error of its own in such a build. The file ar/a.json is written in both forms, but then
    // belongs to no scene.
    return {
        {"project.json",
         std::string(R"({"scenes": [{"name": "Notice", "buildIndex": 0, "files": "notice"},
                 {"name": "Experience", "buildIndex": 1, "files": "experience"})") +
             (arScene ? R"(, {"name": "AR", "buildIndex": 2, "files": "ar"})" : "") +
             R"(], "streamingAssets": "StreamingAssets", "scripts": "scripts", "assets": "assets",
                 "imageTargets": "StreamingAssets/ImageTargets/our-rooms.json"})"},
        {"notice/a.json", noticeScene},
        {"experience/a.json", arScene ? R"({"objects": [{"name": "AR View", "components": [
                {"type": "ArSceneLoader"}]}]})"
                                      : R"({"objects": []})"},
        {"ar/a.json", R"({"objects": []})"},
        {"assets/a.json", R"({"assets": []})"},
        {"StreamingAssets/ImageTargets/our-rooms.json",
         R"({"name": "our-rooms", "targets": [
                 {"name": "red_start", "image": "our-rooms/red_start.png", "width": 0.2}]})"},
        {"StreamingAssets/ImageTargets/our-rooms/red_start.png", demoPicture()},
        arScene ? seeing("red_start") : std::pair{"scripts/none.json", "[]"}};
}

// The members a mission manager's code needs (besides those a case is about), and the
// assets they name, to go last in the pack's list.
const char* kManagerWiring = R"(, "maxMissionLimitInt": "missions/limit",
    "onWinGame": "missions/won", "onLoseGame": "missions/lost", "m_ParamManager": "missions/params",
    "m_menuAppStateManager": "states/menu", "m_GlobalAppStateManager": "states/global",
    "m_TargetMissionRoomStateManager": "states/room")";
// Starts with a comma and leaves the list open, so it has to follow another asset and the caller
// adds the closing brackets. It goes last because findings name assets by index: put first, its
// ten entries would move the manager from /assets/0 to /assets/10.
const char* kManagerWiringAssets = R"(, {"id": "missions/limit", "type": "IntVariable"},
    {"id": "missions/won", "type": "GameEvent"}, {"id": "missions/lost", "type": "GameEvent"},
    {"id": "missions/params", "type": "ParamManager", "missionNumber": "missions/count",
     "isRandomOrder": "missions/random"},
    {"id": "missions/count", "type": "IntVariable"},
    {"id": "missions/random", "type": "BoolVariable"},
    {"id": "states/menu", "type": "AppStateManager", "onStateChange": "states/changed"},
    {"id": "states/global", "type": "AppStateManager", "onStateChange": "states/changed"},
    {"id": "states/room", "type": "AppStateManager", "onStateChange": "states/changed"},
    {"id": "states/changed", "type": "GameEvent"})";

// The AR scene's printed target red_start, counted for the room `roomId`.
std::pair<std::string, std::string> redTarget(const std::string& roomId) {
    // The image target is component 0 and the controller that counts it component 1, so a wrong
    // room is found at /objects/0/components/1/roomId. The file replaces layout's empty AR scene.
    // It refers to missions/manager, so a pack with it also needs the file of roomAssets.
    return {"ar/a.json", R"({"objects": [{"name": "Red", "components": [
        {"type": "ImageTargetBehaviour", "targetName": "red_start"},
        {"type": "TargetController", "m_MissionManager": "missions/manager",
         "roomId": ")" + roomId +
                             R"("}]}]})"};
}

// A mission manager (which says which mission was chosen with `announces`) and the
// room red; `more` adds assets.
std::pair<std::string, std::string> roomAssets(bool announces, const std::string& more = "") {
    // The manager is asset 0 in both forms, which the pointer /assets/0/onSelectMissionMap relies
    // on. With announces its object gets one more member before it closes, and the event it names
    // follows as asset 1. The text in more must begin with a comma, since it comes after
    // rooms/redRoom.
    return {"assets/a.json",
            std::string(R"({"assets": [{"id": "missions/manager", "type": "MissionManager")") +
                kManagerWiring +
                (announces ? R"(, "onSelectMissionMap": "missions/map"},
                    {"id": "missions/map", "type": "GameEvent"})"
                           : "}") +
                R"(, {"id": "rooms/red", "type": "DenumVariable"},
                {"id": "rooms/redRoom", "type": "RoomData", "roomId": "rooms/red"})" +
                more + kManagerWiringAssets + "]}"};
}

// The files of `base`, then `more` (written over them).
Files with(Files base, const Files& more) {
    // Nothing is merged: both entries of a repeated path stay in the list, and the later one wins
    // when the test writes the files in order. With layout and a second seeing() the list holds
    // scripts/see.json twice, and the folder ends up with the second text.
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// A parameter manager of two rooms, red (save id 1) and blue (`blueSaveId`), and one
// mission; `more` adds its own members.
Files params(const std::string& more, int blueSaveId = 2) {
    // The manager is the ninth asset, so findings about it start at /assets/8; an asset added
    // before it would shift the expected pointers. rooms/blu exists but no RoomData uses it, which
    // gives the Datacenter case a reference that resolves and still leads to no room. The text in
    // more starts with a comma, as it continues the manager's object.
    return {{"project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "main"}],
              "assets": "assets"})"},
            {"main/a.json", R"({"objects": []})"},
            {"assets/a.json", R"({"assets": [
              {"id": "rooms/red", "type": "DenumVariable"},
              {"id": "rooms/blue", "type": "DenumVariable"},
              {"id": "rooms/blu", "type": "DenumVariable"},
              {"id": "missions/one", "type": "DenumVariable"},
              {"id": "params/count", "type": "IntVariable"},
              {"id": "params/random", "type": "BoolVariable"},
              {"id": "rooms/redRoom", "type": "RoomData", "saveId": 1, "roomId": "rooms/red"},
              {"id": "rooms/blueRoom", "type": "RoomData", "saveId": )" +
                                  std::to_string(blueSaveId) + R"(, "roomId": "rooms/blue"},
              {"id": "params", "type": "ParamManager",
               "roomDataList": ["rooms/redRoom", "rooms/blueRoom"],
               "missionNameList": ["missions/one"], "missionNumber": "params/count",
               "isRandomOrder": "params/random")" +
                                  more + "}]}"}};
}

// The ordered list of `params`: mission one in `room`, saved as `roomId`.
std::string ordered(const std::string& room, int roomId) {
    // The entry names its room twice, by asset and by save id, and the two arguments are separate
    // so that a case can make them disagree. With red saved as 1 and blue as 2, blue with 3
    // matches no room, blue with 1 is red's id, and blue with 2 or red with 1 agree.
    return R"(, "orderedMissionList": [{"mission": "missions/one", "room": ")" + room +
           R"(", "missionId": 0, "roomId": )" + std::to_string(roomId) + "}]";
}

// A button of the experience scene that loads the scene `scene`.
std::string backButton(const std::string& scene) {
    // The EventSystem is there because the check warns of a scene with widgets and no EventSystem,
    // and the mended pack must give no warning. It is object 0, so the button's entry is
    // /objects/1/components/0/onClick/0. The file goes beside layout's experience/a.json, not over
    // it, so the scene keeps its ArSceneLoader.
    return R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Back", "components": [{"type": "Button", "onClick": [
            {"target": {"object": "Back", "type": "test_GameController"}, "op": "LoadScene",
             "arg": ")" +
           scene + R"("}]}, {"type": "test_GameController"}]}]})";
}

// One row of the table: a pack with a mistake, the finding the check must print for it, and the
// files that mend it. The name is shown by gtest when the row fails.
struct Case {
    const char* name;
    Files files;
    // The finding: its place (after the pack's folder and a "/"; empty for a finding of
    // the whole pack) and its message.
    std::string where, message;
    // Decides both the exit code, 1 for an error and 0 for a warning, and whether the expected
    // line has the word warning before its message.
    bool error; // else a warning
    // Files written over the first ones: the mistake mended, the pack checks clean.
    Files mended;
};

// Each row is checked twice in one folder, first with its mistake and then with the mended files
// written over it. The first check must print the expected line and may print others; the second
// must print nothing on err. So a base pack that gains a finding of its own fails the rows built
// on it, even where the mistake is still named.
TEST(CheckMessages, EachMistakeIsNamedWithItsPlaceAndTheMendedPackChecksClean) {
    // Some rows pin where a rule changes. The dataset name our-room is an error when the build has
    // an AR scene to load it and a warning when it has none. It gets a suggestion, being one
    // letter short of our-rooms, while 1908-TALWICK gets none. The messages are written out in
    // full, so a change to the check's wording has to be made here too.
    const Case cases[] = {
        {"a dataset name that is none of the pack's",
         layout(notice("our-room")),
         "notice/a.json: /objects/0/components/0/dataSetName",
         "InternetCheckController 'Connectivity': dataSetName 'our-room' names no dataset of "
         "this pack: there is no StreamingAssets/ImageTargets/our-room.json (the datasets: "
         "our-rooms; did you mean 'our-rooms'?); the AR scene would load nothing",
         true,
         {{"notice/a.json", notice("our-rooms")}}},
        {"the default dataset name in a pack that has another",
         layout(notice()),
         "notice/a.json: /objects/0/components/0/dataSetName",
         "InternetCheckController 'Connectivity': dataSetName '1908-TALWICK' (the default) "
         "names no dataset of this pack: there is no "
         "StreamingAssets/ImageTargets/1908-TALWICK.json (the datasets: our-rooms); the AR "
         "scene would load nothing",
         true,
         {{"notice/a.json", notice("our-rooms")}}},
        {"a wrong dataset name in a pack without an AR scene",
         layout(notice("our-room"), false),
         "notice/a.json: /objects/0/components/0/dataSetName",
         "InternetCheckController 'Connectivity': dataSetName 'our-room' names no dataset of "
         "this pack: there is no StreamingAssets/ImageTargets/our-room.json (the datasets: "
         "our-rooms; did you mean 'our-rooms'?) (no AR scene loads it yet: the build has no "
         "scene 2)",
         false,
         {{"notice/a.json", notice("our-rooms")}}},
        {"arTarget steps in a pack of one scene",
         {{"project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "main"}],
              "scripts": "scripts"})"},
          {"main/a.json", R"({"objects": []})"},
          seeing("red_start")},
         "scripts/see.json: /0",
         "arTarget 'red_start' does nothing: the pack's build has no scene at build index 2, "
         "the AR scene, whose load starts the tracking of the dataset (give the notice scene "
         "index 0, the experience 1 and the AR scene 2)",
         true,
         with(layout(notice("our-rooms")), {seeing("red_start")})},
        {"an arTarget step naming a target of no dataset",
         with(layout(notice("our-rooms")), {seeing("red_strat")}),
         "scripts/see.json: /0",
         "arTarget: no target of the pack's datasets is named 'red_strat' (the targets: "
         "red_start; did you mean 'red_start'?)",
         true,
         {seeing("red_start")}},
        {"a saved room's id that no room has", params(ordered("rooms/blue", 3)),
         "assets/a.json: /assets/8/orderedMissionList/0/roomId",
         "ParamManager 'params': orderedMissionList entry 0: no room of roomDataList has the "
         "save id 3 (play logs \"can't find Room data by save id => 3\" and the mission has no "
         "room; the save ids: 1 'rooms/redRoom', 2 'rooms/blueRoom'; did you mean 2 "
         "('rooms/blueRoom', the entry's room)?)",
         true, params(ordered("rooms/blue", 2))},
        {"a saved room's id that is another room's", params(ordered("rooms/blue", 1)),
         "assets/a.json: /assets/8/orderedMissionList/0/roomId",
         "ParamManager 'params': orderedMissionList entry 0: roomId 1 is the save id of "
         "'rooms/redRoom', not of the entry's room 'rooms/blue' (the mission is played in "
         "'rooms/redRoom'; did you mean 2 ('rooms/blueRoom', the entry's room)?)",
         true, params(ordered("rooms/red", 1))},
        {"two rooms of one save id", params("", 1), "assets/a.json: /assets/8/roomDataList/1",
         "ParamManager 'params': rooms 'rooms/redRoom' and 'rooms/blueRoom' have the same "
         "saveId 1: a mission saved in 'rooms/blueRoom' comes back in 'rooms/redRoom'",
         true, params("")},
        {"the room Init gives every mission has no RoomData",
         params(R"(, "Datacenter": "rooms/blu")"), "assets/a.json: /assets/8/Datacenter",
         "ParamManager 'params': Datacenter 'rooms/blu' is the room of no RoomData of "
         "roomDataList: the missions Init sets in it are saved with save id -1 and come back "
         "without a room (\"can't find Room data by save id => -1\") (did you mean "
         "'rooms/blue'?)",
         true, params(R"(, "Datacenter": "rooms/blue")")},
        {"mission pages with a manager that never raises onMissionStart",
         {{"project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "main"}],
              "assets": "assets"})"},
          {"main/a.json", R"({"objects": [{"name": "Mission Canvas", "components": [
              {"type": "MissionUiController", "m_MissionManager": "missions/manager"}]}]})"},
          {"assets/a.json", std::string(R"({"assets": [{"id": "missions/manager",
             "type": "MissionManager")") +
                                kManagerWiring + "}" + kManagerWiringAssets + "]}"}},
         "assets/a.json: /assets/0/onMissionStart",
         "MissionManager 'missions/manager': onMissionStart is not set: MissionUiController "
         "'Mission Canvas' fills the mission pages' texts (MissionText, QuestionText, the "
         "answers...) when it is raised, so they stay as the scene wrote them",
         true,
         {{"assets/a.json", std::string(R"({"assets": [{"id": "missions/manager",
              "type": "MissionManager", "onMissionStart": "missions/started")") +
                                kManagerWiring + R"(},
              {"id": "missions/started", "type": "GameEvent"})" +
                                kManagerWiringAssets + "]}"}}},
        {"an image target of no dataset",
         with(layout(notice("our-rooms")),
              {{"ar/a.json", R"({"objects": [{"name": "Red", "components": [
                  {"type": "ImageTargetBehaviour", "targetName": "red_strat"}]}]})"}}),
         "ar/a.json: /objects/0/components/0/targetName",
         "ImageTargetBehaviour 'Red': no target of the pack's datasets is named 'red_strat' (the "
         "targets: red_start; did you mean 'red_start'?): it is never tracked",
         true,
         {{"ar/a.json", R"({"objects": [{"name": "Red", "components": [
              {"type": "ImageTargetBehaviour", "targetName": "red_start"}]}]})"}}},
        {"a notice scene without the connection controller", layout(R"({"objects": []})"), "",
         "scene 'Notice' (build index 0) holds no InternetCheckController: nothing opens scene 1 "
         "or starts the tracking of the AR scene's dataset",
         false, layout(notice("our-rooms"))},
        {"an experience scene that loads no AR scene",
         with(layout(notice("our-rooms")), {{"experience/a.json", R"({"objects": []})"}}), "",
         "scene 'Experience' (build index 1) has no ArSceneLoader of build index 2: nothing loads "
         "the AR scene beside it, so no printed target is tracked",
         false, layout(notice("our-rooms"))},
        {"a printed target of a room that no mission is played in",
         with(layout(notice("our-rooms")),
              {redTarget("rooms/rde"),
               roomAssets(true, R"(, {"id": "rooms/rde", "type": "DenumVariable"})")}),
         "ar/a.json: /objects/0/components/1/roomId",
         "TargetController 'Red': roomId 'rooms/rde' is the room of no RoomData and no mission "
         "(the rooms: rooms/red; did you mean 'rooms/red'?): no mission is played there, so this "
         "target never registers nor counts",
         true,
         {redTarget("rooms/red")}},
        {"a later scene that loads the notice scene again",
         with(layout(notice("our-rooms")), {{"experience/b.json", backButton("Notice")}}),
         "experience/b.json: /objects/1/components/0/onClick/0",
         "scene 'Experience' loads scene 'Notice' (build index 0) again: its "
         "InternetCheckController opens the experience only once per process, so an offline "
         "app stays there for good; load the experience scene (build index 1) instead",
         false,
         {{"experience/b.json", backButton("Experience")}}},
        {"a printed target whose manager never says which mission was chosen",
         with(layout(notice("our-rooms")), {redTarget("rooms/red"), roomAssets(false)}),
         "assets/a.json: /assets/0/onSelectMissionMap",
         "MissionManager 'missions/manager': onSelectMissionMap is not set: TargetController "
         "'Red' registers its target with the chosen mission when it is raised, so the target "
         "never counts",
         true,
         {roomAssets(true)}},
        {"a mission without its mini-game",
         {{"project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "main"}],
              "assets": "assets"})"},
          {"main/a.json", R"({"objects": []})"},
          {"assets/a.json",
           std::string(R"({"assets": [{"id": "missions/manager", "type": "MissionManager")") +
               kManagerWiring + R"(},
              {"id": "missions/one", "type": "MissionData",
               "gameState": "missions/oneState"},
              {"id": "missions/oneState", "type": "IntVariable"})" +
               kManagerWiringAssets + "]}"}},
         "assets/a.json: /assets/1/game",
         "MissionData 'missions/one': game is not set: the mission's StartGame moves the app to no "
         "state and no mini-game opens",
         false,
         {{"assets/a.json",
           std::string(R"({"assets": [{"id": "missions/manager", "type": "MissionManager")") +
               kManagerWiring + R"(},
              {"id": "missions/one", "type": "MissionData",
               "gameState": "missions/oneState", "game": "states/reversi"},
              {"id": "missions/oneState", "type": "IntVariable"},
              {"id": "states/reversi", "type": "DenumVariable"})" +
               kManagerWiringAssets + "]}"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PackFolder pack;
        for (auto& [file, text] : c.files)
            pack.write(file, text);
        Result r = check(pack);
        // Place, severity and message, in the order the check prints them. For the first row this
        // gives the pack's folder, then /notice/a.json, the pointer to dataSetName and the
        // message, with no severity word as it is an error. A finding of the whole pack has no
        // place, so its line begins with the severity.
        const std::string expected = (c.where.empty() ? "" : pack.path() + "/" + c.where + ": ") +
                                     (c.error ? "" : "warning: ") + c.message;
        EXPECT_EQ(r.code, c.error ? 1 : 0) << r.err;
        // What a start logs of a dataset the finding names is left out.
        EXPECT_EQ(r.err.find("Failed to load dataset"), std::string::npos) << r.err;
        // The line break is part of the search, so the message must end where the row says; text
        // added after it fails the row. What stands before the place is left open.
        EXPECT_NE(r.err.find(expected + "\n"), std::string::npos)
            << "expected: " << expected << "\nfound:\n"
            << r.err;
        // Files not named here stay as the first round wrote them, so a row can list just what it
        // changes. The row with one scene gets layout's project.json, after which its old
        // main/a.json still lies in the folder but belongs to no scene.
        for (auto& [file, text] : c.mended)
            pack.write(file, text);
        r = check(pack);
        EXPECT_EQ(r.code, 0) << r.err;
        // Stricter than the exit code, which stays 0 with warnings: a mended pack must have none
        // of those either.
        EXPECT_EQ(r.err, "") << r.err;
    }
}

// A mistake made in an example pack of the content guide, which checks clean as it is.
TEST(CheckMessages, MistakesInTheExamplePacksAreNamed) {
    // One edit to a copy of an example pack, and a part of the text the check must print for it.
    // The edit replaces plain text and knows nothing of JSON, so from must match the file
    // character for character, line breaks and indentation included.
    struct Mistake {
        const char* pack;
        const char* file;
        // An empty to removes the member; from then takes in a comma beside it, or the file would
        // no longer parse.
        std::string from, to;
        std::string message; // "{pack}" stands for the copy's folder
        // Sets just the expected exit code: unlike the rows of Case, these write the word warning
        // into the message themselves.
        bool error;
    };
    // A finding is placed at the field that uses the broken thing, not at the edit: taking
    // ps_Bullet out of the template is reported at the bulletTemplate of 'Canon 1'. The two
    // denumList rows change one list in two ways: one entry for two options is an error, while an
    // entry that is no room of the manager is a warning.
    const Mistake mistakes[] = {
        {"laser-board", "scenes/main/70-laser_mirror.json", R"("isEnd": true)", R"("isEnd": false)",
         "mr_PlayerController 'Board': the board has no goal piece: none of its ", true},
        {"parameter-screen", "project.json", R"("PARAMS HUB")", R"("PARAMS_HUB")",
         "': the pack has no scene named 'PARAMS HUB', which the right code opens (play logs "
         "\"Scene 'PARAMS HUB' is not in the build\" once it is keyed)",
         true},
        {"parameter-screen", "scenes/params_hub/10-params.json",
         R"("denumList": ["params/rooms/restRoom", "params/rooms/Datacenter"])",
         R"("denumList": ["params/rooms/restRoom"])",
         "/denumList: DropdownExtend 'Room': denumList has 1 entry for the 2 options of its "
         "Dropdown 'Room': choosing option 1 or after gives no room",
         true},
        {"parameter-screen", "scenes/params_hub/10-params.json",
         R"("denumList": ["params/rooms/restRoom", "params/rooms/Datacenter"])",
         R"("denumList": ["params/rooms/restRoom", "params/names/Mission_Alpha"])",
         "/denumList/1: warning: DropdownExtend 'Room': room 'params/names/Mission_Alpha' is the "
         "room of no RoomData of a ParamManager's roomDataList: a mission set in it is saved "
         "with save id -1 and comes back without a room",
         false},
        {"turret-board", "templates/turret.json",
         R"(,
                 {"type": "ps_Bullet",
                  "speed": "games/turret/bulletSpeed",
                  "myBody": {"object": "Bullet", "type": "Rigidbody2D"}})",
         "",
         "/bulletTemplate: ps_Turret 'Canon 1': bulletTemplate 'games/turret/bullet' has "
         "no ps_Bullet on its root object 'Bullet': its hits reach no game controller",
         true},
        {"turret-board", "templates/turret.json", R"("isTrigger": true)", R"("isTrigger": false)",
         "/bulletTemplate: warning: ps_Turret 'Canon 1': neither the bullet 'Bullet' nor "
         "the target 'Target' has a trigger collider (isTrigger): a shot shoves the target and "
         "never hits it",
         false},
        {"guide-speech", "assets/speech.json", R"("speechTextNormalizedTime": "speech/progress",)",
         "",
         "m_SpeechManager.speechTextNormalizedTime is unset (at the asset's field: "
         "{pack}/assets/speech.json: /assets/11/speechTextNormalizedTime); texts do not type",
         true},
        {"guide-speech", "scenes/main/50-speech.json", R"(
       "myAnimator": "Speech Guide", )",
         "",
         "/myAnimator: SpeechGlobalController 'Speech Guide': myAnimator is not set: no speech "
         "graph "
         "plays: the guide says nothing",
         true},
        {"parameter-screen", "scenes/params_hub/10-params.json", R"("arg": "Main")",
         R"("arg": "Mian")",
         "/arg: warning: LoadScene names 'Mian', a scene this pack does not have (the scenes: "
         "Main, PARAMS HUB) (did you mean 'Main'?): play logs \"Scene 'Mian' is not in the "
         "build\" and stays where it is",
         false},
        {"parameter-screen", "scenes/main/10-main.json", R"("codeTofindList": [3, 1, 2])",
         R"("codeTofindList": [3, 1, 4])",
         "/codeTofindList/2: warning: ParamCodeEnabler: code 4 is keyed by no indicator (no "
         "callback entry of scene 'Main' calls AddCode with it; they key 1, 2, 3): the code is "
         "never complete and the parameter screen never opens",
         false},
        {"guide-speech", "graphs/speech.json",
         R"("parameters": [{"name": "Happy", "type": "Bool"}],)", "",
         "/myAnimator: warning: SpeechController 'Panel': the pose graph "
         "'speech/graphs/panel' of its myAnimator has no Bool parameter 'Happy', the pose that "
         "state ",
         false},
        {"guide-speech", "scenes/main/50-speech.json",
         R"(,
      {"type": "SpeechGlobalController", "m_speechGlobalManager": "speech/global",
       "myAnimator": "Speech Guide", "myAnimatorExtend": "Speech Guide"})",
         "",
         "warning: SpeechGlobalManager 'speech/global': no scene or template holds a "
         "SpeechGlobalController, so none of its ",
         false},
        {"mission-room", "assets/20-mission.json",
         R"("onGame_Scan": "missions/events/onGame_Scan",)",
         R"("onGame_Scan": "missions/events/onGame_Scan",
            "onTool_01Scan": "missions/events/onTool_01Scan",)",
         "/onTool_01Scan: warning: MissionManager 'missions/manager': onTool_01Scan "
         "'missions/events/onTool_01Scan' is raised, but nothing listens to it in any scene",
         false},
        {"mission-room", "assets/20-mission.json",
         R"("missionDoneSpeech": "missions/speech/graphs/debrief",)", "",
         "/missionDoneSpeech: warning: MissionData 'missions/data/Mission_Datacenter': "
         "missionDoneSpeech is not set: ConfirmAnswer writes the debrief into speecheDebriefVar, "
         "but no speech plays it and the players never see it",
         false},
        {"circle-hop-board", "templates/circle_hop.json",
         R"("components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],)", "",
         "warning: cd_CircleController 'Anneau 1' takes its arc's trigger notices only with a "
         "Rigidbody2D on its object: without one they go to 'Arc', so the ball passes through "
         "the arc unseen",
         false},
    };
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.pack);
        test::PackFolder pack;
        const std::filesystem::path from = test::sourceDir() + "/content/examples/" + m.pack;
        // The mistake is made in a copy, so the example in the source tree stays whole for the
        // other rows that use the same pack.
        std::filesystem::copy(from, pack.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(from / m.file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Guards the table against edits to the examples: if from were gone, nothing would be
        // replaced and the row would fail later with a missing message, which hides the cause.
        // ASSERT ends the whole test, so the rows after this one do not run.
        ASSERT_NE(text.find(m.from), std::string::npos) << m.file << " no longer holds " << m.from;
        // Replaces each place where from stands. The search goes on after the inserted text, not
        // at its start: in the onTool_01Scan row to begins with from itself, and searching at the
        // same position again would find it without end.
        for (size_t at = text.find(m.from); at != std::string::npos;
             at = text.find(m.from, at + m.to.size()))
            text.replace(at, m.from.size(), m.to);
        pack.write(m.file, text);
        Result r = check(pack);
        std::string message = m.message;
        // The folder's path is not known when the table is written, so a mark stands for it there.
        // One replacement is enough, as no message holds the mark twice; 6 is the mark's length.
        if (size_t at = message.find("{pack}"); at != std::string::npos)
            message.replace(at, 6, pack.path());
        EXPECT_EQ(r.code, m.error ? 1 : 0) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// A board's end as the demo wires it, mistaken in a copy: the win told to no one, then
// the mission's win raised twice for one win.
TEST(CheckMessages, ABoardsEndReachesTheMissionOnce) {
    // A row changes one file of a copy of the demo. Its message begins with a slash because the
    // pack's folder is put right before it, which ties the finding to its file.
    struct Mistake {
        const char* file;
        std::string from, to, message;
    };
    // One callback entry as the scene file writes it, with the line break before it and the comma
    // after it. Because of that comma, two copies in a row are still valid JSON.
    const std::string relay = R"(
          {
           "target": "missions/events/onWinGame",
           "op": "Raise"
          },)";
    // The first row removes the event's wiring, so a win reaches no one; the second doubles the
    // relay, so one win raises the mission's event 2 times. Both findings are placed at the game
    // manager's onWinGame in its asset file, though the second edit is made in a scene.
    const Mistake mistakes[] = {
        {"assets/games/laser_mirror.json", R"("onWinGame": "missions/events/onWinGame",)", "",
         "/assets/games/laser_mirror.json: /assets/6/onWinGame: warning: mr_GameManager "
         "'games/laser_mirror/manager': onWinGame is not set: a won game is told to no one"},
        {"scenes/experience/78-turret.json", relay, relay + relay,
         "/assets/games/turret.json: /assets/7/onWinGame: warning: ps_GameManger "
         "'games/turret/manager': the mission manager's onWinGame 'missions/events/onWinGame' "
         "is raised 2 times for one won game"},
    };
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.file);
        test::PackFolder pack;
        const std::filesystem::path from = test::sourceDir() + "/content/demo";
        std::filesystem::copy(from, pack.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(from / m.file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Just the first match is changed, unlike in the test above: one relay doubled is all that
        // the count of 2 needs.
        const size_t at = text.find(m.from);
        // Must come before the replace, which throws out_of_range when it is given npos as its
        // position.
        ASSERT_NE(at, std::string::npos) << m.file << " no longer holds " << m.from;
        text.replace(at, m.from.size(), m.to);
        pack.write(m.file, text);
        Result r = check(pack);
        // Both mistakes are warnings, so the code also shows that the rest of the copied demo has
        // no errors.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find(pack.path() + m.message), std::string::npos) << r.err;
    }
}

} // namespace
