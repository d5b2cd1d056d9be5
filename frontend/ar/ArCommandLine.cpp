// What the AR layer adds to the roomquest command line: the --network option of the
// runner and the player, and the script step that puts a printed target in front of
// the (scripted) camera.

#include "engine/ar/ArTypes.h"
#include "engine/ar/InteractiveTrackingSource.h"
#include "engine/ar/PackTargets.h"
#include "engine/ar/ScriptedTrackingSource.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "frontend/Script.h"

namespace engine::ar {

namespace {

using content::Session;
using content::StepAction;
using content::StepReader;

// An empty result accepts the value, any other text is the complaint. applyNetwork tells only
// "auto" and "online" apart and takes whatever else it gets as offline, so a word newly accepted
// here needs a branch there as well.
std::string checkNetwork(const std::string& v) {
    return v == "auto" || v == "offline" || v == "online" ? std::string()
                                                          : "expected auto, offline or online";
}

// auto: the runner takes the machine's state once, at the start, and its script may
// change it; the player follows the machine's interfaces all along. offline and
// online hold whatever the machine says.
void applyNetwork(Session& s, const std::string& v) {
    constexpr auto kOnline = NetworkReachability::ReachableViaLocalAreaNetwork;
    constexpr auto kOffline = NetworkReachability::NotReachable;
    Log& log = s.world.log();
    // A session with its own device has a plain reachability field, written once here and left for
    // later steps to change. Without one, the world's device is used if it is a DesktopDevice; a
    // device of another kind keeps its state and nothing is logged.
    if (s.device) {
        if (v == "auto") {
            // This DesktopDevice lives only to be asked for the machine's state. The session keeps
            // its own device and takes over the answer.
            DesktopDevice machine;
            s.device->reachability = machine.internetReachability();
            log.info(cat("roomquest: network auto: ", s.device->reachability == kOffline
                                                          ? "offline (no network interface is up)"
                                                          : "online (a network interface is up)"));
        } else {
            s.device->reachability = v == "online" ? kOnline : kOffline;
            log.info(cat("roomquest: network ", v));
        }
    } else if (auto* desktop = dynamic_cast<DesktopDevice*>(&s.world.device())) {
        // An empty forcedReachability lets the machine's state through. Copying the present state
        // into it for auto would freeze the player at that moment, so auto clears it instead.
        if (v == "auto")
            desktop->forcedReachability.reset();
        else
            desktop->forcedReachability = v == "online" ? kOnline : kOffline;
    }
}

// Shared by the check after loading and by the step when it runs, so both give the same
// explanation.
std::string noArScene(const std::string& target) {
    return "arTarget '" + target + "' does nothing: the pack's build has no scene at build index " +
           std::to_string(kArSceneBuildIndex) +
           ", the AR scene, whose load starts the tracking of the dataset (give the notice "
           "scene index 0, the experience 1 and the AR scene 2)";
}

// Works in two stages: the step's text is read and judged now, and the returned action sets the
// status when the script reaches it. A null action means the step could not be read.
StepAction targetStep(StepReader& r) {
    std::string target, status = "tracked";
    bool ok = r.text("target", target);
    r.text("status", status, false);
    // "lost" is this step's own word and becomes NoPose before statusFromName is asked. A word
    // that lookup does not know leaves s empty, while a step without a status keeps "tracked".
    auto s = status == "lost" ? std::optional(TrackableStatus::NoPose) : statusFromName(status);
    if (!s) {
        // The member can be dereferenced because the default is a known name: an unknown one was
        // written in the step itself.
        r.error(*r.node().member("status"),
                "unknown status '" + status +
                    "' (tracked, extended_tracked, detected, limited, no_pose or lost)");
        return nullptr;
    }
    // ok must be tested first: it tells that the target member was read, so there is a node for
    // the error to point at.
    if (ok && target.empty()) {
        r.error(*r.node().member("target"), "give the image target's name");
        return nullptr;
    }
    // Comes after the status test, so a wrong status is reported even when the target could not be
    // read.
    if (!ok)
        return nullptr;
    // A target is tracked only once the AR scene has loaded and its dataset with it;
    // a build without one never tracks any, and a name no dataset holds is never seen.
    r.checkAfterLoad(r.node(), [target](Session& session) -> std::string {
        // Without the AR scene no name could work, so this message comes alone and the name is not
        // looked up.
        if (!session.world.scenes().hasScene(kArSceneBuildIndex))
            return noArScene(target);
        // No list means the pack's datasets could not be read, which says nothing about this name,
        // so the step passes.
        if (auto names = packTargetNames(session.pack))
            if (std::string unknown = unknownTarget(target, *names); !unknown.empty())
                return "arTarget: " + unknown;
        return {};
    });
    // The action runs after the reader has done its work, so it takes copies, and the step's place
    // in the script is worked out now rather than through r later.
    return [target, status = *s, where = r.where(r.node())](Session& session) {
        // The error does not end the step: the status is still handed to the scripted source.
        if (!session.world.scenes().hasScene(kArSceneBuildIndex))
            session.world.log().error(where + ": " + noArScene(target));
        ScriptedTrackingSource::of(session.world).set(target, status);
    };
}

// Initialising this constant is what runs the registrations; its value is of no use, hence
// maybe_unused.
[[maybe_unused]] const bool registered = [] {
    content::registerOption({.name = "--network",
                             .value = "auto|offline|online",
                             .help =
                                 "the device's network: the machine's own (auto), none, or one\n"
                                 "(the experience runs only offline); check starts each scene\n"
                                 "with it as run would",
                             .commands = {"run", "play", "check"},
                             .defaultValue = "auto",
                             .check = checkNetwork,
                             .afterLoad = applyNetwork});
    content::registerOption(
        {.name = "--ar-targets",
         .value = "keys|script",
         .help = "what the AR camera sees: targets toggled from the keyboard (1-9, Tab and\n"
                 "Space) or only the script's arTarget steps",
         .commands = {"play"},
         .defaultValue = "keys",
         .check =
             [](const std::string& v) {
                 return v == "keys" || v == "script" ? std::string()
                                                     : std::string("expected keys or script");
             },
         .afterLoad =
             [](Session& s, const std::string& v) {
                 // Only "keys" asks for the interactive source. The call's result is dropped, as
                 // it is made for its effect on the world.
                 if (v != "keys")
                     return;
                 InteractiveTrackingSource::of(s.world);
                 s.world.log().info("roomquest: printed targets from the keyboard: 1-9 toggle the "
                                    "first nine, Tab selects the next, Space toggles it");
             }});
    content::registerStepKind(
        {"arTarget", "target, status (tracked)",
         "a printed target comes into view (tracked...) or goes (lost...) until the next one",
         targetStep});
    return true;
}();

} // namespace

} // namespace engine::ar
