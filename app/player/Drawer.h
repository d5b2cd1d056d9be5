#pragma once
// Draws a world's models into an SDL renderer: world-space sprites, lines and trails
// through the main camera, then the UI canvases (world-space first, then screen-space
// by sorting order), each element in hierarchy order. The logic never draws; this
// reads the models' state once per frame.
//
// The renderer's logical size is the world's screen size, so one logical pixel is one
// screen pixel of the logic (whose origin is bottom-left, y up; SDL's is top-left).

#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Camera;
class World;
class SceneObject;
class Canvas;
} // namespace engine

namespace player {

class Drawer {
public:
    Drawer(SDL_Renderer* renderer, std::string fontPath);
    ~Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    void draw(engine::World& world);
    // What went wrong with the font, empty when it loaded.
    const std::string& fontError() const { return fontError_; }

private:
    void drawWorldObjects(engine::World& world);
    void drawCanvas(engine::World& world, engine::Canvas& canvas);
    void drawElement(engine::World& world, engine::SceneObject& object, bool screenSpace);
    void drawQuad(const engine::Vec2 corners[4], engine::Color color, SDL_Texture* texture);
    void drawText(const std::string& text, int fontSize, engine::Color color,
                  const engine::Vec2 corners[4], int alignment, float scale);
    // A polyline of world points as quads, width (world units) and colour by the
    // fraction of its length.
    void drawStrip(engine::Camera& camera, const std::vector<engine::Vec3>& points,
                   const std::function<float(float)>& width,
                   const std::function<engine::Color(float)>& color);
    SDL_Texture* texture(const std::string& path);
    TTF_Font* font(int size);
    // Screen point of the logic (origin bottom-left) to the renderer's (top-left).
    engine::Vec2 toRenderer(engine::Vec2 p) const;

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string fontError_;
    int screenHeight_ = 0;
    std::map<std::string, SDL_Texture*> textures_;
    std::map<int, TTF_Font*> fonts_;
};

} // namespace player
