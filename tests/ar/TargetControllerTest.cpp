/*
 * Runs target controllers and target cards in a test world whose mission manager, missions and
 * events are built by hand, and checks what a change of tracking status does to them. The Targets
 * fixture writes the manager's events and the controllers' callbacks by name into one shared list,
 * so a test can compare what ran and in which order. A test makes its targets, raises the
 * selection event, then moves a trackable. That order matters: a target takes its mission from the
 * selection event, and the helpers for the last two steps clear the list. Cards builds on the same
 * fixture and adds rooms and a card that follows those targets.
 */
#include "ar/TargetController.h"
#include "ar/TargetCard.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/RoomData.h"
#include "speech/SpeechGlobalManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::ar::ImageTargetBehaviour;
using engine::ar::TrackableStatus;
using game::TargetController;
using game::TargetType;

namespace {

// Two missions in two rooms share one manager, and the red one is current from the start. A target
// given redRoom is therefore in the mission's room and one given blueRoom is outside it.
class Targets : public test::TestWorld {
protected:
    game::MissionManager* manager = nullptr;
    game::MissionData* mission = nullptr;
    game::MissionData* elsewhere = nullptr;
    game::DenumVariable *redRoom = nullptr, *blueRoom = nullptr, *redRoomCopy = nullptr;
    game::SpeechGlobalManager* speech = nullptr;
    AnimatorController* toolInfo = nullptr;
    // Filled in running order from three places: events push their id, controller callbacks push
    // "right", "wrong" or "lost", and showAiTargetInfo pushes its name when it reports a change.
    std::vector<std::string> calls;

    template <class T> T* asset(const std::string& id) { return world.assets().create<T>(id); }
    // The lambda copies id because it runs long after this argument is gone. The id doubles as the
    // text the tests look for in calls.
    game::GameEvent* event(const std::string& id) {
        auto* e = asset<game::GameEvent>(id);
        e->RegisterDelegate(Delegate<>::make([this, id] { calls.push_back(id); }));
        return e;
    }
    // The name asset is called id + ".name", which is why a log line about the red mission ends in
    // "red-mission.name".
    game::MissionData* makeMission(const std::string& id, game::DenumVariable* room) {
        auto* m = asset<game::MissionData>(id);
        m->missionName = asset<game::DenumVariable>(id + ".name");
        m->roomId = room;
        m->gameState = asset<game::IntVariable>(id + ".gameState");
        // The five texts differ from one another, so the text found on a target tells which branch
        // of the found handler wrote it.
        m->wrongRoomMissionWarningText = "wrong room";
        m->scanneMeToStartMissionWarningText = "scan me first";
        m->youAlreadyStartedMissionWarningText = "already started";
        m->youAlreadyPlayedGameWon = "already won";
        m->youAlreadyPlayedGameLoose = "already lost";
        return m;
    }

    void SetUp() override {
        redRoom = asset<game::DenumVariable>("RED");
        blueRoom = asset<game::DenumVariable>("BLUE");
        // Rooms are compared by name: another asset with the same name is the same room.
        redRoomCopy = asset<game::DenumVariable>("red-copy");
        redRoomCopy->setName("RED");
        toolInfo = asset<AnimatorController>("tool-info");
        speech = asset<game::SpeechGlobalManager>("speech");
        manager = asset<game::MissionManager>("missions");
        manager->onSelectMissionMap = event("onSelectMissionMap");
        manager->onStart_Scan = event("onStart_Scan");
        manager->onScanTarget = event("onScanTarget");
        manager->onGame_Scan = event("onGame_Scan");
        manager->onTool_01Scan = event("onTool_01Scan");
        manager->onTool_02Scan = event("onTool_02Scan");
        manager->onTool_03Scan = event("onTool_03Scan");
        manager->onAllStargetsScanned = event("onAllStargetsScanned");
        manager->showAiTargetInfo = asset<game::BoolVariable>("showAiTargetInfo");
        manager->showAiTargetInfo->onChange.add([this] { calls.push_back("showAiTargetInfo"); });
        manager->m_SpeechGlobalManager = speech;
        mission = makeMission("red-mission", redRoom);
        // Just the first tool of the red mission gets a speech controller. TOOL_01 and TOOL_03 can
        // then show the two paths, with and without a speech.
        mission->tool01_AITargetInfoAnimatorController = toolInfo;
        elsewhere = makeMission("blue-mission", blueRoom);
        manager->missionDataList = {mission, elsewhere};
        manager->currentMissionData = mission;
    }

