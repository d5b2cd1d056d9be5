#pragma once
// The targets' ratings (engine/ar/TargetRating.h) measured before, kept in the user's
// cache folder ($XDG_CACHE_HOME/roomquest/target-ratings, else
// ~/.cache/roomquest/target-ratings), so that `roomquest check` of a pack whose target
// pictures did not change measures nothing and loads no vision module.
//
// A rating is kept for its whole set of targets: a target's smallest print is measured
// against the others (a look-alike competes), so a changed picture changes what its
// neighbours measure too. It is found again by what it was measured from: the vision
// module file (its size and time: a module built again is a new recogniser), the
// rating limits, and each target's name, printed width and picture content (a hash of
// its bytes). A set with a picture that cannot be read is measured (and its error
// reported) every time. A cache file that cannot be read or parsed is taken as empty
// and written anew; one that cannot be written costs the next check its time only.
// The last 16 sets measured are kept.

#include "engine/ar/TargetRating.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::ar {

struct VisionModule;

struct CachedRating {
    std::vector<TargetRating> ratings; // in the images' order
    bool measured = false;             // by the module, this time
};

// Rates `images` through the cache. `module` measures them when the cache does not hold
// them (or `remeasure` asks for it); with `module` null, only what the cache holds is
// given. `error` tells why nothing is given.
std::optional<CachedRating> rateThroughCache(const std::vector<RatedImage>& images,
                                             const RatingLimits& limits, const VisionModule* module,
                                             bool remeasure, std::string& error);

// The folder the cache files are in; empty when the user has none (no HOME).
std::filesystem::path ratingCacheFolder();

} // namespace engine::ar
