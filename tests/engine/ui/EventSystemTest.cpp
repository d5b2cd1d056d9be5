/*
 * Checks which object receives a pointer notice, in what order notices arrive and what positions
 * and deltas they carry. Boxes carry recorders that all write to one journal, so the order between
 * different objects can be compared as well. The helpers queue one pointer change and then step
 * the world, and the event system delivers notices during that step. Tests that need several
 * changes within one frame call the input directly and step once.
 */
#include "engine/input/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every pointer notice with the position and delta it carried.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // Keeps a reference to the caller's list, so that several recorders can share it; the list
    // must stay alive for as long as notices can arrive.
    explicit Recorder(std::vector<std::string>& j) : journal(j) {}
    std::vector<std::string>& journal;
    // Writes entries as "name:what x,dx", with both numbers cut to whole pixels. Only the x axis
    // is noted, so a purely vertical move shows a delta of 0.
    void note(const char* what, const PointerEventData& e) {
        journal.push_back(object().name() + ":" + what + " " + std::to_string(int(e.position.x)) +
                          "," + std::to_string(int(e.delta.x)));
    }
    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onDrag(PointerEventData& e) override { note("drag", e); }
    void onEndDrag(PointerEventData& e) override { note("end", e); }
    void onDrop(PointerEventData& e) override { note("drop", e); }
};

// A raycaster that reports fixed objects as the scene under every point.
struct FixedRaycaster : PointerRaycaster {
    std::vector<Ref<SceneObject>> objects;
    // Ignores the pointer position and reports its objects for any point, which leaves the order
    // against UI hits as the thing under test.
    void raycast(const PointerEventData&, std::vector<RaycastResult>& out) override {
        for (auto& o : objects)
            out.push_back({o, nullptr, 1.0f, {}});
    }
};

using Journal = std::vector<std::string>;

// The test framework builds a new fixture for each test, so the journal starts empty and an
// expected list covers everything since the start or the last clear.
class EventSystemTest : public test::UiWorld {
protected:
    Journal j;
};

TEST_F(EventSystemTest, ClickReachesTheTopmostElementOnly) {
    SceneObject* under = box("under", {500, 500}, {200, 200});
    under->addComponent<Recorder>(j);
    SceneObject* over = box("over", {550, 500}, {100, 100});
    over->addComponent<Recorder>(j);
    // "under" spans x 400 to 600 and "over" spans 500 to 600. Both contain 560, and the one made
    // later under the same canvas lies on top.
    click({560, 500});
    EXPECT_EQ(j, (Journal{"over:down 560,0", "over:up 560,0", "over:click 560,0"}));
    j.clear();
    click({420, 500}); // outside "over"
    EXPECT_EQ(j, (Journal{"under:down 420,0", "under:up 420,0", "under:click 420,0"}));
}

TEST_F(EventSystemTest, HigherCanvasSortingOrderIsOnTopWhateverTheHierarchy) {
    SceneObject* topCanvas = world.createObject("TopCanvas");
    topCanvas->addComponent<Canvas>()->sortingOrder = 5;
    box("front", {500, 500}, {100, 100}, topCanvas)->addComponent<Recorder>(j);
    // Made later, so later in the hierarchy, but on the lower canvas.
    box("back", {500, 500}, {100, 100})->addComponent<Recorder>(j);
    // Both boxes cover this point completely, so the sorting order of their canvases is all that
    // can put "front" first.
    click({500, 500});
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "front:down 500,0");
}

