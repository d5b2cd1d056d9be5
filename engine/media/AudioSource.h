#pragma once
// Plays an audio clip. The playback position advances with the world's scaled time
// while playing; a clip that is not looping stops at its end and its position stays
// there (time equals the clip's length) until it is played again or stopped. Play
// starts from the beginning unless paused; Stop rewinds.

#include "engine/media/Playback.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool mute = false;

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playback_.playing; }
    // How many times play() started the clip: a new number is a new start, for the
    // player's audio output that follows the sources.
    unsigned playCount() const { return playCount_; }
    // Seconds into the clip; exactly the clip's length once it has run to its end.
    float time() const;
    // Clamped to the clip.
    void setTime(float seconds);

    void awake() override;
    void update() override;

private:
    Ticks length() const;
    Playback playback_;
    unsigned playCount_ = 0;
};

} // namespace engine
