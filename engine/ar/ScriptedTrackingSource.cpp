/*
 * Repeats the status held for each name to the sink on every update, and warns once about a found
 * name the sink refuses.
 */
#include "engine/ar/ScriptedTrackingSource.h"

#include "engine/ar/ArRuntime.h"
#include "engine/scene/World.h"

namespace engine::ar {

ScriptedTrackingSource& ScriptedTrackingSource::of(World& world) {
    return runtime(world).source<ScriptedTrackingSource>();
}

void ScriptedTrackingSource::set(const std::string& target, TrackableStatus status) {
    held_[target] = status;
    // Setting a name again, even to the same status, allows a new warning.
    warned_.erase(target);
}

void ScriptedTrackingSource::clear() {
    // Entries are set to NoPose and not erased, so the next update still reports the loss.
    for (auto& [name, status] : held_)
        status = TrackableStatus::NoPose;
}

TrackableStatus ScriptedTrackingSource::status(const std::string& target) const {
    auto it = held_.find(target);
    return it == held_.end() ? TrackableStatus::NoPose : it->second;
}

void ScriptedTrackingSource::update(TrackingSink& sink, float /*dt*/) {
    for (auto& [name, status] : held_) {
        if (sink.report(name, status) || warned_.count(name))
            continue;
        // Marked for NoPose too, which stays silent; set() removes the mark, so a later found
        // status can still warn.
        warned_.insert(name);
        if (status != TrackableStatus::NoPose)
            sink.world().log().warning(cat("AR: no active image target is named '", name, "'"));
    }
}

} // namespace engine::ar
