/*
 * Carries target points from the previous frame to the current one and refits each target's pose
 * to those that arrive. For each frame setFrame() comes first and track() second, with the same
 * picture. The two pyramids in Impl are the state between calls, and the targets themselves belong
 * to the caller.
 */
#include "engine/ar/vision/PointTracker.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace engine::ar::vision {

namespace {
// The pyramids are built and searched with the same window and level count, so change them for
// both calls together.
const cv::Size kWindow(21, 21);
constexpr int kLevels = 3;
} // namespace

struct PointTracker::Impl {
    std::vector<cv::Mat> previous;
    std::vector<cv::Mat> current;
    bool hasPrevious = false;
};

PointTracker::PointTracker() : impl_(std::make_unique<Impl>()) {}
PointTracker::~PointTracker() = default;

void PointTracker::reset() {
    impl_->previous.clear();
    impl_->current.clear();
    impl_->hasPrevious = false;
}

void PointTracker::setFrame(const cv::Mat& grey) {
    // The last frame's pyramid becomes the previous one and the older is overwritten. After the
    // first call, or the first after reset(), there is no previous and track() keeps nothing.
    std::swap(impl_->previous, impl_->current);
    impl_->hasPrevious = !impl_->previous.empty();
    cv::buildOpticalFlowPyramid(grey, impl_->current, kWindow, kLevels);
}

void PointTracker::track(const cv::Mat& grey, std::vector<TrackedTarget*>& targets,
                         std::vector<char>& kept) {
    kept.assign(targets.size(), 0);
    Impl& m = *impl_;
    if (!m.hasPrevious || targets.empty())
        return;
    std::vector<cv::Point2f> from, to;
    for (auto* t : targets)
        for (const Point& p : t->framePoints)
            from.emplace_back(p[0], p[1]);
    if (from.empty())
        return;
    std::vector<unsigned char> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(
        m.previous, m.current, from, to, status, error, kWindow, kLevels,
        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03));
    size_t at = 0;
    std::vector<Point> model, moved;
    std::vector<unsigned char> inliers;
    for (size_t i = 0; i < targets.size(); ++i) {
        TrackedTarget& t = *targets[i];
        model.clear();
        moved.clear();
        // `at` runs through the points of all targets in one row and advances even for lost
        // points: after a target of 10 points, the next starts at 10.
        for (size_t p = 0; p < t.framePoints.size(); ++p, ++at) {
            const cv::Point2f& q = to[at];
            if (!status[at] || q.x < 0 || q.y < 0 || q.x >= grey.cols || q.y >= grey.rows)
                continue;
            model.push_back(t.modelPoints[p]);
            moved.push_back({q.x, q.y});
        }
        Homography h;
        if (model.size() < kMinPoints || !fitHomography(model, moved, 3.0, h, inliers))
            continue;
        std::vector<Point> keptModel, keptFrame;
        for (size_t p = 0; p < model.size(); ++p)
            if (inliers[p]) {
                keptModel.push_back(model[p]);
                keptFrame.push_back(moved[p]);
            }
        Quad corners = cornersOf(h, t.width, t.height);
        if (keptModel.size() < kMinPoints || !plausibleQuad(corners, grey.cols, grey.rows))
            continue;
        // Written only after every check has passed, so a dropped target keeps its old pose and
        // points.
        t.homography = h;
        t.corners = corners;
        t.modelPoints = std::move(keptModel);
        t.framePoints = std::move(keptFrame);
        kept[i] = 1;
    }
}

} // namespace engine::ar::vision
