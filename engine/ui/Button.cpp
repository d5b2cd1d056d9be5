/*
 * Turns a left click, or the content operation Press, into one onClick call; both go through
 * press, which does nothing while canTakeInput is false.
 */
#include "engine/ui/Button.h"

#include "engine/content/Registry.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::press() {
    if (canTakeInput())
        onClick.invoke();
}

void Button::onPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left)
        press();
}

} // namespace engine

ROOMQUEST_REGISTER(engine::Button, "Button") {
    t.base<engine::Selectable>();
    t.field("onClick", &engine::Button::onClick);
    t.op("Press", [](engine::Button& b) { b.press(); });
}
