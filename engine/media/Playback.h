#pragma once
// The transport shared by the audio and video players: a position in integer ticks
// over a clip of a given length, playing or paused, advanced by the frame's time.

#include "engine/core/Time.h"

namespace engine {

struct Playback {
    Ticks position = 0;
    bool playing = false;
    bool paused = false;

    void stop() {
        playing = paused = false;
        position = 0;
    }
    void pause() {
        if (playing) {
            playing = false;
            paused = true;
        }
    }
    void resume() {
        playing = true;
        paused = false;
    }
    // Advances by `delta` × `speed` over a clip of `length`. True when the clip's end
    // was reached: a looping clip wraps around, another stops on its end.
    bool advance(Ticks delta, double speed, Ticks length, bool loop) {
        if (!playing)
            return false;
        if (length <= 0) {
            playing = false;
            return false;
        }
        position += static_cast<Ticks>(static_cast<double>(delta) * (speed > 0 ? speed : 0));
        if (position < length)
            return false;
        if (loop) {
            position %= length;
        } else {
            position = length;
            playing = false;
        }
        return true;
    }
};

} // namespace engine
