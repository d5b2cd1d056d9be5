#include "engine/ar/vision/TargetModel.h"

#include "engine/ar/vision/Grey.h"
#include "engine/core/Log.h"
#include "engine/media/ImageFile.h"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ar::vision {

namespace {

constexpr int kWorkingSize = kTargetWorkingSize;
constexpr int kTargetFeatures = 500;
// The smaller sizes (longer side, pixels) a target is described at as well, and the
// features at each.
constexpr int kSmallWorkingSizes[] = {120, 84};
constexpr int kSmallFeatures = 120;
// The tilts (degrees) a target is seen at as well, each leaning in kTiltDirections
// directions (evenly over half a turn), and the features of each view, over a pyramid
// that reaches prints seen from afar as well as close.
constexpr double kTiltViews[] = {58};
constexpr int kTiltDirections = 6;
constexpr int kTiltFeatures = 200;
constexpr int kTiltLevels = 8;
constexpr double kPiOver180 = 3.14159265358979323846 / 180;

// ORB keypoints and descriptors of `work`, its points taken `toWorking` times into the
// working image's pixels and appended to `m`. The picture is framed by a border of its
// own mean grey first, so that points near its edges are described too (a print is
// seen against whatever is behind it).
void appendFeatures(const cv::Mat& work, const cv::Matx23d& toWorking, cv::ORB& orb,
                    TargetModel& m) {
    constexpr int kBorder = 16;
    cv::Mat framed;
    cv::copyMakeBorder(work, framed, kBorder, kBorder, kBorder, kBorder, cv::BORDER_CONSTANT,
                       cv::mean(work));
    std::vector<cv::KeyPoint> keys;
    cv::Mat desc;
    orb.detectAndCompute(framed, cv::noArray(), keys, desc);
    for (int i = 0; i < int(keys.size()); ++i) {
        float x = keys[size_t(i)].pt.x - kBorder, y = keys[size_t(i)].pt.y - kBorder;
        if (x < 0 || y < 0 || x >= work.cols || y >= work.rows)
            continue;
        const cv::Matx23d& a = toWorking;
        m.points.push_back({float(a(0, 0) * x + a(0, 1) * y + a(0, 2)),
                            float(a(1, 0) * x + a(1, 1) * y + a(1, 2))});
        m.descriptors.insert(m.descriptors.end(), desc.ptr(i), desc.ptr(i) + kDescriptorBytes);
    }
}

void describeInto(const cv::Mat& grey, TargetModel& m) {
    m.scale = double(kWorkingSize) / std::max(grey.cols, grey.rows);
    cv::Mat work;
    cv::resize(grey, work, cv::Size(), m.scale, m.scale,
               m.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    m.width = work.cols;
    m.height = work.rows;
    auto orb = cv::ORB::create(kTargetFeatures, 1.2f, 8, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    appendFeatures(work, cv::Matx23d(1, 0, 0, 0, 1, 0), *orb, m);
    m.primaryPoints = m.points.size();
    // The print seen small, where the working image's pyramid above ends: described
    // again at those sizes, from the picture itself, with what detail is left there.
    for (int side : kSmallWorkingSizes) {
        double s = double(side) / kWorkingSize;
        cv::Mat small;
        cv::resize(work, small, cv::Size(), s, s, cv::INTER_AREA);
        if (std::min(small.cols, small.rows) < 24)
            continue;
        auto few = cv::ORB::create(kSmallFeatures, 1.2f, 2, 8, 0, 2, cv::ORB::HARRIS_SCORE, 31, 8);
        appendFeatures(small, cv::Matx23d(1 / s, 0, 0, 0, 1 / s, 0), *few, m);
    }
    // The print seen leaning far: the working image squeezed along a few directions,
    // as a tilt of kTiltViews' angles foreshortens it (corners and patches change
    // shape beyond what ORB takes in its stride past about 45 degrees).
    auto tilted =
        cv::ORB::create(kTiltFeatures, 1.2f, kTiltLevels, 12, 0, 2, cv::ORB::HARRIS_SCORE, 31, 10);
    for (double tilt : kTiltViews)
        for (int k = 0; k < kTiltDirections; ++k) {
            double direction = 180.0 * k / kTiltDirections;
            double squeeze = std::cos(tilt * kPiOver180);
            double a = direction * kPiOver180, c = std::cos(a), sn = std::sin(a);
            // Rotate by the direction, squeeze x, rotate back: about the centre.
            cv::Matx22d r(c, -sn, sn, c), d(squeeze, 0, 0, 1);
            cv::Matx22d l = r.t() * d * r;
            cv::Vec2d centre(work.cols / 2.0, work.rows / 2.0);
            cv::Vec2d shift = centre - l * centre;
            cv::Matx23d forward(l(0, 0), l(0, 1), shift[0], l(1, 0), l(1, 1), shift[1]);
            cv::Mat view;
            cv::warpAffine(work, view, forward, work.size(), cv::INTER_AREA, cv::BORDER_CONSTANT,
                           cv::mean(work));
            cv::Matx23d back;
            cv::invertAffineTransform(forward, back);
            appendFeatures(view, back, *tilted, m);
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
