/*
 * Draws target pictures and camera frames from seeds, together with the corners where each print
 * really lies. FrameMaker turns a placement into four corners with quadFor, and make warps the
 * picture onto them over a cluttered background before it spoils the frame with occlusion, blur,
 * light and noise. The clutter comes from one engine::Random drawn in a fixed order, so adding,
 * removing or moving a draw changes everything drawn after it for the same seed.
 */
#include "tests/support/SyntheticFrames.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace test {

namespace {

// Wraps the pixels without copying them. The result must not outlive f, and because the const is
// cast away it must only be read.
cv::Mat asMat(const FrameImage& f) {
    return cv::Mat(f.height, f.width, f.channels == 3 ? CV_8UC3 : CV_8UC1,
                   const_cast<uint8_t*>(f.pixels.data()));
}

FrameImage fromMat(const cv::Mat& m) {
    FrameImage f;
    f.width = m.cols;
    f.height = m.rows;
    f.channels = m.channels();
    // A matrix may have gaps between its rows; the clone closes them, so that the pixels can be
    // copied as one run of bytes. This expects 8-bit channels.
    cv::Mat c = m.isContinuous() ? m : m.clone();
    f.pixels.assign(c.data, c.data + c.total() * c.elemSize());
    return f;
}

// Every draw is a statement of its own: the order of a call's arguments is the
// compiler's choice, and two draws in one call would differ between compilers.
cv::Scalar randomColour(engine::Random& rng) {
    const int blue = rng.range(0, 256);
    const int green = rng.range(0, 256);
    const int red = rng.range(0, 256);
    return cv::Scalar(blue, green, red);
}

// Shapes and strokes of every size over the whole picture.
void scribble(cv::Mat& m, engine::Random& rng, int shapes) {
    auto u = [&] { return rng.range(0.0, 1.0); };
    auto pt = [&] {
        const int x = rng.range(0, m.cols);
        const int y = rng.range(0, m.rows);
        return cv::Point(x, y);
    };
    int side = std::min(m.cols, m.rows);
    for (int i = 0; i < shapes; ++i) {
        const cv::Scalar colour = randomColour(rng);
        const double grow = u();
        // Multiplying two draws favours small shapes: with a shorter side of 480 the size runs
        // from about 9 to 105 pixels, mostly near the low end.
        const int size = int(side * (0.02 + 0.2 * grow * u()));
        switch (rng.range(0, 5)) {
        case 0: {
            const cv::Point centre = pt();
            // A thickness of -1 fills the shape, and a positive one draws only its outline.
            cv::circle(m, centre, size, colour, u() < 0.5 ? -1 : 2, cv::LINE_AA);
            break;
        }
        case 1: {
            const cv::Point a = pt();
            const int height = int(size * (0.3 + u()));
            cv::rectangle(m, a, a + cv::Point(size, height), colour, u() < 0.6 ? -1 : 3);
            break;
        }
        case 2: {
            const cv::Point from = pt();
            const cv::Point to = pt();
            cv::line(m, from, to, colour, 1 + rng.range(0, 4), cv::LINE_AA);
            break;
        }
        case 3: {
            std::vector<cv::Point> poly;
            const cv::Point c = pt();
            const int corners = 3 + rng.range(0, 4);
            for (int k = 0; k < corners; ++k) {
                // The corners are scattered around c in no order, so the outline may cross itself.
                const int dx = int((u() - 0.5) * 2 * size);
                const int dy = int((u() - 0.5) * 2 * size);
                poly.push_back(c + cv::Point(dx, dy));
            }
            cv::fillPoly(m, std::vector<std::vector<cv::Point>>{poly}, colour, cv::LINE_AA);
            break;
        }
        default: {
            static const char* letters = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789#&@";
            std::string word;
            const int length = 2 + rng.range(0, 4);
            for (int k = 0; k < length; ++k)
                word += letters[rng.range(0, int(std::strlen(letters)))];
            const cv::Point at = pt();
            const double scale = 0.4 + u() * 1.6;
            cv::putText(m, word, at, cv::FONT_HERSHEY_SIMPLEX, scale, colour, 1 + rng.range(0, 3),
                        cv::LINE_AA);
        }
        }
    }
}

} // namespace

