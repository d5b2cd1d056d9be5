#pragma once
// The base of the widgets the pointer works (Button, Toggle, Slider, Dropdown): the
// interactable flag and the colour states of the target graphic. The state follows
// the press and the flag; the target graphic's tint is refreshed every frame, so a
// plain write of `interactable` shows at the next frame (and at once through
// setInteractable). A widget that is not interactable takes no press, click or drag.
// `selected` is the chosen state of a widget among its siblings (an answer, a level):
// it shows the selected colour until cleared, under a press and over the normal look.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    // Pressed is 40 % darker than normal, so that a finger sees its press at once.
    Color pressedColor{0.6f, 0.6f, 0.6f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // Tinted by the state; the own graphic when left empty.
    Ref<Graphic> targetGraphic;
    bool selected = false;

    bool isInteractable() const { return interactable; }
    void setInteractable(bool on);
    void setSelected(bool on);
    SelectionState currentState() const;
    // The tint the state gives the target graphic.
    Color stateColor() const;
    bool isPressed() const { return pressed_; }

    void awake() override;
    void onEnable() override { applyState(); }
    void onDisable() override;
    void lateUpdate() override { applyState(); }
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

protected:
    void applyState();
    // Active, enabled and interactable.
    bool canTakeInput() const { return isActiveAndEnabled() && interactable; }

private:
    bool pressed_ = false;
};

} // namespace engine
