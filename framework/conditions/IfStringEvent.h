#pragma once
// Compares a StringVariable with a test text, ordinally (byte for byte), and invokes
// onTrue or onFalse. It does not listen by itself: callback lists call Compare.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/variables/StringVariable.h"

#include <string>

namespace game {

class IfStringEvent : public engine::Component {
public:
    std::string test;
    StringVariable* toComprare = nullptr;
    engine::CallbackList<> onTrue, onFalse;

    // Nothing when toComprare is unset.
    void Compare();
};

} // namespace game
