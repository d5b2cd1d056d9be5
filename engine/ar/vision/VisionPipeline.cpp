#include "engine/ar/vision/VisionPipeline.h"

#include "engine/ar/vision/Grey.h"
#include "engine/ar/vision/PointTracker.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace engine::ar::vision {

struct VisionPipeline::Found : TrackedTarget {
    bool following = false; // its points fit in the last frame
    double lastSeen = 0;
};

struct VisionPipeline::Impl {
    explicit Impl(const RecogniserSettings& s) : recogniser(s) {}
    Recogniser recogniser;
    PointTracker tracker;
    std::vector<std::unique_ptr<Found>> found; // per target, null while lost
};

VisionPipeline::VisionPipeline(PipelineSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>(settings.recogniser)) {}

VisionPipeline::~VisionPipeline() = default;

void VisionPipeline::setTargets(std::vector<TargetModel> models) {
    models_ = std::move(models);
    states_.assign(models_.size(), {});
    impl_->found.clear();
    impl_->found.resize(models_.size());
    impl_->tracker.reset();
    std::vector<const TargetModel*> pointers;
    for (auto& m : models_)
        pointers.push_back(&m);
    impl_->recogniser.setTargets(std::move(pointers));
}

void VisionPipeline::loseAll() {
    for (size_t i = 0; i < models_.size(); ++i) {
        impl_->found[i].reset();
        publish(i, TrackableStatus::NoPose, nullptr, 0, 0);
    }
    impl_->tracker.reset();
}

void VisionPipeline::publish(size_t target, TrackableStatus status, const Found* found, int w,
                             int h) {
    TargetState& s = states_[target];
    s.status = status;
    if (!found) {
        s.pose = {};
        return;
    }
    const TargetModel& m = models_[target];
    s.pose.valid = true;
    s.pose.homography = scaledSource(found->homography, m.scale);
    // Back to the frame's own pixels when it was looked at smaller.
    if (frameScale_ != 1)
        for (int i = 0; i < 6; ++i)
            s.pose.homography[size_t(i)] /= frameScale_;
    Quad file = cornersOf(s.pose.homography, float(m.imageWidth), float(m.imageHeight));
    for (int i = 0; i < 4; ++i)
        s.pose.corners[i] = file[i];
    s.pose.frameWidth = int(std::lround(w / frameScale_));
    s.pose.frameHeight = int(std::lround(h / frameScale_));
}

std::string unusableFrameSize(int width, int height) {
    // Smaller than this and no feature patch fits across the picture looked at.
    constexpr int kMinSide = 48;
    int working = width > VisionPipeline::kWorkingWidth * 5 / 4
                      ? int(int64_t(height) * VisionPipeline::kWorkingWidth / width)
                      : height;
    if (std::min(width, working) < kMinSide)
        return cat("the picture is ", width, " x ", height, " pixels, too small to look at");
    return {};
}

bool VisionPipeline::process(const FrameView& frame, double time, std::string* problem) {
    std::string why;
    long before = frames_;
    if (!frame.empty())
        why = unusableFrameSize(frame.width, frame.height);
    if (why.empty()) {
        try {
            look(frame, time);
            return true;
        } catch (const cv::Exception& e) {
            why = cat("the image code refused the picture (", e.what(), ")");
        }
    }
    // Skipped: seen as an empty view, and tracking starts afresh after it.
    frames_ = before;
    impl_->tracker.reset();
    lastWidth_ = lastHeight_ = 0;
    look({}, time);
    if (problem)
        *problem = why;
    return false;
}

