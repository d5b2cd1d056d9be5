/*
 * Puts a target's measured rating into one line of text for a person to read. ratingWarnings picks
 * out the ratings that are not good and sets the name before each line; describeRating builds the
 * line by adding a clause for each finding, in a fixed order, and takes its distance clause from
 * reach. Nothing is measured or kept here: the text depends on the rating and the limits passed
 * in.
 */
#include "engine/ar/TargetRating.h"

#include "engine/ar/vision/SizeProbe.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdlib>

namespace engine::ar {

namespace {

// One decimal, without the locale or the float formatting of the standard library.
std::string fixed1(double v) {
    // Rounding to whole tenths first lets a carry reach the integer part: 2.96 becomes 30 tenths
    // and prints as "3.0".
    long tenths = std::lround(v * 10);
    return cat(tenths / 10, ".", std::abs(tenths % 10));
}

int percent(double share) {
    return static_cast<int>(std::lround(share * 100));
}

} // namespace

std::string describeRating(const TargetRating& r, const RatingLimits& limits) {
    if (!r.error.empty())
        return r.error;
    std::string text = cat(r.keypoints, " keypoints, ", percent(r.coverage), "% covered");
    if (r.weak) {
        text += cat(", weak (a camera finds it hardly: wants ", limits.minKeypoints,
                    " keypoints or more spread over ", percent(limits.minCoverage),
                    "% of the picture or more; add small, sharp, contrasting detail "
                    "everywhere)");
    }
    // A rating with smallestWidth 0 and near false gets no distance clause at all, neither found
    // nor "not found".
    if (r.smallestWidth > 0)
        text += cat(", ", reach(r));
    else if (r.near)
        text += cat(", not found even ", vision::kProbeWidths[0], " px wide");
    if (r.near && r.smallestWidth > 0)
        text += cat(", found only near (wants ", fixed1(limits.minDistance),
                    " m or more: a larger print, or a picture with more detail)");
    for (auto& s : r.similar)
        text += cat(", similar to ", s.name, " (", percent(s.share), "% of its keypoints match)");
    if (r.good())
        text += ", good";
    return text;
}

std::string reach(const TargetRating& r) {
    if (r.smallestWidth <= 0)
        return {};
    std::string text = cat("found from ", r.smallestWidth, " px wide");
    if (r.farthest > 0)
        text += cat(": up to ", fixed1(r.farthest), " m away (", int(vision::kTabletFieldOfView),
                    "\u00b0 camera, ", vision::kTabletPixels, " px)");
    return text;
}

std::vector<std::string> ratingWarnings(const std::vector<TargetRating>& ratings,
                                        const RatingLimits& limits) {
    std::vector<std::string> lines;
    for (auto& r : ratings)
        if (!r.good())
            lines.push_back(cat(r.name, ": ", describeRating(r, limits)));
    return lines;
}

} // namespace engine::ar
