#pragma once
// Turns the animation events of the animator on its object into callback lists: an
// event calling "TriggerEvent" with argument i runs responses[i]; an index outside
// the list runs nothing.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"

#include <vector>

namespace game {

class AnimEventsListener : public engine::Component {
public:
    std::vector<engine::CallbackList<>> responses;

    void TriggerEvent(int i);

    void onAnimationEvent(std::string_view function, int argument) override;
};

} // namespace game
