/*
 * Keeps the list of active datasets and decides which target names are live. A dataset joins only
 * when it is loaded and none of its names is held already, so a lookup by name has a single
 * answer. Stopping and deactivating both tell the runtime to lose the targets by name. Stopping
 * leaves the list alone, so a later start goes on with the same datasets.
 */
#include "engine/ar/ImageTracker.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/DataSet.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine::ar {

bool ImageTracker::start() {
    if (runtime_.initState() != InitState::Initialised) {
        runtime_.world().log().warning(
            "AR: the image tracker cannot start before the runtime is initialised");
        return false;
    }
    running_ = true;
    return true;
}

void ImageTracker::stop() {
    if (!running_)
        return;
    // Cleared before the losses go out, so code they run already sees a stopped tracker.
    running_ = false;
    for (const Trackable* t : activeTargets())
        runtime_.lose(t->name);
}

bool ImageTracker::isActive(const DataSet& dataSet) const {
    return std::find(active_.begin(), active_.end(), &dataSet) != active_.end();
}

bool ImageTracker::activateDataSet(DataSet& dataSet) {
    auto refuse = [&](const std::string& why) {
        runtime_.world().log().warning(
            cat("AR: dataset '", dataSet.path(), "' not activated: ", why));
        return false;
    };
    if (!dataSet.isLoaded())
        return refuse("it is not loaded");
    if (isActive(dataSet))
        return refuse("it is already active");
    for (const Trackable* t : dataSet.trackables())
        if (findActive(t->name))
            return refuse(cat("target '", t->name, "' is in an active dataset already"));
    // Reached only after every name was checked, so a refusal leaves the list unchanged. Just the
    // pointer is kept: the dataset must outlive its stay here.
    active_.push_back(&dataSet);
    return true;
}

bool ImageTracker::deactivateDataSet(DataSet& dataSet) {
    auto it = std::find(active_.begin(), active_.end(), &dataSet);
    if (it == active_.end())
        return false;
    // Erased first, so findActive() no longer knows these names while they are being lost.
    active_.erase(it);
    for (const Trackable* t : dataSet.trackables())
        runtime_.lose(t->name);
    return true;
}

std::vector<const Trackable*> ImageTracker::activeTargets() const {
    std::vector<const Trackable*> out;
    for (DataSet* d : active_)
        for (Trackable* t : d->trackables())
            out.push_back(t);
    return out;
}

const Trackable* ImageTracker::findActive(std::string_view name) const {
    for (DataSet* d : active_)
        for (Trackable* t : d->trackables())
            if (t->name == name)
                return t;
    return nullptr;
}

} // namespace engine::ar
