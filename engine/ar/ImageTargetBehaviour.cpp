/*
 * Applies a tracking status to an image-target component and registers its content fields.
 * Repeated reports of the same status stop early, so the log and the callbacks see only changes.
 */
#include "engine/ar/ImageTargetBehaviour.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine::ar {

void ImageTargetBehaviour::setStatus(TrackableStatus status) {
    if (detached_ || status == status_)
        return;
    TrackableStatus previous = status_;
    status_ = status;
    world().log().info(cat("target '", targetName, "': ", statusName(status)));
    // Cleared before the callbacks run, so a listener told of a loss finds no stale pose.
    if (!isFound(status))
        pose_ = {};
    Log& log = world().log();
    if (log.tracing())
        log.trace("target",
                  "'" + targetName + "' " + statusName(previous) + " -> " + statusName(status));
    statusChanged.invoke(previous, status);
}

ROOMQUEST_REGISTER(ImageTargetBehaviour, "ImageTargetBehaviour") {
    t.field("targetName", &ImageTargetBehaviour::targetName);
    t.field("statusChanged", &ImageTargetBehaviour::statusChanged);
}

} // namespace engine::ar
