/*
 * Turns the names content writes into checked paths below one folder, and lists or reads the files
 * behind them. resolve() is the core: it checks a path's text, follows its links on the disk and
 * refuses a result outside root_. read() and resolveFile() add a regular-file test, while expand()
 * walks folders with filesBelow(), matches patterns and passes each name it keeps through
 * resolve(). root_ is fixed by the constructor; found_ is shared between threads under mutex_.
 */
#include "engine/content/PackFiles.h"

#include "engine/core/RegularFile.h"

#include <algorithm>
#include <fnmatch.h>
#include <system_error>

namespace engine::content {

namespace fs = std::filesystem;

namespace {

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?[") != std::string::npos;
}

std::vector<std::string> splitPath(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        std::string part =
            s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Dropping empty and "." parts makes "a//./b/" the same list as "a/b"; ".." is kept so
        // that checkForm() can find it.
        if (!part.empty() && part != ".")
            out.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return out;
}

// Matches path segments against pattern segments; "**" stands for any number of them.
bool matchSegments(const std::vector<std::string>& pat, size_t pi,
                   const std::vector<std::string>& path, size_t si) {
    if (pi == pat.size())
        return si == path.size();
    if (pat[pi] == "**") {
        for (size_t k = si; k <= path.size(); ++k)
            if (matchSegments(pat, pi + 1, path, k))
                return true;
        return false;
    }
    if (si == path.size())
        return false;
    // FNM_PERIOD keeps "*" from matching a name that begins with '.', unless the pattern writes
    // the dot itself.
    if (fnmatch(pat[pi].c_str(), path[si].c_str(), FNM_PERIOD) != 0)
        return false;
    return matchSegments(pat, pi + 1, path, si + 1);
}

// Checks the form of a relative path; empty when fine.
std::string checkForm(const std::string& relative) {
    if (relative.empty())
        return "empty path";
    if (relative.find('\\') != std::string::npos)
        return "path '" + relative + "' uses '\\': write paths with '/'";
    if (relative.front() == '/' || fs::path(relative).is_absolute())
        return "absolute path '" + relative + "': paths are relative to the pack";
    for (auto& part : splitPath(relative))
        if (part == "..")
            return "path '" + relative + "' leaves the pack";
    return {};
}

std::string generic(const fs::path& p) {
    return p.generic_string();
}

} // namespace

PackFiles::PackFiles(const std::string& root) {
    std::error_code ec;
    // The root is made canonical because inside() compares text: a link in the root's own path
    // would make its files look foreign. On failure root_ stays empty, which valid() reports.
    fs::path p = fs::canonical(fs::path(root), ec);
    if (!ec && fs::is_directory(p, ec))
        root_ = p;
}

bool PackFiles::inside(const fs::path& canonical) const {
    // Works on text alone, so both paths must be canonical. With root "/p", "/p/a" gives "a" and
    // "/q/a" gives "../q/a". Looking at the first part, not at a string prefix, keeps "/p2"
    // outside "/p".
    auto rel = canonical.lexically_relative(root_);
    if (rel.empty())
        return false;
    auto first = *rel.begin();
    return first != ".." && !rel.is_absolute();
}

std::optional<fs::path> PackFiles::resolve(const std::string& relative, std::string& error,
                                           bool mustExist) const {
    if (std::string e = checkForm(relative); !e.empty()) {
        error = e;
        return std::nullopt;
    }
    {
        // The lock covers the map but not the disk calls below, so two threads may look up one
        // path at once; emplace() then keeps the first result. The key is the spelling as written.
        std::lock_guard lock(mutex_);
        if (auto it = found_.find(relative); it != found_.end())
            return it->second;
    }
    fs::path p = root_ / fs::path(relative);
    std::error_code ec;
    bool exists = fs::exists(p, ec);
    // exists() follows links and is_symlink() does not, so this pair means a link without a
    // target. It is tested even when mustExist is false, as weakly_canonical() would keep the
    // link's own name and leave its target unchecked.
    if (!exists && fs::is_symlink(p, ec)) {
        error = "path '" + relative + "' is a broken symbolic link";
        return std::nullopt;
    }
    if (!exists && mustExist) {
        error = "missing file '" + relative + "'";
        return std::nullopt;
    }
    fs::path c = exists ? fs::canonical(p, ec) : fs::weakly_canonical(p, ec);
    if (ec) {
        error = "cannot read '" + relative + "': " + ec.message();
        return std::nullopt;
    }
    if (c != root_ && !inside(c)) {
        error = "path '" + relative + "' leaves the pack (through a symbolic link)";
        return std::nullopt;
    }
    if (exists) {
        std::lock_guard lock(mutex_);
        found_.emplace(relative, c);
    }
    return c;
}

std::vector<std::string> PackFiles::filesBelow(const fs::path& folder, bool jsonOnly) const {
    std::vector<std::string> out;
    std::error_code ec;
    // Linked folders are not walked (a link may lead out of the pack or in a circle);
    // name a file behind one explicitly and it is checked like any other path.
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string name = p.filename().string();
        if (!name.empty() && name.front() == '.') {
            if (it->is_directory(ec))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec))
            continue;
        if (jsonOnly && p.extension() != ".json")
            continue;
        // Names are relative to root_, not to `folder`, so `folder` must begin with root_. The
        // order is whatever the disk gives; expand() sorts it.
        out.push_back(generic(p.lexically_relative(root_)));
    }
    return out;
}

