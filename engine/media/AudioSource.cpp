/*
 * Drives a clip's playback by passing the world's frame time, the pitch and the clip's length to
 * the shared transport on each update. The transport holds the position and the playing and paused
 * flags; the methods here add the clip and the count of starts.
 */
#include "engine/media/AudioSource.h"

#include "engine/content/Registry.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ticks AudioSource::length() const {
    return clip ? secondsToTicks(clip->lengthSeconds()) : 0;
}

float AudioSource::time() const {
    // Returns the clip's own length, free of rounding through ticks.
    if (clip && playback_.position >= length())
        return clip->length();
    return static_cast<float>(ticksToSeconds(playback_.position));
}

void AudioSource::awake() {
    if (playOnAwake)
        play();
}

void AudioSource::play() {
    if (!clip)
        return;
    // Tested before resume(), which clears the paused flag.
    if (!playback_.paused)
        playback_.position = 0;
    playback_.resume();
    ++playCount_;
}

void AudioSource::stop() {
    playback_.stop();
}
void AudioSource::pause() {
    playback_.pause();
}

// Goes through play(), so `playCount_` rises here too; a source that is not paused is left alone.
void AudioSource::unPause() {
    if (playback_.paused)
        play();
}

void AudioSource::setTime(float seconds) {
    if (!std::isnan(seconds))
        playback_.position = std::clamp(secondsToTicks(seconds), Ticks(0), length());
}

void AudioSource::update() {
    // A pitch of zero or less holds the position while the source still counts as playing.
    playback_.advance(world().time().deltaTicks(), pitch, length(), loop);
}

} // namespace engine

ROOMQUEST_REGISTER(engine::AudioSource, "AudioSource") {
    using engine::AudioSource;
    t.field("clip", &AudioSource::clip);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("loop", &AudioSource::loop);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("mute", &AudioSource::mute);
    t.op("Play", [](AudioSource& a) { a.play(); });
    t.op("Stop", [](AudioSource& a) { a.stop(); });
    t.op("Pause", [](AudioSource& a) { a.pause(); });
    t.op("UnPause", [](AudioSource& a) { a.unPause(); });
    t.op("SetClip", [](AudioSource& a, engine::AudioClip* c) { a.clip = c; });
}
