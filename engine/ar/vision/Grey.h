#pragma once
// The grey picture the vision code works on, made from a frame without copying a
// grey one.

#include "engine/ar/vision/Frame.h"

namespace cv {
class Mat;
}

namespace engine::ar::vision {

// `out` shares a grey frame's pixels and holds a converted copy of a colour one.
void toGrey(const FrameView& frame, cv::Mat& out);

} // namespace engine::ar::vision
