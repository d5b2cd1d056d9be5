#pragma once
// A slider value label: the integer nearest to value x decimalInt (halves to the even
// neighbour) followed by str. Updated before the first frame and when called.

#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class UISliderValueToText : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> text;
    std::string str;
    int decimalInt = 100;

    void UpdateText();
    void start() override { UpdateText(); }
};

} // namespace game
