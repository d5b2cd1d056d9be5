#pragma once
// Recognition and tracking over a stream of frames, target by target:
//
//   lost  --found and verified by the recogniser-->  tracked  --its points no longer
//   fit-->  extended tracked (the last pose is kept while the recogniser looks for it
//   in every other frame)  --found again--> tracked
//                          --`extendedSeconds` later--> lost
//
// A verified target goes straight to tracked: one appearance is one change to a
// found status.
//
// The whole-frame recogniser runs on every other frame while no target is followed,
// else every `detectEvery` frames, on the first frame a target is extended tracked and every
// other frame after that, and on every frame while a tracked one has lost too many of
// its points; the other frames only follow
// the found targets' points. The places of
// targets tracked well are left out of the recogniser's search. Frames wider than
// 800 pixels are looked at 640 wide; poses are in the frame's own pixels.

#include "engine/ar/ArTypes.h"
#include "engine/ar/vision/Frame.h"
#include "engine/ar/vision/Recogniser.h"
#include "engine/ar/vision/TargetModel.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ar::vision {

struct PipelineSettings {
    int detectEvery = 3;
    double extendedSeconds = 0.5;
    RecogniserSettings recogniser = {};
};

struct TargetState {
    TrackableStatus status = TrackableStatus::NoPose;
    TargetPose pose; // in the target image file's pixels
};

class VisionPipeline {
public:
    // Frames wider than 5/4 of this are looked at this wide; the others at their own
    // resolution.
    static constexpr int kWorkingWidth = 1920;

    explicit VisionPipeline(PipelineSettings settings = {});
    ~VisionPipeline();
    VisionPipeline(const VisionPipeline&) = delete;
    VisionPipeline& operator=(const VisionPipeline&) = delete;

    // The targets to look for, in the order states() reports them. Every target is
    // lost again.
    void setTargets(std::vector<TargetModel> models);
    const std::vector<TargetModel>& targets() const { return models_; }

    // One frame, taken `time` seconds into the stream (times only grow). A frame of
    // another size than the last one starts tracking afresh (a target found again in it
    // keeps its status). A frame too small to look at, or one the image code refuses,
    // is skipped as an empty view: false, with the reason in `problem`.
    bool process(const FrameView& frame, double time, std::string* problem = nullptr);
    // Nothing is in view any more (the input ended or stopped): every target is lost.
    void loseAll();

    const std::vector<TargetState>& states() const { return states_; }
    long framesProcessed() const { return frames_; }
    long recogniserRuns() const { return recogniserRuns_; }

private:
    struct Found;
    void publish(size_t target, TrackableStatus status, const Found* found, int w, int h);
    void look(const FrameView& frame, double time);

    PipelineSettings settings_;
    std::vector<TargetModel> models_;
    std::vector<TargetState> states_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    long frames_ = 0;
    double previousTime_ = -1;
    double frameScale_ = 1; // of the picture looked at, to the frame
    long recogniserRuns_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0; // of the last frame looked at
    bool previousEmpty_ = false;
};

// Why a frame of this size is not looked at ("" when it is): too small or too thin.
std::string unusableFrameSize(int width, int height);

} // namespace engine::ar::vision
