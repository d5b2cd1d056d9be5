/*
 * Mixes the clips of the world's playing audio sources into one stereo stream for SDL. Once a
 * frame update() compares the sources with the list of voices and adds, adjusts or drops voices;
 * SDL's audio thread calls callback(), which has mix() add the voices up and move each one
 * forward. The voice list is shared by both threads, so update() changes it only under the device
 * lock. Voices point at samples held in the clip cache, whose entries stay until the object is
 * destroyed.
 */
#include "app/player/AudioOut.h"

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace player {

AudioOut::AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // device_ stays 0, which makes update() return at once and open() answer false.
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOut::callback;
    want.userdata = this;
    // Only the rate may differ from what was asked, so mix() can count on float stereo. The rate
    // actually granted lands in deviceFormat_, and load() converts clips to it.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &deviceFormat_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error_ = SDL_GetError();
        // Undoes the init above; the destructor does so only when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused, so the callback starts only with this call.
    SDL_PauseAudioDevice(device_, 0);
}

// Closing the device ends the callbacks before the voices and clips it reads are destroyed.
AudioOut::~AudioOut() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Takes effect at the next update(), which works the master volume into the gain of each voice.
void AudioOut::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioOut::setMuted(bool on) {
    muted_ = on;
}

// The result belongs to clips_ and is null when the file could not be read or converted. The first
// call for a path reads the file on the calling thread; later ones only look it up.
const AudioOut::Pcm* AudioOut::load(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end())
        return it->second.get();
    std::unique_ptr<Pcm> pcm;
    SDL_AudioSpec clipFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &clipFormat, &data, &length)) {
        // To the device's own format: float stereo at its rate.
        SDL_AudioStream* stream =
            SDL_NewAudioStream(clipFormat.format, clipFormat.channels, clipFormat.freq,
                               AUDIO_F32SYS, 2, deviceFormat_.freq);
        // The flush tells the stream that no more input follows, so the converted tail can be read
        // as well.
        if (stream && SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            pcm = std::make_unique<Pcm>();
            pcm->samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) /
                                sizeof(float));
            const int got = SDL_AudioStreamGet(
                stream, pcm->samples.data(), static_cast<int>(pcm->samples.size() * sizeof(float)));
            // Trims the buffer to what was really delivered; a negative result means an error and
            // leaves no samples.
            pcm->samples.resize(static_cast<size_t>(std::max(0, got)) / sizeof(float));
        }
        if (stream)
            SDL_FreeAudioStream(stream);
        SDL_FreeWAV(data);
    }
    if (!pcm)
        SDL_Log("roomquest play: cannot play %s: %s", path.c_str(), SDL_GetError());
    const Pcm* out = pcm.get();
    clips_[path] = std::move(pcm); // a failed file is not retried every frame
    return out;
}

void AudioOut::update(engine::World& world) {
    if (device_ == 0)
        return;
    struct Seen {
        int id;
        unsigned playCount;
        bool playing, ended;
        float gain;
        bool loop;
        const Pcm* pcm;
        float time;
    };
    // The sources are gathered, and new clips loaded, before the lock is taken, so that reading a
    // file does not hold up the audio thread.
    std::vector<Seen> seen;
    for (engine::AudioSource* s : world.findObjectsOfType<engine::AudioSource>()) {
        if (!s->enabled() || !s->clip || s->clip->path.empty())
            continue;
        // Tells a source that reached its clip's end from one stopped or paused earlier: only the
        // first may let its voice finish.
        const bool ended = !s->isPlaying() && s->clip && s->time() >= s->clip->length();
        seen.push_back({s->instanceId(), s->playCount(), s->isPlaying(), ended,
                        s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f), s->loop,
                        s->playCount() > 0 ? load(s->clip->path) : nullptr, s->time()});
    }
    const float master = muted_ ? 0.0f : volume_;
    SDL_LockAudioDevice(device_);
    for (Voice& v : voices_)
        v.live = false;
    for (const Seen& s : seen) {
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source == s.id; });
        // The same start is still going: only gain and loop are refreshed. The position is left to
        // mix(), as setting it from the source's time each frame could make the sound jump.
        if (it != voices_.end() && it->playCount == s.playCount && (s.playing || s.ended)) {
            it->live = true;
            it->gain = s.gain * master;
            it->loop = s.loop;
            continue;
        }
        // Either the source was started again or it was stopped or paused; the old voice goes in
        // both cases.
        if (it != voices_.end())
            voices_.erase(it);
        if (!s.playing || !s.pcm)
            continue;
        Voice v;
        v.source = s.id;
        v.playCount = s.playCount;
        v.pcm = s.pcm;
        // A source that resumes after a pause gets a new voice here, so it goes on from its own
        // time: 0.5 s at 44100 Hz is frame 22050.
        v.frame =
            static_cast<size_t>(std::max(0.0f, s.time) * static_cast<float>(deviceFormat_.freq));
        v.gain = s.gain * master;
        v.loop = s.loop;
        voices_.push_back(v);
    }
    // What is left unmarked belongs to sources that are gone, disabled or without a clip.
    std::erase_if(voices_, [](const Voice& v) { return !v.live; });
    SDL_UnlockAudioDevice(device_);
}

// A stereo float frame takes 8 bytes, so a buffer of 8192 bytes is 1024 frames.
void AudioOut::callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOut*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioOut::mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start as silence.
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        const size_t total = v.pcm->samples.size() / 2;
        // Without this an empty looping clip would wrap to frame 0 and read a sample that does not
        // exist.
        if (total == 0)
            continue;
        for (int i = 0; i < frames; ++i) {
            // A looping voice wraps in the middle of a buffer without a gap; another one stops
            // adding and stays silent until update() removes it.
            if (v.frame >= total) {
                if (!v.loop)
                    break;
                v.frame = 0;
            }
            out[2 * i] += v.pcm->samples[2 * v.frame] * v.gain;
            out[2 * i + 1] += v.pcm->samples[2 * v.frame + 1] * v.gain;
            ++v.frame;
        }
    }
    // Several voices together can pass full scale: 0.8 + 0.7 is cut to 1.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace player
