#pragma once
// The camera as a tracking source: pictures from a camera device, a video file or a
// folder (FrameInput), the active targets recognised and followed in them
// (VisionPipeline), and each target reported detected -> tracked -> extended tracked
// -> lost with its pose as it enters, stays in and leaves the view.
//
// The input opens with the runtime (a camera or file that cannot open fails the
// runtime's initialisation with the reason). A video or folder plays on the world's
// unscaled clock from the first frame the camera looks at (its frame t seconds later is
// floor(t x rate)), so the headless runner sees the same frames on every run, starting
// with the first. A frame the vision code cannot look at (too small, refused by the
// image code) is skipped with a warning naming it. The targets' images
// are described once, when they first become active, and kept for the run (an image that changed on
// disk is described again); an image that cannot be read is an error line and a weak one a warning,
// and the other targets and sources go on. When a video or folder ends, the view is empty, every
// target is lost, and the other sources go on. Nothing is looked for while no AR camera component
// is enabled.

#include "engine/ar/TrackingSource.h"
#include "engine/ar/vision/FrameInput.h"
#include "engine/ar/vision/VisionPipeline.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ar::vision {

class CameraTrackingSource : public TrackingSource {
public:
    explicit CameraTrackingSource(CameraFeed feed, PipelineSettings settings = {});
    ~CameraTrackingSource() override;

    // The world's camera source, when one was added.
    static CameraTrackingSource* find(World& world);
    // The camera source whose picture the screen shows: the AR camera is on and the
    // source has a picture. Null otherwise.
    static CameraTrackingSource* shown(World& world);

    const char* name() const override { return "camera"; }
    bool open(TrackingSink& sink, std::string& error) override;
    void close() override;
    void update(TrackingSink& sink, float dt) override;
    bool hasPicture() const override { return !picture_.empty(); }

    const CameraFeed& feed() const { return feed_; }
    // The last picture taken (empty before the first and after the input ended).
    const FrameImage& picture() const { return picture_; }
    struct Seen {
        std::string name;
        TrackableStatus status;
        TargetPose pose;
    };
    // The targets found in the last picture.
    std::vector<Seen> seen() const;
    bool ended() const { return ended_; }
    const VisionPipeline& pipeline() const { return pipeline_; }

private:
    void syncTargets(TrackingSink& sink);
    void reportAll(TrackingSink& sink);

    CameraFeed feed_;
    VisionPipeline pipeline_;
    std::unique_ptr<FrameInput> input_;
    double time_ = 0;   // into the input, from the first frame looked at
    double start_ = -1; // the world's time of that frame
    bool ended_ = false;
    FrameImage picture_;
    std::vector<std::string> targetNames_; // in the pipeline's order
    std::vector<int> targetIds_;           // the trackables' ids, to notice a change
    std::vector<char> reportedFound_;
    struct Described {
        long long stamp = 0;
        uintmax_t size = 0;
        bool readable = false;
        TargetModel model;
    };
    std::map<std::string, Described> described_; // by image path
};

} // namespace engine::ar::vision
