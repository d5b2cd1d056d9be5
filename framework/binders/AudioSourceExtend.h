#pragma once
// Runs onAudioSourceEnd when its audio source's playback position reaches the clip's
// end. isEnded is set on that frame and cleared on every other one, so while the
// position stays at the end the list runs every second frame.

#include "engine/events/CallbackList.h"
#include "engine/media/AudioSource.h"

namespace game {

class AudioSourceExtend : public engine::Component {
public:
    engine::Ref<engine::AudioSource> myAudio;
    engine::CallbackList<> onAudioSourceEnd;
    bool isEnded = false;

    void start() override;
    void update() override;
};

} // namespace game
