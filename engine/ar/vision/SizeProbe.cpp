#include "engine/ar/vision/SizeProbe.h"

#include "engine/ar/vision/Grey.h"
#include "engine/ar/vision/Recogniser.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace engine::ar::vision {

namespace {

// The picture `width` pixels wide in the middle of a plain frame with a little noise,
// leaning `lean` of the way (0 upright, 1 the far edge 15 % shorter and the width at
// cos 40 degrees).
cv::Mat probeFrame(const cv::Mat& grey, int width, bool lean) {
    cv::Mat frame(480, 640, CV_8U, cv::Scalar(128));
    cv::RNG rng(7); // OpenCV's own generator: the same noise on every build
    cv::Mat noise(frame.size(), CV_8S);
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    cv::add(frame, noise, frame, cv::noArray(), CV_8U);
    double w = width, h = width * double(grey.rows) / grey.cols;
    double c = lean ? std::cos(40 * 3.14159265358979323846 / 180) : 1, k = lean ? 0.85 : 1;
    cv::Point2f from[4] = {
        {0, 0}, {float(grey.cols), 0}, {float(grey.cols), float(grey.rows)}, {0, float(grey.rows)}};
    float cx = 320, cy = 240;
    cv::Point2f to[4] = {{float(cx - w * c / 2), float(cy - h / 2)},
                         {float(cx + w * c / 2), float(cy - h * k / 2)},
                         {float(cx + w * c / 2), float(cy + h * k / 2)},
                         {float(cx - w * c / 2), float(cy + h / 2)}};
    cv::warpPerspective(grey, frame, cv::getPerspectiveTransform(from, to), frame.size(),
                        cv::INTER_AREA, cv::BORDER_TRANSPARENT);
    return frame;
}

} // namespace

int smallestFoundWidth(const std::vector<TargetModel>& models, size_t target,
                       const FrameView& picture) {
    if (target >= models.size() || picture.empty() || !models[target].size())
        return 0;
    cv::Mat grey;
    toGrey(picture, grey);
    std::vector<const TargetModel*> pointers;
    for (auto& m : models)
        pointers.push_back(&m);
    Recogniser recogniser;
    recogniser.setTargets(pointers);
    int smallest = 0;
    for (int width : kProbeWidths) {
        // Taller than wide: the height is what must fit in the frame.
        if (width * grey.rows > 440 * grey.cols)
            continue;
        bool both = true;
        for (bool lean : {false, true}) {
            bool found = false;
            for (const Detection& d : recogniser.detect(probeFrame(grey, width, lean)))
                found = found || d.target == int(target);
            both = both && found;
        }
        if (!both)
            break;
        smallest = width;
    }
    return smallest;
}

double distanceForWidth(double printedWidth, int pixels) {
    if (pixels <= 0)
        return 0;
    double focal =
        kTabletPixels / (2 * std::tan(kTabletFieldOfView / 2 * 3.14159265358979323846 / 180));
    return printedWidth * focal / pixels;
}

} // namespace engine::ar::vision
