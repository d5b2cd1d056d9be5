#pragma once
// The base of components that react to their image target being found or lost. At
// its first frame it finds the ImageTargetBehaviour on its own object and follows its
// status changes until it is destroyed: a change from a lost status to detected,
// tracked or extended tracked calls targetFound, a change back to a lost status
// targetLost. A change between two found statuses calls neither, so that one
// appearance of the target is one found.
//
// The base's own reaction shows the object's children when found and hides them when
// lost; subclasses replace it by overriding both.

#include "engine/ar/ArTypes.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine::ar {

class TrackableEventHandler : public Component {
public:
    void start() override;
    void onDestroy() override;

    // The followed target's name; empty when there is none.
    std::string trackableName() const;
    ImageTargetBehaviour* trackable() const { return trackable_.get(); }

    void onTrackableStatusChanged(TrackableStatus previous, TrackableStatus current);

protected:
    virtual void targetFound();
    virtual void targetLost();

private:
    Ref<ImageTargetBehaviour> trackable_;
};

} // namespace engine::ar
