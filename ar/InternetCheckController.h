#pragma once
// The app's connection policy and AR tracking, in the one component that survives
// every scene load.
//
// The experience runs only while the device is offline. From the notice scene (build
// index 0) the first offline check opens the experience (scene 1), once per process;
// whenever a network becomes reachable outside the notice scene, AR tracking is taken
// down and the notice scene is loaded again, after which the four app state machines
// go back to map, file, none and none. When the AR scene (2) has loaded, the AR
// runtime is initialised; when it has started, the image-target dataset is loaded and
// activated and the tracker started.
//
// The first copy becomes Instance and survives scene loads; a later copy (the one
// that comes with the notice scene each time it is loaded again) removes itself at
// once.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>

namespace engine::ar {
class DataSet;
class ImageTracker;
} // namespace engine::ar

namespace game {

class AppStateManager;
class DenumVariable;

class InternetCheckController : public engine::Component {
public:
    // The one live instance; unset once it is destroyed (when its world ends).
    static engine::Ref<InternetCheckController> Instance;

    // The default dataset's name in the streaming-assets folder.
    static constexpr const char* kDataSetName = "1908-TALWICK";

    // The dataset this pack tracks: StreamingAssets/ImageTargets/<dataSetName>.json
    // and the pictures it names.
    std::string dataSetName = kDataSetName;

    AppStateManager* globalStateManager = nullptr;
    AppStateManager* menuStateManager = nullptr;
    AppStateManager* speechButtonStateManager = nullptr;
    AppStateManager* targetMissionRoomStateManager = nullptr;
    DenumVariable* noneState = nullptr;
    DenumVariable* mapState = nullptr;
    DenumVariable* fileState = nullptr;
    // Set by LoadDataSet: the dataset of the last load and the tracker.
    engine::ar::DataSet* dataSet = nullptr;
    engine::ar::ImageTracker* tracker = nullptr;
    bool alreadyLaunched = false;

    void CheckInternet();
    void StartARTracking();
    void StopARTracking();
    void LoadDataSet();
    void UnLoadDataset();
    void ResetState();
    void Quit();

    // streaming-assets folder / our dataset folder / dataset name.
    std::string DataSetPath() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;

    void onSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

private:
    void ShowMessages();
    void requestScene(int buildIndex);

    // The scene this instance came with: its load is handled by start().
    int startSceneHandle_ = -1;
    // The last requested load, until it is done (one request at a time).
    std::shared_ptr<engine::SceneLoadOperation> pendingLoad_;
    int pendingIndex_ = -1;
};

} // namespace game
