/*
 * Flips a stored flag on a left click and enables or disables the checkmark graphic to match.
 * Every change passes through setIsOnWithoutNotify(); setIsOn() adds the equality check and the
 * notification.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::awake() {
    Selectable::awake();
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (Graphic* g = graphic.get())
        g->setEnabled(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void Toggle::setIsOn(bool on) {
    if (isOn_ == on)
        return;
    setIsOnWithoutNotify(on);
    // Runs last, so listeners find isOn() and the checkmark already changed.
    onValueChanged.invoke(on);
}

void Toggle::onPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left && canTakeInput())
        setIsOn(!isOn_);
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Toggle, "Toggle") {
    using engine::Toggle;
    t.base<engine::Selectable>();
    // Goes through the setter that stays silent, so filling in the field runs no callbacks;
    // awake() shows the checkmark again once the graphic reference is in place.
    t.fieldWith<bool>("isOn", [](Toggle& x, bool on) { x.setIsOnWithoutNotify(on); });
    t.field("graphic", &Toggle::graphic);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.op("SetIsOn", [](Toggle& x, bool on) { x.setIsOn(on); });
    t.op("SetIsOnWithoutNotify", [](Toggle& x, bool on) { x.setIsOnWithoutNotify(on); });
}
