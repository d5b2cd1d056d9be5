/*
 * Steps a small world of three scenes, notice (0), experience (1) and AR (2), and checks which
 * scene the connectivity controller ends in and what it asks of the AR runtime. The recording
 * subclasses write their overridden calls into one shared journal and, apart from dataset creation
 * and the two forced failures, pass them on to their base class. A log sink adds the log lines, so
 * one ordered list shows calls and messages interleaved. Tests set the network, request a scene
 * and step frames, since a requested scene becomes active during a frame and not at the call. A
 * test that compares the journal clears it first, so that setup calls stay out of the comparison.
 */
#include "ar/InternetCheckController.h"
#include "engine/ar/ArCamera.h"
#include "engine/ar/ArRuntime.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/ar/InitErrorHandler.h"
#include "engine/ar/ScriptedTrackingSource.h"
#include "engine/ar/TrackableEventHandler.h"
#include "framework/events/GameEvent.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/DenumVariable.h"
#include "tests/engine/ar/DataSetFolder.h"
#include "tests/support/TestWorld.h"

#include <algorithm>

using namespace engine;
using namespace engine::ar;
using game::InternetCheckController;

namespace {

using Journal = std::vector<std::string>;

// An AR SDK that writes down every call the app makes on it, in order, and can be
// told to fail the tracker's start or a dataset's activation.
struct RecordingTracker : ImageTracker {
    RecordingTracker(ArRuntime& rt, Journal& j) : ImageTracker(rt), journal(j) {}
    bool start() override {
        journal.push_back("tracker start");
        // The attempt is journalled before the forced failure is looked at. With failStart set, &&
        // skips the base call, so the tracker is not started although "tracker start" is in the
        // journal.
        return !failStart && ImageTracker::start();
    }
    void stop() override {
        journal.push_back("tracker stop");
        ImageTracker::stop();
    }
    bool activateDataSet(DataSet& d) override {
        journal.push_back("activate " + d.path());
        // A forced failure gives the caller false without the base class ever seeing the dataset,
        // so nothing is half activated when the controller reacts.
        return !failActivate && ImageTracker::activateDataSet(d);
    }
    bool deactivateDataSet(DataSet& d) override {
        journal.push_back("deactivate " + d.path());
        return ImageTracker::deactivateDataSet(d);
    }
    Journal& journal;
    // Both flags are read at the moment of the call, so a test can switch them between two
    // attempts on the same tracker.
    bool failStart = false;
    bool failActivate = false;
};

struct RecordingDataSet : DataSet {
    RecordingDataSet(ArRuntime& rt, Journal& j) : DataSet(rt), journal(j) {}
    bool load(const std::string& path, StorageType storage) override {
        // The storage type goes into the entry as the suffix " absolute"; an expected "load <path>
        // absolute" therefore also fails when the right path is loaded with another storage type.
        journal.push_back(std::string("load ") + path +
                          (storage == StorageType::Absolute ? " absolute" : ""));
        return DataSet::load(path, storage);
    }
    int destroyTrackableComponents(const Trackable& t, bool objects) override {
        // The suffix tells whether the scene objects were to go together with their components,
        // which the base class decides from the same flag.
        journal.push_back("destroy components of " + t.name + (objects ? " with objects" : ""));
        return DataSet::destroyTrackableComponents(t, objects);
    }
    Journal& journal;
};

// The world owns this runtime once SetUp has installed it, and the tests reach it through the
// fixture's raw sdk pointer.
struct RecordingRuntime : ArRuntime {
    RecordingRuntime(World& w, Journal& j) : ArRuntime(w), journal(j) {
        auto t = std::make_unique<RecordingTracker>(*this, j);
        // The raw pointer has to be taken before the move on the next line, which leaves t empty.
        // Tests use it to reach the failure flags, which the ImageTracker interface does not have.
        tracker = t.get();
        setTracker(std::move(t));
    }
    void initialise() override {
        journal.push_back("initialise");
        ArRuntime::initialise();
    }
    void deinitialise() override {
        journal.push_back("deinitialise");
        ArRuntime::deinitialise();
    }
    void registerStarted(Delegate<> d) override {
        journal.push_back("register started");
        ArRuntime::registerStarted(std::move(d));
    }
    bool unregisterStarted(const DelegateKey& k) override {
        // Written before the base class is asked, so the entry stands for a call and not for a
        // callback really removed. That is how a teardown can show it twice.
        journal.push_back("unregister started");
        return ArRuntime::unregisterStarted(k);
    }
    DataSet* createDataSet() override {
        journal.push_back("create dataset");
        // The base class is not called: the runtime keeps the dataset itself, so that a recording
        // one is handed out. Growing the vector moves the unique_ptrs and not the datasets, so
        // pointers returned earlier stay valid for the life of the runtime.
        sets.push_back(std::make_unique<RecordingDataSet>(*this, journal));
        return sets.back().get();
    }
    Journal& journal;
    RecordingTracker* tracker;
    std::vector<std::unique_ptr<RecordingDataSet>> sets;
};

struct RecordingCamera : ArCamera {
    // A pointer and not a reference, because addComponent builds the component without arguments.
    // It must be set before the camera is first enabled, as onEnable and onDisable use it
    // unchecked.
    Journal* journal = nullptr;
    void onEnable() override {
        journal->push_back("camera on");
        ArCamera::onEnable();
    }
    void onDisable() override {
        journal->push_back("camera off");
        ArCamera::onDisable();
    }
};

struct RecordingErrorHandler : InitErrorHandler {
    // Has to be set before the first enable, for the same reason as the camera's.
    Journal* journal = nullptr;
    void onEnable() override {
        journal->push_back("error handler on");
        InitErrorHandler::onEnable();
    }
    void onDisable() override {
        journal->push_back("error handler off");
        InitErrorHandler::onDisable();
    }
};

// Writes the log's lines into the journal too, so SDK calls and log lines interleave.
struct JournalSink : LogSink {
    explicit JournalSink(Journal& j) : journal(j) {}
    void write(const LogLine& l) override {
        // Error lines get the prefix "ERROR " and all other levels, warnings included, get "log ".
        // Expected journals depend on these exact prefixes.
        if (recording)
            journal.push_back((l.level == LogLevel::Error ? "ERROR " : "log ") + l.text);
    }
    Journal& journal;
    bool recording = true;
};

// Holds the world, the scenes and the recorders for the tests below. The state machines and
// variables are assets made once in SetUp, while the scene objects are built anew by the scene
// builders on each load.
class Connection : public test::TestWorld {
protected:
    test::DataSetFolder files;
    Journal journal;
    JournalSink sink{journal};
    RecordingRuntime* sdk = nullptr;
    game::AppStateManager *global = nullptr, *menu = nullptr, *speech = nullptr, *room = nullptr;
    game::DenumVariable *none = nullptr, *map = nullptr, *file = nullptr, *other = nullptr;
    int noticeLoads = 0;

