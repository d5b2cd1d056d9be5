#pragma once
// The interface of the camera and video module (libroomquest_video.so beside the
// executables). Cameras and video files are read through OpenCV's videoio, which brings
// FFmpeg, GStreamer and some two hundred shared libraries with it; the engine loads the
// module only when a camera or a video is asked for, so every other start stays light.
//
// Plain C, so that the engine and the module agree on nothing but these functions.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

struct RqVideo; // an open camera or video file

// The module's version of this interface; the engine refuses a module of another.
int rq_video_interface();
// A V4L2 camera by number, asked for `width` x `height` pictures; null if it does not open.
RqVideo* rq_video_open_device(int device, int width, int height);
// A video file (FFmpeg, or the built-in Motion-JPEG reader); null if it cannot be read.
RqVideo* rq_video_open_file(const char* path);
// The file's own frame rate, 0 when it has none.
double rq_video_rate(RqVideo* video);
// Steps over one frame without decoding it; 0 at the end.
int rq_video_skip(RqVideo* video);
// The next frame: its pixels (blue, green, red; valid until the next call on `video`),
// or null at the end or when the camera gives nothing.
const uint8_t* rq_video_read(RqVideo* video, int* width, int* height, int* channels,
                             size_t* stride);
void rq_video_close(RqVideo* video);
}

namespace engine::ar::vision {

constexpr int kVideoInterface = 1;

// The module's functions, loaded on first use from the folder of the running
// executable; null with the reason when it is missing or unusable.
struct VideoModule {
    decltype(&rq_video_open_device) openDevice;
    decltype(&rq_video_open_file) openFile;
    decltype(&rq_video_rate) rate;
    decltype(&rq_video_skip) skip;
    decltype(&rq_video_read) read;
    decltype(&rq_video_close) close;
};
const VideoModule* videoModule(std::string& error);

} // namespace engine::ar::vision
