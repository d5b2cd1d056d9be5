/*
 * Counts a clip's frames without decoding video: the shared transport holds a position in ticks,
 * update() advances it, and frame() derives the frame number from the clip's rate. The callbacks
 * run inside update() after the position has wrapped or stopped, so a handler sees the new state
 * and may seek or play again. The registrations at the end open clip and player to content.
 */
#include "engine/media/VideoPlayer.h"

#include "engine/content/Registry.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ticks VideoPlayer::length() const {
    return clip ? secondsToTicks(clip->length()) : 0;
}

long long VideoPlayer::frameCount() const {
    return clip ? std::max(clip->frameCount, 0LL) : 0;
}

long long VideoPlayer::frame() const {
    long long n = frameCount();
    if (n <= 0 || !clip || clip->frameRate <= 0)
        return 0;
    // Whole frames elapsed, in integer ticks so that frame boundaries are exact.
    double f = std::floor(ticksToSeconds(playback_.position) * clip->frameRate + 1e-9);
    // Compared as a double first: a rate of content may take it beyond a long long.
    if (!(f > 0))
        return 0;
    // With 100 frames at 30 a second, 2.5 s gives frame 75; the end of the clip would give 100 and
    // is held at 99.
    return f >= static_cast<double>(n - 1) ? n - 1 : static_cast<long long>(f);
}

void VideoPlayer::setFrame(long long f) {
    long long n = frameCount();
    if (n <= 0 || clip->frameRate <= 0) {
        playback_.position = 0;
        return;
    }
    f = std::clamp(f, 0LL, n - 1);
    playback_.position = secondsToTicks(double(f) / clip->frameRate);
}

void VideoPlayer::awake() {
    if (playOnAwake)
        play();
}

void VideoPlayer::play() {
    // A clip without length is refused here, so the playing flag is not raised for it.
    if (!clip || length() <= 0)
        return;
    // A clip that ran to its end starts over; otherwise play goes on from the frame.
    if (!playback_.playing && playback_.position >= length())
        playback_.position = 0;
    playback_.resume();
}

void VideoPlayer::stop() {
    playback_.stop();
}
void VideoPlayer::pause() {
    playback_.pause();
}

void VideoPlayer::update() {
    // A looping clip that wraps several times within one long frame still raises the event once.
    if (playback_.advance(world().time().deltaTicks(), playbackSpeed, length(), isLooping))
        loopPointReached.invoke(this);
}

} // namespace engine

ROOMQUEST_REGISTER(engine::VideoClip, "VideoClip") {
    using engine::VideoClip;
    t.field("url", &VideoClip::url);
    t.field("frameCount", &VideoClip::frameCount);
    t.field("frameRate", &VideoClip::frameRate);
    t.field("width", &VideoClip::width);
    t.field("height", &VideoClip::height);
}

ROOMQUEST_REGISTER(engine::VideoPlayer, "VideoPlayer") {
    using engine::VideoPlayer;
    t.field("clip", &VideoPlayer::clip);
    t.field("playOnAwake", &VideoPlayer::playOnAwake);
    t.field("isLooping", &VideoPlayer::isLooping);
    t.field("playbackSpeed", &VideoPlayer::playbackSpeed);
    t.field("loopPointReached", &VideoPlayer::loopPointReached);
    t.op("Play", [](VideoPlayer& v) { v.play(); });
    t.op("Stop", [](VideoPlayer& v) { v.stop(); });
    t.op("Pause", [](VideoPlayer& v) { v.pause(); });
    t.op("SetFrame", [](VideoPlayer& v, int f) { v.setFrame(f); });
}
