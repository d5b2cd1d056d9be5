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

void describeInto(const cv::Mat& grey, TargetModel& m) {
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
        m.descriptors.resize(desc.total());
        std::memcpy(m.descriptors.data(), desc.ptr(), desc.total());
    }
}

// False with the reason when OpenCV refused the picture; `m` then has no points. A
// picture too narrow to recognise has none either.
bool describeGrey(const std::string& name, const cv::Mat& grey, TargetModel& m,
                  std::string& error) {
    m = {};
    m.name = name;
    m.imageWidth = grey.cols;
    m.imageHeight = grey.rows;
    if (grey.empty() || !unrecognisableSize(grey.cols, grey.rows).empty())
        return true;
    try {
        describeInto(grey, m);
    } catch (const cv::Exception& e) {
        m = {};
        m.name = name;
        m.imageWidth = grey.cols;
        m.imageHeight = grey.rows;
        error = cat("the picture could not be described (", e.what(), ")");
        return false;
    }
    return true;
}

} // namespace

std::string unrecognisableSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return "the picture is empty";
    int shorter = std::min(width, height), longer = std::max(width, height);
    // Described with its longer side kWorkingSize pixels.
    if (int64_t(shorter) * kWorkingSize < int64_t(kMinWorkingSide) * longer)
        return cat("the picture is ", width, " x ", height,
                   " pixels, too narrow to recognise (a target's shorter side must be at least 1/",
                   kWorkingSize / kMinWorkingSide, " of its longer side)");
    return {};
}

TargetModel describeTarget(const std::string& name, const FrameView& image) {
    TargetModel m;
    std::string error;
    cv::Mat grey;
    try {
        toGrey(image, grey);
    } catch (const cv::Exception&) {
        grey.release();
    }
    describeGrey(name, grey, m, error);
    return m;
}

bool describeTargetFile(const std::string& name, const std::string& path, TargetModel& out,
                        std::string& error) {
    media::DecodedImage picture;
    if (!media::readImageFile(path, media::PixelLayout::Grey, picture, error))
        return false;
    if (auto why = unrecognisableSize(picture.width, picture.height); !why.empty()) {
        out = {};
        out.name = name;
        out.imageWidth = picture.width;
        out.imageHeight = picture.height;
        error = why;
        return false;
    }
    cv::Mat grey(picture.height, picture.width, CV_8UC1, picture.pixels.data());
    return describeGrey(name, grey, out, error);
}

} // namespace engine::ar::vision
