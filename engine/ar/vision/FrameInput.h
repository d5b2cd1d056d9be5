#pragma once
// Where the camera source's pictures come from:
//
//   a camera device   a V4L2 device by number (/dev/video<N>), read on a thread of its
//                     own so that the frame loop never waits for the camera; each
//                     frame sees the newest picture;
//   a video file      played at its own frame rate (or the one given) on the caller's
//                     clock: the picture at time t is frame floor(t * rate), so a run
//                     on the virtual clock sees the same frames every time;
//   a folder          its picture files (PNG and JPEG) in name
//                     order, as frames at the given rate (30 a second by default);
//                     entries that cannot be looked at (a broken link) are left out
//                     with a warning.
//
// After the last frame of a video or folder the input has ended and the view is
// empty.

#include "engine/ar/vision/Frame.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine::ar::vision {

struct CameraFeed {
    enum class Kind { Device, Video, Folder };
    Kind kind = Kind::Device;
    int device = 0;
    std::string path;
    double rate = 0; // frames a second; 0: the video's own, or 30

    std::string describe() const;
};

// "N" is a camera device, the name of a folder a folder, anything else a video file.
// Empty with the reason for a text that is none of them.
std::optional<CameraFeed> parseCameraFeed(const std::string& text, std::string& error);

enum class FrameResult { New, Same, Ended };

class FrameInput {
public:
    virtual ~FrameInput() = default;
    // False with the reason (no such device, no permission, an unreadable file).
    virtual bool open(std::string& error) = 0;
    // The picture at `time` seconds of the caller's clock (a video's first frame at 0):
    // New (in `out`), Same as the last one
    // returned, or Ended. A picture that cannot be read is an empty `out`, with a
    // warning to take.
    virtual FrameResult frameAt(double time, FrameImage& out) = 0;
    // A warning since the last call ("" when none).
    virtual std::string takeWarning() { return std::exchange(warning_, {}); }
    // Where the last picture returned came from, for messages ("frames/0003.png").
    virtual std::string lastFrameName() const = 0;

protected:
    std::string warning_;
};

std::unique_ptr<FrameInput> makeFrameInput(const CameraFeed& feed);
#ifdef __EMSCRIPTEN__
// The page's camera (BrowserCamera.cpp), which a camera device stands for in the browser.
std::unique_ptr<FrameInput> makeBrowserCamera();
#endif

// The first camera device, of /dev/video0 ... /dev/video9, that opens and gives a
// picture; nothing when none does.
std::optional<int> firstWorkingCamera();

} // namespace engine::ar::vision
