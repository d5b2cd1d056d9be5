#pragma once
// An audio clip: a WAV file of the content pack (PCM, float, or IMA/MS ADPCM, which
// keeps speech small), referenced by its path in the pack.
// The logic keeps its length; the player plays the file at `path`.

#include "engine/core/Asset.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    // A clip made by code (tests); `path` may be empty.
    AudioClip(std::string name, double lengthSeconds, int frequency = 44100, int channels = 2);

    std::string path;
    int frequency = 44100;
    int channels = 2;
    long long samples = 0;

    // Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(lengthSeconds()) : 0.0f; }
    double lengthSeconds() const { return frequency > 0 ? double(samples) / frequency : 0.0; }

    // Reads the WAV header of `absolutePath`; none and `error` on failure.
    static std::unique_ptr<AudioClip> load(const std::string& absolutePath, std::string& error);
};

} // namespace engine