    // Plain pointers that own nothing: the objects belong to the world. After the controller's
    // object is destroyed a Target must not be used again.
    struct Target {
        TargetController* controller;
        ImageTargetBehaviour* trackable;
        SceneObject* content;
        SceneObject* warning;
        Text* text;
    };
    Target target(const std::string& name, TargetType type, game::DenumVariable* room) {
        // Built as a scene is: the lifecycle calls run once every field is set.
        World::Batch batch(world);
        auto* o = world.createObject(name);
        auto* b = o->addComponent<ImageTargetBehaviour>();
        b->targetName = name;
        auto* content = world.createObject("content", &o->transform());
        auto* warning = world.createObject("warning", &o->transform());
        auto* text = warning->addComponent<Text>();
        // A marker: a test that still reads "authored" after a scan knows that the controller
        // wrote no warning.
        text->text = "authored";
        auto* c = o->addComponent<TargetController>();
        c->m_MissionManager = manager;
        c->roomId = room;
        c->type = type;
        c->contentObject = content;
        c->badObject = warning;
        c->txt_wrongMissionText = text;
        // These go into the same list as the manager's events, so a test also sees that "right"
        // comes after onScanTarget and the event of the target's type.
        c->onTrackingFoundRightMission.add([this] { calls.push_back("right"); });
        c->onTrackingFoundWrongMission.add([this] { calls.push_back("wrong"); });
        c->onTrackingLost.add([this] { calls.push_back("lost"); });
        // The batch is a local of this function and ends on return, so the caller receives a
        // target whose fields were complete when its lifecycle began.
        return {c, b, content, warning, text};
    }
    // The frame has to run here and not inside target, where the batch would still be open.
    Target make(const std::string& name, TargetType type, game::DenumVariable* room) {
        Target t = target(name, type, room);
        frames(1); // the base follows its trackable from its first frame
        return t;
    }
    // Raising the event also records "onSelectMissionMap" itself. Clearing afterwards keeps that
    // entry out of the lists the tests compare.
    void selectMission() {
        manager->onSelectMissionMap->Raise();
        calls.clear();
    }
    // Going through NoPose first makes the next status a real change even when the target was in
    // view already. Whatever that loss recorded is cleared before the second call, so calls and
    // log then hold the effects of the new status alone.
    void find(Target& t, TrackableStatus s = TrackableStatus::Tracked) {
        t.trackable->setStatus(TrackableStatus::NoPose);
        calls.clear();
        log.clear();
        t.trackable->setStatus(s);
    }
    static bool on(SceneObject* o) { return o->activeSelf(); }
};

TEST_F(Targets, SelectingAMissionRegistersTheTargetsOfItsRoom) {
    // Given the copy on purpose: its pointer differs from the mission's roomId, so a comparison by
    // pointer would leave this target unregistered.
    auto red = make("red_tool", TargetType::TOOL_01, redRoomCopy);
    auto blue = make("blue_start", TargetType::START, blueRoom);
    selectMission();
    EXPECT_EQ(red.controller->missionName, mission->missionName);
    EXPECT_EQ(blue.controller->missionName, nullptr);
    // The type picks the slot: TOOL_01 takes the mission's tool01 controller, which is the one
    // that was filled in.
    EXPECT_EQ(red.controller->currentAITargetInfoAnimatorController, toolInfo);
    ASSERT_EQ(mission->targetPacks.size(), 1u);
    EXPECT_EQ(mission->targetPacks[0].name, "red_tool");
    EXPECT_EQ(mission->targetPacks[0].type, TargetType::TOOL_01);
    EXPECT_TRUE(elsewhere->targetPacks.empty());
    // Every raise registers again, and the mission keeps the target once.
    selectMission();
    EXPECT_EQ(mission->targetPacks.size(), 1u);
    // The next mission in another room; a disabled target does not follow the event.
    manager->currentMissionData = elsewhere;
    // Disabled, the target keeps the mission name it had, although the current mission is now in
    // the blue room. That stale name is what the next check reads.
    red.controller->setEnabled(false);
    selectMission();
    EXPECT_EQ(red.controller->missionName, mission->missionName);
    // Enabled, the red target is out of it.
    red.controller->setEnabled(true);
    // The same event that registers a target also clears one whose room no longer matches: both
    // the name and the speech controller go back to null.
    selectMission();
    EXPECT_EQ(red.controller->missionName, nullptr);
    EXPECT_EQ(red.controller->currentAITargetInfoAnimatorController, nullptr);
    EXPECT_EQ(blue.controller->missionName, elsewhere->missionName);
}

// Every case of the found handler: which object shows, the warning text, what runs.
TEST_F(Targets, TheFoundHandlerDecidesWhetherTheScanCounts) {
    // One row is one scan from a fresh target. The fields from type to gameState set the scene,
    // the rest is what must be seen afterwards.
    struct Case {
        const char* what;
        TargetType type;
        // False puts the target in blueRoom while the mission stays in redRoom.
        bool inRoom;
        bool started;
        // As the rows use it, 0 is a game not played, 1 a won one and -1 a lost one. It matters to
        // the GAME rows; the others leave it at 0.
        int gameState;
        bool content;
        const char* text;
        // Compared whole, so an extra call, a missing one or another order fails the row.
        std::vector<std::string> calls;
        // The controller's own log line; empty means that nothing but the status line may be
        // logged.
        const char* logLine;
    };
    // The room is decided first: a START target in the other room reports "wrong" and does not
    // raise onStart_Scan. There the started flag changes just the text, from "scan me first" to
    // "wrong room". A finished game still counts as a scan, with the same three calls as an
    // unplayed one, but shows the warning object in place of the content.
    const Case cases[] = {
        {"other room, mission started",
         TargetType::TOOL_01,
         false,
         true,
         0,
         false,
         "wrong room",
         {"wrong"},
         "Target | t |  is not in accutal mission"},
        {"other room, mission not started",
         TargetType::START,
         false,
         false,
         0,
         false,
         "scan me first",
         {"wrong"},
         "Target | t |  is not in accutal mission"},
        {"start before the mission",
         TargetType::START,
         true,
         false,
         0,
         true,
         "authored",
         {"onStart_Scan"},
         ""},
        {"start again", TargetType::START, true, true, 0, false, "already started", {}, ""},
        {"tool before the start",
         TargetType::TOOL_02,
         true,
         false,
         0,
         false,
         "scan me first",
         {},
         "Target | t |  mission not started => red-mission.name"},
        {"tool with its speech",
         TargetType::TOOL_01,
         true,
         true,
         0,
         true,
         "authored",
         {"onScanTarget", "onTool_01Scan", "showAiTargetInfo", "right"},
         ""},
        {"tool without a speech",
         TargetType::TOOL_03,
         true,
         true,
         0,
         true,
         "authored",
         {"onScanTarget", "onTool_03Scan", "right"},
         ""},
        {"game not played",
         TargetType::GAME,
         true,
         true,
         0,
         true,
         "authored",
         {"onScanTarget", "onGame_Scan", "right"},
         ""},
        {"game won",
         TargetType::GAME,
         true,
         true,
         1,
         false,
         "already won",
         {"onScanTarget", "onGame_Scan", "right"},
         ""},
        {"game lost",
         TargetType::GAME,
         true,
         true,
         -1,
         false,
         "already lost",
         {"onScanTarget", "onGame_Scan", "right"},
         ""},
    };
    // Counts the rows that ran to their end; an ASSERT that leaves the loop early would not reach
    // the final comparison.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = make("t", c.type, c.inRoom ? redRoom : blueRoom);
        // The mission's targets are registered, so that one scan does not complete it.
        mission->targetPacks = {
            {"a", TargetType::TOOL_01}, {"b", TargetType::TOOL_02}, {"c", TargetType::GAME}};
        // Set before the selection and the scan, so the controller meets the mission in the state
        // the row describes.
        mission->missionStarted = c.started;
        selectMission();
        // Selecting can register "t" as a further entry when it is in the room. Cutting back to
        // three gives each row the same list of a, b and c.
        mission->targetPacks.resize(3);
        mission->gameState->Value(c.gameState);
        // The speech manager is shared by the rows, so without this reset the TOOL_01 row would
        // leave its controller behind for the rows after it.
        speech->currentAITargetInfoAnimatorController = nullptr;
        find(t);
        EXPECT_EQ(on(t.content), c.content);
        // Exactly one of the two objects shows after a found target, so the warning is the
        // opposite of the content.
        EXPECT_EQ(on(t.warning), !c.content);
        EXPECT_EQ(t.text->text, c.text);
        EXPECT_EQ(calls, c.calls);
        // The controller's own lines, after the status line.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines[0].text, "target 't': tracked");
        // Tests the first character: for "" that is the terminating zero, so the row expects one
        // line; otherwise it expects two.
        if (*c.logLine) {
            ASSERT_EQ(log.lines.size(), 2u);
            EXPECT_EQ(log.lines[1].text, c.logLine);
            EXPECT_EQ(log.lines[1].level, LogLevel::Info);
        } else {
            EXPECT_EQ(log.lines.size(), 1u) << log.lines.back().text;
        }
        // True for a single row, "tool with its speech". The other TOOL_01 row is in the wrong
        // room and must leave the speech manager at null.
        bool speechHandedOver = c.type == TargetType::TOOL_01 && c.inRoom && c.started;
        EXPECT_EQ(speech->currentAITargetInfoAnimatorController,
                  speechHandedOver ? toolInfo : nullptr);
        // The next row makes another target named "t", so this one must be gone at once and not at
        // some later frame.
        world.destroyImmediate(&t.controller->object());
        ++n;
    }
    EXPECT_EQ(n, 10);
}