void VisionPipeline::look(const FrameView& frame, double time) {
    ++frames_;
    Impl& m = *impl_;
    cv::Mat grey;
    toGrey(frame, grey);
    // A frame of another size: the points of the last one cannot flow into it.
    bool resized =
        !grey.empty() && lastWidth_ && (frame.width != lastWidth_ || frame.height != lastHeight_);
    if (!grey.empty()) {
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
    }
    if (resized) {
        m.tracker.reset();
        for (auto& f : m.found)
            if (f)
                f->following = false;
    }
    // Frames are looked at in their own pixels (a small print keeps every pixel the
    // camera gave it); only pictures larger than any tablet's camera are shrunk.
    frameScale_ = 1;
    if (grey.cols > kWorkingWidth * 5 / 4) {
        frameScale_ = double(kWorkingWidth) / grey.cols;
        cv::Mat small;
        cv::resize(grey, small, cv::Size(), frameScale_, frameScale_, cv::INTER_AREA);
        grey = small;
    }
    if (grey.empty()) {
        // An empty view: nothing can be followed, extended targets run out.
        for (auto& f : m.found)
            if (f)
                f->following = false;
    }

    // Follow the targets found in the last frame.
    std::vector<TrackedTarget*> following;
    std::vector<size_t> followingIndex;
    for (size_t i = 0; i < m.found.size(); ++i)
        if (m.found[i] && m.found[i]->following) {
            following.push_back(m.found[i].get());
            followingIndex.push_back(i);
        }
    bool pyramidBuilt = false;
    if (!following.empty()) {
        m.tracker.setFrame(grey);
        pyramidBuilt = true;
        std::vector<char> kept;
        m.tracker.track(grey, following, kept);
        for (size_t k = 0; k < following.size(); ++k) {
            Found& f = *m.found[followingIndex[k]];
            f.following = kept[k];
            if (kept[k])
                f.lastSeen = time;
        }
    }

    // Whether the recogniser runs on this frame, and what it may skip.
    // While nothing is followed the whole frame is looked at every other frame, so that
    // a print coming into view is reported within two.
    bool search = frames_ % settings_.detectEvery == 1 || settings_.detectEvery <= 1 ||
                  (following.empty() && frames_ % 2 == 1);
    std::vector<char> skip(models_.size(), 0);
    std::vector<Quad> exclude;
    for (size_t i = 0; i < m.found.size(); ++i) {
        Found* f = m.found[i].get();
        if (!f)
            continue;
        bool weak = f->following && f->modelPoints.size() * 2 < f->pointsWhenFound;
        // A target just lost is looked for at once, then on every other frame.
        if (weak || (!f->following && (f->lastSeen == previousTime_ || frames_ % 2 == 0)))
            search = true;
        if (f->following && !weak) {
            skip[i] = 1;
            exclude.push_back(f->corners);
        }
    }
    // After a frame of another size or an empty view, nothing is followed: look.
    if (resized || previousEmpty_)
        search = true;
    previousEmpty_ = grey.empty();
    if (search && !grey.empty()) {
        ++recogniserRuns_;
        for (Detection& d : m.recogniser.detect(grey, skip, exclude)) {
            auto& slot = m.found[d.target];
            if (!slot)
                slot = std::make_unique<Found>();
            Found& f = *slot;
            const TargetModel& model = models_[d.target];
            f.target = d.target;
            f.width = float(model.width);
            f.height = float(model.height);
            f.homography = d.homography;
            f.corners = d.corners;
            f.modelPoints = std::move(d.modelPoints);
            f.framePoints = std::move(d.framePoints);
            f.pointsWhenFound = f.modelPoints.size();
            f.following = true;
            f.lastSeen = time;
        }
    }

    // A target not found again in a frame of another size is lost: its last pose was
    // in other pixels.
    if (resized)
        for (auto& slot : m.found)
            if (slot && !slot->following)
                slot->lastSeen = -1e9;

    // Statuses of the targets followed or let go in this frame.
    bool anyFollowing = false;
    for (size_t i = 0; i < m.found.size(); ++i) {
        auto& slot = m.found[i];
        if (!slot)
            continue;
        Found& f = *slot;
        if (f.following) {
            anyFollowing = true;
            publish(i, TrackableStatus::Tracked, &f, grey.cols, grey.rows);
        } else if (time - f.lastSeen > settings_.extendedSeconds) {
            slot.reset();
            publish(i, TrackableStatus::NoPose, nullptr, 0, 0);
        } else {
            publish(i, TrackableStatus::ExtendedTracked, &f, grey.cols, grey.rows);
        }
    }
    previousTime_ = time;
    if (!anyFollowing)
        m.tracker.reset();
    else if (!pyramidBuilt)
        m.tracker.setFrame(grey);
}

} // namespace engine::ar::vision
