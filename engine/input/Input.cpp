#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount())
        return {};
    return touches_[static_cast<size_t>(i)];
}

void Input::pointerDown(Vec2 pos, int button) {
    pointer_ = pos;
    if (!valid(button))
        return;
    held_[button] = true;
    down_[button] = true;
}

void Input::pointerMove(Vec2 pos) {
    pointer_ = pos;
}

void Input::pointerUp(Vec2 pos, int button) {
    pointer_ = pos;
    if (!valid(button))
        return;
    held_[button] = false;
    up_[button] = true;
}

Touch* Input::findTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

void Input::touchDown(int fingerId, Vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        t->deltaPosition = pos - t->position;
        t->position = pos;
        t->phase = TouchPhase::Began;
        return;
    }
    // Fingers lifted in this frame are no longer on the screen.
    if (std::all_of(touches_.begin(), touches_.end(), [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        }))
        firstTouchDown_ = true;
    touches_.push_back({fingerId, pos, {}, TouchPhase::Began});
}

void Input::touchMove(int fingerId, Vec2 pos) {
    Touch* t = findTouch(fingerId);
    if (!t)
        return touchDown(fingerId, pos);
    t->deltaPosition = pos - t->position;
    t->position = pos;
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void Input::touchUp(int fingerId, Vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        t->deltaPosition = pos - t->position;
        t->position = pos;
        t->phase = TouchPhase::Ended;
    }
}

void Input::keyDown(KeyCode k) {
    keysHeld_[idx(k)] = true;
    keysDown_[idx(k)] = true;
}

void Input::keyUp(KeyCode k) {
    keysHeld_[idx(k)] = false;
    keysUp_[idx(k)] = true;
}

void Input::endFrame() {
    down_.reset();
    up_.reset();
    firstTouchDown_ = false;
    keysDown_.reset();
    keysUp_.reset();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

} // namespace engine
