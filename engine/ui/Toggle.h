#pragma once
// A toggle: on or off. A click while interactable switches it. A change through
// setIsOn notifies onValueChanged with the new value; setting the value it already
// has does not notify, nor does setIsOnWithoutNotify. The checkmark graphic is shown
// exactly while the toggle is on.

#include "engine/events/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    CallbackList<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override;
    void onPointerClick(PointerEventData& event) override;

private:
    void showCheckmark();
    bool isOn_ = false;
};

} // namespace engine
