/*
 * Works out which state a widget is in and writes the matching colour to its target graphic's
 * tint. The setters and the pointer handlers change a flag and then call applyState, which derives
 * the colour afresh from the flags through currentState and stateColor. No state is stored apart
 * from those flags, so repeated calls are harmless. The registrations at the end bind the fields
 * and setters to names.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::awake() {
    RectTransform::ensure(object());
    // A target assigned beforehand is kept; the graphic on the same object is only the fallback.
    if (!targetGraphic)
        targetGraphic = getComponent<Graphic>();
}

void Selectable::setInteractable(bool on) {
    interactable = on;
    applyState();
}

void Selectable::setSelected(bool on) {
    selected = on;
    applyState();
}

SelectionState Selectable::currentState() const {
    // The order of the tests is the precedence: a widget made non-interactable during a press
    // shows Disabled although pressed_ is still true.
    if (!interactable)
        return SelectionState::Disabled;
    if (pressed_)
        return SelectionState::Pressed;
    if (selected)
        return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    Color c = colors.normalColor;
    switch (currentState()) {
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Normal:
        break;
    }
    // The multiplier scales alpha too: at 2, the default disabled alpha of about 0.502 becomes
    // 1.004 and is clamped to 1, so the widget turns opaque.
    float m = colors.colorMultiplier;
    return {clamp01(c.r * m), clamp01(c.g * m), clamp01(c.b * m), clamp01(c.a * m)};
}

void Selectable::applyState() {
    if (transition != SelectableTransition::ColorTint)
        return;
    if (Graphic* g = targetGraphic.get())
        g->tint = stateColor();
}

void Selectable::onDisable() {
    // EventSystem::execute skips disabled components, so a release may not arrive; a press left
    // set would show again on re-enabling.
    pressed_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == SelectableTransition::ColorTint)
        g->tint = Color::white();
}

void Selectable::onPointerDown(PointerEventData& event) {
    if (event.button != PointerButton::Left || !canTakeInput())
        return;
    pressed_ = true;
    applyState();
}

void Selectable::onPointerUp(PointerEventData& event) {
    // Unlike the press, the release does not require canTakeInput, so a widget made
    // non-interactable while held still drops its press.
    if (event.button != PointerButton::Left)
        return;
    pressed_ = false;
    applyState();
}

} // namespace engine

ROOMQUEST_REGISTER(engine::ColorBlock, "ColorBlock") {
    using engine::ColorBlock;
    t.field("normalColor", &ColorBlock::normalColor);
    t.field("highlightedColor", &ColorBlock::highlightedColor);
    t.field("pressedColor", &ColorBlock::pressedColor);
    t.field("selectedColor", &ColorBlock::selectedColor);
    t.field("disabledColor", &ColorBlock::disabledColor);
    t.field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.field("fadeDuration", &ColorBlock::fadeDuration);
}

ROOMQUEST_REGISTER_ENUM(engine::SelectableTransition, "SelectableTransition",
                        {{"None", engine::SelectableTransition::None},
                         {"ColorTint", engine::SelectableTransition::ColorTint}});

ROOMQUEST_REGISTER(engine::Selectable, "Selectable") {
    using engine::Selectable;
    t.field("interactable", &Selectable::interactable);
    t.field("transition", &Selectable::transition);
    t.field("colors", &Selectable::colors);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("selected", &Selectable::selected);
    t.op("SetInteractable", [](Selectable& s, bool on) { s.setInteractable(on); });
    t.op("SetSelected", [](Selectable& s, bool on) { s.setSelected(on); });
}
