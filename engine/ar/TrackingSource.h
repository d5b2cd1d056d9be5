#pragma once
// Where tracking statuses come from. A source looks at the world (a script, the
// keyboard, a camera picture) and reports, once a frame while the tracker runs, how
// each target it knows of is seen. The runtime passes the reports on to the scene's
// image-target components, which notify only real changes, so a source may report
// the same status every frame.
//
// The camera source (engine/ar/vision/CameraTrackingSource.h) is one more source: it
// opens its input in open() (failing initialisation with a reason when it cannot),
// matches the active targets' images (TrackingSink::activeTargets gives their files
// and printed widths) while an AR camera component is enabled, and reports what it
// sees with the pose of each found target.

#include "engine/ar/ArTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace engine::ar {

struct Trackable;

class TrackingSink {
public:
    virtual ~TrackingSink() = default;
    virtual World& world() const = 0;
    // False when no active dataset holds a target of that name (or the tracker is
    // not running); the report is then dropped.
    virtual bool report(std::string_view target, TrackableStatus status) = 0;
    // Where a camera source sees a found target (reported after its status).
    virtual void reportPose(std::string_view /*target*/, const TargetPose& /*pose*/) {}
    virtual std::vector<const Trackable*> activeTargets() const = 0;
    // An enabled AR camera component is in the scene.
    virtual bool cameraActive() const = 0;
};

class TrackingSource {
public:
    virtual ~TrackingSource() = default;
    virtual const char* name() const = 0;
    // The runtime is finishing its initialisation; false with a reason makes it fail.
    virtual bool open(TrackingSink& /*sink*/, std::string& /*error*/) { return true; }
    // The runtime is de-initialised.
    virtual void close() {}
    // Once a frame while the tracker runs.
    virtual void update(TrackingSink& sink, float dt) = 0;
    // It has a camera picture the screen can show (the camera source, once it took one).
    virtual bool hasPicture() const { return false; }
};

} // namespace engine::ar
