/*
 * Takes the AR runtime through its life in a test world: initialise, load and activate a dataset,
 * start the tracker, then feed in statuses and see which handlers hear of them. The Runtime
 * fixture does the setup steps in that order and gives its targets a handler that writes found and
 * lost into a shared journal. Statuses come from a scripted source or from the keyboard one and
 * reach the targets during a frame. A test therefore sets a status, runs a frame and then reads
 * the journal. Both sources are fetched before the runtime is initialised.
 */
#include "engine/ar/ArRuntime.h"
#include "engine/ar/ArCamera.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/ar/InitErrorHandler.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/ar/ScriptedTrackingSource.h"
#include "engine/ar/TrackableEventHandler.h"
#include "tests/engine/ar/DataSetFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ar;

namespace {

// Two instances register the same member function, which shows that a registration is known by its
// instance as well as its operation.
struct Listener : Object {
    int calls = 0;
    void onStarted() { ++calls; }
};

// Records what the base reports.
struct Handler : TrackableEventHandler {
    // Not owned, and null until set: it must be assigned before the first status arrives, as
    // target does.
    std::vector<std::string>* journal = nullptr;
    void targetFound() override { journal->push_back(trackableName() + " found"); }
    void targetLost() override { journal->push_back(trackableName() + " lost"); }
};

class Runtime : public test::TestWorld {
protected:
    test::DataSetFolder files;
    ArRuntime& rt() { return runtime(world); }
    ScriptedTrackingSource& script() { return ScriptedTrackingSource::of(world); }

