/*
 * Feeds pictures from one input to the vision pipeline and passes what it finds to the tracking
 * sink. After open has made the input, each update first brings the pipeline's targets in line
 * with the sink's active ones, then takes a picture for the current time, processes it and reports
 * the states. Target names, reported flags and pipeline states are read by the same index, so
 * syncTargets replaces them together. Without an input, update does nothing.
 */
#include "engine/ar/vision/CameraTrackingSource.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/Trackable.h"
#include "engine/scene/World.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace engine::ar::vision {

CameraTrackingSource::CameraTrackingSource(CameraFeed feed, PipelineSettings settings)
    : feed_(std::move(feed)), pipeline_(settings) {}

CameraTrackingSource::~CameraTrackingSource() = default;

CameraTrackingSource* CameraTrackingSource::find(World& world) {
    return runtime(world).findSource<CameraTrackingSource>();
}

CameraTrackingSource* CameraTrackingSource::shown(World& world) {
    auto* source = find(world);
    // The last picture stays stored while the AR camera is off, so the camera's state is asked as
    // well as the picture.
    if (!source || !runtime(world).cameraActive() || source->picture().empty())
        return nullptr;
    return source;
}

bool CameraTrackingSource::open(TrackingSink& sink, std::string& error) {
    input_ = makeFrameInput(feed_);
    if (!input_->open(error)) {
        // With the input dropped, a later update returns at once instead of asking a camera that
        // never opened.
        input_.reset();
        return false;
    }
    time_ = 0;
    start_ = -1;
    ended_ = false;
    picture_ = {};
    sink.world().log().info(cat("AR camera: looking at the ", feed_.describe()));
    if (auto warning = input_->takeWarning(); !warning.empty())
        sink.world().log().warning(cat("AR camera: ", warning));
    return true;
}

void CameraTrackingSource::close() {
    input_.reset();
    pipeline_.loseAll();
    // No sink is at hand here, so nothing is reported lost; clearing the flags keeps a later
    // reportAll from sending NoPose for the closed input.
    reportedFound_.assign(reportedFound_.size(), 0);
    picture_ = {};
}

void CameraTrackingSource::syncTargets(TrackingSink& sink) {
    auto targets = sink.activeTargets();
    std::vector<int> ids;
    for (auto* t : targets)
        ids.push_back(t->id);
    if (ids == targetIds_)
        return;
    // Targets that go out of the active set are lost before the set changes.
    for (size_t i = 0; i < reportedFound_.size(); ++i)
        if (reportedFound_[i])
            sink.report(targetNames_[i], TrackableStatus::NoPose);
    Log& log = sink.world().log();
    std::vector<TargetModel> models;
    targetNames_.clear();
    for (auto* t : targets) {
        // A missing file throws nothing but gives fixed error values for time and size, so its
        // failure is logged once; it is tried again at the next change of targets after it
        // appears.
        std::error_code ec;
        auto stamp = fs::last_write_time(t->image, ec).time_since_epoch().count();
        auto size = fs::file_size(t->image, ec);
        Described& d = described_[t->image];
        if (d.model.name.empty() || d.stamp != stamp || d.size != size) {
            std::string error;
            d.stamp = stamp;
            d.size = size;
            d.readable = describeTargetFile(t->name, t->image, d.model, error);
            if (!d.readable) {
                // The empty model keeps its place in the list so that the indexes still match, and
                // its name marks the entry as already tried.
                d.model = {};
                d.model.name = t->name;
                log.error(cat("AR camera: target '", t->name, "': ", error,
                              "; the camera will not find it"));
            } else if (d.model.primaryPoints < kWeakTargetFeatures) {
                log.warning(cat("AR camera: target '", t->name, "' (", t->image, ") has only ",
                                d.model.primaryPoints, " features; the camera will hardly find it ",
                                "(a picture with more texture and contrast prints better)"));
            }
        }
        // Entries are kept by image path, so two targets may share one; the copy takes this
        // target's own name.
        TargetModel m = d.model;
        m.name = t->name;
        models.push_back(std::move(m));
        targetNames_.push_back(t->name);
    }
    targetIds_ = std::move(ids);
    // Must come before the move below, which may empty models.
    reportedFound_.assign(models.size(), 0);
    pipeline_.setTargets(std::move(models));
}

void CameraTrackingSource::reportAll(TrackingSink& sink) {
    auto& states = pipeline_.states();
    for (size_t i = 0; i < states.size(); ++i) {
        bool found = isFound(states[i].status);
        // Found targets are reported every frame, lost ones once, so that a target
        // the camera does not see stays free for the other sources.
        if (found) {
            sink.report(targetNames_[i], states[i].status);
            sink.reportPose(targetNames_[i], states[i].pose);
        } else if (reportedFound_[i]) {
            sink.report(targetNames_[i], TrackableStatus::NoPose);
        }
        reportedFound_[i] = found;
    }
}

void CameraTrackingSource::update(TrackingSink& sink, float /*dt*/) {
    if (!input_)
        return;
    // A video or folder plays on the world's clock from the first frame looked at, so
    // its first picture is shown whenever the camera opened, and the frames it steps
    // over are the ones the tracker had no time for.
    double now = ticksToSeconds(sink.world().time().unscaledTimeTicks());
    syncTargets(sink);
    Log& log = sink.world().log();
    if (!sink.cameraActive()) {
        pipeline_.loseAll();
        reportAll(sink);
        return;
    }
    // The start is kept when the camera goes off and on again: after 2 seconds off, a video at 30
    // frames a second goes on 60 frames later.
    if (start_ < 0)
        start_ = now;
    time_ = now - start_;
    FrameImage frame;
    FrameResult r = input_->frameAt(time_, frame);
    if (auto warning = input_->takeWarning(); !warning.empty())
        log.warning(
            cat("AR camera: ", warning, r == FrameResult::Ended ? "; every target is lost" : ""));
    if (r == FrameResult::Ended) {
        if (!ended_) {
            ended_ = true;
            picture_ = {};
            pipeline_.loseAll();
        }
    } else if (r == FrameResult::New) {
        picture_ = std::move(frame);
        std::string problem;
        if (!pipeline_.process(picture_.view(), time_, &problem))
            log.warning(cat("AR camera: ", input_->lastFrameName(), " skipped: ", problem));
    }
    // Also runs after Same, so a found target is reported again although no new picture came.
    reportAll(sink);
}

std::vector<CameraTrackingSource::Seen> CameraTrackingSource::seen() const {
    std::vector<Seen> out;
    auto& states = pipeline_.states();
    for (size_t i = 0; i < states.size(); ++i)
        if (isFound(states[i].status))
            out.push_back({targetNames_[i], states[i].status, states[i].pose});
    return out;
}

} // namespace engine::ar::vision
