#pragma once
// How the commands print a pack's problems: "place: problem" lines, each placed relative
// to the pack's folder, then a count.

#include "engine/content/Pack.h"
#include "frontend/Namespace.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace frontend {

// "3 errors", "1 warning".
std::string counted(size_t n, const char* one, const char* many);
// The warnings, apart from the errors: "place: warning: problem".
void printWarnings(std::ostream& err, const std::string& pack,
                   const std::vector<LoadError>& warnings);
// The pack's errors, the script's, the warnings, then "N errors[, M warnings]".
void printErrors(std::ostream& err, const std::string& pack,
                 const std::vector<LoadError>& packErrors,
                 const std::vector<LoadError>& scriptErrors,
                 const std::vector<LoadError>& warnings = {});

} // namespace frontend
