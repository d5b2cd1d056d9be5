/*
 * Wraps a frame's pixels in an OpenCV matrix and converts them when they have three channels.
 */
#include "engine/ar/vision/Grey.h"

#include <opencv2/imgproc.hpp>

namespace engine::ar::vision {

void toGrey(const FrameView& frame, cv::Mat& out) {
    if (frame.empty()) {
        out.release();
        return;
    }
    // No copy is made here, so a grey `out` is valid only while the frame's pixels live.
    cv::Mat wrapped(frame.height, frame.width, frame.channels == 3 ? CV_8UC3 : CV_8UC1,
                    const_cast<uint8_t*>(frame.data), frame.stride);
    if (frame.channels == 3)
        cv::cvtColor(wrapped, out, cv::COLOR_BGR2GRAY);
    else
        out = wrapped;
}

} // namespace engine::ar::vision
