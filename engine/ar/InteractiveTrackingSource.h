#pragma once
// Tracking from the keyboard, for the desktop player without a camera: a key toggles
// a target between tracked and out of view, as if its print were held in front of
// the camera and taken away.
//   1 ... 9     toggles the first to ninth target of the active datasets
//   Tab         selects the next target; Space toggles the selected one
// Front ends may also call toggle() (a click on a target's label). Each change is
// written to the log so the user sees what the camera "sees". A target in view is
// reported every frame, one taken away once: the keyboard then says nothing more of
// it, so it never holds a target lost against another source (the camera) that sees it.

#include "engine/ar/TrackingSource.h"

#include <set>
#include <string>
#include <vector>

namespace engine::ar {

class InteractiveTrackingSource : public TrackingSource {
public:
    // The world's interactive source, added to its runtime on first use.
    static InteractiveTrackingSource& of(World& world);

    const char* name() const override { return "interactive"; }
    void update(TrackingSink& sink, float dt) override;

    // Tracked when it was out of view, out of view when it was seen.
    void toggle(World& world, const std::string& target);
    bool inView(const std::string& target) const;
    const std::string& selected() const { return selected_; }

private:
    std::set<std::string> inView_;
    std::vector<std::string> takenAway_; // since the last update
    std::string selected_;
};

} // namespace engine::ar
