#pragma once
// Input as the logic reads it during a frame. Front ends (runner script, player
// window) feed events between frames; "down" and "up" edges are seen for the whole of
// the next frame and cleared at its end. Screen points are in pixels with the origin
// at the bottom-left corner and y up.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <bitset>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kButtons = 3;

    // Reading.
    bool getMouseButton(int button) const { return valid(button) && held_[button]; }
    bool getMouseButtonDown(int button) const { return valid(button) && down_[button]; }
    bool getMouseButtonUp(int button) const { return valid(button) && up_[button]; }
    Vec2 mousePosition() const { return pointer_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The i-th touch; a default touch when i is out of range.
    Touch getTouch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }
    bool getKey(KeyCode k) const { return keysHeld_[idx(k)]; }
    bool getKeyDown(KeyCode k) const { return keysDown_[idx(k)]; }
    bool getKeyUp(KeyCode k) const { return keysUp_[idx(k)]; }
    bool anyKeyDown() const { return keysDown_.any() || down_.any(); }
    // The primary pointer: the mouse's left button or the first finger (a touch that
    // began while no other finger was on the screen), whichever pressed first; it holds
    // the pointer until it lets go, and the other cannot take it meanwhile, so a tap that
    // a front end reports both as a touch and as a mouse press counts once. Games and
    // the UI read taps, drags and holds from it, so a finger plays them as the mouse does.
    // Its position follows its holder, and the last mouse or first-finger move between
    // presses.
    bool primaryPointerDown() const { return primaryDown_; } // pressed in this frame
    bool primaryPointerHeld() const { return primaryHeld_; }
    bool primaryPointerUp() const { return primaryUp_; } // let go in this frame
    Vec2 primaryPointerPosition() const { return primaryPosition_; }
    // The finger that holds the primary pointer, or -1 (the mouse, or nothing held).
    int primaryFinger() const { return primaryFinger_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // Feeding.
    void pointerDown(Vec2 pos, int button = 0);
    void pointerMove(Vec2 pos);
    void pointerUp(Vec2 pos, int button = 0);
    void touchDown(int fingerId, Vec2 pos);
    void touchMove(int fingerId, Vec2 pos);
    void touchUp(int fingerId, Vec2 pos);
    void keyDown(KeyCode k);
    void keyUp(KeyCode k);

    // End of a frame: edges cleared, ended touches dropped, the others stationary.
    void endFrame();

private:
    static bool valid(int b) { return b >= 0 && b < kButtons; }
    static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
    Touch* findTouch(int fingerId);
    void pressPrimary(Vec2 pos, int finger);
    void releasePrimary(Vec2 pos);
    void endTouch(Touch& t, Vec2 pos);

    std::bitset<kButtons> held_, down_, up_;
    Vec2 pointer_;
    bool primaryDown_ = false, primaryHeld_ = false, primaryUp_ = false;
    bool primaryByMouse_ = false;
    int primaryFinger_ = -1;
    Vec2 primaryPosition_;
    std::vector<Touch> touches_;
    // Fingers lifted in the frame they touched down: they are seen beginning in that
    // frame and ending in the next, as every touch is.
    std::vector<std::pair<int, Vec2>> liftNextFrame_;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

} // namespace engine
