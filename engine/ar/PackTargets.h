#pragma once
// The printed targets a pack's datasets hold, for the checks that compare the names
// content and scripts give with them.

#include <optional>
#include <string>
#include <vector>

namespace engine::ar {

// The names of the targets of the datasets the pack's project file lists under
// "imageTargets", in the manifests' order. Nothing when it lists none or one does not
// load (`roomquest check` reports that itself).
std::optional<std::vector<std::string>> packTargetNames(const std::string& folder);

// "no target of the pack's datasets is named 'x' (the targets: a, b; did you mean
// 'a'?)", or empty when `name` is one of `names`.
std::string unknownTarget(const std::string& name, const std::vector<std::string>& names);

} // namespace engine::ar
