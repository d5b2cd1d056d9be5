#pragma once
// A screen-space canvas of 1000 x 1000 pixels with an event system, and helpers that
// feed the mouse the way a front end does between frames.

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace test {

class UiWorld : public TestWorld {
protected:
    UiWorld() {
        world.input().setScreenSize(1000, 1000);
        world.createObject("EventSystem")->addComponent<engine::EventSystem>();
        canvasObject = world.createObject("Canvas");
        canvas = canvasObject->addComponent<engine::Canvas>();
    }

    // An image of `size` centred at the screen point `at`, under `parent` (the canvas
    // when none).
    engine::SceneObject* box(const char* name, engine::Vec2 at, engine::Vec2 size,
                             engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o =
            world.createObject(name, &(parent ? parent : canvasObject)->transform());
        o->addComponent<engine::RectTransform>()->sizeDelta = size;
        o->addComponent<engine::Image>();
        o->transform().setPosition({at.x, at.y, 0});
        return o;
    }
    template <class T>
    T* boxWith(const char* name, engine::Vec2 at, engine::Vec2 size,
               engine::SceneObject* parent = nullptr) {
        return box(name, at, size, parent)->addComponent<T>();
    }

    void press(engine::Vec2 p) {
        world.input().pointerDown(p);
        world.step();
    }
    void move(engine::Vec2 p) {
        world.input().pointerMove(p);
        world.step();
    }
    void release(engine::Vec2 p) {
        world.input().pointerUp(p);
        world.step();
    }
    void click(engine::Vec2 p) {
        press(p);
        release(p);
    }

    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace test
