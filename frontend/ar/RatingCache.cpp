/*
 * Gives the ratings of a set of target pictures, from a JSON file in the user's cache folder when
 * it holds them and otherwise by measuring with the vision module and storing the result. Two keys
 * decide what counts as the same: the file's name comes from the module file's size and time and
 * the limits, and the key of a set inside it from each picture's name, width and bytes. A replaced
 * module, another limit or an edited picture therefore leads to a new measurement without any
 * clearing. Trouble with reading or writing the cache costs only time, as the ratings are then
 * measured again.
 */
#include "frontend/ar/RatingCache.h"

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "frontend/ar/VisionModule.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace engine::ar {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What the rating limits are, as part of the cache file's name.
std::string limitsKey(const RatingLimits& l) {
    // The dashes keep neighbouring numbers apart: 1 and 12 give "1-12", 11 and 2 give "11-2". A
    // new limit that affects ratings must be added here, or ratings measured under another value
    // would be returned.
    return cat(l.minKeypoints, "-", l.grid, "-", l.minCoverage, "-", l.ratio, "-", l.similarShare,
               "-", l.probeSizes, "-", l.minDistance);
}

// The cache file for this vision module and these limits; empty when there is none.
fs::path cacheFile(const RatingLimits& limits, std::string& error) {
    fs::path folder = ratingCacheFolder();
    fs::path module = visionModuleFile(error);
    if (folder.empty() || module.empty())
        return {};
    struct stat st {};
    // Size and modification time, down to the nanosecond, stand for the module's contents, which
    // spares reading the whole file on each call.
    if (::stat(module.c_str(), &st) != 0) {
        error = cat("vision support not installed: ", module.string(), " is missing");
        return {};
    }
    const std::string key =
        cat(static_cast<long long>(st.st_size), "-", static_cast<long long>(st.st_mtim.tv_sec), ".",
            static_cast<long long>(st.st_mtim.tv_nsec), "-", limitsKey(limits));
    // std::hash may differ between standard libraries. That is harmless for a file name: another
    // value only means a cache miss.
    return folder / cat(std::hex, std::hash<std::string>{}(key), ".json");
}

// A target by what its rating is measured from: its name, printed width and a hash of
// its picture's bytes. Empty when the picture cannot be read.
std::string targetKey(const RatedImage& image) {
    std::string bytes, ignored;
    if (readRegularFile(image.file, bytes, ignored) != FileRead::Ok)
        return {};
    // std::dec is needed because std::hex stays in force: a length of 255 would otherwise be
    // written as ff. The length also keeps apart pictures of different size whose hashes happen to
    // agree.
    return cat(image.name, "@", image.printedWidth, ":", std::hex, std::hash<std::string>{}(bytes),
               "-", std::dec, bytes.size());
}

// The limit holds for one cache file, so each pairing of module and limits has its own sixteen
// sets.
constexpr size_t kSetsKept = 16;

// The kept sets, most recent first: [{"key": ..., "ratings": [...]}].
json readCache(const fs::path& file) {
    // Whatever goes wrong here gives an empty list, so a damaged file acts like a missing one and
    // is replaced by the next write.
    std::string text, ignored;
    if (file.empty() || readRegularFile(file, text, ignored) != FileRead::Ok)
        return json::array();
    content::JsonTextError bad;
    json doc = content::parseJsonText(text, bad).value_or(json());
    if (!doc.is_object() || !doc.contains("sets") || !doc["sets"].is_array())
        return json::array();
    return doc["sets"];
}

// Name and file are left out because keptRatings takes them from the request, and the error
// because only ratings without one are stored. The field names must match those in fromCache.
json toCache(const TargetRating& r) {
    json similar = json::array();
    for (auto& s : r.similar)
        similar.push_back({{"name", s.name}, {"share", s.share}});
    return {{"keypoints", r.keypoints}, {"coverage", r.coverage},
            {"weak", r.weak},           {"smallestWidth", r.smallestWidth},
            {"farthest", r.farthest},   {"near", r.near},
            {"similar", similar}};
}

