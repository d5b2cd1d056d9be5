#include "engine/ar/vision/Geometry.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ar::vision {

Point apply(const Homography& h, Point p) {
    double x = h[0] * p[0] + h[1] * p[1] + h[2];
    double y = h[3] * p[0] + h[4] * p[1] + h[5];
    double w = h[6] * p[0] + h[7] * p[1] + h[8];
    if (std::abs(w) < 1e-12)
        w = 1e-12;
    return {float(x / w), float(y / w)};
}

Quad cornersOf(const Homography& h, float w, float hgt) {
    return {apply(h, {0, 0}), apply(h, {w, 0}), apply(h, {w, hgt}), apply(h, {0, hgt})};
}

double quadArea(const Quad& q) {
    double a = 0;
    for (int i = 0; i < 4; ++i) {
        const Point& p = q[i];
        const Point& n = q[(i + 1) % 4];
        a += double(p[0]) * n[1] - double(n[0]) * p[1];
    }
    return a / 2;
}

bool plausibleQuad(const Quad& q, int frameW, int frameH) {
    for (const Point& p : q)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return false;
    double frameArea = double(frameW) * frameH;
    double area = quadArea(q);
    // Clockwise like the print itself (a negative area is a mirror image), at least a
    // few hundred pixels and at most a few frames (a print held close to the lens).
    if (area < std::max(400.0, frameArea * 0.002) || area > frameArea * 4)
        return false;
    // Convex: every turn the same way.
    for (int i = 0; i < 4; ++i) {
        const Point& a = q[i];
        const Point& b = q[(i + 1) % 4];
        const Point& c = q[(i + 2) % 4];
        double cross = double(b[0] - a[0]) * (c[1] - b[1]) - double(b[1] - a[1]) * (c[0] - b[0]);
        if (cross <= 0)
            return false;
    }
    // Opposite sides of a print tilted up to about 70 degrees stay within a factor of
    // a few of each other; a sliver is a wrong fit.
    auto len = [&](int i) {
        const Point& a = q[i];
        const Point& b = q[(i + 1) % 4];
        return std::hypot(double(b[0] - a[0]), double(b[1] - a[1]));
    };
    double l[4] = {len(0), len(1), len(2), len(3)};
    for (int i = 0; i < 2; ++i) {
        double lo = std::min(l[i], l[i + 2]), hi = std::max(l[i], l[i + 2]);
        if (lo < 8 || hi > lo * 4)
            return false;
    }
    double shortest = *std::min_element(l, l + 4), longest = *std::max_element(l, l + 4);
    return longest < shortest * 8;
}

Homography scaledSource(const Homography& h, double s) {
    return {h[0] * s, h[1] * s, h[2], h[3] * s, h[4] * s, h[5], h[6] * s, h[7] * s, h[8]};
}

bool fitHomography(const std::vector<Point>& from, const std::vector<Point>& to, double tolerance,
                   Homography& h, std::vector<unsigned char>& inliers) {
    inliers.assign(from.size(), 0);
    if (from.size() < 4 || from.size() != to.size())
        return false;
    cv::Mat src(int(from.size()), 1, CV_32FC2, const_cast<Point*>(from.data()));
    cv::Mat dst(int(to.size()), 1, CV_32FC2, const_cast<Point*>(to.data()));
    cv::Mat mask;
    cv::Mat m = cv::findHomography(src, dst, cv::RANSAC, tolerance, mask, 500, 0.995);
    if (m.empty())
        return false;
    m.convertTo(m, CV_64F);
    for (int i = 0; i < 9; ++i)
        h[i] = m.at<double>(i / 3, i % 3);
    for (size_t i = 0; i < from.size(); ++i)
        inliers[i] = mask.at<unsigned char>(int(i));
    return true;
}

} // namespace engine::ar::vision
