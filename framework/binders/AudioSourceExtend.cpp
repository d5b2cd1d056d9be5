/*
 * Polls an audio source every frame and turns its playback position into an end notice. start
 * falls back to the own audio source when none is wired, and update compares the played fraction
 * of the clip with 1, with isEnded as its memory between frames.
 */
#include "framework/binders/AudioSourceExtend.h"

#include "engine/content/Registry.h"
#include "engine/core/Math.h"
#include "engine/media/AudioClip.h"
#include "framework/variables/WiringError.h"

namespace game {

void AudioSourceExtend::start() {
    if (!myAudio)
        myAudio = getComponent<engine::AudioSource>();
    if (!myAudio)
        logWiringError(*this, "AudioSourceExtend",
                       "myAudio is not set and there is no own audio source");
}

void AudioSourceExtend::update() {
    engine::AudioSource* audio = myAudio.get();
    // Without a source or a clip of some length nothing plays, so nothing ends.
    float length = audio && audio->clip ? audio->clip->length() : 0.0f;
    // In a 4 second clip, 3 seconds give 0.75, and 4 or more are clamped to exactly 1, which is
    // why the test below can use ==.
    float p = length > 0 ? engine::clamp01(audio->time() / length) : 0.0f;
    if (p == 1 && !isEnded) {
        isEnded = true;
        onAudioSourceEnd.invoke();
    } else {
        isEnded = false;
    }
}

} // namespace game

ROOMQUEST_REGISTER(game::AudioSourceExtend, "AudioSourceExtend") {
    using game::AudioSourceExtend;
    t.field("myAudio", &AudioSourceExtend::myAudio);
    t.field("onAudioSourceEnd", &AudioSourceExtend::onAudioSourceEnd);
    t.field("isEnded", &AudioSourceExtend::isEnded);
}
