/*
 * Keeps the app in the notice scene while a network is reachable and opens the experience from
 * there when none is. CheckInternet() decides this from the network state, the active scene's
 * build index and alreadyLaunched, and update() polls it. The loads it requests come back through
 * onSceneLoaded(), which starts AR tracking in the AR scene, or resets messages and state machines
 * in the notice scene. StartARTracking() registers LoadDataSet() as the runtime's started
 * callback, and StopARTracking() unloads the dataset before it shuts the runtime down. Two pack
 * checks at the end report bad dataset names and scene reloads that would strand an offline
 * player.
 */
#include "ar/InternetCheckController.h"

#include "engine/ar/ArCamera.h"
#include "engine/ar/ArRuntime.h"
#include "engine/ar/InitErrorHandler.h"
#include "engine/content/JsonText.h"
#include "engine/content/Pack.h"
#include "engine/content/PackFiles.h"
#include "engine/content/Registry.h"
#include "engine/content/Sources.h"
#include "engine/content/Suggest.h"
#include "engine/scene/World.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/WiringError.h"
#include "frontend/CommandLine.h"

#include <algorithm>
#include <filesystem>

namespace game {

using engine::ar::InitState;

engine::Ref<InternetCheckController> InternetCheckController::Instance;

namespace {

// Must stay equal to the name registered at the end of the namespace: checkNoticeReloads()
// compares it with the "type" of content objects to recognise this component.
constexpr const char* kType = "InternetCheckController";

// Empty when `name` is a dataset's name: a file name without folders (it may not lead
// out of the dataset folder), else what is wrong with it.
std::string dataSetNameProblem(const std::string& name) {
    // "." and ".." hold no separator, so they need tests of their own; "1908-TALWICK" and "a..b"
    // pass, while "sets/a" and "sets\a" are refused on every platform.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..")
        return "dataSetName '" + name + "' is not a dataset's name (a file name without folders)";
    return {};
}

// Any value other than these two counts as offline, and so allows the experience to open.
bool isOnline(engine::NetworkReachability r) {
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

} // namespace

void InternetCheckController::awake() {
    // Returning here leaves the later copy unsubscribed from sceneLoaded, so a load is answered by
    // the first instance only. When the copy is destroyed, onDestroy() finds another object in
    // Instance and leaves it set.
    if (Instance && Instance.get() != this) {
        world().destroyImmediate(&object());
        return;
    }
    Instance = this;
    // Taken before the object is made to outlive its scene. Without a scene the handle stays at
    // -1.
    if (engine::Scene* s = object().scene())
        startSceneHandle_ = s->handle;
    world().dontDestroyOnLoad(&object());
    world().scenes().sceneLoaded.add(this, &InternetCheckController::onSceneLoaded);
}

void InternetCheckController::onDestroy() {
    if (Instance.get() == this)
        Instance.reset();
}

void InternetCheckController::start() {
    ShowMessages();
}

// Polling is what notices a network change during play. While a requested load is still pending
// this runs again with the old scene active, so CheckInternet() has to tolerate repeated calls.
void InternetCheckController::update() {
    CheckInternet();
}

void InternetCheckController::onApplicationPause(bool paused) {
    if (!paused)
        CheckInternet();
}

void InternetCheckController::onApplicationFocus(bool focused) {
    if (focused)
        CheckInternet();
}

void InternetCheckController::onSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    // The scene the app starts with is handled by start().
    if (scene.handle == startSceneHandle_)
        return;
    // Tracking waits for this scene to be loaded because StartARTracking() looks up the AR camera
    // and the error handler among the world's objects.
    if (scene.buildIndex == engine::ar::kArSceneBuildIndex) {
        StartARTracking();
    } else if (scene.buildIndex == 0) {
        // The messages are set from alreadyLaunched before CheckInternet() can change it. On a
        // return after the experience has opened, the flag is true, so "SecondMessage" shows and
        // CheckInternet() requests nothing, online or offline.
        ShowMessages();
        CheckInternet();
        ResetState();
        // Brought back here while offline (by content, not by a network coming up):
        // the experience opens once per process, so nothing leaves this scene now.
        if (alreadyLaunched && !isOnline(world().device().internetReachability()))
            world().log().warning(engine::cat(
                kType, " '", object().name(), "': scene '", scene.name,
                "' (build index 0) was loaded again while offline; the experience opens "
                "only once per process, so the app stays here ('SecondMessage' shown) until "
                "it is started again. To go back to the experience, load build index 1"));
    }
}

// The two messages get opposite states from one flag, so they are not both switched on. A scene
// that lacks either object is accepted.
void InternetCheckController::ShowMessages() {
    if (auto* first = world().find("FirstMessage"))
        first->setActive(!alreadyLaunched);
    if (auto* second = world().find("SecondMessage"))
        second->setActive(alreadyLaunched);
}

// The index is compared too, so a request for a different scene goes through while a load is
// pending: with scene 1 pending, another request for 1 is dropped but a request for 0 is made.
void InternetCheckController::requestScene(int buildIndex) {
    // A load already asked for and not yet done is not asked for twice (a focus
    // notice and the frame's check can both land in one frame).
    if (pendingLoad_ && !pendingLoad_->isDone && pendingIndex_ == buildIndex)
        return;
    pendingLoad_ = world().scenes().loadScene(buildIndex);
    pendingIndex_ = buildIndex;
}

void InternetCheckController::CheckInternet() {
    engine::Scene* active = world().scenes().activeScene();
    // With no active scene the index is -1, which counts as outside the notice scene: online then
    // requests scene 0, and offline does nothing.
    const int index = active ? active->buildIndex : -1;
    if (isOnline(world().device().internetReachability())) {
        if (index == 0)
            return;
        // Tracking is taken down before the load is requested. Coming from scene 1, where the
        // runtime was never initialised, only the load is needed.
        if (engine::ar::runtime(world()).initState() != InitState::NotInitialised)
            StopARTracking();
        requestScene(0);
    } else {
        // Offline matters only in the notice scene and only the first time: in scene 2 play goes
        // on, in scene 0 with the flag unset scene 1 is requested, and in scene 0 with the flag
        // set the app stays.
        if (index != 0 || alreadyLaunched)
            return;
        // Set at the request, not when the load is done, so the next frame's check, which may
        // still see scene 0, returns above.
        alreadyLaunched = true;
        requestScene(1);
    }
}

void InternetCheckController::StartARTracking() {
    auto& rt = engine::ar::runtime(world());
    // Also keeps LoadDataSet() from being registered a second time when this is called again, for
    // instance as an operation from content.
    if (rt.initState() != InitState::NotInitialised)
        return;
    rt.initialise();
    rt.registerStarted(this, &InternetCheckController::LoadDataSet);
    if (auto* camera = world().findObjectOfType<engine::ar::ArCamera>())
        camera->setEnabled(true);
    if (auto* handler = world().findObjectOfType<engine::ar::InitErrorHandler>())
        handler->setEnabled(true);
}

std::string InternetCheckController::DataSetPath() const {
    // Joined as the platform joins paths: an empty part adds nothing, so a device
    // without a streaming-assets folder yields a relative path, which the absolute
    // load refuses, rather than a path at the file system's root.
    std::filesystem::path p(world().device().streamingAssetsPath());
    // With "/data/assets" as the assets folder and the default name, the result is
    // "/data/assets/ImageTargets/1908-TALWICK", without the ".json" extension. Appending an
    // absolute path would replace everything before it, which is why LoadDataSet() checks the name
    // before it asks for this path.
    p /= std::string(engine::ar::kDataSetFolder);
    p /= dataSetName;
    return p.string();
}

// Runs as the runtime's started callback, and each step depends on the one before: name, file,
// activation, tracker. A failure is logged and ends the sequence; nothing is thrown or retried
// here.
void InternetCheckController::LoadDataSet() {
    engine::Log& log = world().log();
    log.info("loading dataset");
    auto& rt = engine::ar::runtime(world());
    tracker = &rt.imageTracker();
    // Assigned before the name is checked, so after a refused name or a failed load dataSet still
    // points to the new, unloaded set and no longer to an earlier one.
    dataSet = rt.createDataSet();
    if (std::string problem = dataSetNameProblem(dataSetName); !problem.empty()) {
        logWiringError(*this, "InternetCheckController", problem);
        return;
    }
    const std::string path = DataSetPath();
    if (!dataSet->load(path, engine::ar::StorageType::Absolute)) {
        log.error(engine::cat("<color=yellow>Failed to load dataset: '", path, "'</color>"));
        log.error(dataSet->error());
        return;
    }
    // Activation happens between stop() and start(). If it fails, the method returns with the
    // tracker stopped, whereas a bad name or a failed load returns before the tracker is touched.
    tracker->stop();
    if (!tracker->activateDataSet(*dataSet)) {
        log.info(
            engine::cat("<color=yellow>Failed to Activate DataSet: ", dataSet->path(), "</color>"));
        return;
    }
    if (!tracker->start())
        log.info("<color=yellow>Tracker Failed to Start.</color>");
}

void InternetCheckController::UnLoadDataset() {
    if (dataSet)
        for (engine::ar::Trackable* t : dataSet->trackables())
            dataSet->destroyTrackableComponents(*t, true);
    // No tracker before the first load (going online while the runtime is still
    // initialising): nothing of ours can be active then.
    if (tracker) {
        // Deactivates whatever the tracker reports as active, not just the set held in dataSet.
        for (engine::ar::DataSet* active : tracker->activeDataSets()) {
            world().log().info(active->path());
            tracker->deactivateDataSet(*active);
        }
    }
    // Runs even when nothing was loaded: if the app goes online before the runtime has started,
    // this keeps the pending LoadDataSet() from being called later.
    engine::ar::runtime(world()).unregisterStarted(this, &InternetCheckController::LoadDataSet);
}

void InternetCheckController::StopARTracking() {
    auto& rt = engine::ar::runtime(world());
    if (rt.initState() == InitState::NotInitialised)
        return;
    // Must come before deinitialise(), because it still works with the runtime's tracker and
    // dataset.
    UnLoadDataset();
    if (auto* camera = world().findObjectOfType<engine::ar::ArCamera>())
        camera->setEnabled(false);
    if (auto* handler = world().findObjectOfType<engine::ar::InitErrorHandler>())
        handler->setEnabled(false);
    rt.unregisterStarted(this, &InternetCheckController::LoadDataSet);
    rt.deinitialise();
}

void InternetCheckController::ResetState() {
    struct Move {
        AppStateManager* machine;
        const char* field;
        DenumVariable* state;
    };
    // The field name travels with each machine so that the error can say which one is unset. The
    // speech buttons and the room targets share noneState.
    const Move moves[] = {
        {globalStateManager, "globalStateManager", mapState},
        {menuStateManager, "menuStateManager", fileState},
        {speechButtonStateManager, "speechButtonStateManager", noneState},
        {targetMissionRoomStateManager, "targetMissionRoomStateManager", noneState}};
    for (const Move& m : moves) {
        // An unset machine is reported and skipped, so the remaining ones are still reset.
        if (!m.machine) {
            logWiringError(*this, kType, engine::cat("ResetState: ", m.field, " is not set"));
            continue;
        }
        m.machine->ChangeAppState(m.state);
    }
}

void InternetCheckController::Quit() {
    engine::Device& device = world().device();
    device.backButtonLeavesApp = true;
    device.quit();
    engine::AndroidBridge* bridge = device.androidBridge();
    // Without an Android bridge the request made by device.quit() is all there is. With one, the
    // app's own process is killed as well.
    if (!bridge)
        return;
    // A failing bridge call is logged here and does not reach the caller; the quit request above
    // has already been made.
    try {
        auto process = bridge->openClass(engine::android::processClass);
        int pid = bridge->myPid(process);
        bridge->killProcess(process, pid);
        bridge->releaseClass(process);
    } catch (const engine::AndroidBridgeError& e) {
        world().log().error(engine::cat(kType, " '", object().name(), "': Quit: ", e.what()));
    }
}

namespace {

// What `roomquest check` adds: scene 0 of a pack with an AR scene holds the connection
// controller, and each controller's dataset is one of the pack's, found now rather
// than when the AR scene loads it.
void checkDataSetName(engine::World& world, const std::string& folder, const std::string& scene,
                      engine::content::CheckFindings& found) {
    namespace fs = std::filesystem;
    // Decides how serious a finding is: with an AR scene in the build, a missing dataset is an
    // error, without one a warning.
    const bool arScene = world.scenes().hasScene(engine::ar::kArSceneBuildIndex);
    // Scene 0 holds the controller that opens scene 1 and starts the tracking.
    if (const engine::Scene* s = world.scenes().sceneByName(scene);
        s && s->buildIndex == 0 && arScene &&
        !world.findObjectOfType<InternetCheckController>(true))
        found.warnings.push_back(
            {"", "scene '" + scene +
                     "' (build index 0) holds no InternetCheckController: nothing opens scene 1 "
                     "or starts the tracking of the AR scene's dataset"});
    for (InternetCheckController* c : world.findObjectsOfType<InternetCheckController>(true)) {
        const std::string where = engine::content::sourceOfField(*c, "dataSetName");
        const std::string& name = c->dataSetName;
        // A malformed name is reported once and not looked up, since a name with folders could
        // point outside the dataset folder.
        if (std::string problem = dataSetNameProblem(name); !problem.empty()) {
            found.errors.push_back({where, problem});
            continue;
        }
        const fs::path dir =
            fs::path(world.device().streamingAssetsPath()) / engine::ar::kDataSetFolder;
        std::error_code ec;
        // The error_code overload gives false for a missing file or folder instead of throwing, so
        // a pack without a dataset folder goes on to the report below.
        if (fs::is_regular_file(dir / (name + ".json"), ec))
            continue;
        // The default name of a pack without an AR scene is never loaded.
        if (!arScene && name == InternetCheckController::kDataSetName)
            continue;
        std::vector<std::string> names;
        // If the folder cannot be opened, ec is set and the loop does not run, leaving names
        // empty; the message then says that there is no dataset at all.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json")
                names.push_back(it->path().stem().string());
        // Directory order is unspecified, so sorting keeps the message the same from run to run.
        std::sort(names.begin(), names.end());
        // A dataset folder inside the pack is shown relative to it: for pack "/p",
        // "/p/StreamingAssets/ImageTargets" becomes "StreamingAssets/ImageTargets". An empty
        // result or one that begins with ".." means there is no path below the pack, so the full
        // folder is shown.
        std::string shown = dir.lexically_relative(fs::path(folder)).generic_string();
        if (shown.empty() || shown.starts_with(".."))
            shown = dir.generic_string();
        std::string datasets;
        for (auto& n : names)
            datasets += (datasets.empty() ? "" : ", ") + n;
        // The suggestion is appended to the list of datasets, which the text below uses only when
        // there is at least one.
        if (std::string near = engine::content::closestName(name, names); !near.empty())
            datasets += "; did you mean '" + near + "'?";
        std::string text =
            "InternetCheckController '" + c->object().name() + "': dataSetName '" + name + "'" +
            (name == InternetCheckController::kDataSetName ? " (the default)" : "") +
            " names no dataset of this pack: there is no " + shown + "/" + name + ".json" +
            (names.empty() ? " and no dataset at all" : " (the datasets: " + datasets + ")");
        // What the AR scene's start then logs of the missing file adds nothing.
        if (found.explained)
            found.explained->push_back((dir / name).string());
        if (arScene)
            found.errors.push_back({where, text + "; the AR scene would load nothing"});
        else
            found.warnings.push_back(
                {where, text + " (no AR scene loads it yet: the build has no scene " +
                            std::to_string(engine::ar::kArSceneBuildIndex) + ")"});
    }
}

// The parsed content files of a scene of the project file (its "files" entry).
std::vector<std::pair<std::string, nlohmann::json>>
sceneFiles(const engine::content::PackFiles& files, const nlohmann::json& scene) {
    // `scene` must be a JSON object, since value() throws on any other type; both callers test for
    // that first.
    std::vector<std::pair<std::string, nlohmann::json>> out;
    auto entries = scene.value("files", nlohmann::json());
    // A single string is treated as a list of one. A missing entry gives null, which is no array,
    // so the result is empty.
    if (entries.is_string())
        entries = nlohmann::json::array({entries});
    if (!entries.is_array())
        return out;
    for (auto& entry : entries) {
        if (!entry.is_string())
            continue;
        std::string error, text;
        // One entry can expand to several files. Those that cannot be read or parsed are left out
        // without a finding here.
        for (auto& file : files.expand(entry.get<std::string>(), error)) {
            engine::content::JsonTextError bad;
            if (!files.read(file, text, error))
                continue;
            if (auto doc = engine::content::parseJsonText(text, bad))
                out.emplace_back(file, std::move(*doc));
        }
    }
    return out;
}

// Calls `found` with the JSON pointer of each object below `v` that `match` accepts.
template <class Match, class Found>
void eachObject(const nlohmann::json& v, const std::string& pointer, const Match& match,
                const Found& found) {
    // A matching object is still searched below, so nested matches are found too, outer before
    // inner. Starting from "", the first element of a top-level "steps" array gets the pointer
    // "/steps/0".
    if (v.is_object()) {
        if (match(v))
            found(pointer);
        // Keys are escaped because "/" separates the parts of a JSON pointer: the key "a/b"
        // becomes "a~1b".
        for (auto& [key, member] : v.items())
            eachObject(member, pointer + "/" + engine::content::escapePointerToken(key), match,
                       found);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            eachObject(v[i], pointer + "/" + std::to_string(i), match, found);
    }
}

// A callback entry of a later scene that loads the notice scene again while the device
// is offline leaves the app there: the controller opens the experience only once.
void checkNoticeReloads(engine::World&, const std::string& folder,
                        engine::content::CheckFindings& found) {
    // Works on the pack's files rather than on loaded scenes, so it can search every scene the
    // project lists.
    engine::content::PackFiles files(folder);
    std::string text, error;
    engine::content::JsonTextError bad;
    if (!files.valid() || !files.read("project.json", text, error))
        return;
    auto project = engine::content::parseJsonText(text, bad);
    // The object test must come first, as indexing a string or an array by key throws. A missing
    // "scenes" becomes null and fails the array test.
    if (!project || !project->is_object() || !(*project)["scenes"].is_array())
        return;
    const nlohmann::json& scenes = (*project)["scenes"];
    // Reading both members as plain JSON lets a wrongly typed value fail the comparison instead of
    // throwing. The name must be a string because it is extracted as one below.
    auto notice = std::find_if(scenes.begin(), scenes.end(), [](const nlohmann::json& s) {
        return s.is_object() && s.value("buildIndex", nlohmann::json()) == 0 &&
               s.value("name", nlohmann::json()).is_string();
    });
    if (notice == scenes.end())
        return;
    const std::string noticeName = (*notice)["name"].get<std::string>();
    bool holdsController = false;
    for (auto& [file, doc] : sceneFiles(files, *notice))
        eachObject(
            doc, "",
            [](const nlohmann::json& o) { return o.value("type", nlohmann::json()) == kType; },
            [&](const std::string&) { holdsController = true; });
    // Without the controller there is no once-per-process limit to run into, so reloading that
    // scene needs no warning.
    if (!holdsController)
        return;
    for (auto& scene : scenes) {
        // Compared by address, so only the found entry itself is left out, not another one that
        // happens to have the same name.
        if (&scene == &*notice || !scene.is_object())
            continue;
        const std::string name = scene.value("name", std::string());
        for (auto& [sceneFile, doc] : sceneFiles(files, scene)) {
            const std::string& file = sceneFile; // a lambda may not take a binding
            eachObject(
                doc, "",
                [&](const nlohmann::json& o) {
                    // Both members are compared as JSON values: an object without "op" or "arg"
                    // gives null there and does not match.
                    return o.value("op", nlohmann::json()) == "LoadScene" &&
                           o.value("arg", nlohmann::json()) == noticeName;
                },
                [&](const std::string& pointer) {
                    found.warnings.push_back(
                        {file + ": " + pointer,
                         "scene '" + name + "' loads scene '" + noticeName +
                             "' (build index 0) again: its InternetCheckController opens the "
                             "experience only once per process, so an offline app stays there "
                             "for good; load the experience scene (build index 1) instead"});
                });
        }
    }
}

// The registration is wanted for its side effect; the constant exists so that the call runs during
// static initialisation. This check goes in as a scene check and receives a loaded world and the
// scene's name.
[[maybe_unused]] const bool checked = engine::content::registerPackCheck(
    {.name = "connection controller's dataset", .scene = checkDataSetName});
// Registered through `run`, which takes no scene name, because it compares scenes with one
// another.
[[maybe_unused]] const bool checkedReloads = engine::content::registerPackCheck(
    {.name = "notice scene loaded again", .run = checkNoticeReloads});

} // namespace

// The strings are what content refers to, so renaming a C++ member must not change them.
// "dataSetName" is also the key checkDataSetName() uses to find where the value was written.
ROOMQUEST_REGISTER(game::InternetCheckController, "InternetCheckController") {
    using C = game::InternetCheckController;
    t.field("globalStateManager", &C::globalStateManager)
        .requiredFor("ResetState (the notice scene loaded again)",
                     "the app does not move to the map");
    t.field("menuStateManager", &C::menuStateManager)
        .requiredFor("ResetState (the notice scene loaded again)", "the mission pages do not open");
    t.field("speechButtonStateManager", &C::speechButtonStateManager)
        .requiredFor("ResetState (the notice scene loaded again)",
                     "the guide's buttons are not reset");
    t.field("targetMissionRoomStateManager", &C::targetMissionRoomStateManager)
        .requiredFor("ResetState (the notice scene loaded again)",
                     "the rooms' targets are not reset");
    t.field("noneState", &C::noneState);
    t.field("mapState", &C::mapState);
    t.field("fileState", &C::fileState);
    t.field("dataSetName", &C::dataSetName);
    // Operations can be called from content at any moment, so these methods cannot count on the
    // order update() and onSceneLoaded() would give them; the state and null tests at their starts
    // cover that.
    t.op("CheckInternet", &C::CheckInternet);
    t.op("StartARTracking", &C::StartARTracking);
    t.op("StopARTracking", &C::StopARTracking);
    t.op("LoadDataSet", &C::LoadDataSet);
    t.op("UnLoadDataset", &C::UnLoadDataset);
    t.op("ResetState", &C::ResetState);
    t.op("Quit", &C::Quit);
}

} // namespace game
