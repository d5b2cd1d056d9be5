#pragma once
// The image-target AR runtime of a world: its initialisation state, the started
// notification, the image tracker, datasets and tracking sources.
//
//   initialise()      not initialised -> initialising; the runtime finishes in the
//                     next AR step (each frame, after the routines): its tracking
//                     sources open, the state becomes initialised and the started
//                     callbacks run, in registration order. A source that cannot
//                     open fails the initialisation: the state goes back to not
//                     initialised and initialisationError is raised with the reason.
//   deinitialise()    the tracker stops, every dataset is deactivated, the sources
//                     close; back to not initialised. Datasets stay loaded.
//
// Each world has one runtime, reached with engine::ar::runtime(world); a test or a
// device bridge may install its own subclass (installRuntime) before first use. Every
// operation the app calls is virtual for that reason.

#include "engine/ar/ArTypes.h"
#include "engine/ar/DataSet.h"
#include "engine/ar/ImageTracker.h"
#include "engine/ar/TrackingSource.h"
#include "engine/events/CallbackList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::ar {

class ImageTargetBehaviour;

class ArRuntime : public TrackingSink {
public:
    explicit ArRuntime(World& world);
    ~ArRuntime() override;
    ArRuntime(const ArRuntime&) = delete;
    ArRuntime& operator=(const ArRuntime&) = delete;

    World& world() const override { return world_; }

    virtual InitState initState() const { return state_; }
    virtual void initialise();
    virtual void deinitialise();

    // The started notification. Unregistering removes the last registration with the
    // same identity (instance and operation); one that is not registered is ignored.
    virtual void registerStarted(Delegate<> callback);
    virtual bool unregisterStarted(const DelegateKey& key);
    template <class T, class R> void registerStarted(T* target, R (T::*method)()) {
        registerStarted(Delegate<>::bind(target, method));
    }
    template <class T, class R> bool unregisterStarted(T* target, R (T::*method)()) {
        return unregisterStarted(DelegateKey::of(target, method));
    }
    size_t startedCallbackCount() const { return started_.size(); }

    virtual ImageTracker& imageTracker() { return *tracker_; }
    // A new, empty dataset, owned by the runtime.
    virtual DataSet* createDataSet();
    size_t dataSetCount() const { return dataSets_.size(); }

    // Raised with the reason when initialisation fails.
    CallbackList<std::string> initialisationError;

    // Tracking sources, updated in the order they were added.
    TrackingSource& addSource(std::unique_ptr<TrackingSource> source);
    template <class S> S* findSource() const {
        for (auto& s : sources_)
            if (auto* t = dynamic_cast<S*>(s.get()))
                return t;
        return nullptr;
    }
    // The source of type S, added on first use.
    template <class S> S& source() {
        if (S* s = findSource<S>())
            return *s;
        return static_cast<S&>(addSource(std::make_unique<S>()));
    }

    // TrackingSink.
    bool report(std::string_view target, TrackableStatus status) override;
    void reportPose(std::string_view target, const TargetPose& pose) override;
    std::vector<const Trackable*> activeTargets() const override;
    bool cameraActive() const override { return activeCameras_ > 0; }
    // The screen shows a camera picture: an AR camera is on and a source has a picture.
    bool pictureShown() const;

    // The frame's AR step (called by the world's AR system).
    void step(float dt);

    // Used by the tracker and datasets: every image-target component named `target`
    // (inactive ones included) reports lost.
    void lose(const std::string& target);
    // Used by the AR camera component.
    void cameraEnabled(bool enabled) { activeCameras_ += enabled ? 1 : -1; }
    int newTrackableId() { return nextTrackableId_++; }

protected:
    // For subclasses that bring their own tracker (before first use).
    void setTracker(std::unique_ptr<ImageTracker> tracker) { tracker_ = std::move(tracker); }

private:
    void finishInitialising();

    World& world_;
    InitState state_ = InitState::NotInitialised;
    long initialiseFrame_ = 0;
    CallbackList<> started_;
    std::unique_ptr<ImageTracker> tracker_;
    std::vector<std::unique_ptr<DataSet>> dataSets_;
    std::vector<std::unique_ptr<TrackingSource>> sources_;
    int activeCameras_ = 0;
    int nextTrackableId_ = 1;
};

// The world's runtime, made on first use.
ArRuntime& runtime(World& world);
// Replaces the world's runtime (tests, device bridges); do it before anything used it.
void installRuntime(World& world, std::unique_ptr<ArRuntime> runtime);

} // namespace engine::ar