    void SetUp() override {
        auto rt = std::make_unique<RecordingRuntime>(world, journal);
        sdk = rt.get();
        // Ownership passes to the world here, which is why sdk was filled on the line before.
        installRuntime(world, std::move(rt));
        ScriptedTrackingSource::of(world);
        device().setStreamingAssetsPath(files.root.string());
        // The two names must match the targetName values given in the AR scene below, since the
        // teardown journal expects one entry for each of these targets.
        files.writeDataSet(InternetCheckController::kDataSetName, {"red_start", "red_game"});

        auto& a = world.assets();
        none = a.create<game::DenumVariable>("none");
        map = a.create<game::DenumVariable>("map");
        file = a.create<game::DenumVariable>("file");
        other = a.create<game::DenumVariable>("other");
        global = a.create<game::AppStateManager>("global");
        menu = a.create<game::AppStateManager>("menu");
        speech = a.create<game::AppStateManager>("speech");
        room = a.create<game::AppStateManager>("room");
        for (auto* m : {global, menu, speech, room}) {
            m->onStateChange = a.create<game::GameEvent>(m->id() + ".change");
            // The machines start in a state that no test expects, so finding map, file or none
            // afterwards proves that the controller moved them.
            m->ChangeAppState(other);
        }

        world.scenes().addScene(0, "Notice", [this](World& w, Scene&) {
            // The builder runs on each load of the scene, so this counts loads, including those
            // that bring a second controller which does not stay.
            ++noticeLoads;
            w.createObject("FirstMessage");
            w.createObject("SecondMessage");
            auto* c = w.createObject("Connectivity")->addComponent<InternetCheckController>();
            c->globalStateManager = global;
            c->menuStateManager = menu;
            c->speechButtonStateManager = speech;
            c->targetMissionRoomStateManager = room;
            c->noneState = none;
            c->mapState = map;
            c->fileState = file;
        });
        world.scenes().addScene(1, "Experience", [](World& w, Scene&) { w.createObject("Map"); });
        world.scenes().addScene(2, "AR", [this](World& w, Scene&) {
            auto* cam = w.createObject("ARCamera")->addComponent<RecordingCamera>();
            cam->journal = &journal;
            // Camera and error handler start disabled. Their "on" entries can therefore only come
            // from something enabling them later, and the journal shows at which point of the
            // start that happens.
            cam->setEnabled(false);
            auto* h = w.createObject("InitErrors")->addComponent<RecordingErrorHandler>();
            h->journal = &journal;
            h->setEnabled(false);
            for (const char* name : {"red_start", "red_game"}) {
                auto* o = w.createObject(name);
                o->addComponent<ImageTargetBehaviour>()->targetName = name;
                o->addComponent<TrackableEventHandler>();
            }
        });
        log.clear();
        // Added last, after the log has been cleared, so that nothing logged during setup reaches
        // the journal.
        world.log().addSink(&sink);
    }
    void TearDown() override {
        // The sink is a member of this fixture and the log was given its bare address, so it is
        // taken out before the base class tears the world down.
        world.log().removeSink(&sink);
        TestWorld::TearDown();
    }

