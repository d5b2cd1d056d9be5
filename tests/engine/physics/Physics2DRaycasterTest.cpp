/*
 * Drives pointer input through an event system, a camera raycaster and 2D colliders to the drag
 * handlers of pieces on a board. The fixture builds the scene, and its press, move and release
 * helpers each queue one pointer event at a world position and run one frame to have it handled.
 * The pieces write what they receive to a shared journal, which the tests compare with the
 * expected text; the last test asks the event system for its hits directly.
 */
#include "tests/support/TestWorld.h"

#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A draggable piece: writes each drag notice with the screen position, the movement
// since the last event and the dragged object.
struct Piece : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    explicit Piece(Journal& j) : journal(j) {}
    Journal& journal;
    void note(const char* what, const PointerEventData& e) {
        journal.push_back(cat(object().name(), ":", what, " at ", e.position.x, ",", e.position.y,
                              " by ", e.delta.x, ",", e.delta.y, " dragging ",
                              e.pointerDrag ? e.pointerDrag->name() : std::string("nothing")));
    }
    void onBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onDrag(PointerEventData& e) override { note("drag", e); }
    void onEndDrag(PointerEventData& e) override { note("end", e); }
};

class PointerOnColliders : public test::TestWorld {
protected:
    PointerOnColliders() {
        world.input().setScreenSize(1000, 1000);
        SceneObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        // Half the height of the view: 10 units fill the 1000 pixels.
        cam->addComponent<Camera>()->orthographicSize =
            5; // 100 pixels a unit, origin at the centre
        cam->addComponent<Physics2DRaycaster>();
        world.createObject("EventSystem")->addComponent<EventSystem>();
    }
    // A piece with its collider on a child, as on the laser board.
    SceneObject* piece(const std::string& name, Vec2 at) {
        SceneObject* p = world.createObject(name);
        p->transform().setPosition(at);
        p->addComponent<Piece>(j);
        // The pointer meets this child, but the handlers sit on its parent, so a press has to find
        // its way up the hierarchy.
        SceneObject* body = world.createObject(name + " collider", &p->transform());
        body->addComponent<BoxCollider2D>()->setSize({0.8f, 0.8f});
        return p;
    }
    // The parameter hides the fixture's world here. The point (0.6, 0.4) becomes pixel (560, 540).
    static Vec2 screen(Vec2 world) { return {500 + world.x * 100, 500 + world.y * 100}; }
    void press(Vec2 at) {
        world.input().pointerDown(screen(at));
        frames(1);
    }
    void move(Vec2 at) {
        world.input().pointerMove(screen(at));
        frames(1);
    }
    void release(Vec2 at) {
        world.input().pointerUp(screen(at));
        frames(1);
    }
    Journal j;
};

TEST_F(PointerOnColliders, APressOnAPieceStartsItsDragWithThePointerData) {
    piece("a", {0.5f, 0.5f});
    piece("b", {2.5f, 0.5f});
    press({0.6f, 0.4f});
    // 0.3 units are 30 pixels, enough to begin the drag; begin and the first drag come from this
    // one move and carry the same delta.
    move({0.9f, 0.4f});
    // The collider of "a" ends at x = 0.9, so the pointer is over no piece now, yet "a" goes on
    // receiving the drag.
    move({1.5f, 0.4f});
    release({1.5f, 0.4f});
    // The release is where the last move ended, hence the end notice with a delta of 0,0.
    EXPECT_EQ(
        j, (Journal{"a:begin at 590,540 by 30,0 dragging a", "a:drag at 590,540 by 30,0 dragging a",
                    "a:drag at 650,540 by 60,0 dragging a", "a:end at 650,540 by 0,0 dragging a"}));
}

TEST_F(PointerOnColliders, EmptyCellsAndMaskedLayersTakeNoPress) {
    SceneObject* a = piece("a", {0.5f, 0.5f});
    // The press decides what is dragged: moving onto the piece afterwards with the pointer held
    // starts nothing.
    press({1.5f, 1.5f});
    move({0.5f, 0.5f});
    release({0.5f, 0.5f});
    EXPECT_TRUE(j.empty());
    // The layer goes on the child, since that is the object with the collider.
    a->transform().child(0)->object().setLayer(9);
    world.findObjectOfType<Physics2DRaycaster>()->eventMask = ~(1 << 9);
    press({0.5f, 0.5f});
    move({1.5f, 0.5f});
    release({1.5f, 0.5f});
    EXPECT_TRUE(j.empty());
}

TEST_F(PointerOnColliders, NearerObjectsComeFirst) {
    SceneObject* back = piece("back", {0.5f, 0.5f});
    // The camera stands at z = -10, so this piece is 11 away and the front one 10. Being created
    // first must not put it first.
    back->transform().setPosition({0.5f, 0.5f, 1});
    piece("front", {0.5f, 0.5f});
    auto hits = EventSystem::current(world)->raycastAll(screen({0.5f, 0.5f}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "front collider");
    EXPECT_NEAR(hits[0].distance, 10, 1e-4f);
    EXPECT_EQ(hits[1].object->name(), "back collider");
}

} // namespace