TEST_F(EventSystemTest, NoticesClimbToTheNearestAncestorThatTakesThem) {
    SceneObject* parent = box("button", {500, 500}, {200, 200});
    auto* button = parent->addComponent<Button>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    // The label is what the pointer hits, but it has no handler for a click, so the notice passes
    // up to the button.
    box("label", {500, 500}, {50, 50}, parent); // a plain graphic over the button
    click({500, 500});
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    click({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
    box("a", {200, 200}, {100, 100})->addComponent<Recorder>(j);
    press({200, 200});
    release({800, 800});
    // The up notice goes to the object that was pressed, not to what lies under the release. The
    // whole distance of 600 arrives together with the release, so no drag begins either.
    EXPECT_EQ(j, (Journal{"a:down 200,0", "a:up 800,600"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdWithDeltasPerFrame) {
    box("item", {100, 500}, {100, 100})->addComponent<Recorder>(j);
    box("target", {700, 500}, {100, 100})->addComponent<Recorder>(j);
    press({100, 500});
    move({105, 500}); // under the 10-pixel threshold: no drag yet
    move({130, 500});
    move({700, 500});
    release({700, 500});
    // Deltas count from the previous frame and not from the press: 130 - 105 = 25, although the
    // pointer is 30 from where it went down. The frame that begins the drag also sends the first
    // drag notice. On release the order is up on the item, drop on the object below, then end on
    // the item.
    EXPECT_EQ(
        j, (Journal{"item:down 100,0", "item:begin 130,25", "item:drag 130,25", "item:drag 700,570",
                    "item:up 700,0", "target:drop 700,0", "item:end 700,0"}));
}

TEST_F(EventSystemTest, DraggedObjectUnderThePointerGetsTheDropItself) {
    // Without anything letting the pointer through, the topmost hit takes the drop.
    box("pad", {500, 500}, {300, 300})->addComponent<Recorder>(j);
    press({450, 500});
    move({520, 500});
    release({520, 500});
    // Press and release are on the same object, yet there is no click: once a drag has begun, the
    // release ends it with up, drop and end.
    EXPECT_EQ(j, (Journal{"pad:down 450,0", "pad:begin 520,70", "pad:drag 520,70", "pad:up 520,0",
                          "pad:drop 520,0", "pad:end 520,0"}));
}

TEST_F(EventSystemTest, SceneObjectsAreReachedThroughRaycasters) {
    SceneObject* piece = world.createObject("piece");
    piece->addComponent<Recorder>(j);
    auto* rc = world.createObject("camera")->addComponent<FixedRaycaster>();
    rc->objects.push_back(piece);
    press({300, 300});
    // Moves 40 pixels upwards, past the drag threshold. The journal notes x alone, hence the
    // deltas of 0 below.
    move({300, 340});
    release({300, 360});
    EXPECT_EQ(j, (Journal{"piece:down 300,0", "piece:begin 300,0", "piece:drag 300,0",
                          "piece:up 300,0", "piece:drop 300,0", "piece:end 300,0"}));
    // UI over the scene wins.
    j.clear();
    box("panel", {300, 300}, {50, 50})->addComponent<Recorder>(j);
    click({300, 300});
    EXPECT_EQ(j.front(), "panel:down 300,0");
    // The full hit list holds both objects, best first: the panel, then the piece. The module of a
    // hit tells which raycaster reported it.
    auto hits = EventSystem::current(world)->raycastAll(Vec2{300, 300});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].module, rc);
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClick) {
    box("b", {500, 500}, {100, 100})->addComponent<Recorder>(j);
    // Both changes wait in the input when the step runs. Looking only at the final button state
    // would miss the press, so the step has to work through them in order.
    world.input().pointerDown({500, 500});
    world.input().pointerUp({500, 500});
    world.step();
    EXPECT_EQ(j, (Journal{"b:down 500,0", "b:up 500,0", "b:click 500,0"}));
}

TEST_F(EventSystemTest, TouchesAreSeparatePointers) {
    box("left", {200, 500}, {100, 100})->addComponent<Recorder>(j);
    box("right", {800, 500}, {100, 100})->addComponent<Recorder>(j);
    world.input().touchDown(1, {200, 500});
    world.input().touchDown(2, {800, 500});
    world.step();
    // The second finger lifts first. Its up and click must go to "right" while the press of the
    // first finger on "left" stays open.
    world.input().touchUp(2, {800, 500});
    world.step();
    world.input().touchUp(1, {200, 500});
    world.step();
    EXPECT_EQ(j, (Journal{"left:down 200,0", "right:down 800,0", "right:up 800,0",
                          "right:click 800,0", "left:up 200,0", "left:click 200,0"}));
}

TEST_F(EventSystemTest, AFingerTappedWithinOneFrameClicksOnce) {
    box("b", {500, 500}, {100, 100})->addComponent<Recorder>(j);
    world.input().touchDown(4, {500, 500});
    world.input().touchUp(4, {500, 500});
    world.step();
    // The further steps would show a finished touch being delivered again, since its notices would
    // be added to the journal.
    world.step();
    world.step();
    EXPECT_EQ(j, (Journal{"b:down 500,0", "b:up 500,0", "b:click 500,0"}));
}

TEST_F(EventSystemTest, DisabledHandlersAndHiddenGraphicsAreSkipped) {
    SceneObject* under = box("under", {500, 500}, {200, 200});
    under->addComponent<Recorder>(j);
    SceneObject* over = box("over", {500, 500}, {100, 100});
    // Switches off the recorder but not the image, so "over" still stops the pointer and "under"
    // gets nothing.
    over->addComponent<Recorder>(j)->setEnabled(false);
    click({500, 500});
    // The hit is "over"; with its handler disabled nothing above it takes the notice.
    EXPECT_TRUE(j.empty());
    // This takes the image itself out of the hit test, and the same click now reaches the box
    // beneath.
    over->getComponent<Image>()->raycastTarget = false;
    click({500, 500});
    EXPECT_EQ(j.front(), "under:down 500,0");
}

TEST_F(EventSystemTest, ObjectDestroyedDuringAPressIsNeverCalledAgain) {
    SceneObject* b = box("b", {500, 500}, {100, 100});
    b->addComponent<Recorder>(j);
    press({500, 500});
    // The press is still open and its target is gone. The release has to do without it and send
    // neither up nor click.
    world.destroyImmediate(b);
    release({500, 500});
    EXPECT_EQ(j, (Journal{"b:down 500,0"}));
}

TEST_F(EventSystemTest, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    SceneObject* cam = world.createObject("cam");
    // The canvas is given no camera; the tag is what marks this one as the main camera.
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->orthographicSize = 5; // 10 x 10 units on the screen
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    // Puts the canvas at the world origin before the box is made, because positions now mean world
    // units and not pixels.
    canvasObject->transform().setPosition({0, 0, 0});
    box("w", {2, 0}, {2, 2})->addComponent<Recorder>(j);
    // 1000 pixels show 10 units, so one unit is 100 pixels, and 700 lies 200 pixels or 2 units
    // right of the middle. The box spans x from 1 to 3.
    click({700, 500}); // world (2, 0)
    EXPECT_EQ(j.front(), "w:down 700,0");
}

} // namespace