    // Changes only what the device reports. The controller reacts at its next check, which comes
    // with a frame, a resume, a regained focus or a direct CheckInternet call.
    void online(bool on) {
        device().reachability = on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                   : NetworkReachability::NotReachable;
    }
    int scene() const {
        auto* s = const_cast<World&>(world).scenes().activeScene();
        // Gives -1 when no scene is active, a value that matches none of the build indices 0 to 2.
        return s ? s->buildIndex : -1;
    }
    // Dereferences Instance unchecked, so a notice scene must have been loaded first; startIn
    // takes care of that.
    InternetCheckController& controller() { return *InternetCheckController::Instance; }
    bool shown(const char* name) {
        auto* o = world.find(name);
        // An object that does not exist counts as not shown, the same as an inactive one, so a
        // false result alone does not prove that the scene holds the object.
        return o && o->activeSelf();
    }
    // Starts in the notice scene and brings the app into `index` offline.
    void startIn(int index) {
        // The network must be down before the notice scene loads, because its first check reads
        // it: online, the app would stay in scene 0. Afterwards alreadyLaunched is true, so a
        // later return to the notice scene does not open the experience again.
        online(false);
        world.scenes().loadScene(0);
        frames(2); // the notice scene; its first check opens scene 1
        if (index != 1) {
            world.scenes().loadScene(index);
            frames(2);
        }
        ASSERT_EQ(scene(), index);
    }
    std::string path() const { return files.path(InternetCheckController::kDataSetName); }
    // The warnings that the notice scene was brought back while offline.
    size_t stuckWarnings() const {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const LogLine& l) {
            return l.level == LogLevel::Warning &&
                   l.text.find("'Notice' (build index 0) was loaded again while offline") !=
                       std::string::npos;
        });
    }
};

