/*
 * Turns a target picture into the points and descriptors that recognition matches against. Both
 * entry points obtain a grey matrix, one from a frame and one from a file, and pass it to
 * describeGrey(), which resizes it to the working size and runs ORB on the result.
 */
#include "engine/ar/vision/TargetModel.h"

#include "engine/ar/vision/Grey.h"
#include "engine/core/Log.h"
#include "engine/media/ImageFile.h"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace engine::ar::vision {

namespace {

constexpr int kWorkingSize = kTargetWorkingSize;
constexpr int kTargetFeatures = 500;

TargetModel describeGrey(const std::string& name, const cv::Mat& grey) {
    TargetModel m;
    m.name = name;
    m.imageWidth = grey.cols;
    m.imageHeight = grey.rows;
    if (grey.empty())
        return m;
    // The longer side becomes the working size: a picture twice as large gets scale 0.5. An empty
    // one has returned already, as it would divide by zero here.
    m.scale = double(kWorkingSize) / std::max(grey.cols, grey.rows);
    cv::Mat work;
    cv::resize(grey, work, cv::Size(), m.scale, m.scale,
               m.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    m.width = work.cols;
    m.height = work.rows;
    auto orb = cv::ORB::create(kTargetFeatures, 1.2f, 8, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    std::vector<cv::KeyPoint> keys;
    cv::Mat desc;
    orb->detectAndCompute(work, cv::noArray(), keys, desc);
    m.points.reserve(keys.size());
    for (auto& k : keys)
        m.points.push_back({k.pt.x, k.pt.y});
    if (!desc.empty()) {
        // ORB descriptors are single bytes, so total() is also the size in bytes.
        m.descriptors.resize(desc.total());
        std::memcpy(m.descriptors.data(), desc.ptr(), desc.total());
    }
    return m;
}

} // namespace

TargetModel describeTarget(const std::string& name, const FrameView& image) {
    cv::Mat grey;
    toGrey(image, grey);
    return describeGrey(name, grey);
}

bool describeTargetFile(const std::string& name, const std::string& path, TargetModel& out,
                        std::string& error) {
    media::DecodedImage picture;
    if (!media::readImageFile(path, media::PixelLayout::Grey, picture, error))
        return false;
    // Borrows the decoded pixels, so `picture` has to outlive the call below.
    cv::Mat grey(picture.height, picture.width, CV_8UC1, picture.pixels.data());
    out = describeGrey(name, grey);
    return true;
}

} // namespace engine::ar::vision
