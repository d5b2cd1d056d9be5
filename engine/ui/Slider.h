#pragma once
// A slider: a value between minValue and maxValue (whole numbers only, when asked).
// A change through setValue notifies onValueChanged with the new value; a value equal
// to the present one, or setValueWithoutNotify, does not. Pressing or dragging on the
// slider's rectangle sets the value from the pointer's place along it. The fill and
// handle rectangles, when set, are laid out from the value.

#include "engine/events/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    CallbackList<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamped to the range (rounded for whole numbers); NaN is refused.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The authored value, clamped once the slider wakes (its range may come later).
    void setAuthoredValue(float v) { value_ = v; }
    // The value's place in the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void layout();
    void setFromPointer(const PointerEventData& event);
    float value_ = 0;
};

} // namespace engine
