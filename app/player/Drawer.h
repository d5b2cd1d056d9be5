#pragma once
// Draws a world's models into an SDL renderer: the frame's draw list
// (engine/ui/DrawList.h), in its order. The logic never draws; this reads the models'
// state once per frame.
//
// Everything is drawn at the window's own pixels: the world's screen (1080 x 1920 for
// the phone) is fitted into the renderer's output, centred with bars on the long
// sides, and text is rasterised at the size it has on the window, never drawn large
// and shrunk (which loses thin strokes such as hyphens at small scales).

#include "app/player/Fades.h"
#include "engine/core/Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class World;
} // namespace engine

namespace player {

// Where the world's screen sits in the renderer's output.
struct View {
    float scale = 1;         // output pixels per screen pixel
    float left = 0, top = 0; // the screen's top-left corner, in output pixels
    int screenWidth = 1080, screenHeight = 1920;

    // The screen fitted into an output of outW x outH pixels, centred.
    static View fit(int screenW, int screenH, int outW, int outH);
    // A screen point of the logic (origin bottom-left, y up) to output pixels (origin
    // top-left, y down), and back.
    engine::Vec2 toOutput(engine::Vec2 screen) const;
    engine::Vec2 toScreen(engine::Vec2 output) const;
    bool contains(engine::Vec2 screen) const {
        return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(screenWidth) &&
               screen.y < static_cast<float>(screenHeight);
    }
};

class Drawer {
public:
    Drawer(SDL_Renderer* renderer, std::string fontPath);
    ~Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    // Clears the output and draws the world's frame into it, a screen that has just
    // appeared under its fade (Fades.h).
    void draw(engine::World& world);
    // Drawn over the screen's background, under the scene (the camera picture).
    std::function<void(const View&)> underScene;
    const View& view() const { return view_; }

    // The player's own marks, over the frame: a filled dot at a screen point (radius
    // in output pixels), and a panel of text lines at the output's top-left corner.
    void drawDot(engine::Vec2 screen, float radius, engine::Color color);
    void drawPanel(const std::vector<std::string>& lines, int fontSize);
    // What went wrong with the font, empty when it loaded.
    const std::string& fontError() const { return fontError_; }

private:
    void drawQuad(const engine::Vec2 corners[4], engine::Color color, SDL_Texture* texture);
    // A text of `fontSize` screen pixels.
    void drawText(const std::string& text, float fontSize, engine::Color color,
                  const engine::Vec2 corners[4], int alignment);
    SDL_Texture* texture(const std::string& path);
    TTF_Font* font(int size);
    // Text rasterised at `pixelSize` pixels, or null (empty, or no font); wrapped lines
    // aligned by `column` (0 left, 1 centre, 2 right).
    SDL_Texture* renderText(const std::string& text, int pixelSize, engine::Color color, int wrap,
                            float& w, float& h, int column = 0);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string fontError_;
    View view_;
    std::map<std::string, SDL_Texture*> textures_;
    std::map<int, TTF_Font*> fonts_;
    Fades fades_;
};

} // namespace player
