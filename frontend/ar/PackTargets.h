#pragma once
// The targets of the pack's datasets, for `roomquest targets` and the checks (the
// names alone: engine/ar/PackTargets.h).

#include "engine/ar/PackTargets.h"
#include "engine/ar/TargetSheet.h"
#include "engine/content/PackFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ar {

// The dataset manifests the pack's project file lists under "imageTargets"
// (pack-relative). False with `error` naming the file and what is wrong.
bool packManifests(const content::PackFiles& files, std::vector<std::string>& out,
                   std::string& error);

// The targets of the pack's datasets, each manifest loaded as the AR runtime loads it.
struct PackTarget {
    std::string manifest; // pack-relative
    SheetTarget target;
};

bool loadPackTargets(const content::PackFiles& files, const std::vector<std::string>& manifests,
                     std::vector<PackTarget>& out, std::string& error);

// The targets of every dataset the pack lists; nothing when it lists none or one does
// not load.
std::optional<std::vector<PackTarget>> readPackTargets(const std::string& folder);

} // namespace engine::ar