// Detected, tracked, extended tracked and tracked again is one appearance: one scan.
// Lost and found again is another.
TEST_F(Targets, ACountedScanIsReportedOncePerAppearance) {
    auto t = make("tool", TargetType::TOOL_01, redRoom);
    // Without a started mission a tool gives the "scan me first" warning, and the scan would not
    // count.
    mission->missionStarted = true;
    selectMission();
    // The value is true before the scan, and the scan is still expected to report it once.
    manager->showAiTargetInfo->SetValue(true);
    find(t, TrackableStatus::Detected);
    for (auto s :
         {TrackableStatus::Tracked, TrackableStatus::ExtendedTracked, TrackableStatus::Tracked})
        t.trackable->setStatus(s);
    // Counts names instead of comparing the whole list, which leaves other events of the scan out
    // of this test. The list runs on from find to the end, so the later totals include the first
    // appearance.
    auto count = [&](const char* call) { return std::count(calls.begin(), calls.end(), call); };
    EXPECT_EQ(count("onTool_01Scan"), 1);
    EXPECT_EQ(count("showAiTargetInfo"), 1);
    // The one registered target is at index 0, and the counted scan has marked it as seen.
    EXPECT_TRUE(mission->targetPacks[0].allreadySeen);
    t.trackable->setStatus(TrackableStatus::NoPose);
    t.trackable->setStatus(TrackableStatus::Tracked);
    // The loss and the new status are set directly, since find would have cleared the first count.
    // One scan before and one now make 2.
    EXPECT_EQ(count("onTool_01Scan"), 2);
    EXPECT_EQ(count("lost"), 1);
}

