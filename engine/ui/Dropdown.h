#pragma once
// A dropdown: a list of options and the index of the chosen one. A click while
// interactable opens the list (below the dropdown, on top of its canvas); a click on
// an option chooses it and closes the list, a click beside it closes it. A change of
// value through setValue (or a choice) notifies onValueChanged with the new index;
// the same index, or setValueWithoutNotify, does not. The value is clamped to the
// options (0 with none). The caption shows the chosen option's text and image.

#include "engine/events/CallbackList.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;
class Text;
class Image;

struct OptionData {
    std::string text;
    Sprite* image = nullptr;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    std::vector<OptionData> options;
    CallbackList<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // Rows of the open list: their height in the dropdown's units (0: the
    // dropdown's own height) and their colours.
    float itemHeight = 0;
    Color listColor = Color::white();
    Color itemTextColor = Color::black();

    int value() const { return value_; }
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The authored value, clamped once the dropdown wakes (its options may come later).
    void setAuthoredValue(int index) { value_ = index; }
    void refreshShownValue();
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    bool isExpanded() const { return list_.isSet(); }
    void show();
    void hide();
    // The open list's scene object; null while closed.
    SceneObject* listObject() const { return list_.get(); }

    void awake() override;
    void onDisable() override;
    void onDestroy() override { hide(); }
    void onPointerClick(PointerEventData& event) override;

private:
    int clampIndex(int index) const;
    void choose(int index);
    friend class DropdownItem;
    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

// One row of an open dropdown list; a click chooses its option. Made by Dropdown.
class DropdownItem : public Component, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;
    void onPointerClick(PointerEventData& event) override;
};

// The full-screen catcher behind an open list: a click closes the list.
class DropdownBlocker : public Component, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;
    void onPointerClick(PointerEventData& event) override;
};

} // namespace engine
