#include "frontend/Report.h"

#include "engine/content/Pack.h"

#include <ostream>

namespace frontend {

namespace {

// A problem of the pack, its place relative to the pack's folder (a place that is a
// source of the pack's objects begins with the folder already).
std::string packLine(const std::string& pack, const LoadError& e) {
    std::string prefix = pack;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    prefix += "/";
    return (e.where.empty() || e.where == pack || e.where.starts_with(prefix) ? "" : prefix) +
           e.text();
}

} // namespace

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void printWarnings(std::ostream& err, const std::string& pack,
                   const std::vector<LoadError>& warnings) {
    for (auto& w : warnings)
        err << packLine(pack, {w.where, "warning: " + w.message}) << '\n';
}

void printErrors(std::ostream& err, const std::string& pack,
                 const std::vector<LoadError>& packErrors,
                 const std::vector<LoadError>& scriptErrors,
                 const std::vector<LoadError>& warnings) {
    for (auto& e : packErrors)
        err << packLine(pack, e) << '\n';
    for (auto& e : scriptErrors)
        err << e.text() << '\n';
    printWarnings(err, pack, warnings);
    err << counted(packErrors.size() + scriptErrors.size(), "error", "errors")
        << (warnings.empty() ? "" : ", " + counted(warnings.size(), "warning", "warnings")) << '\n';
}

} // namespace frontend