FrameImage makeTargetPicture(uint32_t seed, int width, int height, const std::string& label) {
    // Unsigned arithmetic wraps for large seeds, so every seed is valid. Neighbouring seeds start
    // 7919 apart: 2 gives 15855 and 3 gives 23774.
    engine::Random rng(seed * 7919u + 17u);
    cv::Mat m(height, width, CV_8UC3, randomColour(rng));
    scribble(m, rng, 260);
    // The label goes on last, so no scribble covers it, and it draws nothing from rng: the same
    // seed gives the same clutter with or without a label. Its scale follows the width, 2 for a
    // picture 800 wide.
    if (!label.empty())
        cv::putText(m, label, cv::Point(width / 20, height - height / 20), cv::FONT_HERSHEY_DUPLEX,
                    width / 400.0, cv::Scalar(0, 0, 0), 3, cv::LINE_AA);
    return fromMat(m);
}

FrameMaker::FrameMaker(std::vector<FrameImage> targets, int width, int height)
    : targets_(std::move(targets)), width_(width), height_(height) {}

// The corners come back in the order of make's source points: top left, top right, bottom right,
// bottom left of the picture.
Quad FrameMaker::quadFor(const Placement& p, int target) const {
    const FrameImage& t = targets_[size_t(target)];
    // The print as a plane in front of a pinhole camera with a focal length of the
    // frame's width, tilted about an axis in its plane, then scaled and moved so that
    // it covers `area` of the frame around its centre.
    double aspect = double(t.height) / t.width;
    // Only z shapes the perspective. The focal length enlarges all corners alike, and the scaling
    // to the wanted area below cancels it.
    double f = width_, z = 3.0;
    double a = p.tiltAxis * CV_PI / 180, tilt = p.tilt * CV_PI / 180, turn = p.turn * CV_PI / 180;
    double ax = std::cos(a), ay = std::sin(a);
    double corners[4][2] = {
        {-0.5, -0.5 * aspect}, {0.5, -0.5 * aspect}, {0.5, 0.5 * aspect}, {-0.5, 0.5 * aspect}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0] * std::cos(turn) - corners[i][1] * std::sin(turn);
        double y = corners[i][0] * std::sin(turn) + corners[i][1] * std::cos(turn);
        // Rodrigues about the axis (ax, ay, 0).
        double d = x * ax + y * ay;
        double px = x * std::cos(tilt) + ax * d * (1 - std::cos(tilt));
        double py = y * std::cos(tilt) + ay * d * (1 - std::cos(tilt));
        // The flat print has no depth before the tilt, so the sine term of the rotation acts on
        // depth alone. A square print's corners lie about 0.71 from its centre, so the depth stays
        // between about 2.29 and 3.71 and never reaches zero.
        double pz = (ax * y - ay * x) * std::sin(tilt);
        double depth = z + pz;
        q[size_t(i)] = {float(f * px / depth), float(f * py / depth)};
    }
    double area = std::abs(engine::ar::vision::quadArea(q));
    // Area grows with the square of the scale, hence the root. A square print seen flat starts
    // 213.3 pixels wide in a 640 x 480 frame; for a share of 0.25, or 76800 pixels, s is about
    // 1.30 and the side becomes 277. The lower bound avoids a division by zero for a print seen
    // edge on.
    double s = std::sqrt(p.area * width_ * height_ / std::max(area, 1e-9));
    for (auto& c : q) {
        c[0] = float(c[0] * s + p.cx * width_);
        c[1] = float(c[1] * s + p.cy * height_);
    }
    return q;
}

Placement FrameMaker::randomPlacement(engine::Random& rng, int target, double minArea,
                                      double maxArea, double maxTilt) const {
    auto u = [&] { return rng.range(0.0, 1.0); };
    Placement p;
    p.target = target;
    p.area = minArea + (maxArea - minArea) * u();
    p.tilt = maxTilt * u();
    // Between -30 and 30 degrees.
    p.turn = (u() - 0.5) * 60;
    p.tiltAxis = u() * 360;
    // As far from the middle as the print allows while it stays in the frame.
    for (int tries = 0; tries < 20; ++tries) {
        p.cx = 0.2 + 0.6 * u();
        p.cy = 0.2 + 0.6 * u();
        Quad q = quadFor(p, target);
        // All four corners must keep two pixels from the border. Only the centre is drawn again on
        // a failed try; size, tilt and turn stay.
        bool inside = std::all_of(q.begin(), q.end(), [&](auto& c) {
            return c[0] >= 2 && c[1] >= 2 && c[0] < width_ - 2 && c[1] < height_ - 2;
        });
        if (inside)
            return p;
    }
    // After 20 failed tries the print goes to the middle without another check, so a large one may
    // reach past the frame.
    p.cx = p.cy = 0.5;
    return p;
}

