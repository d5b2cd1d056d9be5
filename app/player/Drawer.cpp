/*
 * Each frame starts in draw, which fits the world's screen into the renderer's output and keeps
 * the result in view_. The quad, text and dot methods convert their points through that view, so
 * draw has to run before a dot is placed. Pictures and fonts are opened on first use and kept
 * until the Drawer is destroyed, while text is rasterised again on every call. The panel works
 * directly in output pixels and does not use the view.
 */
#include "app/player/Drawer.h"

#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace player {

using engine::Color;
using engine::Vec2;

namespace {

SDL_Color toSdl(Color c) {
    auto byte = [](float v) {
        // Clamping comes first because converting an out-of-range float to Uint8 is undefined;
        // adding 0.5 rounds, so 0.5 becomes 128.
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace

// The renderer is borrowed and never destroyed here. No font is opened yet, so a bad path shows up
// in fontError_ only once text is drawn.
Drawer::Drawer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

// Must run while the renderer and SDL_ttf are still alive; PlayLoop::close resets the drawer
// before destroying the renderer. Failed loads are cached as null, hence the checks.
Drawer::~Drawer() {
    for (auto& [path, t] : textures_)
        if (t)
            SDL_DestroyTexture(t);
    for (auto& [size, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
}

View View::fit(int screenW, int screenH, int outW, int outH) {
    View v;
    v.screenWidth = std::max(1, screenW);
    v.screenHeight = std::max(1, screenH);
    // The smaller ratio lets both sides fit. A 1080 x 1920 screen in a 1000 x 960 output gets
    // min(0.926, 0.5) = 0.5, so it is 540 wide with left = 230 and top = 0. The lower bound keeps
    // toScreen from dividing by zero when the output has no size.
    v.scale =
        std::max(1e-3f, std::min(static_cast<float>(outW) / static_cast<float>(v.screenWidth),
                                 static_cast<float>(outH) / static_cast<float>(v.screenHeight)));
    v.left = (static_cast<float>(outW) - v.scale * static_cast<float>(v.screenWidth)) / 2;
    v.top = (static_cast<float>(outH) - v.scale * static_cast<float>(v.screenHeight)) / 2;
    return v;
}

Vec2 View::toOutput(Vec2 p) const {
    return {left + p.x * scale, top + (static_cast<float>(screenHeight) - p.y) * scale};
}

// The inverse of toOutput. A point on the bars gives coordinates outside the screen, which
// contains rejects.
Vec2 View::toScreen(Vec2 p) const {
    return {(p.x - left) / scale, static_cast<float>(screenHeight) - (p.y - top) / scale};
}

SDL_Texture* Drawer::texture(const std::string& path) {
    // A null texture makes drawQuad fill with the plain colour.
    if (path.empty())
        return nullptr;
    auto it = textures_.find(path);
    if (it != textures_.end())
        return it->second;
    SDL_Texture* t = IMG_LoadTexture(renderer_, path.c_str());
    if (!t)
        SDL_Log("roomquest play: cannot draw %s: %s", path.c_str(), IMG_GetError());
    textures_[path] = t; // a failed file is not retried every frame
    return t;
}

TTF_Font* Drawer::font(int size) {
    // Clamped before the lookup, so sizes 400 and 500 share one cache entry.
    size = std::clamp(size, 4, 400);
    auto it = fonts_.find(size);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), size);
    // Only the first failure is kept; PlayLoop ends the play once this is not empty.
    if (!f && fontError_.empty())
        fontError_ = "cannot open the font " + fontPath_ + ": " + TTF_GetError();
    fonts_[size] = f;
    return f;
}

void Drawer::drawQuad(const Vec2 corners[4], Color color, SDL_Texture* tex) {
    // Corners: bottom-left, top-left, top-right, bottom-right (the logic's order).
    static const float u[4] = {0, 0, 1, 1};
    // Texture rows run downwards, so the bottom corners take v = 1.
    static const float v[4] = {1, 0, 0, 1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = view_.toOutput(corners[i]);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = {u[i], v[i]};
    }
    // Two triangles sharing the diagonal from bottom-left to top-right, so rotated quads work too.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, vertices, 4, indices, 6);
}

// The caller owns the returned texture and must destroy it. w and h are left untouched if there is
// no font or surface.
SDL_Texture* Drawer::renderText(const std::string& text, int pixelSize, Color color, int wrap,
                                float& w, float& h, int column) {
    TTF_Font* f = font(pixelSize);
    if (!f)
        return nullptr;
    // The lines of a wrapped text take the element's alignment too.
    TTF_SetFontWrappedAlign(f, column == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_LEFT);
    // At least 1, because a wrap width of 0 makes SDL_ttf break only at newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), toSdl(color), std::max(1, wrap));
    if (!surface)
        return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    w = static_cast<float>(surface->w);
    h = static_cast<float>(surface->h);
    SDL_FreeSurface(surface);
    return t;
}

void Drawer::drawText(const std::string& text, float fontSize, Color color, const Vec2 corners[4],
                      int alignment) {
    if (text.empty() || color.a <= 0)
        return;
    // The size the glyphs have on the window: the screen's size times the view's scale.
    const int pixels = static_cast<int>(std::lround(fontSize * view_.scale));
    // Tested here because font would raise a size of 0 to 4 and show text that should have
    // vanished.
    if (pixels < 1)
        return;
    Vec2 lo = view_.toOutput(corners[1]), hi = view_.toOutput(corners[3]); // top-left, bottom-right
    float left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    float top = std::min(lo.y, hi.y), bottom = std::max(lo.y, hi.y);
    // Alignment: the enumeration's order, upper/middle/lower by left/centre/right. The
    // text lands on whole pixels so that its texels map one to one.
    int column = alignment % 3, row = alignment / 3;
    // Alignment 5, for example, gives column 2 and row 1: right, middle.
    float w = 0, h = 0;
    SDL_Texture* t =
        renderText(text, pixels, color, static_cast<int>(std::ceil(right - left)), w, h, column);
    if (!t)
        return;
    // With edges at 100 and 300 and a text 50 wide, x is 100, 175 or 250. Centred text larger than
    // its box sticks out equally on both sides.
    float x = column == 0 ? left : column == 1 ? (left + right - w) / 2 : right - w;
    float y = row == 0 ? top : row == 1 ? (top + bottom - h) / 2 : bottom - h;
    SDL_FRect place{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, t, nullptr, &place);
    SDL_DestroyTexture(t);
}

void Drawer::drawDot(Vec2 screen, float radius, Color color) {
    Vec2 c = view_.toOutput(screen);
    constexpr int kSides = 24;
    SDL_Vertex vertices[kSides + 1];
    int indices[kSides * 3];
    vertices[0] = {{c.x, c.y}, toSdl(color), {0, 0}};
    // A fan around vertex 0, with the rim in vertices 1 to 24.
    for (int i = 0; i < kSides; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / kSides;
        vertices[i + 1] = {
            {c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, toSdl(color), {0, 0}};
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        // The last triangle wraps round: i = 23 gives 1, closing the circle.
        indices[i * 3 + 2] = (i + 1) % kSides + 1;
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices, kSides + 1, indices, kSides * 3);
}

void Drawer::drawPanel(const std::vector<std::string>& lines, int fontSize) {
    if (lines.empty())
        return;
    std::string text;
    for (auto& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float margin = static_cast<float>(fontSize) / 2;
    float w = 0, h = 0;
    // Four margins are the gap and the padding on both sides: at font size 15 and output width
    // 432, text wraps at 402.
    SDL_Texture* t = renderText(text, fontSize, Color{1, 1, 1, 1},
                                static_cast<int>(static_cast<float>(outW) - 4 * margin), w, h);
    if (!t)
        return;
    SDL_FRect back{margin, margin, w + 2 * margin, h + 2 * margin};
    // The translucency relies on the blend mode that draw has set.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 200);
    SDL_RenderFillRectF(renderer_, &back);
    SDL_FRect place{2 * margin, 2 * margin, w, h};
    SDL_RenderCopyF(renderer_, t, nullptr, &place);
    SDL_DestroyTexture(t);
}

void Drawer::draw(engine::World& world) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    view_ = View::fit(world.input().screenWidth(), world.input().screenHeight(), outW, outH);
    // The bars around the screen are darker than the screen's own background.
    SDL_SetRenderDrawColor(renderer_, 8, 8, 10, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
    SDL_FRect screen{view_.left, view_.top, view_.scale * static_cast<float>(view_.screenWidth),
                     view_.scale * static_cast<float>(view_.screenHeight)};
    SDL_RenderFillRectF(renderer_, &screen);
    // Needed for the alpha of untextured quads, veils and fills, since a renderer starts without
    // blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // What reaches past the screen's edges stays off the bars.
    SDL_Rect clip{static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)),
                  static_cast<int>(std::ceil(screen.w)), static_cast<int>(std::ceil(screen.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    // Calling an empty std::function would throw. view_ is already this frame's.
    if (underScene)
        underScene(view_);

    for (const engine::DrawItem& item : engine::buildDrawList(world)) {
        if (item.kind == engine::DrawItem::Kind::Text)
            drawText(item.text, item.fontSize, item.color, item.corners, item.alignment);
        else
            drawQuad(item.corners, item.color, texture(item.texture));
    }
    // The screen's own background, over what has just appeared.
    for (const Fades::Veil& v : fades_.update(world, world.time().unscaledTime()))
        drawQuad(v.corners, Color{24 / 255.0f, 26 / 255.0f, 32 / 255.0f, v.alpha}, nullptr);
    // Lifted so that dots and the panel, drawn after this, may also cover the bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace player
