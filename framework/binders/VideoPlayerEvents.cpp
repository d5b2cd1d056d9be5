/*
 * Turns a video player's state into callbacks: the end of the clip comes as a notice from the
 * player, while progress is polled in update. The notice is subscribed once, in start, so a player
 * assigned later is polled but its loop point is not relayed. SetFrame does not look for an own
 * player, so before start it needs a wired one.
 */
#include "framework/binders/VideoPlayerEvents.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void VideoPlayerEvents::start() {
    if (!player)
        player = getComponent<engine::VideoPlayer>();
    if (!player) {
        logWiringError(*this, "VideoPlayerEvents",
                       "player is not set and there is no own video player");
        return;
    }
    // Kept for the component's whole life; it goes with the component.
    player->loopPointReached.add(this, &VideoPlayerEvents::OnLoopPointReached);
}

void VideoPlayerEvents::OnLoopPointReached(engine::VideoPlayer* /*source*/) {
    onVideoFinish.invoke();
}

void VideoPlayerEvents::update() {
    engine::VideoPlayer* p = player.get();
    if (!p || !p->isPlaying())
        return;
    // Both numbers become floats before the division: frame 30 of 120 reports 0.25, where a
    // whole-number division would give 0.
    long long count = p->frameCount();
    // A clip without frames has no progress to report.
    if (count > 0)
        onVideoAdvance.invoke(static_cast<float>(p->frame()) / static_cast<float>(count));
}

void VideoPlayerEvents::SetFrame(int frame) {
    if (!player) {
        logWiringError(*this, "VideoPlayerEvents", "SetFrame: player is not set");
        return;
    }
    player->stop();
    player->setFrame(frame);
    player->play();
}

} // namespace game

ROOMQUEST_REGISTER(game::VideoPlayerEvents, "VideoPlayerEvents") {
    using game::VideoPlayerEvents;
    t.field("player", &VideoPlayerEvents::player);
    t.field("onVideoFinish", &VideoPlayerEvents::onVideoFinish);
    t.field("onVideoAdvance", &VideoPlayerEvents::onVideoAdvance);
    t.op("SetFrame", &VideoPlayerEvents::SetFrame);
}
