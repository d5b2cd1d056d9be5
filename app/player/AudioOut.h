#pragma once
// Plays the world's audio sources through SDL's audio (the same API in the browser
// build). After each frame it looks at every enabled source: a new start (a new
// playCount) starts its clip from the source's time, a source stopped or paused, or
// gone, is silenced; a clip that ran to its end in the logic plays out. Clips are read
// once (SDL's WAV reader) and converted to the device's format. A master volume and a
// mute are the facilitator's keys.
//
// Without an audio device (none on the machine, SDL_AUDIODRIVER asking for one that is
// not there) the output stays silent and says why once; the play goes on.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace player {

class AudioOut {
public:
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Follows the sources of `world`; call once after each frame.
    void update(engine::World& world);

    bool open() const { return device_ != 0; }
    // Why there is no sound, empty when the device opened.
    const std::string& error() const { return error_; }
    float volume() const { return volume_; }
    void setVolume(float v);
    bool muted() const { return muted_; }
    void setMuted(bool on);

private:
    struct Pcm {
        std::vector<float> samples; // interleaved stereo at the device's rate
    };
    struct Voice {
        int source = 0; // the source's instance id
        unsigned playCount = 0;
        const Pcm* pcm = nullptr;
        size_t frame = 0; // the next stereo frame
        float gain = 1;
        bool loop = false;
        bool live = true; // still followed this frame
    };
    static void callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);
    const Pcm* load(const std::string& path);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    std::string error_;
    std::map<std::string, std::unique_ptr<Pcm>> clips_; // a failed file keeps a null
    std::vector<Voice> voices_;                         // shared with the callback
    float volume_ = 0.8f;
    bool muted_ = false;
};

} // namespace player
