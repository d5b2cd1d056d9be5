/*
 * Simulates a camera by turning key presses into tracking reports. Screens make offers and front
 * ends may call toggle() between updates; update() then takes the offers over, handles the keys
 * and reports the outcome to the sink. The set of targets in view persists from frame to frame,
 * while offers and removals are used up by one update.
 */
#include "engine/ar/InteractiveTrackingSource.h"

#include "engine/ar/ArRuntime.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine::ar {

InteractiveTrackingSource& InteractiveTrackingSource::of(World& world) {
    return runtime(world).source<InteractiveTrackingSource>();
}

bool InteractiveTrackingSource::inView(const std::string& target) const {
    return inView_.count(target) > 0;
}

void InteractiveTrackingSource::toggle(World& world, const std::string& target) {
    // insert() tells whether the name was new: if so the target has just come into view, otherwise
    // this toggle takes it away.
    bool now = inView_.insert(target).second;
    if (!now) {
        inView_.erase(target);
        takenAway_.push_back(target);
    }
    world.log().info(cat("AR camera: '", target, "' ", now ? "in view" : "out of view"));
}

void InteractiveTrackingSource::offer(const std::string& target, const std::string& label) {
    // A target offered twice keeps its first place and label.
    if (std::none_of(offers_.begin(), offers_.end(),
                     [&](const Offer& o) { return o.target == target; }))
        offers_.push_back({target, label});
}

std::vector<InteractiveTrackingSource::Offer>
InteractiveTrackingSource::keyTargets(const std::vector<const Trackable*>& active) const {
    std::vector<Offer> out;
    for (const Offer& o : offered_)
        if (std::any_of(active.begin(), active.end(),
                        [&](const Trackable* t) { return t->name == o.target; }))
            out.push_back(o);
    // Also reached when offers were made but none of them is active; the fallback entries have
    // empty labels.
    if (out.empty())
        for (const Trackable* t : active)
            out.push_back({t->name, {}});
    return out;
}

void InteractiveTrackingSource::update(TrackingSink& sink, float /*dt*/) {
    World& world = sink.world();
    Input& input = world.input();
    // The offers move over before keyTargets() reads offered_. The clear() matters because a
    // moved-from vector has no guaranteed content.
    offered_ = std::move(offers_);
    offers_.clear();
    auto targets = keyTargets(sink.activeTargets());
    if (!targets.empty()) {
        static constexpr KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                             KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6,
                                             KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
        for (size_t i = 0; i < std::size(digits) && i < targets.size(); ++i)
            if (input.getKeyDown(digits[i]))
                toggle(world, targets[i].target);
        if (input.getKeyDown(KeyCode::Tab)) {
            auto it = std::find_if(targets.begin(), targets.end(),
                                   [&](const Offer& t) { return t.target == selected_; });
            // Wraps round: with a, b, c and c selected, Tab picks a. It also picks the first when
            // nothing is selected or the selection is no longer a key target.
            selected_ = (it == targets.end() || it + 1 == targets.end()) ? targets.front().target
                                                                         : (it + 1)->target;
            world.log().info(cat("AR camera: '", selected_, "' selected"));
        }
        if (input.getKeyDown(KeyCode::Space) && !selected_.empty())
            toggle(world, selected_);
    }
    // Sent after the key handling, so a toggle made above counts in this same frame, and sent even
    // when there are no key targets.
    for (const auto& name : inView_)
        sink.report(name, TrackableStatus::Tracked);
    // A target taken away and brought back since the last update is in view again, so no loss is
    // reported for it.
    for (const auto& name : takenAway_)
        if (!inView_.count(name))
            sink.report(name, TrackableStatus::NoPose);
    takenAway_.clear();
}

} // namespace engine::ar
