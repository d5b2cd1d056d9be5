// Cameras and video files through OpenCV's videoio, for the engine to load when asked.

#include "engine/ar/vision/VideoModule.h"

#include <opencv2/videoio.hpp>

// Puts an OpenCV capture behind a C interface: opening hands out a heap-allocated handle, reads
// and skips advance it, and closing frees it. Pixels stay in the handle's own frame, so a pointer
// from a read holds only until the next read or the close. Failed opens and reads come back as
// null.
struct RqVideo {
    cv::VideoCapture capture;
    cv::Mat frame;
};

namespace {

// Being noexcept, it keeps exceptions from crossing the C boundary.
template <class F> auto guarded(F f, decltype(f()) failed) noexcept {
    try {
        return f();
    } catch (...) {
        // OpenCV reports some broken streams by exceptions; the caller sees an end.
        return failed;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int rq_video_interface() {
    return engine::ar::vision::kVideoInterface;
}

__attribute__((visibility("default"))) RqVideo* rq_video_open_device(int device, int width,
                                                                     int height) {
    return guarded(
        [&]() -> RqVideo* {
            auto* v = new RqVideo;
            if (!v->capture.open(device, cv::CAP_V4L2) || !v->capture.isOpened()) {
                delete v;
                return nullptr;
            }
            // Only a request: the camera may settle on another size, so take the real one from
            // each read.
            v->capture.set(cv::CAP_PROP_FRAME_WIDTH, width);
            v->capture.set(cv::CAP_PROP_FRAME_HEIGHT, height);
            return v;
        },
        nullptr);
}

__attribute__((visibility("default"))) RqVideo* rq_video_open_file(const char* path) {
    return guarded(
        [&]() -> RqVideo* {
            auto* v = new RqVideo;
            // The second backend is tried only when the first cannot open the file.
            if ((!v->capture.open(path, cv::CAP_FFMPEG) || !v->capture.isOpened()) &&
                (!v->capture.open(path, cv::CAP_OPENCV_MJPEG) || !v->capture.isOpened())) {
                delete v;
                return nullptr;
            }
            return v;
        },
        nullptr);
}

__attribute__((visibility("default"))) double rq_video_rate(RqVideo* v) {
    return guarded([&] { return v->capture.get(cv::CAP_PROP_FPS); }, 0.0);
}

// Grabs without decoding into the frame; after one skip, a read gives the frame that follows.
__attribute__((visibility("default"))) int rq_video_skip(RqVideo* v) {
    return guarded([&] { return v->capture.grab() ? 1 : 0; }, 0);
}

__attribute__((visibility("default"))) const uint8_t*
rq_video_read(RqVideo* v, int* width, int* height, int* channels, size_t* stride) {
    return guarded(
        [&]() -> const uint8_t* {
            // Outputs are written only on success. The stride is in bytes: a 640-wide, 3-channel
            // row needs 1920, more if padded.
            if (!v->capture.read(v->frame) || v->frame.empty() || v->frame.depth() != CV_8U)
                return nullptr;
            *width = v->frame.cols;
            *height = v->frame.rows;
            *channels = v->frame.channels();
            *stride = v->frame.step[0];
            return v->frame.data;
        },
        nullptr);
}

// Null is harmless here, as delete ignores it.
__attribute__((visibility("default"))) void rq_video_close(RqVideo* v) {
    delete v;
}
}
