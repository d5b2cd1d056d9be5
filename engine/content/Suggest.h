#pragma once
// "Did you mean": the name a misspelt one most likely stands for, for messages that
// name what content wrote and what exists.

#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

// Letters changed, added or taken away between two names, case aside.
size_t editDistance(std::string_view a, std::string_view b);
// The name of `names` nearest to `name`, when near enough to be a slip (about a
// third of its letters); empty when none is.
std::string closestName(std::string_view name, const std::vector<std::string>& names);
// " (did you mean 'X'?)" for closestName, or empty.
std::string didYouMean(std::string_view name, const std::vector<std::string>& names);
// "a, b, c", or "none", for messages that list what exists.
std::string joinNames(const std::vector<std::string>& names);

} // namespace engine::content
