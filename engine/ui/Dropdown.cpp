/*
 * Holds a list of options and the index of the chosen one, and builds its popup list from scratch
 * at each opening. The popup and a screen-wide blocker are children of the root canvas, not of the
 * dropdown, so hide has to destroy them explicitly. A click on a row goes through choose to
 * setValue, while a click on the blocker only hides. Rows and blocker hold a Ref to the dropdown
 * and do nothing once it is gone.
 */
#include "engine/ui/Dropdown.h"

#include "engine/content/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::awake() {
    Selectable::awake();
    // Brings the value into range first, because refreshShownValue uses it as an index without
    // checking.
    value_ = clampIndex(value_);
    refreshShownValue();
}

// With three options, 7 becomes 2 and -1 becomes 0. An empty list gives 0, which is then not a
// valid index.
int Dropdown::clampIndex(int index) const {
    int last = static_cast<int>(options.size()) - 1;
    return last < 0 ? 0 : std::clamp(index, 0, last);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

// The comparison uses the clamped index: with the last of three options chosen, asking for 9
// changes nothing and runs no callback. The value and caption are updated before the callback, so
// handlers see the new state.
void Dropdown::setValue(int index) {
    int v = clampIndex(index);
    if (v == value_)
        return;
    value_ = v;
    refreshShownValue();
    onValueChanged.invoke(v);
}

void Dropdown::refreshShownValue() {
    const OptionData* o = options.empty() ? nullptr : &options[static_cast<size_t>(value_)];
    if (Text* t = captionText.get())
        t->text = o ? o->text : std::string();
    if (Image* i = captionImage.get()) {
        i->sprite = o ? o->image : nullptr;
        // An option without a picture turns the image component off instead of leaving it on with
        // no sprite.
        i->setEnabled(i->sprite != nullptr);
    }
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (auto& s : texts)
        options.push_back({s, nullptr});
    // The index stays the same, but if the list was empty, index 0 now names a real option and the
    // caption has to show it.
    refreshShownValue();
}

// Resets the choice without running onValueChanged.
void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::onPointerClick(PointerEventData& event) {
    if (event.button != PointerButton::Left || !canTakeInput())
        return;
    if (isExpanded())
        hide();
    else
        show();
}

void Dropdown::show() {
    if (isExpanded() || !canTakeInput())
        return;
    // Both are needed to place the list, so they are checked before any object is made.
    Canvas* canvas = getComponentInParent<Canvas>();
    RectTransform* own = getComponent<RectTransform>();
    if (!canvas || !own)
        return;
    Canvas* root = canvas->rootCanvas();
    Transform& top = root->transform();
    World& w = world();
    Ref<Dropdown> self(this);

    // The blocker covers the canvas behind the list; a click on it closes the list.
    SceneObject* blocker = w.createObject(name() + " Blocker", &top);
    auto& br = *blocker->addComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the blocker over its parent's whole
    // rectangle.
    br.anchorMin = {0, 0};
    br.anchorMax = {1, 1};
    br.sizeDelta = {0, 0};
    // Invisible, but still a graphic that the pointer can hit.
    blocker->addComponent<Image>()->color = Color::clear();
    blocker->addComponent<DropdownBlocker>()->owner = self;
    blocker_ = blocker;

    // The list, just below the dropdown, one row per option.
    Rect r = own->rect();
    float rowHeight = itemHeight > 0 ? itemHeight : r.height;
    SceneObject* list = w.createObject(name() + " List", &top);
    list_ = list;
    // This is the middle of the dropdown's bottom edge. The list's pivot is at its own top centre,
    // so the list hangs down from this point.
    Vec3 bottomCentre = transform().transformPoint({r.x + r.width / 2, r.y, 0});
    auto& lr = *list->addComponent<RectTransform>();
    lr.pivot = {0.5f, 1.0f};
    lr.sizeDelta = {r.width, rowHeight * static_cast<float>(options.size())};
    list->transform().setPosition(bottomCentre);
    list->transform().setRotation(transform().rotation());
    // The list is under the root canvas, so its scale is the dropdown's world scale divided by the
    // canvas's: 3 under a canvas of 2 gives 1.5. The zero tests avoid a division by zero.
    Vec3 s = transform().lossyScale(), ps = top.lossyScale();
    list->transform().setLocalScale({ps.x != 0 ? s.x / ps.x : 1, ps.y != 0 ? s.y / ps.y : 1, 1});
    list->addComponent<Image>()->color = listColor;

    for (size_t i = 0; i < options.size(); ++i) {
        SceneObject* item = w.createObject(options[i].text, &list->transform());
        auto& ir = *item->addComponent<RectTransform>();
        ir.sizeDelta = {r.width, rowHeight};
        // Measured from the list's top edge to the middle of the row: with rows 30 high, the first
        // two are at -15 and -45.
        item->transform().setLocalPosition({0, -rowHeight * (static_cast<float>(i) + 0.5f), 0});
        auto* bg = item->addComponent<Image>();
        bg->color = static_cast<int>(i) == value_ ? Color{0.85f, 0.85f, 0.85f, 1} : listColor;
        auto* label = item->addComponent<Text>();
        label->text = options[i].text;
        label->color = itemTextColor;
        label->alignment = TextAnchor::MiddleLeft;
        label->raycastTarget = false;
        if (Text* caption = captionText.get())
            label->fontSize = caption->fontSize;
        auto* di = item->addComponent<DropdownItem>();
        di->owner = self;
        di->index = static_cast<int>(i);
    }
}

// Does nothing when no list is open, so it can be called freely. The references are dropped at
// once and do not wait for the objects to be gone.
void Dropdown::hide() {
    if (SceneObject* l = list_.get())
        world().destroy(l);
    if (SceneObject* b = blocker_.get())
        world().destroy(b);
    list_.reset();
    blocker_.reset();
}

// The popup is not below this object in the hierarchy, so it would stay on screen if the dropdown
// were disabled without this.
void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

// Closes first, so that onValueChanged handlers run with the list already gone. Picking the
// current option just closes the list.
void Dropdown::choose(int index) {
    hide();
    setValue(index);
}

void DropdownItem::onPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left)
        if (Dropdown* d = owner.get())
            d->choose(index);
}

void DropdownBlocker::onPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left)
        if (Dropdown* d = owner.get())
            d->hide();
}

} // namespace engine

ROOMQUEST_REGISTER(engine::OptionData, "OptionData") {
    t.field("text", &engine::OptionData::text);
    t.field("image", &engine::OptionData::image);
}

ROOMQUEST_REGISTER(engine::Dropdown, "Dropdown") {
    using engine::Dropdown;
    t.base<engine::Selectable>();
    t.field("options", &Dropdown::options);
    t.fieldWith<int>("value", [](Dropdown& d, int v) { d.setAuthoredValue(v); });
    t.field("onValueChanged", &Dropdown::onValueChanged);
    t.field("captionText", &Dropdown::captionText);
    t.field("captionImage", &Dropdown::captionImage);
    t.field("itemHeight", &Dropdown::itemHeight);
    t.field("listColor", &Dropdown::listColor);
    t.field("itemTextColor", &Dropdown::itemTextColor);
    t.op("SetValue", [](Dropdown& d, int v) { d.setValue(v); });
    t.op("SetValueWithoutNotify", [](Dropdown& d, int v) { d.setValueWithoutNotify(v); });
    t.op("Show", [](Dropdown& d) { d.show(); });
    t.op("Hide", [](Dropdown& d) { d.hide(); });
}