// Later placements cover earlier ones, and the returned corners are those of the whole print even
// where it is hidden or leaves the frame.
SyntheticFrame FrameMaker::make(const std::vector<Placement>& placements,
                                const Conditions& conditions, uint32_t backgroundSeed) const {
    engine::Random rng(backgroundSeed * 104729u + 3u);
    cv::Mat frame(height_, width_, CV_8UC3);
    // A soft gradient under random furniture-like clutter.
    const cv::Scalar a = randomColour(rng);
    const cv::Scalar b = randomColour(rng);
    for (int y = 0; y < height_; ++y)
        frame.row(y).setTo(a + (b - a) * (double(y) / height_));
    scribble(frame, rng, 40);
    // Softens the background only: the prints are added afterwards and keep their sharpness.
    cv::GaussianBlur(frame, frame, cv::Size(0, 0), 1.2);

    SyntheticFrame out;
    for (const Placement& p : placements) {
        Quad q = quadFor(p, p.target);
        const FrameImage& t = targets_[size_t(p.target)];
        cv::Point2f src[4] = {
            {0, 0}, {float(t.width), 0}, {float(t.width), float(t.height)}, {0, float(t.height)}};
        cv::Point2f dst[4];
        for (int i = 0; i < 4; ++i)
            dst[i] = {q[size_t(i)][0], q[size_t(i)][1]};
        cv::Mat h = cv::getPerspectiveTransform(src, dst);
        cv::Mat warped, mask;
        cv::warpPerspective(asMat(t), warped, h, frame.size(), cv::INTER_LINEAR);
        // The mask goes through the same mapping as the picture, but with nearest sampling so that
        // it stays 0 or 255. Without it the black around the warped print would wipe out the
        // background.
        cv::warpPerspective(cv::Mat(t.height, t.width, CV_8U, cv::Scalar(255)), mask, h,
                            frame.size(), cv::INTER_NEAREST);
        warped.copyTo(frame, mask);
        out.targets.push_back(p.target);
        out.corners.push_back(q);
    }
    // Only the first print is covered, by a grey block around the midpoint of its diagonal. Its
    // width is a share of the top edge and its height twice that: an edge of 200 and a share of
    // 0.3 give 60 by 120.
    if (conditions.occlusion > 0 && !out.corners.empty()) {
        const Quad& q = out.corners.front();
        float cx = (q[0][0] + q[2][0]) / 2, cy = (q[0][1] + q[2][1]) / 2;
        float w = std::hypot(q[1][0] - q[0][0], q[1][1] - q[0][1]) * float(conditions.occlusion);
        cv::rectangle(frame, cv::Point2f(cx - w / 2, cy - w), cv::Point2f(cx + w / 2, cy + w),
                      cv::Scalar(60, 60, 60), -1);
    }
    if (conditions.blur > 0)
        cv::GaussianBlur(frame, frame, cv::Size(0, 0), conditions.blur);
    // Comes before the noise, so that the noise keeps its strength whatever the gain.
    if (conditions.gain != 1 || conditions.offset != 0)
        frame.convertTo(frame, -1, conditions.gain, conditions.offset);
    if (conditions.noise > 0) {
        cv::Mat noise(frame.size(), CV_16SC3);
        // cv::randn uses OpenCV's own generator, not rng. Without setting its state the noise
        // would depend on whatever had drawn from it before.
        cv::theRNG().state = backgroundSeed + 1;
        cv::randn(noise, 0, conditions.noise);
        cv::Mat wide;
        // Signed 16-bit values hold the sum without cutting it, and the conversion back limits it
        // to 0..255: 250 + 20 ends at 255 and 10 - 20 at 0.
        frame.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(frame, CV_8UC3);
    }
    out.image = fromMat(frame);
    return out;
}

bool writePicture(const FrameImage& image, const std::string& path) {
    return cv::imwrite(path, asMat(image));
}

// An unreadable file gives an empty FrameImage. Anything else comes back with three channels, grey
// files included.
FrameImage readPicture(const std::string& path) {
    cv::Mat m = cv::imread(path, cv::IMREAD_COLOR);
    return m.empty() ? FrameImage{} : fromMat(m);
}

} // namespace test