TEST_F(Connection, TheFirstOfflineCheckOpensTheExperienceOnce) {
    online(false);
    world.scenes().loadScene(0);
    // One frame loads the notice scene and runs the first check. The check sets alreadyLaunched
    // and requests scene 1, which becomes active in the next frame, so scene 0 is still the active
    // one here.
    frames(1);
    EXPECT_EQ(scene(), 0);
    EXPECT_TRUE(controller().alreadyLaunched);
    EXPECT_TRUE(shown("FirstMessage")); // shown before the first check
    EXPECT_FALSE(shown("SecondMessage"));
    frames(1);
    EXPECT_EQ(scene(), 1);
    frames(5);
    EXPECT_EQ(scene(), 1);
}

// Each row of the connection policy: where the app is, the network, whether the
// experience was opened already, and where it ends up.
TEST_F(Connection, EachRowOfThePolicy) {
    struct Row {
        int scene;
        bool online;
        bool launched;
        int after;
        bool launchedAfter;
    };
    // Two rules cover the table. Online, the app ends in scene 0 from anywhere and the launched
    // flag keeps its value; offline, it stays where it is, except for the first row, where an
    // unlaunched notice scene opens scene 1 and sets the flag.
    const Row rows[] = {
        {0, false, false, 1, true}, {0, false, true, 0, true}, {0, true, false, 0, false},
        {0, true, true, 0, true},   {1, true, true, 0, true},  {2, true, true, 0, true},
        {1, false, true, 1, true},  {2, false, true, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << r.scene << (r.online ? " online" : " offline")
                     << (r.launched ? " launched" : ""));
        online(false);
        if (r.scene == 0 && !r.launched) {
            // A fresh process: the controller arrives with the notice scene.
            if (InternetCheckController::Instance)
                world.destroyImmediate(&controller().object());
            // Set before the load, since the new controller's first check already depends on it.
            // The old controller had to go first, because an existing instance outlives the reload
            // and would bring its launched flag along.
            online(r.online);
            world.scenes().loadScene(0);
            frames(1);
        } else {
            // The first row leaves an instance behind, so in the present order this is skipped; it
            // serves a table that begins with a launched row.
            if (!InternetCheckController::Instance)
                startIn(1);
            controller().alreadyLaunched = true; // so that the notice scene stays
            world.scenes().loadScene(r.scene);
            frames(2);
            ASSERT_EQ(scene(), r.scene);
            // The network changes only once the row's scene is confirmed. Switched earlier, going
            // online would lead back to scene 0 before the row's starting point was reached.
            online(r.online);
        }
        if (!(r.scene == 0 && !r.launched)) {
            controller().alreadyLaunched = r.launched;
            controller().CheckInternet();
        }
        frames(2);
        EXPECT_EQ(scene(), r.after);
        EXPECT_EQ(controller().alreadyLaunched, r.launchedAfter);
        if (r.scene == 2) {
            // The row that goes online in the AR scene leaves the runtime down, and the later
            // offline row shows that loading the AR scene again brings it back up.
            EXPECT_EQ(sdk->initState(),
                      r.online ? InitState::NotInitialised : InitState::Initialised);
        }
    }
}

