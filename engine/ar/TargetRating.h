#pragma once
// How well a camera will find each printed target of a set, judged from the pictures
// alone. Each picture is described as the camera's recogniser describes it
// (vision/TargetModel.h: ORB keypoints on the picture at 480 pixels, about what a
// camera sees of a print held up in a room). A target is weak when it has few
// keypoints or when they gather in a part of the picture (coverage: the share of the
// cells of a grid laid over the picture that hold one). Two targets are similar when a
// large share of one's keypoints find a distinct match among the other's (nearest
// neighbour clearly nearer than the second, the usual ratio test): a matcher could
// take one for the other.
//
// How far away it is found is measured, not judged: the picture drawn at falling widths
// through the camera's own recogniser with the whole set (vision/SizeProbe.h); the
// smallest width found gives the farthest distance for the printed width, and a target
// found only near (under a metre) is not good either.
//
// Used by `roomquest targets PACK` and by `roomquest check`. The measuring
// (rateTargets, RateTargets.cpp) is in the vision module with the recogniser;
// describing a rating is here.

#include "engine/ar/vision/TargetModel.h"

#include <string>
#include <vector>

namespace engine::ar {

struct RatingLimits {
    // Fewer keypoints: weak (the camera source warns of the same targets).
    int minKeypoints = static_cast<int>(vision::kWeakTargetFeatures);
    int grid = 8;              // the coverage grid: grid x grid cells
    double minCoverage = 0.5;  // less: weak
    double ratio = 0.75;       // a match counts when nearest < ratio * second nearest
    double similarShare = 0.2; // a share of matches this high: similar
    // Measure the smallest print found (vision/SizeProbe.h), and call a target found
    // only nearer than this many metres (for its printed width) near.
    bool probeSizes = true;
    double minDistance = 1.0;
};

struct RatedImage {
    std::string name;
    std::string file;
    double printedWidth = 0; // metres; 0: no distance is given
};

struct TargetRating {
    std::string name;
    std::string file;
    std::string error; // the picture could not be read (the rest is then empty)
    int keypoints = 0;
    double coverage = 0; // 0 to 1
    bool weak = false;
    // The smallest width in pixels at which the camera's recogniser found it (0: not
    // at the largest tried), the farthest distance in metres that is for its printed
    // width on a typical tablet, and whether that is too near.
    int smallestWidth = 0;
    double farthest = 0;
    bool near = false;
    struct Similar {
        std::string name;
        double share; // of the two directions' shares, the larger
    };
    std::vector<Similar> similar; // most similar first
    bool good() const { return error.empty() && !weak && !near && similar.empty(); }
};

// Rates every picture and compares every pair of readable ones; in the given order.
std::vector<TargetRating> rateTargets(const std::vector<RatedImage>& images,
                                      const RatingLimits& limits = {});

// "found from 64 px wide: up to 3.0 m away (70° camera, 1280 px)", for the sheet; ""
// when it was not found.
std::string reach(const TargetRating& rating);

// One line for a rating: "500 keypoints, 81% covered, found from ..., good" or what
// is wrong.
std::string describeRating(const TargetRating& rating, const RatingLimits& limits = {});

// The problems of a set of ratings, one line each ("restRoom_tool2: weak: ...");
// empty when all are good.
std::vector<std::string> ratingWarnings(const std::vector<TargetRating>& ratings,
                                        const RatingLimits& limits = {});

} // namespace engine::ar
