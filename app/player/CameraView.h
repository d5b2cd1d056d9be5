#pragma once
// The player's view of the AR camera: while an AR camera component is enabled and the
// camera source (--camera) has a picture, the picture fills the screen behind the
// scene, as a phone's camera view does (scaled to cover, the sides cropped), each
// found target is outlined where the camera sees it (green while tracked, yellow when
// just detected, orange while its pose is extended), and a status line says what the
// camera looks at and what it sees.

#include "app/player/Drawer.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class World;
}

namespace player {

class CameraView {
public:
    explicit CameraView(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~CameraView();
    CameraView(const CameraView&) = delete;
    CameraView& operator=(const CameraView&) = delete;

    // Under the scene: the picture.
    void drawBackground(engine::World& world, const View& view);
    // Over the scene: the outlines.
    void drawOutlines(engine::World& world, const View& view);
    // The status lines (none without a camera source).
    std::vector<std::string> status(engine::World& world) const;

private:
    // Where the picture's pixel (x, y) lands in the output.
    engine::Vec2 toOutput(float x, float y) const;

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    long shownFrame_ = -1;
    // The picture's placement in the output: scale and top-left corner.
    float scale_ = 1, left_ = 0, top_ = 0;
};

} // namespace player
