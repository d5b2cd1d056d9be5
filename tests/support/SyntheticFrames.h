#pragma once
// Camera frames made for the vision tests and the camera benchmark: texture-rich
// target pictures from a seed, and frames that show some of them through a random
// perspective (tilted up to a given angle, covering a given share of the frame) on a
// cluttered background, with blur, noise and light changes. The same seeds make the
// same pictures.

#include "engine/ar/vision/Frame.h"
#include "engine/ar/vision/Geometry.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

using engine::ar::vision::FrameImage;
using engine::ar::vision::Quad;

// A colour picture of random shapes, strokes and letters, `label` written in it.
FrameImage makeTargetPicture(uint32_t seed, int width = 512, int height = 512,
                             const std::string& label = {});

struct Placement {
    int target = 0;
    double area = 0.25;        // share of the frame the print covers
    double tilt = 0;           // degrees out of the frame's plane
    double turn = 0;           // degrees in the plane
    double tiltAxis = 0;       // degrees: the direction the print leans
    double cx = 0.5, cy = 0.5; // centre, as shares of the frame
};

struct Conditions {
    double blur = 0;  // Gaussian sigma, pixels
    double noise = 0; // sigma of the added noise, grey levels
    double gain = 1;  // light: pixel values times this, plus `offset`
    double offset = 0;
    // A box of this share of the first print's width, drawn over its middle.
    double occlusion = 0;
};

struct SyntheticFrame {
    FrameImage image; // BGR
    std::vector<int> targets;
    std::vector<Quad> corners; // of each target, in the frame
};

class FrameMaker {
public:
    FrameMaker(std::vector<FrameImage> targets, int width = 640, int height = 480);

    // A random placement: area in [minArea, maxArea], tilt up to maxTilt, the print
    // inside the frame.
    Placement randomPlacement(engine::Random& rng, int target, double minArea, double maxArea,
                              double maxTilt) const;
    SyntheticFrame make(const std::vector<Placement>& placements, const Conditions& conditions,
                        uint32_t backgroundSeed) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Quad quadFor(const Placement& p, int target) const;
    std::vector<FrameImage> targets_;
    int width_, height_;
};

// Writes a picture as a PNG or JPEG file (by the name's ending).
bool writePicture(const FrameImage& image, const std::string& path);
// Reads a picture file in colour (empty when it cannot).
FrameImage readPicture(const std::string& path);

} // namespace test
