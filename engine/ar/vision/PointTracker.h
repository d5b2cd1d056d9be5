#pragma once
// Follows found targets from one frame to the next without looking for them again:
// their points flow with pyramidal Lucas-Kanade optical flow, and the homography is
// fitted again to the points that arrived, so a target keeps its pose only while its
// points still make a plausible print.

#include "engine/ar/vision/Geometry.h"

#include <memory>
#include <vector>

namespace cv {
class Mat;
}

namespace engine::ar::vision {

struct TrackedTarget {
    int target = -1;
    float width = 0, height = 0; // the working image's size
    Homography homography{};
    Quad corners{};
    std::vector<Point> modelPoints;
    std::vector<Point> framePoints;
    size_t pointsWhenFound = 0;
};

class PointTracker {
public:
    PointTracker();
    ~PointTracker();
    PointTracker(const PointTracker&) = delete;
    PointTracker& operator=(const PointTracker&) = delete;

    // Takes a new grey frame: the pyramid the next track() flows from.
    void setFrame(const cv::Mat& grey);
    // Moves every target from the previous frame into `grey` (set with setFrame
    // before). Targets that no longer fit are returned false in `kept`; the others
    // have their points and pose updated.
    void track(const cv::Mat& grey, std::vector<TrackedTarget*>& targets, std::vector<char>& kept);
    void reset();

    // Fewer points than this after the flow and the fit, and a target is let go.
    static constexpr size_t kMinPoints = 8;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::ar::vision
