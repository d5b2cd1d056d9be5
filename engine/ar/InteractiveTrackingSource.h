#pragma once
// Tracking from the keyboard, for the desktop player without a camera: a key toggles
// a target between tracked and out of view, as if its print were held in front of
// the camera and taken away.
//   1 ... 9     toggles the first to ninth of the key targets: the targets the screen
//               offers (the current room's, see offer()), else those of the active
//               datasets
//   Tab         selects the next key target; Space toggles the selected one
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

    // A target the screen shows, with the label it shows it by ("Départ"). The offers
    // made between two updates are the next update's key targets, in the order they
    // were made; an update with none made goes back to the active datasets' targets.
    struct Offer {
        std::string target;
        std::string label;
    };
    void offer(const std::string& target, const std::string& label);
    // The key targets among `active`: the offered ones that are active, in their
    // order, or all of `active` when none is offered.
    std::vector<Offer> keyTargets(const std::vector<const Trackable*>& active) const;

private:
    std::vector<Offer> offers_;  // since the last update
    std::vector<Offer> offered_; // those of the last update
    std::set<std::string> inView_;
    std::vector<std::string> takenAway_; // since the last update
    std::string selected_;
};

} // namespace engine::ar