TEST_F(Connection, TrackingStartsInTheArSceneAndIsTakenDownWhenOnline) {
    startIn(1);
    journal.clear();
    world.scenes().loadScene(2);
    frames(1);
    const std::string p = path();
    // The order matters: the callback is registered before the dataset is touched, and the dataset
    // is activated while the tracker is stopped. The tracker starts last, once there is something
    // to track.
    EXPECT_EQ(journal, (Journal{"initialise", "register started", "camera on", "error handler on",
                                "log loading dataset", "create dataset", "load " + p + " absolute",
                                "tracker stop", "activate " + p, "tracker start"}));
    EXPECT_EQ(sdk->initState(), InitState::Initialised);
    EXPECT_EQ(sdk->imageTracker().activeDataSets(), std::vector<DataSet*>{controller().dataSet});
    EXPECT_TRUE(sdk->imageTracker().isRunning());

    // Kept as a Ref so that it can be asked after the teardown whether the object still exists; a
    // destroyed object makes it false.
    Ref<SceneObject> target = world.find("red_start");
    journal.clear();
    online(true);
    frames(1);
    // Teardown goes from the inside out: the targets' components, then the dataset, the callback,
    // the camera and error handler, and the runtime last. The second "unregister started" is a
    // further call; the callback count below is zero all the same.
    EXPECT_EQ(journal,
              (Journal{"destroy components of red_start with objects",
                       "destroy components of red_game with objects", "log " + p, "deactivate " + p,
                       "unregister started", "camera off", "error handler off",
                       "unregister started", "deinitialise", "tracker stop"}));
    EXPECT_FALSE(target);
    EXPECT_EQ(sdk->initState(), InitState::NotInitialised);
    EXPECT_EQ(sdk->startedCallbackCount(), 0u);
    // The AR side was taken down in the previous frame; the notice scene becomes active in this
    // one.
    frames(1);
    EXPECT_EQ(scene(), 0);
    EXPECT_FALSE(shown("FirstMessage"));
    EXPECT_TRUE(shown("SecondMessage"));
    // Offline again: the notice scene stays, as it is meant to after a network came up.
    online(false);
    frames(3);
    EXPECT_EQ(scene(), 0);
    EXPECT_EQ(stuckWarnings(), 0u);
}

