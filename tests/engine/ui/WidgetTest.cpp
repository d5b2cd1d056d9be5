/*
 * Drives the UI widgets both by direct calls and by simulated pointer input on the 1000 x 1000
 * canvas of the fixture. A test places widgets by screen position, sets values or clicks, then
 * checks the notifications collected by a listener, the drawn colours or the laid-out corners.
 * Each press, move and release runs one frame, so a widget has reacted by the next line. The drag
 * and drop tests share a second fixture with two cells and one item.
 */
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

using namespace engine;

namespace {

using Widgets = test::UiWorld;

TEST_F(Widgets, ToggleNotifiesChangesOnlyAndNeverWhenSetWithoutNotify) {
    auto* toggle = boxWith<Toggle>("t", {500, 500}, {50, 50});
    auto* check = box("check", {500, 500}, {40, 40}, &toggle->object())->getComponent<Image>();
    // The check mark lies over the toggle at the clicked point; without this it would be the
    // topmost target there.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.add([&](bool b) { seen.push_back(b); });
    toggle->setIsOn(true);
    toggle->setIsOn(true);
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    click({500, 500});
    click({500, 500});
    // The first `true` is from setIsOn, whose repeat adds nothing. The silent reset to off adds
    // nothing either, but it makes the first click report `true` and the second `false`.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    toggle->interactable = false;
    click({500, 500});
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Widgets, SliderClampsRoundsAndTakesThePointer) {
    auto* slider = boxWith<Slider>("s", {500, 500}, {200, 20});
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.add([&](float v) { seen.push_back(v); });
    // Clamped to 10 and reported as 10, so the next call, with 10, is no change and stays silent.
    slider->setValue(12);
    slider->setValue(10);
    // Clamping applies to the silent setter too: -3 becomes 0.
    slider->setValueWithoutNotify(-3);
    EXPECT_EQ(slider->value(), 0);
    slider->wholeNumbers = true;
    slider->setValue(2.6f);
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));
    // The slider is 200 wide around 500, so it runs from 400 to 600, and 450 gives (450 - 400) /
    // 200 = 0.25 of the range 0 to 10.
    press({450, 500});                                // a quarter along
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f); // whole numbers: 2.5 -> 3
    // 600 is the right-hand end, hence the maximum.
    move({600, 500});
    release({600, 500});
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(Widgets, SliderLaysOutItsFill) {
    auto* slider = boxWith<Slider>("s", {500, 500}, {200, 20});
    // The fill has no size of its own, so its extent comes from the slider: a quarter of 200 is
    // 50, from x = 400 to 450. Its top is half the slider's height above the centre, 500 + 10.
    SceneObject* fill = box("fill", {500, 500}, {0, 0}, &slider->object());
    slider->fillRect = fill->getComponent<RectTransform>();
    slider->setValue(0.25f);
    auto corners = fill->getComponent<RectTransform>()->worldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 400);
    EXPECT_FLOAT_EQ(corners[2].x, 450);
    EXPECT_FLOAT_EQ(corners[2].y, 510);
}

TEST_F(Widgets, DropdownClampsNotifiesAndChoosesThroughItsList) {
    auto* dd = boxWith<Dropdown>("d", {500, 800}, {200, 40});
    auto* caption = box("caption", {500, 800}, {200, 40}, &dd->object())->addComponent<Text>();
    box("caption", {0, 0}, {0, 0}, &dd->object());
    dd->captionText = caption;
    dd->addOptions({"Salle A", "Salle B", "Salle C"});
    std::vector<int> seen;
    dd->onValueChanged.add([&](int v) { seen.push_back(v); });
    // An index below the range becomes 0, one above it the last option: 7 becomes 2 with three
    // options.
    dd->setValueWithoutNotify(-1);
    EXPECT_EQ(dd->value(), 0);
    dd->setValue(7);
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "Salle C");
    // Already the current value, so no notification; `seen` holds just the 2 so far.
    dd->setValue(2);
    click({500, 800});
    ASSERT_TRUE(dd->isExpanded());
    // Rows of 40 below the dropdown: the second row is centred 60 below its bottom.
    click({500, 720});
    // The dropdown's bottom edge is at 800 - 20 = 780, so the rows are centred at 760 and 720. The
    // click took the second, index 1, and closed the list.
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    click({500, 800});
    click({100, 100}); // beside the list: closes, no change
    world.step();
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(seen.size(), 2u);
    dd->interactable = false;
    click({500, 800});
    EXPECT_FALSE(dd->isExpanded());
}

