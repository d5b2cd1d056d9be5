#pragma once
// Relays a video player's progress: onVideoAdvance with frame ÷ frame count every
// frame while it plays, onVideoFinish at the end of the clip (its loop point).

#include "engine/events/CallbackList.h"
#include "engine/media/VideoPlayer.h"

namespace game {

// A callback list with one float argument.
using MyEvent = engine::CallbackList<float>;

class VideoPlayerEvents : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> player;
    engine::CallbackList<> onVideoFinish;
    MyEvent onVideoAdvance;

    // Stops the player, moves it to `frame` and plays from there.
    void SetFrame(int frame);

    void start() override;
    void update() override;

private:
    void OnLoopPointReached(engine::VideoPlayer* source);
};

} // namespace game
