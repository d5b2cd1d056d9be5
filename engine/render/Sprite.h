#pragma once
// A sprite: an image file of the content pack, referenced from content by its path in
// the pack ("ui/button.png"). The logic keeps what it needs to lay sprites out (pixel
// size, pixels per world unit, pivot); the drawer loads the pixels from `path`.
// PNG, JPEG, BMP and GIF files are read (their headers give the size).

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Asset {
public:
    Sprite() = default;
    // A sprite made by code (tests, generated pictures); `path` may be empty.
    Sprite(std::string name, int width, int height, std::string path = {});

    // The absolute path of the image file.
    std::string path;
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.0f;
    // Normalized: (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};

    // Size in world units.
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }

    // Reads the image header of `absolutePath`; none and `error` on failure.
    static std::unique_ptr<Sprite> load(const std::string& absolutePath, std::string& error);
};

} // namespace engine
