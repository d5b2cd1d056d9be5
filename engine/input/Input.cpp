/*
 * Turns mouse, touch and key events into state that holds for a frame. The left button and the
 * touches also drive one shared primary pointer, which pressPrimary() gives to a single holder and
 * releasePrimary() frees. Events pile up until endFrame() clears the edges, drops ended touches
 * and carries out postponed lifts, so it must run after the logic has read the frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Touch Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount())
        return {};
    return touches_[static_cast<size_t>(i)];
}

void Input::pressPrimary(Vec2 pos, int finger) {
    if (primaryHeld_)
        return;
    primaryPosition_ = pos;
    primaryHeld_ = true;
    primaryDown_ = true;
    // A negative finger stands for the mouse, so front ends must number fingers from zero up.
    primaryByMouse_ = finger < 0;
    primaryFinger_ = finger;
}

void Input::releasePrimary(Vec2 pos) {
    primaryPosition_ = pos;
    primaryHeld_ = false;
    // The down edge is left alone: a click pressed and released within one frame reads as both
    // down and up.
    primaryUp_ = true;
    primaryByMouse_ = false;
    primaryFinger_ = -1;
}

void Input::pointerDown(Vec2 pos, int button) {
    pointer_ = pos;
    if (!primaryHeld_)
        primaryPosition_ = pos;
    if (!valid(button))
        return;
    held_[button] = true;
    down_[button] = true;
    if (button == 0)
        pressPrimary(pos, -1);
}

void Input::pointerMove(Vec2 pos) {
    pointer_ = pos;
    if (!primaryHeld_ || primaryByMouse_)
        primaryPosition_ = pos;
}

void Input::pointerUp(Vec2 pos, int button) {
    pointer_ = pos;
    if (!primaryHeld_)
        primaryPosition_ = pos;
    if (!valid(button))
        return;
    held_[button] = false;
    up_[button] = true;
    // Tests the holder, not just the button: a mouse release while a finger holds the pointer must
    // not end the finger's press.
    if (button == 0 && primaryByMouse_)
        releasePrimary(pos);
}

Touch* Input::findTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

void Input::touchDown(int fingerId, Vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        // Down again before a lift in the same frame was seen: the finger stays.
        std::erase_if(liftNextFrame_, [&](const auto& p) { return p.first == fingerId; });
        t->deltaPosition = pos - t->position;
        t->position = pos;
        t->phase = TouchPhase::Began;
        return;
    }
    // Fingers lifted in this frame are no longer on the screen.
    const bool first = std::all_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    touches_.push_back({fingerId, pos, {}, TouchPhase::Began});
    if (first)
        pressPrimary(pos, fingerId);
}

void Input::touchMove(int fingerId, Vec2 pos) {
    Touch* t = findTouch(fingerId);
    // A move from an unknown finger starts a touch instead of being lost.
    if (!t)
        return touchDown(fingerId, pos);
    t->deltaPosition = pos - t->position;
    t->position = pos;
    // A finger that lands and moves in one frame stays Began, or the logic would miss its start.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
    if (primaryFinger_ == fingerId)
        primaryPosition_ = pos;
}

void Input::endTouch(Touch& t, Vec2 pos) {
    t.deltaPosition = pos - t.position;
    t.position = pos;
    t.phase = TouchPhase::Ended;
    if (primaryFinger_ == t.fingerId)
        releasePrimary(pos);
}

void Input::touchUp(int fingerId, Vec2 pos) {
    Touch* t = findTouch(fingerId);
    if (!t)
        return;
    // A quick tap is stretched over two frames: down and up in frame 1 read as Began there,
    // endFrame() then marks the touch Ended for frame 2, and the next endFrame() drops it.
    if (t->phase == TouchPhase::Began) {
        auto pending = std::find_if(liftNextFrame_.begin(), liftNextFrame_.end(),
                                    [&](const auto& p) { return p.first == fingerId; });
        if (pending == liftNextFrame_.end())
            liftNextFrame_.emplace_back(fingerId, pos);
        else
            pending->second = pos;
        return;
    }
    endTouch(*t, pos);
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
    primaryDown_ = false;
    primaryUp_ = false;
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
    auto lifts = std::move(liftNextFrame_);
    liftNextFrame_.clear();
    // Must come after the clearing and dropping above: endTouch() sets the Ended phase and perhaps
    // the primary up edge, which the next frame has yet to see.
    for (auto& [finger, pos] : lifts)
        if (Touch* t = findTouch(finger))
            endTouch(*t, pos);
}

} // namespace engine
