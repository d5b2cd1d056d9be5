// The printed targets a pack's datasets hold, read as the AR runtime reads them: for
// `roomquest targets`, the checks and the script's target steps (PackTargets.h).

#include "frontend/ar/PackTargets.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/DataSet.h"
#include "engine/content/JsonText.h"
#include "engine/content/Suggest.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine::ar {

using content::PackFiles;
using nlohmann::json;

// The dataset manifests the pack's project file lists under "imageTargets"
// (pack-relative). False with `error` naming the file and what is wrong.
bool packManifests(const PackFiles& files, std::vector<std::string>& out, std::string& error) {
    std::string text;
    if (!files.read("project.json", text, error)) {
        error = "project.json: " + error;
        return false;
    }
    content::JsonTextError bad;
    // Text that does not parse becomes a null value and so fails the same object test as valid
    // JSON of another kind, such as a list.
    json project = content::parseJsonText(text, bad).value_or(json());
    if (!project.is_object()) {
        error = "project.json: not a JSON object (roomquest check tells more)";
        return false;
    }
    if (!project.contains("imageTargets")) {
        error = "project.json: the pack lists no dataset under \"imageTargets\"";
        return false;
    }
    // A copy, so that a single text can be wrapped as a list of one ("a.json" becomes ["a.json"])
    // while project keeps the shape the author wrote, which the message below needs.
    json entries = project["imageTargets"];
    if (!entries.is_array())
        entries = json::array({entries});
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_string()) {
            // The path follows the written shape: a wrong third entry of a list is named
            // /imageTargets/2, a lone wrong value just /imageTargets.
            error =
                cat("project.json: /imageTargets", project["imageTargets"].is_array() ? "/" : "",
                    project["imageTargets"].is_array() ? std::to_string(i) : "",
                    ": expected a file, folder or pattern (a text)");
            return false;
        }
        auto found = files.expand(entries[i].get<std::string>(), error);
        // Failure is told by the text in error alone, not by an empty result, so callers should
        // pass in an empty string.
        if (!error.empty()) {
            error = "project.json: /imageTargets: " + error;
            return false;
        }
        // Appended in the order of the entries, without removing duplicates: a manifest found by
        // two entries is listed, and later loaded, twice.
        out.insert(out.end(), found.begin(), found.end());
    }
    // Judged over all entries together: one that expands to nothing without an error passes as
    // long as another finds a manifest. This also counts on out being empty at the call.
    if (out.empty()) {
        error = "project.json: /imageTargets matches no dataset manifest";
        return false;
    }
    return true;
}

// Loads the datasets in a throwaway World, because a DataSet needs an AR runtime and that is
// reached through a world. The first manifest that fails ends the work, with the targets of
// earlier ones still in out, and both ways out shut the world down.
bool loadPackTargets(const PackFiles& files, const std::vector<std::string>& manifests,
                     std::vector<PackTarget>& out, std::string& error) {
    World world;
    for (auto& m : manifests) {
        DataSet dataSet(runtime(world));
        if (!dataSet.load((files.root() / m).string(), StorageType::Absolute)) {
            error = dataSet.error();
            std::string full = (files.root() / m).string();
            // Turns a leading full path into the pack-relative one: with the pack in /p,
            // "/p/a.json: bad" becomes "a.json: bad". A message that starts otherwise is left
            // alone.
            if (error.rfind(full, 0) == 0)
                error = m + error.substr(full.size());
            world.shutdown();
            return false;
        }
        for (auto* t : dataSet.trackables())
            out.push_back({m, {t->name, t->image, t->width, {}}});
    }
    world.shutdown();
    return true;
}

// The targets of every dataset the pack lists; nothing when it lists none or one does
// not load.
std::optional<std::vector<PackTarget>> readPackTargets(const std::string& folder) {
    PackFiles files(folder);
    std::vector<std::string> manifests;
    std::vector<PackTarget> targets;
    std::string error;
    // The order matters, as each step feeds the next. The reason for a failure is dropped here; a
    // caller that wants to show it calls the two functions itself.
    if (!files.valid() || !packManifests(files, manifests, error) ||
        !loadPackTargets(files, manifests, targets, error))
        return std::nullopt;
    return targets;
}

// No value means the datasets could not be read, an empty list that they hold no target. The
// checks skip the first case, but in the second every name is unknown.
std::optional<std::vector<std::string>> packTargetNames(const std::string& folder) {
    auto targets = readPackTargets(folder);
    if (!targets)
        return std::nullopt;
    std::vector<std::string> names;
    for (auto& t : *targets)
        names.push_back(t.target.name);
    return names;
}

// An empty result means the name is known; the comparison is exact, so case counts.
std::string unknownTarget(const std::string& name, const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), name) != names.end())
        return {};
    std::string all;
    for (auto& n : names)
        all += (all.empty() ? "" : ", ") + n;
    // The hint joins the list inside the brackets, as in "(the targets: stones, chips; did you
    // mean 'chips'?)" for the name "chip", if closestName picks that one.
    if (std::string near = content::closestName(name, names); !near.empty())
        all += "; did you mean '" + near + "'?";
    return "no target of the pack's datasets is named '" + name +
           "' (the targets: " + (all.empty() ? "none" : all) + ")";
}

} // namespace engine::ar
