#pragma once
// The clock variables of the app in one asset, published by TimeController; any of
// them may be left unset.

#include "engine/core/Asset.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/LongVariable.h"
#include "framework/variables/StringVariable.h"

namespace game {

class TimeManager : public engine::Asset {
public:
    // Game time when the controller was last enabled.
    FloatVariable* enabledTime = nullptr;
    // Seconds of game time since the app started.
    FloatVariable* time = nullptr;
    IntVariable* frameCount = nullptr;
    // Local date and time now, sortable form yyyy-MM-ddTHH:mm:ss.
    StringVariable* date = nullptr;
    // Local date and time now, as 100-ns ticks since 1 January of year 1.
    LongVariable* longDate = nullptr;
};

} // namespace game
