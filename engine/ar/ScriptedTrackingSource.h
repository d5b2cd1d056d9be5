#pragma once
// Tracking by hand: what is in front of the camera is set by the runner's script or a
// test, target by target, and stays so until it is set again (a target left in view
// is found again when tracking restarts, as it would be by a camera). Reports reach
// the components at the next AR step while the tracker runs. A name that no active
// dataset holds is reported once with a warning line, so that a misspelt script step
// does not fail silently.

#include "engine/ar/TrackingSource.h"

#include <map>
#include <set>
#include <string>

namespace engine::ar {

class ScriptedTrackingSource : public TrackingSource {
public:
    // The world's scripted source, added to its runtime on first use.
    static ScriptedTrackingSource& of(World& world);

    const char* name() const override { return "scripted"; }
    void update(TrackingSink& sink, float dt) override;
    void close() override { warned_.clear(); }

    void set(const std::string& target, TrackableStatus status);
    // Every target out of view.
    void clear();
    // What the source holds for `target` (no pose when nothing was set).
    TrackableStatus status(const std::string& target) const;

private:
    std::map<std::string, TrackableStatus> held_;
    std::set<std::string> warned_;
};

} // namespace engine::ar
