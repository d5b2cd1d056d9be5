#pragma once
// The scene side of an image target: a component named after a target of a dataset
// (`targetName`), holding the target's tracking status. The runtime sets the status
// from the tracking sources' reports while the component is active and enabled;
// every real change is written to the log ("target 'NAME': tracked") and raises
// statusChanged(previous, current), also a change between two found statuses
// (tracked -> extended tracked).

#include "engine/ar/ArTypes.h"
#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine::ar {

class ImageTargetBehaviour : public Component {
public:
    // The name of the image target in its dataset.
    std::string targetName;

    const std::string& trackableName() const { return targetName; }
    TrackableStatus status() const { return status_; }
    // Where the camera sees the target while it is found (invalid when the status came
    // from a source without a picture, and once the target is lost).
    const TargetPose& pose() const { return pose_; }
    void setPose(const TargetPose& pose) { pose_ = pose; }
    CallbackList<TrackableStatus, TrackableStatus> statusChanged;

    // Sets the status, notifying when it changes. Called by the runtime.
    void setStatus(TrackableStatus status);
    // Taken from its trackable (being destroyed): no status reaches it any more.
    void detach() { detached_ = true; }
    bool detached() const { return detached_; }

private:
    TrackableStatus status_ = TrackableStatus::NoPose;
    TargetPose pose_;
    bool detached_ = false;
};

} // namespace engine::ar
