/*
 * Turns status changes of the image target on the same object into found and lost calls. start
 * subscribes to the behaviour's statusChanged and remembers the behaviour; onDestroy undoes both.
 * In between, onTrackableStatusChanged drops changes that don't cross between found and lost and
 * passes the others to the virtual hooks, whose default shows or hides the object's direct
 * children.
 */
#include "engine/ar/TrackableEventHandler.h"

#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"

namespace engine::ar {

void TrackableEventHandler::start() {
    auto* b = getComponent<ImageTargetBehaviour>();
    if (!b) {
        // Looks up the registered type of the actual object, so that a subclass is logged under
        // its own name.
        const auto* type = content::Registry::instance().typeOf(*this);
        world().log().error(
            cat(type ? type->name : std::string("TrackableEventHandler"), " '", object().name(),
                "': no ImageTargetBehaviour on the object, the target is never found"));
        return;
    }
    trackable_ = b;
    b->statusChanged.add(this, &TrackableEventHandler::onTrackableStatusChanged);
}

void TrackableEventHandler::onDestroy() {
    // trackable_ is empty when start found no behaviour, so there may be nothing to unsubscribe
    // from.
    if (auto* b = trackable_.get())
        b->statusChanged.removeLast(this, &TrackableEventHandler::onTrackableStatusChanged);
    trackable_.reset();
}

std::string TrackableEventHandler::trackableName() const {
    auto* b = trackable_.get();
    return b ? b->trackableName() : std::string();
}

void TrackableEventHandler::onTrackableStatusChanged(TrackableStatus previous,
                                                     TrackableStatus current) {
    // One appearance is one found: a change between two found statuses (detected ->
    // tracked -> extended tracked) or between two lost ones calls nothing.
    if (isFound(current) == isFound(previous))
        return;
    if (isFound(current))
        targetFound();
    else
        targetLost();
}

void TrackableEventHandler::targetFound() {
    for (Transform* child : transform().children())
        child->object().setActive(true);
}

void TrackableEventHandler::targetLost() {
    // Only the children are switched; the object carrying this component is left as it is.
    for (Transform* child : transform().children())
        child->object().setActive(false);
}

ROOMQUEST_REGISTER(TrackableEventHandler, "TrackableEventHandler") {}

} // namespace engine::ar
