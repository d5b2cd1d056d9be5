#pragma once
// Plays a video clip. While playing, the frame advances with the world's scaled time
// at the clip's frame rate (times playbackSpeed). Reaching the end of the clip raises
// loopPointReached; a looping player starts over, another stops on the last frame.
// Stop rewinds to frame 0; setting the frame moves the playback position there.

#include "engine/events/CallbackList.h"
#include "engine/media/Playback.h"
#include "engine/scene/Component.h"

namespace engine {

class VideoClip;

class VideoPlayer : public Component {
public:
    VideoClip* clip = nullptr;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    CallbackList<VideoPlayer*> loopPointReached;

    void play();
    void stop();
    void pause();
    bool isPlaying() const { return playback_.playing; }
    bool isPaused() const { return playback_.paused; }
    // The frame shown, 0 to frameCount - 1.
    long long frame() const;
    // Clamped to the clip's frames.
    void setFrame(long long frame);
    long long frameCount() const;
    // Seconds into the clip.
    double time() const { return ticksToSeconds(playback_.position); }

    void awake() override;
    void update() override;

private:
    Ticks length() const;
    Playback playback_;
};

} // namespace engine