// at() throws on a missing field and get() on a wrong type, and both end as false. r may then be
// partly filled, so the caller has to discard it. A field newly required here makes older entries
// fail and be measured again.
bool fromCache(const json& entry, TargetRating& r) {
    try {
        r.keypoints = entry.at("keypoints").get<int>();
        r.coverage = entry.at("coverage").get<double>();
        r.weak = entry.at("weak").get<bool>();
        r.smallestWidth = entry.at("smallestWidth").get<int>();
        r.farthest = entry.at("farthest").get<double>();
        r.near = entry.at("near").get<bool>();
        for (auto& s : entry.at("similar"))
            r.similar.push_back({s.at("name").get<std::string>(), s.at("share").get<double>()});
    } catch (const json::exception&) {
        return false;
    }
    return true;
}

// The ratings the cache holds for the set `key`, when it holds them whole.
std::optional<std::vector<TargetRating>> keptRatings(const json& sets, const std::string& key,
                                                     const std::vector<RatedImage>& images) {
    for (auto& set : sets) {
        // The object test comes first because value() throws on anything else. Ratings belong to
        // pictures by position, so the counts must agree.
        if (!set.is_object() || set.value("key", "") != key || !set.contains("ratings") ||
            !set["ratings"].is_array() || set["ratings"].size() != images.size())
            continue;
        std::vector<TargetRating> out(images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            out[i].name = images[i].name;
            out[i].file = images[i].file;
            // One bad entry rejects the whole set, and the caller measures all its pictures
            // afresh.
            if (!fromCache(set["ratings"][i], out[i]))
                return std::nullopt;
        }
        return out;
    }
    return std::nullopt;
}

} // namespace

// Only absolute paths count: a relative or empty XDG_CACHE_HOME is passed over for HOME. When
// neither serves, the empty path turns caching off.
fs::path ratingCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/')
        return fs::path(xdg) / "roomquest" / "target-ratings";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return fs::path(home) / ".cache" / "roomquest" / "target-ratings";
    return {};
}

// The module may be null as long as the cache can answer. remeasure skips the lookup but still
// stores the new ratings, and the flag in the result tells whether they were just measured.
std::optional<CachedRating> rateThroughCache(const std::vector<RatedImage>& images,
                                             const RatingLimits& limits, const VisionModule* module,
                                             bool remeasure, std::string& error) {
    std::string why;
    const fs::path file = cacheFile(limits, why);
    // The set's key; empty when a picture cannot be read (never kept then).
    std::string key = file.empty() ? std::string() : std::string("set");
    for (auto& image : images) {
        std::string one = key.empty() ? std::string() : targetKey(image);
        // Grows to something like "set", then "A@200:1f-5120" on a line of its own for each
        // picture, so the same pictures in another order are another set. Once empty it stays
        // empty, and the remaining pictures are not read.
        key = one.empty() ? std::string() : key + "\n" + one;
    }
    json sets = readCache(file);
    if (!remeasure && !key.empty())
        if (auto kept = keptRatings(sets, key, images))
            return CachedRating{std::move(*kept), false};
    // Tested only after the lookup, so that kept ratings can be returned without the module being
    // loaded.
    if (!module) {
        error = why.empty() ? "the vision module is needed to measure them" : why;
        return std::nullopt;
    }
    CachedRating result{module->rateTargets(images, limits), true};
    const bool readable = std::all_of(result.ratings.begin(), result.ratings.end(),
                                      [](const TargetRating& r) { return r.error.empty(); });
    // Ratings with an error are returned but not stored, so the next call tries those pictures
    // again.
    if (key.empty() || !readable)
        return result;
    // Kept first, the set's older entry and the oldest beyond the count dropped.
    json ratings = json::array();
    for (auto& r : result.ratings)
        ratings.push_back(toCache(r));
    // With sixteen other sets in the file, the new one takes the first place and the last falls
    // out. A cache hit returns long before this, so the order follows when sets were measured, not
    // when they were last used.
    json kept = json::array({{{"key", key}, {"ratings", ratings}}});
    for (auto& set : sets)
        if (kept.size() < kSetsKept && set.is_object() && set.value("key", "") != key)
            kept.push_back(set);
    std::error_code ec;
    // A folder that cannot be made, or a failed write, is passed over in silence because the
    // ratings are already in hand.
    fs::create_directories(file.parent_path(), ec);
    std::string ignored;
    if (!ec)
        writeFileAtomically(file, json{{"sets", kept}}.dump(), ignored);
    return result;
}

} // namespace engine::ar
