#pragma once
// A video clip: its file in the pack (`url`, for the player), its frame count and
// frame rate. The logic does not decode video, so content gives the numbers.

#include "engine/core/Asset.h"

#include <string>

namespace engine {

class VideoClip : public Asset {
public:
    std::string url;
    long long frameCount = 0;
    double frameRate = 30;
    int width = 0;
    int height = 0;

    double length() const { return frameRate > 0 ? double(frameCount) / frameRate : 0.0; }
};

} // namespace engine