    // May be called more than once with the same name; several trackables then follow one image
    // target.
    ImageTargetBehaviour* target(const std::string& name) {
        auto* o = world.createObject(name);
        auto* b = o->addComponent<ImageTargetBehaviour>();
        b->targetName = name;
        o->addComponent<Handler>()->journal = &journal;
        return b;
    }
    // Initialised, the dataset of `names` loaded and active, the tracker running.
    DataSet& tracking(const std::vector<std::string>& names) {
        // Called for its effect: the scripted source must exist before initialise, because the
        // sources are opened there.
        script();
        files.writeDataSet("set", names);
        rt().initialise();
        // Initialisation finishes in a frame, and the tracker refuses to start before that.
        frames(1);
        DataSet* d = rt().createDataSet();
        // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void and
        // this one returns a reference.
        EXPECT_TRUE(d->load(files.path("set"), StorageType::Absolute)) << d->error();
        EXPECT_TRUE(rt().imageTracker().activateDataSet(*d));
        EXPECT_TRUE(rt().imageTracker().start());
        return *d;
    }
    std::vector<std::string> journal;
};

TEST_F(Runtime, InitialisesAtTheNextStepAndAnnouncesTheStart) {
    Listener a, b;
    EXPECT_EQ(rt().initState(), InitState::NotInitialised);
    rt().initialise();
    // Registered after initialise was called but before the frame that completes it, and still in
    // time to hear of the start.
    rt().registerStarted(&a, &Listener::onStarted);
    rt().registerStarted(&b, &Listener::onStarted);
    EXPECT_EQ(rt().initState(), InitState::Initialising);
    EXPECT_EQ(a.calls, 0);
    // Unregistering takes the registration of that instance and operation only; an
    // unknown one is ignored.
    EXPECT_TRUE(rt().unregisterStarted(&b, &Listener::onStarted));
    EXPECT_FALSE(rt().unregisterStarted(&b, &Listener::onStarted));
    frames(1);
    EXPECT_EQ(rt().initState(), InitState::Initialised);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    frames(3);
    EXPECT_EQ(a.calls, 1);

    rt().deinitialise();
    EXPECT_EQ(rt().initState(), InitState::NotInitialised);
    rt().initialise();
    frames(1);
    // The registration outlives deinitialise: the second start raises the count from 1 to 2
    // without registering again.
    EXPECT_EQ(a.calls, 2);
    // De-initialising while initialising cancels the start.
    rt().deinitialise();
    rt().initialise();
    rt().deinitialise();
    // Two frames, so a start that was merely delayed and not cancelled would show up in the count.
    frames(2);
    EXPECT_EQ(rt().initState(), InitState::NotInitialised);
    EXPECT_EQ(a.calls, 2);
}

struct BrokenCamera : TrackingSource {
    const char* name() const override { return "camera"; }
    // Fails with a reason. The runtime joins it with name() into "tracking source 'camera' could
    // not open: no camera device".
    bool open(TrackingSink&, std::string& error) override {
        error = "no camera device";
        return false;
    }
    void update(TrackingSink&, float) override {}
};

TEST_F(Runtime, AFailedInitialisationReachesTheErrorHandler) {
    auto* panel = world.createObject("panel");
    // Hidden at first, so that finding it active later can only come from the error path.
    panel->setActive(false);
    auto* handler = world.createObject("handler")->addComponent<InitErrorHandler>();
    handler->errorObject = panel;
    // Added before initialise, so that it is among the sources opened there. The runtime takes
    // ownership of it.
    rt().addSource(std::make_unique<BrokenCamera>());
    Listener l;
    rt().registerStarted(&l, &Listener::onStarted);
    rt().initialise();
    frames(1);
    EXPECT_EQ(rt().initState(), InitState::NotInitialised);
    // A failed start is not announced to those who registered for the start.
    EXPECT_EQ(l.calls, 0);
    EXPECT_TRUE(log.containsError(
        "AR initialisation failed: tracking source 'camera' could not open: no camera device"));
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(Runtime, TheTrackerNeedsARunningRuntimeAndLoadedDistinctDataSets) {
    files.writeDataSet("one", {"a", "b"});
    files.writeDataSet("two", {"b", "c"});
    ImageTracker& tracker = rt().imageTracker();
    EXPECT_FALSE(tracker.start());
    DataSet* one = rt().createDataSet();
    EXPECT_FALSE(tracker.activateDataSet(*one)); // not loaded
    ASSERT_TRUE(one->load(files.path("one"), StorageType::Absolute));
    // Loading and activating work before the runtime is initialised; starting the tracker is the
    // step that needs it.
    EXPECT_TRUE(tracker.activateDataSet(*one));
    EXPECT_FALSE(tracker.activateDataSet(*one)); // already active
    DataSet* two = rt().createDataSet();
    ASSERT_TRUE(two->load(files.path("two"), StorageType::Absolute));
    // Target names must be unique across the active datasets. The clash on "b" refuses the whole
    // second set, "c" included, and leaves the first one active.
    EXPECT_FALSE(tracker.activateDataSet(*two)); // "b" twice
    EXPECT_EQ(tracker.activeDataSets(), std::vector<DataSet*>{one});
    EXPECT_TRUE(tracker.deactivateDataSet(*one));
    EXPECT_FALSE(tracker.deactivateDataSet(*one));
    // With "one" out of the way its "b" no longer clashes, so the set refused above is now
    // accepted.
    EXPECT_TRUE(tracker.activateDataSet(*two));
    rt().initialise();
    frames(1);
    EXPECT_TRUE(tracker.start());
}

TEST_F(Runtime, StatusesReachTargetsWhileTrackedAndEveryChangeIsReported) {
    target("a");
    target("b");
    DataSet& d = tracking({"a", "b"});
    script().set("a", TrackableStatus::Detected);
    // Two statuses within one frame: the later one replaces the earlier, so the log below has no
    // line for detected.
    script().set("a", TrackableStatus::Tracked);
    frames(1);
    script().set("a", TrackableStatus::ExtendedTracked); // found again
    frames(1);
    // From extended tracked to limited is the step from found to lost, so "a lost" comes here and
    // not with the NoPose that follows.
    script().set("a", TrackableStatus::Limited);
    frames(1);
    script().set("a", TrackableStatus::NoPose); // lost again
    script().set("b", TrackableStatus::Tracked);
    frames(3); // the same status every frame is no change
    // A change between two found or two lost statuses calls no handler; each is logged.
    EXPECT_EQ(journal, (std::vector<std::string>{"a found", "a lost", "b found"}));
    std::vector<std::string> statusLines;
    // rfind with position 0 can match at the start only, so this keeps the lines that begin with
    // "target '" and skips the others.
    for (auto& text : log.texts())
        if (text.rfind("target '", 0) == 0)
            statusLines.push_back(text);
    EXPECT_EQ(statusLines,
              (std::vector<std::string>{"target 'a': tracked", "target 'a': extended_tracked",
                                        "target 'a': limited", "target 'a': no_pose",
                                        "target 'b': tracked"}));

    // Stopping the tracker loses what was found; nothing arrives while stopped.
    journal.clear();
    rt().imageTracker().stop();
    frames(2);
    // Target a was lost already, so stopping reports b alone.
    EXPECT_EQ(journal, std::vector<std::string>{"b lost"});
    // Running again finds what is still in view.
    rt().imageTracker().start();
    // The script was not changed while the tracker stood still, so b is still tracked there and is
    // found again.
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b lost", "b found"}));
    // Deactivating the dataset loses its targets.
    rt().imageTracker().deactivateDataSet(d);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b lost", "b found", "b lost"}));
}

TEST_F(Runtime, AnUnknownScriptedTargetIsReportedOnce) {
    target("a");
    tracking({"a"});
    script().set("typo", TrackableStatus::Tracked);
    // The script offers the unknown name in each of the three frames, yet one warning is expected.
    frames(3);
    size_t warnings = 0;
    // The comparison adds 1 for a matching line and 0 for another.
    for (auto& l : log.lines)
        warnings += l.text == "AR: no active image target is named 'typo'";
    EXPECT_EQ(warnings, 1u);
}

TEST_F(Runtime, DestroyingATrackablesComponentsTakesTheirObjectsAndSilencesThem) {
    auto* a = target("a");
    // The second trackable of the same name is on an inactive object. It must be destroyed too,
    // which makes the result 2.
    auto* inactive = target("a");
    inactive->object().setActive(false);
    auto* b = target("b");
    DataSet& d = tracking({"a", "b"});
    // These references turn false once their object is destroyed, where plain pointers would
    // dangle.
    Ref<SceneObject> objA = &a->object(), objInactive = &inactive->object(), objB = &b->object();
    EXPECT_EQ(d.destroyTrackableComponents(*d.find("a"), true), 2);
    // A status for the destroyed trackables must find nobody to tell, so the journal stays empty.
    script().set("a", TrackableStatus::Tracked);
    frames(1);
    EXPECT_FALSE(objA);
    EXPECT_FALSE(objInactive);
    EXPECT_TRUE(objB);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Runtime, TheBaseHandlerShowsAndHidesTheChildren) {
    auto* o = world.createObject("t");
    o->addComponent<ImageTargetBehaviour>()->targetName = "t";
    o->addComponent<TrackableEventHandler>();
    // Uses the plain base handler, without overrides, so what happens to this child is the default
    // behaviour.
    auto* child = world.createObject("content", &o->transform());
    tracking({"t"});
    script().set("t", TrackableStatus::Tracked);
    frames(1);
    EXPECT_TRUE(child->activeSelf());
    script().set("t", TrackableStatus::Limited);
    frames(1);
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(Runtime, AHandlerWithoutATargetSaysSo) {
    world.createObject("lonely")->addComponent<TrackableEventHandler>();
    frames(1);
    EXPECT_TRUE(
        log.containsError("TrackableEventHandler 'lonely': no ImageTargetBehaviour on the object"));
}

TEST_F(Runtime, KeysToggleTargetsOfTheInteractiveSource) {
    target("a");
    target("b");
    InteractiveTrackingSource& keys = InteractiveTrackingSource::of(world);
    tracking({"a", "b"});
    // The number keys follow the order of the dataset: 2 is "b". Tab then selects "a" and Space
    // toggles the selection. The last 2 takes "b" out of view without moving the selection.
    world.input().keyDown(KeyCode::Alpha2);
    frames(1);
    // Releasing after the frame lets a later press of the same key count as a new one.
    world.input().keyUp(KeyCode::Alpha2);
    EXPECT_TRUE(keys.inView("b"));
    world.input().keyDown(KeyCode::Tab);
    frames(1);
    world.input().keyUp(KeyCode::Tab);
    world.input().keyDown(KeyCode::Space);
    frames(1);
    world.input().keyUp(KeyCode::Space);
    world.input().keyDown(KeyCode::Alpha2);
    frames(1);
    EXPECT_EQ(keys.selected(), "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"b found", "a found", "b lost"}));
    EXPECT_TRUE(log.contains("AR camera: 'b' out of view"));
}

// While the screen offers targets (the cards of the current room), the keys go over
// those alone, in their order; once no offer is made they go over all active targets.
TEST_F(Runtime, KeysGoOverTheOfferedTargetsWhileThereAreSome) {
    target("a");
    target("b");
    target("c");
    InteractiveTrackingSource& keys = InteractiveTrackingSource::of(world);
    tracking({"a", "b", "c"});
    // With "c" as the one offered target that is also active, key 1 means "c" and no longer "a".
    keys.offer("c", "Départ");
    keys.offer("gone", "Jeu"); // not active: left out
    keys.offer("c", "again");  // offered once
    frames(1);
    world.input().keyDown(KeyCode::Alpha1);
    // Offers last for the coming frame, so a screen has to repeat them for as long as it shows the
    // targets.
    keys.offer("c", "Départ");
    frames(1);
    world.input().keyUp(KeyCode::Alpha1);
    EXPECT_TRUE(keys.inView("c"));
    EXPECT_FALSE(keys.inView("a"));
    auto offered = keys.keyTargets(runtime(world).activeTargets());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].label, "Départ");
    frames(1); // no offer made since: every active target again
    world.input().keyDown(KeyCode::Alpha2);
    frames(1);
    EXPECT_TRUE(keys.inView("b"));
}

// A target taken away at the keyboard is reported lost once; another source that then
// sees it (the camera, here the script) keeps it found.
TEST_F(Runtime, ATargetTakenAwayAtTheKeyboardIsLostOnceOnly) {
    target("a");
    InteractiveTrackingSource& keys = InteractiveTrackingSource::of(world);
    tracking({"a"});
    // Does by name what a key press does for a target: the first call puts it in view, the second
    // takes it out.
    keys.toggle(world, "a");
    frames(1);
    keys.toggle(world, "a");
    frames(1);
    script().set("a", TrackableStatus::Tracked);
    // Several frames, because a keyboard source that went on reporting the target as gone would
    // add further lost and found entries to the journal.
    frames(3);
    EXPECT_FALSE(keys.inView("a"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a found", "a lost", "a found"}));
}

TEST_F(Runtime, CamerasCountWhileEnabled) {
    auto* cam = world.createObject("camera")->addComponent<ArCamera>();
    // Creating or disabling a camera counts at once, with no frame in between.
    EXPECT_TRUE(rt().cameraActive());
    cam->setEnabled(false);
    EXPECT_FALSE(rt().cameraActive());
}

} // namespace
