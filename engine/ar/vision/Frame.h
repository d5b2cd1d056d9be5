#pragma once
// A camera picture as the vision code passes it around: 8-bit pixels, one (grey) or
// three (blue, green, red) channels a pixel, rows `stride` bytes apart.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::ar::vision {

struct FrameView {
    int width = 0;
    int height = 0;
    int channels = 0; // 1 or 3
    size_t stride = 0;
    const uint8_t* data = nullptr;

    bool empty() const { return width <= 0 || height <= 0 || !data; }
};

// A picture that owns its pixels (rows packed).
struct FrameImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    FrameView view() const {
        return {width, height, channels, static_cast<size_t>(width) * channels, pixels.data()};
    }
};

} // namespace engine::ar::vision
