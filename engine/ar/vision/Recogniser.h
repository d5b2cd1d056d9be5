#pragma once
// Finds targets in a whole frame. The descriptors of every target sit in one index
// (locality-sensitive hashing over the binary descriptors, a target and a point per
// row), so a frame's features are matched once whatever the number of targets. The
// matches are grouped by target, and a target is found only when a homography fits
// enough of them and takes its corners to a plausible print.

#include "engine/ar/vision/Geometry.h"
#include "engine/ar/vision/TargetModel.h"

#include <memory>
#include <vector>

namespace cv {
class Mat;
}

namespace engine::ar::vision {

struct Detection {
    int target = -1;         // index in the recogniser's targets
    Homography homography{}; // working image -> frame
    Quad corners{};
    // The fitting pairs: points of the working image and where they are in the frame.
    std::vector<Point> modelPoints;
    std::vector<Point> framePoints;
};

struct RecogniserSettings {
    int frameFeatures = 700; // in a 640 x 480 frame; more in a larger one
    int gridCell = 40;       // pixels: the cells the features are spread over
    int cornerThreshold = 12;
    int minInliers = 15;
    float ratio = 0.8f;     // nearest over second nearest, when both are found
    int maxDistance = 64;   // of 256 bits
    double tolerance = 5.0; // pixels, for the homography's fit
    // A second look where a target's matches cluster but are too few to find it (a
    // print leaning far, smeared or small): the region is seen again through the rough
    // homography of those matches, as the print would face the camera at its own size,
    // and matched again there point by point.
    // The pairs found there are many when it is the target (a hundred or more on a
    // print of 150 px) and it must fit twice as many as a first look, spread over at
    // least `secondLookCells` of a 4 x 4 grid over the target: a cluster of chance
    // matches, or another picture that shares one part of it (a label in the same
    // letters), never makes a target, while a print 40 % covered still shows 6 cells
    // or more.
    int clusterMatches = 5;    // matches that earn a target a second look
    int secondLooks = 3;       // targets a frame, those with most matches first
    double guideRadius = 10.0; // pixels of the region seen again: how far a match may be
    int secondLookInliers = 30;
    int secondLookCells = 5;
};

class Recogniser {
public:
    explicit Recogniser(RecogniserSettings settings = {});
    ~Recogniser();
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // Builds the index; the models must outlive the recogniser or the next call.
    void setTargets(std::vector<const TargetModel*> models);
    const std::vector<const TargetModel*>& targets() const;

    // The targets in a grey frame, best first, each at most once. Targets whose
    // `skip` flag is set are not reported, and no features are taken inside
    // `exclude` (the places of targets that are tracked already).
    std::vector<Detection> detect(const cv::Mat& grey, const std::vector<char>& skip = {},
                                  const std::vector<Quad>& exclude = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::ar::vision