// A start target seen detected then tracked starts the mission once and does not say
// that it was started already.
TEST_F(Targets, AStartTargetSeenDetectedThenTrackedStartsTheMissionOnce) {
    auto t = make("start", TargetType::START, redRoom);
    selectMission();
    find(t, TrackableStatus::Detected);
    // Set between the two statuses on purpose. If Tracked were handled as a new scan, the
    // controller would now take the "start again" path and write "already started".
    mission->missionStarted = true; // what onStart_Scan leads to
    t.trackable->setStatus(TrackableStatus::Tracked);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "onStart_Scan"), 1);
    EXPECT_TRUE(on(t.content));
    EXPECT_NE(t.text->text, "already started");
}

TEST_F(Targets, LosingATargetHidesBothObjects) {
    // A target of the other room, so being found shows its warning object.
    auto t = make("tool", TargetType::TOOL_01, blueRoom);
    selectMission();
    find(t);
    EXPECT_TRUE(on(t.warning));
    // Limited and NoPose both count as lost, although Limited still is a status of its own.
    for (TrackableStatus lostAs : {TrackableStatus::Limited, TrackableStatus::NoPose}) {
        // A found target shows one object, so both are switched on by hand to prove that a loss
        // hides both. In the first pass the target is still tracked from find, so setting Tracked
        // again changes nothing and both stay on. The second pass starts from Limited and is found
        // anew first.
        t.content->setActive(true);
        t.warning->setActive(true);
        calls.clear();
        t.trackable->setStatus(TrackableStatus::Tracked);
        // Drops the "wrong" that the second pass records when the target is found again, so the
        // comparison below sees the loss alone.
        calls.clear();
        t.trackable->setStatus(lostAs);
        EXPECT_FALSE(on(t.content));
        EXPECT_FALSE(on(t.warning));
        EXPECT_EQ(calls, std::vector<std::string>{"lost"});
    }
}

