#pragma once
// What the recogniser knows of one target image: its keypoints and their binary
// descriptors, described once from the image at a working size. Points are in the
// working image's pixels; `scale` takes the file's own pixels there.

#include "engine/ar/vision/Frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::ar::vision {

inline constexpr int kDescriptorBytes = 32;

struct TargetModel {
    std::string name;
    // The image file's size in pixels.
    int imageWidth = 0;
    int imageHeight = 0;
    // Working size and the factor from the file's pixels to it.
    int width = 0;
    int height = 0;
    double scale = 1.0;
    // The points of the working image first (`primaryPoints` of them, over its own
    // pyramid), then those of the picture described again at a few small sizes, as a
    // print far away shows it; all in the working image's pixels.
    std::vector<std::array<float, 2>> points;
    std::vector<uint8_t> descriptors; // kDescriptorBytes a point
    size_t primaryPoints = 0;

    size_t size() const { return points.size(); }
};

// The longer side of the working image a target is described at. Prints are seen at
// a few hundred pixels, and the descriptor pyramid reaches down to a quarter of this; a
// picture drawn smaller has too little detail left and rates weak.
inline constexpr int kTargetWorkingSize = 480;

// Fewer features than this and a target is hard to find; it is reported as weak.
inline constexpr size_t kWeakTargetFeatures = 80;

// The shorter side, in working pixels, below which a picture is too narrow to
// recognise: the descriptors' patches no longer fit across it.
inline constexpr int kMinWorkingSide = 40;

// Why a picture of this size cannot be a target ("" when it can): too narrow, or
// empty.
std::string unrecognisableSize(int width, int height);

// Describes a picture (grey or colour). Never fails: a blank picture, or one too narrow
// to recognise, has no points.
TargetModel describeTarget(const std::string& name, const FrameView& image);

// Reads and describes an image file; false with the reason when it cannot be read, is
// too narrow to recognise or cannot be described.
bool describeTargetFile(const std::string& name, const std::string& path, TargetModel& out,
                        std::string& error);

} // namespace engine::ar::vision
