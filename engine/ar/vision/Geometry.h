#pragma once
// Plane geometry of a found target: homographies from a target's working image to
// the frame, the quadrilateral its corners make there, and whether that shape can be
// a flat print seen by a camera.

#include <array>
#include <vector>

namespace engine::ar::vision {

using Point = std::array<float, 2>;
using Homography = std::array<double, 9>; // row-major 3x3
using Quad = std::array<Point, 4>;        // top-left, top-right, bottom-right, bottom-left

Point apply(const Homography& h, Point p);
// The corners of a w x h picture taken through `h`.
Quad cornersOf(const Homography& h, float w, float hgt);
// Signed area, positive for clockwise corners in image coordinates (y down).
double quadArea(const Quad& q);

// A flat print seen by a camera: convex, not mirrored, not thinner than a sliver, not
// a speck and not many times the frame. `frameW` x `frameH` is the frame.
bool plausibleQuad(const Quad& q, int frameW, int frameH);

// `h` composed with a scale of both axes on the right: the homography from pixels
// that are `s` times the working image's to the frame.
Homography scaledSource(const Homography& h, double s);

// The homography of the point pairs with RANSAC (reprojection error `tolerance`
// pixels); empty when none fits. `inliers` flags the pairs that fit.
bool fitHomography(const std::vector<Point>& from, const std::vector<Point>& to, double tolerance,
                   Homography& h, std::vector<unsigned char>& inliers);

} // namespace engine::ar::vision
