#pragma once
// Publishes the local date and time once, before its first frame, and whenever a
// callback list calls RefreshTime.

#include "engine/scene/Component.h"
#include "framework/variables/LongVariable.h"
#include "framework/variables/StringVariable.h"

namespace game {

class ExposeTime : public engine::Component {
public:
    // Sortable form yyyy-MM-ddTHH:mm:ss.
    StringVariable* date = nullptr;
    // 100-ns ticks since 1 January of year 1.
    LongVariable* longDate = nullptr;

    // Sets date and longDate (each that is set), raising their change notices.
    void RefreshTime();

    void start() override { RefreshTime(); }
};

} // namespace game
