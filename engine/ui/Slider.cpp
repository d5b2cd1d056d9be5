/*
 * Turns pointer positions and direct calls into a value within the range, and places the fill and
 * handle to match. A pointer position becomes a fraction along the slider's own rectangle, then a
 * value, which set() clamps, compares, stores, lays out and announces, in that order. The layout
 * goes the other way, from value_ back to a fraction of each part's parent rectangle.
 */
#include "engine/ui/Slider.h"

#include "engine/content/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::awake() {
    Selectable::awake();
    // The authored value arrives unchecked, so it is brought into range here; NaN falls back to
    // minValue because clamping would let it through.
    value_ = std::isnan(value_) ? minValue : clampValue(value_);
    layout();
}

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so a range authored backwards, such as 10 to 0, is
    // sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    if (std::isnan(v))
        return;
    // Clamping comes before the comparison, so dragging on past an end yields the same value and
    // does not notify again.
    v = clampValue(v);
    if (v == value_)
        return;
    // The value is stored and laid out before the callbacks run, so a listener reading value()
    // sees the new one.
    value_ = v;
    layout();
    if (notify)
        onValueChanged.invoke(v);
}

void Slider::setValue(float v) {
    set(v, true);
}
// Does not stop at an equal value as set() does, so it lays the parts out even when the value
// stays the same.
void Slider::setValueWithoutNotify(float v) {
    if (std::isnan(v))
        return;
    value_ = clampValue(v);
    layout();
}

// Equal ends would divide by zero, so they give 0. A backwards range works too: 7.5 between 10 and
// 0 is -2.5 / -10, or 0.25.
float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::layout() {
    float n = normalizedValue();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Places one part in its parent's local coordinates, the space localPosition() uses; a part
    // whose parent has no rectangle is left alone. With area.x -100, width 200 and n 0.25, a
    // stretched fill is 50 wide from x -100, and the handle sits at -50. Reversed, the fill is
    // anchored by its right edge at 100 and the handle sits at 50.
    auto place = [&](RectTransform& r, bool stretch) {
        RectTransform* p = r.parentRect();
        if (!p)
            return;
        Rect area = p->rect();
        float along = reversed ? 1 - n : n;
        Vec3 pos = r.transform().localPosition();
        if (horizontal) {
            if (stretch) {
                r.anchorMin = {0, 0};
                // The anchors only set the size, a share n of the parent's width; the pivot and
                // position below decide which edge stays fixed.
                r.anchorMax = {n, 1};
                r.sizeDelta = {0, 0};
                r.pivot = {reversed ? 1.0f : 0.0f, 0.5f};
                pos.x = reversed ? area.x + area.width : area.x;
            } else {
                pos.x = area.x + area.width * along;
            }
            pos.y = area.y + area.height / 2;
        } else {
            if (stretch) {
                r.anchorMin = {0, 0};
                r.anchorMax = {1, n};
                r.sizeDelta = {0, 0};
                r.pivot = {0.5f, reversed ? 1.0f : 0.0f};
                pos.y = reversed ? area.y + area.height : area.y;
            } else {
                pos.y = area.y + area.height * along;
            }
            pos.x = area.x + area.width / 2;
        }
        if (pos != r.transform().localPosition())
            r.transform().setLocalPosition(pos);
    };
    if (RectTransform* f = fillRect.get())
        place(*f, true);
    if (RectTransform* h = handleRect.get())
        place(*h, false);
}

void Slider::setFromPointer(const PointerEventData& event) {
    RectTransform* r = getComponent<RectTransform>();
    Canvas* canvas = getComponentInParent<Canvas>();
    if (!r || !canvas)
        return;
    Vec3 world =
        EventSystem::screenToCanvasWorld(*canvas, event.position, transform().position().z);
    // Working in local space takes the slider's own position, rotation and scale out of the
    // measurement.
    Vec3 local = transform().inverseTransformPoint(world);
    Rect area = r->rect();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // With area.x -100 and width 200, a local x of 50 gives 0.75, or 0.25 once flipped for
    // RightToLeft. Places outside the rectangle go beyond 0 to 1 and are clamped by
    // setNormalizedValue().
    float t = horizontal ? (area.width > 0 ? (local.x - area.x) / area.width : 0)
                         : (area.height > 0 ? (local.y - area.y) / area.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (event.button == PointerButton::Left && canTakeInput())
        setFromPointer(event);
}

// Checks the flag on each event, so a drag stops moving the value as soon as the slider becomes
// non-interactable.
void Slider::onDrag(PointerEventData& event) {
    if (event.button == PointerButton::Left && canTakeInput())
        setFromPointer(event);
}

} // namespace engine

ROOMQUEST_REGISTER_ENUM(engine::SliderDirection, "SliderDirection",
                        {{"LeftToRight", engine::SliderDirection::LeftToRight},
                         {"RightToLeft", engine::SliderDirection::RightToLeft},
                         {"BottomToTop", engine::SliderDirection::BottomToTop},
                         {"TopToBottom", engine::SliderDirection::TopToBottom}});

ROOMQUEST_REGISTER(engine::Slider, "Slider") {
    using engine::Slider;
    t.base<engine::Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("direction", &Slider::direction);
    // Stored raw, with no layout or notification. Were it clamped here, a value of 10 read before
    // its maxValue of 20 would be cut to the default maximum of 1.
    t.fieldWith<float>("value", [](Slider& s, float v) { s.setAuthoredValue(v); });
    t.field("onValueChanged", &Slider::onValueChanged);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.op("SetValue", [](Slider& s, float v) { s.setValue(v); });
    t.op("SetValueWithoutNotify", [](Slider& s, float v) { s.setValueWithoutNotify(v); });
}
