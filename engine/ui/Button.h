#pragma once
// A button: a click while it is interactable runs onClick.

#include "engine/events/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    // What a click does: onClick, when active, enabled and interactable.
    void press();
    void onPointerClick(PointerEventData& event) override;
};

} // namespace engine
