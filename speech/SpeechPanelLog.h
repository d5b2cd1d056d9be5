#pragma once
// What a speech panel shows, in the log: for following a speech in the headless
// runner, where nothing is drawn. After each frame it writes the panel's text when
// it changed (while typing, once every `every` 16-bit units and when complete) and
// when the next-sentence object appears or goes.

#include "engine/scene/Component.h"
#include "speech/SpeechController.h"

#include <string>

namespace game {

class SpeechPanelLog : public engine::Component {
public:
    engine::Ref<SpeechController> panel;
    int every = 10;

    void lateUpdate() override;

private:
    std::string last_;
    size_t lastUnits_ = 0;
    bool nextShown_ = false;
    bool reported_ = false;
};

} // namespace game