TEST_F(Connection, GoingOnlineWithoutArLeavesTheSdkAlone) {
    startIn(1);
    journal.clear();
    online(true);
    frames(2);
    EXPECT_EQ(scene(), 0);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(Connection, GoingOnlineWhileInitialisingTakesDownWhatThereIs) {
    startIn(1);
    world.scenes().loadScene(2);
    // The AR scene loads, the runtime is asked to start; the network comes up in the
    // same frame, before the runtime has finished.
    sdk->initialise();
    journal.clear();
    controller().StartARTracking(); // already initialising: nothing
    EXPECT_TRUE(journal.empty());
    online(true);
    // Called by hand because this test runs no frame after startIn: a frame could let the runtime
    // finish, and the half-started state would be gone.
    controller().CheckInternet();
    EXPECT_EQ(sdk->initState(), InitState::NotInitialised);
    // The runtime never got as far as its started callback, so the controller has no tracker, and
    // the takedown must cope with that.
    EXPECT_EQ(controller().tracker, nullptr);
}

TEST_F(Connection, ALoadedArSceneWhileTheRuntimeRunsChangesNothing) {
    startIn(2);
    journal.clear();
    world.scenes().loadScene(2);
    frames(2);
    // Only the old scene's components going; no call on the runtime.
    EXPECT_EQ(journal, (Journal{"camera off", "error handler off"}));
}

TEST_F(Connection, AMissingDataSetIsOneErrorQuotingThePathThenTheReason) {
    // Removes the manifest alone and leaves its folder, before the AR scene is loaded. The dataset
    // path carries no extension; ".json" is added to it, as the second error line shows.
    std::filesystem::remove(files.folder() /
                            (std::string(InternetCheckController::kDataSetName) + ".json"));
    startIn(1);
    journal.clear();
    world.scenes().loadScene(2);
    frames(2);
    const std::string p = path();
    EXPECT_EQ(p, files.root.string() + "/ImageTargets/1908-TALWICK");
    // After the failed load the journal ends: no tracker stop, no activation and no start follow.
    EXPECT_EQ(journal, (Journal{"initialise", "register started", "camera on", "error handler on",
                                "log loading dataset", "create dataset", "load " + p + " absolute",
                                "ERROR <color=yellow>Failed to load dataset: '" + p + "'</color>",
                                "ERROR no dataset manifest at '" + p + ".json'"}));
}

TEST_F(Connection, ActivationAndStartFailuresAreLogged) {
    startIn(1);
    sdk->tracker->failActivate = true;
    world.scenes().loadScene(2);
    frames(2);
    EXPECT_TRUE(log.contains("<color=yellow>Failed to Activate DataSet: " + path() + "</color>"));
    EXPECT_FALSE(sdk->imageTracker().isRunning());

    sdk->tracker->failActivate = false;
    sdk->tracker->failStart = true;
    // A runtime that is already up ignores a new scene or start, so it is taken down first. The
    // second start then runs the whole sequence again and reaches the tracker's start, now that
    // activation succeeds.
    controller().StopARTracking();
    controller().StartARTracking();
    frames(1);
    EXPECT_TRUE(log.contains("<color=yellow>Tracker Failed to Start.</color>"));
}

TEST_F(Connection, AReloadedNoticeSceneKeepsTheFirstInstanceAndResetsTheMachines) {
    startIn(1);
    InternetCheckController* first = &controller();
    int changes = 0;
    for (auto* m : {global, menu, speech, room})
        m->onStateChange->RegisterDelegate(engine::Delegate<>::make([&] { ++changes; }));
    world.scenes().loadScene(0);
    frames(1);
    // One load by startIn and one here.
    EXPECT_EQ(noticeLoads, 2);
    EXPECT_EQ(&controller(), first);
    EXPECT_EQ(world.findObjectsOfType<InternetCheckController>().size(), 1u);
    EXPECT_TRUE(controller().alreadyLaunched);
    EXPECT_TRUE(shown("SecondMessage"));
    EXPECT_FALSE(shown("FirstMessage"));
    EXPECT_EQ(global->actualState, map);
    EXPECT_EQ(menu->actualState, file);
    EXPECT_EQ(speech->actualState, none);
    EXPECT_EQ(room->actualState, none);
    // One change for each of the four machines, so the reset ran once although the scene brought a
    // second controller.
    EXPECT_EQ(changes, 4);
    frames(3);
    EXPECT_EQ(scene(), 0);
    // Loaded by content while offline: the run says why nothing moves on, once.
    EXPECT_EQ(stuckWarnings(), 1u);
}

TEST_F(Connection, ResumeAndFocusCheckTheNetwork) {
    startIn(1);
    online(true);
    world.setApplicationPaused(true);
    // Going into pause checks nothing, even though the network is already up; the check comes with
    // the resume. No frame runs in between, so a pending load can only stem from these calls.
    EXPECT_FALSE(world.scenes().loadPending());
    world.setApplicationPaused(false);
    EXPECT_TRUE(world.scenes().loadPending());
    frames(1);
    EXPECT_EQ(scene(), 0);

    online(false);
    world.scenes().loadScene(1);
    frames(1);
    online(true);
    world.setApplicationFocus(false);
    EXPECT_FALSE(world.scenes().loadPending());
    int before = noticeLoads;
    // Focus is reported twice before a frame runs, and noticeLoads shows below that this still
    // makes a single load.
    world.setApplicationFocus(true);
    world.setApplicationFocus(true);
    EXPECT_TRUE(world.scenes().loadPending());
    frames(1);
    // Asked once, loaded once.
    EXPECT_EQ(noticeLoads, before + 1);
}

TEST_F(Connection, QuitLeavesThroughTheBackButtonAndEndsTheProcess) {
    startIn(1);
    controller().Quit();
    EXPECT_TRUE(device().backButtonLeavesApp);
    EXPECT_TRUE(device().quitRequested());
    auto& calls = device().recordingBridge()->calls;
    ASSERT_FALSE(calls.empty());
    // The last call on the bridge releases a class, so the kill has to be looked for in the whole
    // list and not at its end.
    EXPECT_NE(calls.back().find("releaseClass"), std::string::npos);
    bool killed = false;
    for (auto& c : calls)
        killed = killed || c.find("killProcess") != std::string::npos;
    EXPECT_TRUE(killed);
}

TEST_F(Connection, AMissingStateMachineIsAWiringErrorAndTheOthersStillMove) {
    startIn(1);
    controller().speechButtonStateManager = nullptr;
    // Called directly with one machine unset: the error names the object, the method and the
    // field, and the reset carries on with the rest.
    controller().ResetState();
    EXPECT_TRUE(log.containsError(
        "InternetCheckController 'Connectivity': ResetState: speechButtonStateManager is not set"));
    EXPECT_EQ(room->actualState, none);
}

} // namespace
