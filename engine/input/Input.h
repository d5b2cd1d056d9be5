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
    // The primary pointer went down in this frame: mouse button 0, or a first finger (a
    // touch that began while no other finger was on the screen). A tap that a front end
    // reports both as a touch and as a mouse press counts once.
    bool primaryPointerDown() const { return down_[0] || firstTouchDown_; }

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

    std::bitset<kButtons> held_, down_, up_;
    bool firstTouchDown_ = false;
    Vec2 pointer_;
    std::vector<Touch> touches_;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

} // namespace engine