TEST_F(Targets, AMissingMissionManagerIsAWiringError) {
    auto* o = world.createObject("loose");
    o->addComponent<ImageTargetBehaviour>()->targetName = "loose";
    o->addComponent<TargetController>();
    frames(1);
    EXPECT_TRUE(log.containsError("TargetController 'loose': m_MissionManager"));
    // With no manager the found handler has nothing to decide by. It must log its own error,
    // naming the object, instead of using the null pointer.
    o->getComponent<ImageTargetBehaviour>()->setStatus(TrackableStatus::Tracked);
    EXPECT_TRUE(log.containsError("TargetController 'loose': found"));
}

// The AR view's card of one target kind: the picture of the mission room's target and
// the target's state, whichever room the mission is in.
class Cards : public Targets {
protected:
    // Fills the picture of the first tool and no other, which gives the GAME card of the last test
    // a room without a picture.
    game::RoomData* room(const std::string& id, game::DenumVariable* roomId) {
        auto* r = asset<game::RoomData>(id);
        r->roomId = roomId;
        r->tool_01_Target = world.assets().create<Sprite>(id + ".tool1", id + ".tool1", 8, 8);
        return r;
    }
    // Also stores frame, picture and stateText in the fixture for the checks. A second call in one
    // test would overwrite them, so a test makes one card.
    game::TargetCard* card(TargetType type, std::vector<game::RoomData*> rooms) {
        // As in target, the card's lifecycle must not begin before its manager, rooms and widgets
        // are set.
        World::Batch batch(world);
        auto* o = world.createObject("card");
        frame = o->addComponent<Image>();
        auto* p = world.createObject("picture", &o->transform());
        picture = p->addComponent<Image>();
        stateText = o->addComponent<Text>();
        auto* c = o->addComponent<game::TargetCard>();
        c->m_MissionManager = manager;
        c->rooms = std::move(rooms);
        c->type = type;
        c->picture = picture;
        c->frame = frame;
        c->stateText = stateText;
        return c;
    }
    Image *frame = nullptr, *picture = nullptr;
    Text* stateText = nullptr;
};