std::vector<std::string> PackFiles::expand(const std::string& entry, std::string& error) const {
    std::vector<std::string> out;
    if (!hasWildcard(entry)) {
        auto abs = resolve(entry, error);
        if (!abs)
            return {};
        std::error_code ec;
        if (fs::is_directory(*abs, ec)) {
            // Walks the path as written, not *abs: behind a linked folder the canonical path has
            // another name, and the results would no longer begin with the entry.
            out = filesBelow(root_ / fs::path(entry), true);
        } else {
            out.push_back(generic(fs::path(entry).lexically_normal()));
        }
        // Every file below a folder is checked too: a linked file may lead out.
        for (auto& f : out)
            if (!resolve(f, error))
                return {};
        sortByFileName(out);
        return out;
    }
    if (std::string e = checkForm(entry); !e.empty()) {
        error = e;
        return {};
    }
    auto pattern = splitPath(entry);
    // The folders before the first wildcard are walked; they must exist.
    std::string base;
    size_t fixed = 0;
    while (fixed + 1 < pattern.size() && !hasWildcard(pattern[fixed]))
        base += (base.empty() ? "" : "/") + pattern[fixed++];
    fs::path baseAbs = root_;
    if (!base.empty()) {
        auto abs = resolve(base, error);
        if (!abs)
            return {};
        baseAbs = root_ / fs::path(base);
    }
    for (auto& f : filesBelow(baseAbs, false)) {
        auto segments = splitPath(f);
        bool match = matchSegments(pattern, 0, segments, 0);
        // A pattern naming folders takes the .json files below them.
        for (size_t k = segments.size() - 1; !match && k > 0 && f.ends_with(".json"); --k)
            match = matchSegments(
                pattern, 0, std::vector<std::string>(segments.begin(), segments.begin() + k), 0);
        if (!match)
            continue;
        if (!resolve(f, error))
            return {};
        out.push_back(f);
    }
    sortByFileName(out);
    return out;
}

bool PackFiles::read(const std::string& relative, std::string& text, std::string& error) const {
    auto abs = resolve(relative, error);
    if (!abs)
        return false;
    std::string problem;
    if (readRegularFile(*abs, text, problem) != FileRead::Ok) {
        error = "'" + relative + "' " + problem;
        return false;
    }
    return true;
}

std::optional<fs::path> PackFiles::resolveFile(const std::string& relative,
                                               std::string& error) const {
    auto abs = resolve(relative, error);
    if (!abs)
        return std::nullopt;
    std::error_code ec;
    if (auto type = fs::status(*abs, ec).type(); type != fs::file_type::regular) {
        error = "'" + relative + "' is " + fileTypeName(type) + ", not a regular file";
        return std::nullopt;
    }
    return abs;
}

void PackFiles::sortByFileName(std::vector<std::string>& files) {
    auto key = [](const std::string& f) {
        size_t slash = f.rfind('/');
        // The full path breaks ties between equal file names: "b/10.json" comes before "a/20.json"
        // but after "a/10.json". It also puts equal paths side by side, which unique() needs.
        return std::make_pair(slash == std::string::npos ? f : f.substr(slash + 1), f);
    };
    std::stable_sort(files.begin(), files.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    files.erase(std::unique(files.begin(), files.end()), files.end());
}

} // namespace engine::content