TEST_F(Widgets, ButtonTintsItsGraphicByState) {
    auto* b = boxWith<Button>("b", {500, 500}, {100, 100});
    auto* img = b->getComponent<Image>();
    b->colors.pressedColor = Color::red();
    b->colors.disabledColor = Color{0, 0, 1, 0.5f};
    press({500, 500});
    EXPECT_EQ(img->drawnColor(), Color::red());
    release({500, 500});
    EXPECT_EQ(img->drawnColor(), Color::white());
    b->interactable = false;
    // The field is written directly, so a frame has to pass before the graphic shows the disabled
    // tint.
    world.step();
    EXPECT_EQ(img->drawnColor(), (Color{0, 0, 1, 0.5f}));
    img->color = Color{1, 1, 1, 0.5f};
    // The drawn colour is the image's own colour times the tint, alpha included: 0.5 * 0.5 = 0.25.
    // It follows a change of the image's colour without another frame.
    EXPECT_EQ(img->drawnColor(), (Color{0, 0, 1, 0.25f}));
}

// A finger sees its press at once (the default pressed tint is at least 30 % darker),
// and a chosen widget keeps its selected colour, under a press and a disabled state.
TEST_F(Widgets, PressedAndSelectedStatesShowOnTheGraphic) {
    auto* b = boxWith<Button>("b", {500, 500}, {100, 100});
    auto* img = b->getComponent<Image>();
    // No channel is zero, because the ratios below divide by each of them.
    img->color = Color{0.2f, 0.6f, 0.8f, 1};
    const Color normal = img->drawnColor();
    press({500, 500});
    const Color pressed = img->drawnColor();
    for (float ratio : {pressed.r / normal.r, pressed.g / normal.g, pressed.b / normal.b})
        EXPECT_LE(ratio, 0.7f);
    release({500, 500});
    b->colors.selectedColor = Color{1, 0.8f, 0.2f, 1};
    b->setSelected(true);
    EXPECT_EQ(b->currentState(), SelectionState::Selected);
    EXPECT_EQ(img->drawnColor(), img->color * b->colors.selectedColor);
    // Pressed hides Selected only while the pointer is down; the release brings Selected back, not
    // the normal state.
    press({500, 500});
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    release({500, 500});
    EXPECT_EQ(b->currentState(), SelectionState::Selected);
    // Disabled outranks Selected. The setter updates the state at once, so no frame is run here.
    b->setInteractable(false);
    EXPECT_EQ(b->currentState(), SelectionState::Disabled);
    b->setInteractable(true);
    b->setSelected(false);
    EXPECT_EQ(img->drawnColor(), normal);
}

