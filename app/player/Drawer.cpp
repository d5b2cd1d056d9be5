#include "app/player/Drawer.h"

#include "engine/input/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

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
using engine::Vec3;

namespace {

SDL_Color toSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The text without rich-text tags (<b>, <color=...>, </i>...): the drawer shows plain
// text in the element's colour.
std::string plainText(const std::string& text, bool richText) {
    if (!richText)
        return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A pressed widget's size against its own.
constexpr float kPressedShrink = 0.94f;

} // namespace

Drawer::Drawer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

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

Vec2 View::toScreen(Vec2 p) const {
    return {(p.x - left) / scale, static_cast<float>(screenHeight) - (p.y - top) / scale};
}

SDL_Texture* Drawer::texture(const std::string& path) {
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
    size = std::clamp(size, 4, 400);
    auto it = fonts_.find(size);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), size);
    if (!f && fontError_.empty())
        fontError_ = "cannot open the font " + fontPath_ + ": " + TTF_GetError();
    fonts_[size] = f;
    return f;
}

void Drawer::drawQuad(const Vec2 corners[4], Color color, SDL_Texture* tex) {
    // Corners: bottom-left, top-left, top-right, bottom-right (the logic's order).
    static const float u[4] = {0, 0, 1, 1};
    static const float v[4] = {1, 0, 0, 1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = view_.toOutput(corners[i]);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = {u[i], v[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, vertices, 4, indices, 6);
}

SDL_Texture* Drawer::renderText(const std::string& text, int pixelSize, Color color, int wrap,
                                float& w, float& h, int column) {
    TTF_Font* f = font(pixelSize);
    if (!f)
        return nullptr;
    // The lines of a wrapped text take the element's alignment too.
    TTF_SetFontWrappedAlign(f, column == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_LEFT);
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

void Drawer::drawText(const std::string& text, int fontSize, Color color, const Vec2 corners[4],
                      int alignment, float scale) {
    if (text.empty() || color.a <= 0)
        return;
    // The size the glyphs have on the window: the canvas's scale times the view's.
    const int pixels = static_cast<int>(std::lround(fontSize * scale * view_.scale));
    if (pixels < 1)
        return;
    Vec2 lo = view_.toOutput(corners[1]), hi = view_.toOutput(corners[3]); // top-left, bottom-right
    float left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    float top = std::min(lo.y, hi.y), bottom = std::max(lo.y, hi.y);
    // Alignment: the enumeration's order, upper/middle/lower by left/centre/right. The
    // text lands on whole pixels so that its texels map one to one.
    int column = alignment % 3, row = alignment / 3;
    float w = 0, h = 0;
    SDL_Texture* t =
        renderText(text, pixels, color, static_cast<int>(std::ceil(right - left)), w, h, column);
    if (!t)
        return;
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
    for (int i = 0; i < kSides; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / kSides;
        vertices[i + 1] = {
            {c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, toSdl(color), {0, 0}};
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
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
    SDL_Texture* t = renderText(text, fontSize, Color{1, 1, 1, 1},
                                static_cast<int>(static_cast<float>(outW) - 4 * margin), w, h);
    if (!t)
        return;
    SDL_FRect back{margin, margin, w + 2 * margin, h + 2 * margin};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 200);
    SDL_RenderFillRectF(renderer_, &back);
    SDL_FRect place{2 * margin, 2 * margin, w, h};
    SDL_RenderCopyF(renderer_, t, nullptr, &place);
    SDL_DestroyTexture(t);
}

void Drawer::drawElement(engine::World& world, engine::SceneObject& object, bool screenSpace,
                         Vec2 pivot, float shrink) {
    if (!object.activeInHierarchy())
        return;
    auto* rect = object.getComponent<engine::RectTransform>();
    if (rect) {
        auto world4 = rect->worldCorners();
        Vec2 corners[4];
        engine::Camera* camera = screenSpace ? nullptr : engine::Camera::main(world);
        for (int i = 0; i < 4; ++i) {
            Vec3 p = camera ? camera->worldToScreenPoint(world4[i]) : world4[i];
            corners[i] = {p.x, p.y};
        }
        if (auto* s = object.getComponent<engine::Selectable>();
            s && s->isPressed() && shrink == 1) {
            pivot = lerp(corners[0], corners[2], 0.5f);
            shrink = kPressedShrink;
        }
        if (shrink != 1)
            for (auto& c : corners)
                c = {pivot.x + (c.x - pivot.x) * shrink, pivot.y + (c.y - pivot.y) * shrink};
        if (auto* image = object.getComponent<engine::Image>(); image && image->enabled()) {
            SDL_Texture* tex = image->sprite ? texture(image->sprite->path) : nullptr;
            Color c = image->drawnColor();
            if (image->type == engine::ImageType::Filled && image->fillAmount() < 1.0f) {
                // Horizontal and vertical fills cut the quad; radial fills are shown
                // as a cut from their origin too, which reads the same at a glance.
                float t = image->fillAmount();
                bool vertical = image->fillMethod == engine::FillMethod::Vertical;
                bool fromEnd = image->fillOrigin == 1;
                Vec2 q[4] = {corners[0], corners[1], corners[2], corners[3]};
                if (!vertical) {
                    if (!fromEnd) {
                        q[2] = lerp(corners[1], corners[2], t);
                        q[3] = lerp(corners[0], corners[3], t);
                    } else {
                        q[0] = lerp(corners[3], corners[0], t);
                        q[1] = lerp(corners[2], corners[1], t);
                    }
                } else if (!fromEnd) {
                    q[1] = lerp(corners[0], corners[1], t);
                    q[2] = lerp(corners[3], corners[2], t);
                } else {
                    q[0] = lerp(corners[1], corners[0], t);
                    q[3] = lerp(corners[2], corners[3], t);
                }
                drawQuad(q, c, tex);
            } else {
                drawQuad(corners, c, tex);
            }
        }
        if (auto* text = object.getComponent<engine::Text>(); text && text->enabled()) {
            float scale = 1.0f;
            if (auto* canvas = text->canvas(); canvas && canvas->isScreenSpace())
                scale = canvas->rootCanvas()->scaleFactor();
            drawText(plainText(text->text, text->supportRichText), text->fontSize,
                     text->drawnColor(), corners, static_cast<int>(text->alignment),
                     scale * shrink);
        }
    }
    for (engine::Transform* child : object.transform().children())
        drawElement(world, child->object(), screenSpace, pivot, shrink);
}

void Drawer::drawCanvas(engine::World& world, engine::Canvas& canvas) {
    drawElement(world, canvas.gameObject(), canvas.isScreenSpace());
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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // What reaches past the screen's edges stays off the bars.
    SDL_Rect clip{static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)),
                  static_cast<int>(std::ceil(screen.w)), static_cast<int>(std::ceil(screen.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (underScene)
        underScene(view_);

    drawWorldObjects(world);

    // Root canvases: world-space below screen-space; by sorting order within a kind;
    // the hierarchy order (the finder's order) breaks ties.
    std::vector<engine::Canvas*> roots;
    for (auto* c : world.findObjectsOfType<engine::Canvas>())
        if (c->enabled() && c->rootCanvas() == c)
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](engine::Canvas* a, engine::Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace())
            return !a->isScreenSpace();
        return a->sortingOrder < b->sortingOrder;
    });
    for (auto* c : roots)
        drawCanvas(world, *c);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// One thing drawn in world space, with its sorting order.
struct WorldItem {
    int order;
    std::function<void()> draw;
};

} // namespace

void Drawer::drawStrip(engine::Camera& camera, const std::vector<Vec3>& points,
                       const std::function<float(float)>& width,
                       const std::function<Color(float)>& color) {
    if (points.size() < 2)
        return;
    // World width to pixels: the camera's scale at the line.
    Vec3 o = camera.worldToScreenPoint({0, 0, 0}), x = camera.worldToScreenPoint({1, 0, 0});
    float pixelsPerUnit = std::hypot(x.x - o.x, x.y - o.y);
    float total = 0;
    std::vector<float> along(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i) {
        Vec3 d = points[i] - points[i - 1];
        total += std::hypot(d.x, d.y);
        along[i] = total;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        Vec3 a = camera.worldToScreenPoint(points[i - 1]);
        Vec3 b = camera.worldToScreenPoint(points[i]);
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0)
            continue;
        float ta = total > 0 ? along[i - 1] / total : 0, tb = total > 0 ? along[i] / total : 1;
        float wa = width(ta) * pixelsPerUnit / 2, wb = width(tb) * pixelsPerUnit / 2;
        Vec2 n{-dy / len, dx / len};
        Vec2 q[4] = {{a.x - n.x * wa, a.y - n.y * wa},
                     {a.x + n.x * wa, a.y + n.y * wa},
                     {b.x + n.x * wb, b.y + n.y * wb},
                     {b.x - n.x * wb, b.y - n.y * wb}};
        drawQuad(q, Color::lerp(color(ta), color(tb), 0.5f), nullptr);
    }
}

void Drawer::drawWorldObjects(engine::World& world) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera)
        return;
    std::vector<WorldItem> items;
    for (auto* r : world.findObjectsOfType<engine::SpriteRenderer>()) {
        if (!r->enabled() || !r->sprite)
            continue;
        items.push_back({r->sortingOrder, [this, r, camera] {
                             engine::Rect b = r->worldBounds();
                             Vec2 c[4];
                             const Vec3 w[4] = {{b.x, b.y, 0},
                                                {b.x, b.y + b.height, 0},
                                                {b.x + b.width, b.y + b.height, 0},
                                                {b.x + b.width, b.y, 0}};
                             for (int i = 0; i < 4; ++i) {
                                 Vec3 p = camera->worldToScreenPoint(w[i]);
                                 c[i] = {p.x, p.y};
                             }
                             if (r->flipX) {
                                 std::swap(c[0], c[3]);
                                 std::swap(c[1], c[2]);
                             }
                             if (r->flipY) {
                                 std::swap(c[0], c[1]);
                                 std::swap(c[2], c[3]);
                             }
                             drawQuad(c, r->color, texture(r->sprite->path));
                         }});
    }
    for (auto* l : world.findObjectsOfType<engine::LineRenderer>()) {
        if (!l->enabled() || l->positionCount() < 2)
            continue;
        items.push_back({l->sortingOrder, [this, l, camera] {
                             std::vector<Vec3> points;
                             for (int i = 0; i < l->positionCount(); ++i)
                                 points.push_back(l->worldPosition(i));
                             if (l->loop)
                                 points.push_back(points.front());
                             drawStrip(
                                 *camera, points, [l](float t) { return l->widthAt(t); },
                                 [l](float t) { return l->colorAt(t); });
                         }});
    }
    for (auto* tr : world.findObjectsOfType<engine::TrailRenderer>()) {
        if (!tr->enabled() || tr->positionCount() < 2)
            continue;
        items.push_back(
            {tr->sortingOrder, [this, tr, camera] {
                 // Newest point first: the trail's start is at the object.
                 std::vector<Vec3> points;
                 for (auto it = tr->points().rbegin(); it != tr->points().rend(); ++it)
                     points.push_back(it->position);
                 drawStrip(
                     *camera, points,
                     [tr](float t) { return tr->startWidth + (tr->endWidth - tr->startWidth) * t; },
                     [tr](float t) { return Color::lerp(tr->startColor, tr->endColor, t); });
             }});
    }
    for (auto* ps : world.findObjectsOfType<engine::ParticleSystem>()) {
        if (!ps->enabled() || ps->particleCount() == 0)
            continue;
        items.push_back({ps->sortingOrder, [this, ps, camera] {
                             Vec3 o = camera->worldToScreenPoint({0, 0, 0});
                             Vec3 x = camera->worldToScreenPoint({1, 0, 0});
                             float ppu = std::hypot(x.x - o.x, x.y - o.y);
                             for (auto& p : ps->particles()) {
                                 Vec3 c = camera->worldToScreenPoint(p.position);
                                 float h = std::max(1.0f, p.size * ppu / 2);
                                 Vec2 q[4] = {{c.x - h, c.y - h},
                                              {c.x - h, c.y + h},
                                              {c.x + h, c.y + h},
                                              {c.x + h, c.y - h}};
                                 drawQuad(q, p.color, nullptr);
                             }
                         }});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    for (auto& item : items)
        item.draw();
}

} // namespace player
