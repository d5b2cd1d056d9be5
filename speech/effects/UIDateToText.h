#pragma once
// A date label: the local date and time now plus an offset of days, hours, minutes and
// seconds, formatted with a date format string of the device's culture ("D", the long
// date, by default) and written in capitals: "MERCREDI 23 DÉCEMBRE 2026".

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class UIDateToText : public engine::Component {
public:
    engine::Ref<engine::Text> myText;
    std::string format = "D";
    int day = 0, hour = 0, minute = 0, second = 0;

    // A date beyond the calendar or a malformed format is reported; the label keeps
    // its text.
    void UpdateText();

    void start() override;
};

} // namespace game