TEST_F(Cards, ACardShowsItsRoomTargetNotSeenThenTrackedThenSeen) {
    game::RoomData* red = room("red-room", redRoom);
    game::RoomData* blue = room("blue-room", blueRoom);
    Target redTool = make("red_tool1", TargetType::TOOL_01, redRoom);
    Target blueTool = make("blue_tool1", TargetType::TOOL_01, blueRoom);
    Target redGame = make("red_game", TargetType::GAME, redRoom);
    // The blue room comes first, so a card that simply took the first room would show the wrong
    // picture.
    game::TargetCard* c = card(TargetType::TOOL_01, {blue, red});
    selectMission();
    frames(1);
    using State = game::TargetCard::State;
    EXPECT_EQ(c->state(), State::NotSeen);
    EXPECT_EQ(picture->sprite, red->tool_01_Target);
    EXPECT_FLOAT_EQ(picture->color.a, c->notSeenAlpha);
    EXPECT_EQ(stateText->text, "");

    find(blueTool); // another room's target lights nothing
    frames(1);
    EXPECT_EQ(c->state(), State::NotSeen);
    blueTool.trackable->setStatus(TrackableStatus::NoPose);
    // Tracked before the mission started: lit, but not counted as seen.
    find(redTool);
    frames(1);
    EXPECT_EQ(c->state(), State::Tracked);
    EXPECT_EQ(frame->color, c->trackedColor);
    EXPECT_EQ(stateText->text, "vue");
    EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
    // The scan before the start did not count, so losing the target takes the card back to NotSeen
    // and not to Seen.
    redTool.trackable->setStatus(TrackableStatus::NoPose);
    frames(1);
    EXPECT_EQ(c->state(), State::NotSeen);

    mission->missionStarted = true; // its start target was scanned
    find(redTool);
    // The card shows Tracked while the target is in view, so it has to be lost before Seen can
    // appear.
    redTool.trackable->setStatus(TrackableStatus::NoPose);
    frames(1);
    EXPECT_EQ(c->state(), State::Seen);
    EXPECT_EQ(frame->color, c->seenColor);
    EXPECT_EQ(stateText->text, "déjà vue");
    find(redGame); // another kind of target leaves the card as it was
    frames(1);
    EXPECT_EQ(c->state(), State::Seen);

    // The next mission is in the other room: its picture, nothing seen there yet.
    manager->currentMissionData = elsewhere;
    // No selection event is raised for the new mission: the card must notice the changed manager
    // by itself within a frame.
    frames(1);
    EXPECT_EQ(picture->sprite, blue->tool_01_Target);
    EXPECT_EQ(c->state(), State::NotSeen);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Cards, ATapOnACardShowsItsTargetAndASecondTapTakesItAway) {
    make("red_tool1", TargetType::TOOL_01, redRoom);
    make("blue_tool1", TargetType::TOOL_01, blueRoom);
    // Both targets are of the card's kind, so the kind alone cannot tell them apart; the room of
    // the mission must decide.
    game::TargetCard* c = card(TargetType::TOOL_01, {room("red-room", redRoom)});
    auto& keys = engine::ar::InteractiveTrackingSource::of(world);
    PointerEventData tap;
    // Kept to put the mission back after the tap that has none.
    game::MissionData* current = manager->currentMissionData;
    manager->currentMissionData = nullptr;
    c->onPointerClick(tap); // no mission under way: no target to show
    EXPECT_FALSE(keys.inView("red_tool1"));

    manager->currentMissionData = current;
    selectMission();
    frames(1);
    log.clear();
    c->onPointerClick(tap);
    EXPECT_TRUE(keys.inView("red_tool1"));
    EXPECT_FALSE(keys.inView("blue_tool1")); // the mission's room only
    EXPECT_TRUE(log.contains("AR camera: 'red_tool1' in view"));
    // The tap toggles: the first put the target in view, the same call now takes it out.
    c->onPointerClick(tap);
    EXPECT_FALSE(keys.inView("red_tool1"));
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Cards, ACardWithoutARoomPictureOrManagerDrawsNoPicture) {
    game::TargetCard* c = card(TargetType::GAME, {room("red-room", redRoom)});
    frames(1);
    EXPECT_EQ(picture->sprite, nullptr); // the room has no game picture
    // The image is switched off and not merely left without a sprite.
    EXPECT_FALSE(picture->enabled());
    c->m_MissionManager = nullptr;
    log.clear();
    // The manager was taken away after a good first frame, so the card has to check it while
    // running and remember that it has complained.
    frames(3);
    EXPECT_EQ(log.errorCount(), 1u); // one wiring error, not one a frame
}

} // namespace