TEST_F(Widgets, ScreenCanvasFitsTheScreenAndScalesToItsReference) {
    canvas->referenceResolution = {500, 500};
    // The canvas takes up its new reference size during a frame.
    world.step();
    auto corners = canvasObject->getComponent<RectTransform>()->worldCorners();
    EXPECT_EQ(corners[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(corners[2], (Vec3{1000, 1000, 0}));
    // The corners are in screen pixels, the size in canvas units: 1000 pixels over 500 units is a
    // scale of 2.
    EXPECT_EQ(canvasObject->getComponent<RectTransform>()->size(), (Vec2{500, 500}));
    // A child of 100 x 100 canvas units covers 200 pixels.
    SceneObject* child = box("c", {500, 500}, {100, 100});
    auto c = child->getComponent<RectTransform>()->worldCorners();
    EXPECT_FLOAT_EQ(c[2].x - c[0].x, 200);
}

TEST_F(Widgets, StretchedElementFollowsItsParent) {
    SceneObject* panel = box("panel", {500, 500}, {400, 200});
    SceneObject* fill = box("fill", {500, 500}, {-20, -20}, panel);
    auto* r = fill->getComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    // With anchors at the parent's corners, sizeDelta is added to the parent's size: 400 - 20 =
    // 380 and 200 - 20 = 180.
    EXPECT_EQ(r->size(), (Vec2{380, 180}));
    // The same sum solved for sizeDelta: 100 - 400 = -300 and 50 - 200 = -150.
    r->setSize({100, 50});
    EXPECT_EQ(r->sizeDelta, (Vec2{-300, -150}));
}

// Two cells and an unlimited source of red pawns.
class DragAndDrop : public test::UiWorld {
protected:
    DragAndDrop() {
        a = boxWith<DragAndDropCell>("a", {200, 500}, {100, 100});
        b = boxWith<DragAndDropCell>("b", {500, 500}, {100, 100});
        b->onItemPlaced.add([this] { ++placed; });
        pawn = makePawn("pawn", a);
    }
    DragAndDropItem* makePawn(const char* name, DragAndDropCell* cell) {
        SceneObject* o = box(name, {0, 0}, {80, 80}, &cell->object());
        // box() places by screen point, here (0, 0); this moves the item to the centre of its
        // cell.
        o->transform().setLocalPosition({0, 0, 0});
        return o->addComponent<DragAndDropItem>();
    }
    void dragFromTo(Vec2 from, Vec2 to) {
        press(from);
        // A move of 20 pixels is enough to begin a drag, so the drag is under way before the jump
        // to the target.
        move(from + Vec2{20, 0});
        move(to);
        release(to);
    }
    DragAndDropCell* a = nullptr;
    DragAndDropCell* b = nullptr;
    DragAndDropItem* pawn = nullptr;
    int placed = 0;
};

TEST_F(DragAndDrop, ItemFollowsThePointerAndLandsInTheCellBelow) {
    press({210, 500});
    move({230, 500});
    EXPECT_TRUE(pawn->isDragging());
    EXPECT_EQ(pawn->transform().position(), (Vec3{220, 500, 0})); // grabbed 10 px right of centre
    // An item in the air belongs to no cell.
    EXPECT_EQ(pawn->cell(), nullptr);
    move({490, 510});
    release({490, 510});
    // Cell `b` covers 450 to 550 both ways, so (490, 510) is inside it. The item then settles at
    // the cell's centre, not where it was released.
    EXPECT_EQ(pawn->cell(), b);
    EXPECT_EQ(pawn->transform().position(), (Vec3{500, 500, 0}));
    EXPECT_EQ(placed, 1);
    // The image has to take raycasts again after the drop, or the item could not be picked up a
    // second time.
    EXPECT_TRUE(pawn->getComponent<Image>()->raycastTarget);
    EXPECT_EQ(a->item(), nullptr);
}

TEST_F(DragAndDrop, DropOutsideAnyCellReturnsTheItem) {
    dragFromTo({200, 500}, {900, 900});
    EXPECT_EQ(pawn->cell(), a);
    EXPECT_EQ(pawn->transform().position(), (Vec3{200, 500, 0}));
    EXPECT_EQ(placed, 0);
}

TEST_F(DragAndDrop, SwapCellSendsItsItemToTheDraggedItemsCell) {
    DragAndDropItem* other = makePawn("other", b);
    dragFromTo({200, 500}, {500, 500});
    EXPECT_EQ(pawn->cell(), b);
    EXPECT_EQ(other->cell(), a);
    EXPECT_EQ(b->item(), pawn);
}

TEST_F(DragAndDrop, DisabledItemsCannotBeDraggedAndDragOnlyCellsRefuseDrops) {
    for (auto* item : DragAndDropItem::itemsBelow(*canvasObject))
        item->setEnabled(false);
    dragFromTo({200, 500}, {500, 500});
    EXPECT_EQ(pawn->cell(), a);
    // Enabled again so that only the type of the target cell can stop the second drag.
    pawn->setEnabled(true);
    b->cellType = DragAndDropCellType::DragOnly;
    dragFromTo({200, 500}, {500, 500});
    EXPECT_EQ(pawn->cell(), a);
}

TEST_F(DragAndDrop, UnlimitedSourceRefillsAndTakesNothingBack) {
    DragAndDropCell* source = boxWith<DragAndDropCell>("source", {800, 200}, {100, 100});
    source->unlimitedSource = true;
    ObjectTemplate red([](World& w, Transform* parent) {
        SceneObject* o = w.createObject("red", parent);
        o->addComponent<RectTransform>()->sizeDelta = {80, 80};
        o->addComponent<Image>();
        o->addComponent<DragAndDropItem>();
        return o;
    });
    source->itemTemplate = &red;
    source->refill();
    DragAndDropItem* first = source->item();
    ASSERT_NE(first, nullptr);
    dragFromTo({800, 200}, {500, 500});
    EXPECT_EQ(first->cell(), b);
    // Taking the first copy out has made the source produce another one.
    DragAndDropItem* second = source->item();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // A drop nowhere spends the copy.
    dragFromTo({800, 200}, {900, 900});
    // Lets a frame pass before counting, so that the spent copy is gone.
    world.step();
    EXPECT_NE(source->item(), nullptr);
    EXPECT_EQ(DragAndDropItem::itemsBelow(*canvasObject).size(), 3u); // pawn, first, refill
    // Dropping onto an occupied drop cell replaces its item.
    dragFromTo({800, 200}, {500, 500});
    world.step();
    // Here the earlier item is not swapped back, as an unlimited source takes nothing in.
    EXPECT_NE(b->item(), first);
    EXPECT_EQ(DragAndDropCell::cellsBelow(*canvasObject).size(), 3u);
}

} // namespace
