/*
 * Translates states and statuses to text for messages, reads statuses back from scripts, and
 * decides which statuses count as found. The names from statusName read back through
 * statusFromName to the same value; a new status needs an entry in both and in the registered
 * table at the end.
 */
#include "engine/ar/ArTypes.h"

#include "engine/content/Registry.h"

#include <cctype>
#include <string>

namespace engine::ar {

bool isFound(TrackableStatus status) {
    return status == TrackableStatus::Detected || status == TrackableStatus::Tracked ||
           status == TrackableStatus::ExtendedTracked;
}

const char* initStateName(InitState state) {
    switch (state) {
    case InitState::NotInitialised:
        return "not initialised";
    case InitState::Initialising:
        return "initialising";
    case InitState::Initialised:
        return "initialised";
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn about a
    // case left out.
    return "not initialised";
}

const char* statusName(TrackableStatus status) {
    switch (status) {
    case TrackableStatus::NoPose:
        return "no_pose";
    case TrackableStatus::Limited:
        return "limited";
    case TrackableStatus::Detected:
        return "detected";
    case TrackableStatus::Tracked:
        return "tracked";
    case TrackableStatus::ExtendedTracked:
        return "extended_tracked";
    }
    return "no_pose";
}

std::optional<TrackableStatus> statusFromName(std::string_view name) {
    // Case and underscores do not matter: "ExtendedTracked", "extended_tracked".
    std::string key;
    // Separators are dropped and letters lowered, so "Extended-Tracked" becomes "extendedtracked".
    // The unsigned char cast is required because tolower is undefined for most negative values.
    for (char c : name)
        if (c != '_' && c != '-' && c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "nopose")
        return TrackableStatus::NoPose;
    if (key == "limited")
        return TrackableStatus::Limited;
    if (key == "detected")
        return TrackableStatus::Detected;
    if (key == "tracked")
        return TrackableStatus::Tracked;
    if (key == "extendedtracked")
        return TrackableStatus::ExtendedTracked;
    // An empty text ends here too.
    return std::nullopt;
}

ROOMQUEST_REGISTER_ENUM(TrackableStatus, "TrackableStatus",
                        {{"NO_POSE", TrackableStatus::NoPose},
                         {"LIMITED", TrackableStatus::Limited},
                         {"DETECTED", TrackableStatus::Detected},
                         {"TRACKED", TrackableStatus::Tracked},
                         {"EXTENDED_TRACKED", TrackableStatus::ExtendedTracked}});

} // namespace engine::ar
