/*
 * Measures a scene as a player would see it and lists what is too small or too faint. The world
 * overload of measure collects the controls a finger can use as screen rectangles, builds the draw
 * list and hands both to the second overload, which samples points on each text and control. Each
 * sample composites the items drawn earlier with beneath, lays the item's own colour over the
 * result and compares the two with contrastRatio. Position in the draw list thus decides what
 * counts as background. Textures are read through a cache held by the meter, and faults then
 * compares the finished numbers with Figures.
 */
#include "tests/support/Readability.h"

#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace test {

using engine::Color;
using engine::DrawItem;
using engine::Rect;
using engine::Vec2;

namespace {

// The player's screen under the scene (app/player/Drawer.cpp).
constexpr Color kScreen{24 / 255.0f, 26 / 255.0f, 32 / 255.0f, 1};
// DejaVu Sans: a character's mean advance and a line's height, by the font size.
constexpr float kAdvance = 0.55f, kLineHeight = 1.17f;

// Undoes the sRGB curve, since luminance is defined on linear light: 0.5 becomes about 0.214. The
// clamp keeps tinted values outside 0..1 from giving a luminance that no screen can show.
float channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Alpha is ignored, so a translucent colour has to go through over first.
float luminance(Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// The result is opaque, and under is taken as opaque too, which holds as long as every chain
// starts from an opaque base. The blend works on the encoded values, not on linear light: white at
// alpha 0.25 over black gives 0.25 in each channel.
Color over(Color top, Color under) {
    float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
}

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the edge from a
// to b the point lies, and 0 means on its line.
float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point is outside once it lies left of one edge and right of another. This needs a convex quad
// but works for both windings, so mirrored items need no special case, and points on an edge count
// as inside.
bool inside(const DrawItem& item, Vec2 p) {
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(item.corners[i], item.corners[(i + 1) % 4], p);
        positive |= c > 0;
        negative |= c < 0;
    }
    return !(positive && negative);
}

int codePoints(const std::string& s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as é counts once. Counting bytes would make accented text look too wide.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Where the glyphs of a text item lie, about: its lines wrapped at the box's width
// and placed by its alignment.
Rect glyphBox(const DrawItem& item) {
    Rect box = item.bounds();
    const float advance = kAdvance * item.fontSize;
    int lines = 0;
    float widest = 0;
    std::istringstream in(item.text);
    for (std::string line; std::getline(in, line);) {
        float w = static_cast<float>(codePoints(line)) * advance;
        // Twenty characters at size 40 are 20 * 22 = 440 wide; in a box 300 wide they take two
        // lines, with widest held at 300. A blank line has width 0 and still takes one line, and a
        // box without width is not wrapped.
        int wraps = box.width > 0 ? std::max(1, static_cast<int>(std::ceil(w / box.width))) : 1;
        lines += wraps;
        widest = std::max(widest, std::min(w, box.width));
    }
    // A text without any line still gets the height of one, and the width below is at least 1, so
    // the sample points do not all fall together.
    const float h = static_cast<float>(std::max(lines, 1)) * kLineHeight * item.fontSize;
    // Alignment counts along the rows of a 3 by 3 table from the top left: 0 is top left, 4 the
    // middle, and 5 gives column 2, row 1, which is right and half way up.
    const int column = item.alignment % 3, row = item.alignment / 3;
    Rect g;
    g.width = std::max(widest, 1.0f);
    g.height = h;
    g.x = column == 0   ? box.x
          : column == 1 ? box.x + (box.width - g.width) / 2
                        : box.x + box.width - g.width;
    // Rows from the top: the logic's y grows upwards.
    const float top = box.y + box.height;
    g.y = row == 0 ? top - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
    return g;
}

// Points sit at the centres of equal cells, so none falls on the border, where a neighbour's
// colour could be picked up: five columns over a width of 100 give 10, 30, 50, 70 and 90.
std::vector<Vec2> samples(Rect r, int columns, int rows) {
    std::vector<Vec2> out;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            out.push_back(
                {r.x + r.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(columns),
                 r.y + r.height * (static_cast<float>(j) + 0.5f) / static_cast<float>(rows)});
    return out;
}

// Three significant digits, for the message only. The limits are tested on the unrounded value, so
// a contrast of 4.497 is reported although it prints as 4.5.
std::string describe(float v) {
    std::ostringstream s;
    s.precision(3);
    s << v;
    return s.str();
}

} // namespace

// Defined here so that the header needs no OpenCV. The constructor and destructor follow it
// because destroying the map of unique_ptr needs the complete type.
struct ReadabilityMeter::Texture {
    cv::Mat pixels; // BGRA, empty when unreadable
};

ReadabilityMeter::ReadabilityMeter() = default;
ReadabilityMeter::~ReadabilityMeter() = default;

// The order of the arguments does not matter. The result runs from 1 for equal luminances to 21
// for black and white (1.05 / 0.05).
float contrastRatio(Color a, Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Built from the object upwards, each parent's name going in front, so the root comes first.
std::string objectPath(const engine::SceneObject& object) {
    std::string path = object.name();
    for (auto* t = object.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

// Loads a path on its first use and keeps it for the meter's life, so a file changed later is not
// read again by the same meter. The reference stays valid while the map grows.
ReadabilityMeter::Texture& ReadabilityMeter::texture(const std::string& path) {
    auto& t = textures_[path];
    if (!t) {
        t = std::make_unique<Texture>();
        cv::Mat m = cv::imread(path, cv::IMREAD_UNCHANGED);
        // Grey and three-channel pictures gain an opaque alpha, so that colourAt can read each
        // pixel as four values. The depth is left as loaded; colourAt samples 8-bit pictures only.
        if (m.channels() == 3)
            cv::cvtColor(m, t->pixels, cv::COLOR_BGR2BGRA);
        else if (m.channels() == 1)
            cv::cvtColor(m, t->pixels, cv::COLOR_GRAY2BGRA);
        else
            t->pixels = m;
    }
    return *t;
}

// Falls back to the item's plain colour when there is no texture to sample or the quad is too flat
// to invert.
Color ReadabilityMeter::colourAt(const DrawItem& item, Vec2 p) {
    if (item.texture.empty())
        return item.color;
    Texture& t = texture(item.texture);
    if (t.pixels.empty() || t.pixels.depth() != CV_8U)
        return item.color;
    // p = c0 + a (c3 - c0) + b (c1 - c0); the texture's u is a, its v 1 - b.
    const Vec2 c0 = item.corners[0], e1 = item.corners[3] - c0, e2 = item.corners[1] - c0;
    const Vec2 d = p - c0;
    // Cramer's rule for the two edge vectors, which also serves rotated and skewed items. With a
    // determinant near zero the edges are parallel or have no length, and the division would be
    // meaningless.
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-6f)
        return item.color;
    const float a = (d.x * e2.y - d.y * e2.x) / det, b = (e1.x * d.y - e1.y * d.x) / det;
    const int x =
        std::clamp(static_cast<int>(a * static_cast<float>(t.pixels.cols)), 0, t.pixels.cols - 1);
    // Picture rows run downwards while b grows from corner 0 towards corner 1, hence 1 - b: in a
    // picture of 64 rows, b = 0.75 reads row 16. The clamp is needed because a or b of exactly 1,
    // or a rounding error, would index past the edge.
    const int y = std::clamp(static_cast<int>((1 - b) * static_cast<float>(t.pixels.rows)), 0,
                             t.pixels.rows - 1);
    const cv::Vec4b px = t.pixels.at<cv::Vec4b>(y, x);
    // OpenCV stores blue first, so channels 2 and 0 change places. The item's colour tints the
    // sample, alpha included.
    return item.color * Color{px[2] / 255.0f, px[1] / 255.0f, px[0] / 255.0f, px[3] / 255.0f};
}

// Paints from the back of the list to the front. The item at end is left out, so a caller passes
// the index of the item being measured and gets only what lies under it.
Color ReadabilityMeter::beneath(const std::vector<DrawItem>& items, size_t end, Vec2 p,
                                Color base) {
    Color c = base;
    for (size_t i = 0; i < end; ++i) {
        const DrawItem& item = items[i];
        // Glyphs are thin: a text beneath is not the ground of another.
        if (item.kind == DrawItem::Kind::Text || !inside(item, p))
            continue;
        c = over(colourAt(item, p), c);
    }
    return c;
}

namespace {

// A world rectangle's bounds on the screen, through the camera.
Rect onScreen(const engine::Camera& camera, Rect world) {
    const engine::Vec3 a = camera.worldToScreenPoint({world.x, world.y, 0});
    const engine::Vec3 b =
        camera.worldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// A collider's bounds in the world, from its shapes (whether or not the physics world
// holds it yet).
Rect worldBounds(const engine::Collider2D& collider) {
    const engine::Transform& t = collider.transform();
    const engine::Vec3 scale = t.lossyScale();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& shape : collider.shapes()) {
        // A circle reaches its radius beyond its point, scaled by the larger axis: a radius of 0.5
        // under a scale of (2, 1) reaches 1. Other kinds are bounded by their points alone.
        const float r = shape.kind == engine::ColliderShape2D::Kind::Circle
                            ? shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y))
                            : 0;
        for (Vec2 p : shape.points) {
            const engine::Vec3 w = t.transformPoint({p.x, p.y, 0});
            x0 = std::min(x0, w.x - r);
            y0 = std::min(y0, w.y - r);
            x1 = std::max(x1, w.x + r);
            y1 = std::max(y1, w.y + r);
        }
    }
    // Without a single point the limits keep their starting values, x1 below x0, and the result is
    // an empty rectangle.
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

// The controls hold plain pointers to scene objects, so the world must not lose objects before the
// second overload has used them. Grid cells are appended last, since they have no drawn item to
// look up.
Measurement ReadabilityMeter::measure(engine::World& world, bool overCamera) {
    std::vector<std::pair<const engine::SceneObject*, Rect>> controls;
    engine::Camera* camera = engine::Camera::main(world);
    auto add = [&](const engine::Component& c) {
        const engine::SceneObject& o = c.gameObject();
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect || !o.activeInHierarchy() || !c.enabled())
            return;
        // Corners under a screen-space canvas are used as they are, while others go through the
        // camera. Without a main camera those others have no place on screen and are left out.
        auto* canvas = o.getComponentInParent<engine::Canvas>();
        const bool screenSpace = canvas && canvas->rootCanvas()->isScreenSpace();
        if (!screenSpace && !camera)
            return;
        DrawItem box;
        auto corners = rect->worldCorners();
        for (int i = 0; i < 4; ++i) {
            engine::Vec3 p = screenSpace ? corners[i] : camera->worldToScreenPoint(corners[i]);
            box.corners[i] = {p.x, p.y};
        }
        controls.emplace_back(&o, box.bounds());
    };
    for (auto* s : world.findObjectsOfType<engine::Selectable>())
        if (s->interactable)
            add(*s);
    for (auto* c : world.findObjectsOfType<engine::DragAndDropCell>())
        add(*c);
    // The pawn under a dragging finger is held, not looked for.
    for (auto* c : world.findObjectsOfType<engine::DragAndDropItem>())
        if (!c->isDragging())
            add(*c);
    if (camera) {
        // Pieces of a game scene a finger presses or drags: a collider whose object, or
        // one above it, takes the pointer (the physics raycaster hands it the press).
        auto takesPointer = [](const engine::SceneObject& o) {
            for (const auto& c : o.components())
                if (dynamic_cast<const engine::IPointerDownHandler*>(c.get()) ||
                    dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
                    dynamic_cast<const engine::IBeginDragHandler*>(c.get()))
                    return true;
            return false;
        };
        std::set<const engine::SceneObject*> pieces;
        for (auto* collider : world.findObjectsOfType<engine::Collider2D>()) {
            if (!collider->enabled() || !collider->gameObject().activeInHierarchy())
                continue;
            const engine::SceneObject* piece = nullptr;
            // Climbs from the collider's own object and stops at the nearest one that takes the
            // pointer, so a collider on a child is counted for the piece above it.
            for (const engine::Transform* t = &collider->transform(); t && !piece; t = t->parent())
                if (takesPointer(t->object()))
                    piece = &t->object();
            // A piece is listed once: of several colliders leading to it, the first one found
            // gives its size.
            if (!piece || !pieces.insert(piece).second)
                continue;
            controls.emplace_back(piece, onScreen(*camera, worldBounds(*collider)));
        }
    }
    Measurement m = measure(engine::buildDrawList(world), overCamera, controls);
    if (camera) {
        // A board's cells, where a finger taps a cell of its grid: their size on screen.
        for (auto* grid : world.findObjectsOfType<engine::Grid>()) {
            if (!grid->gameObject().activeInHierarchy())
                continue;
            // The step between two diagonal neighbours spans one cell in both directions, so the
            // grid's origin cancels out.
            const engine::Vec3 a = grid->cellToWorld({0, 0, 0});
            const engine::Vec3 b = grid->cellToWorld({1, 1, 0});
            MeasuredControl c;
            c.path = objectPath(grid->gameObject()) + " (a cell)";
            const Rect r = onScreen(*camera, {std::min(a.x, b.x), std::min(a.y, b.y),
                                              std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
            c.size = std::min(r.width, r.height);
            // The contrast stays 0 for these entries; the flag makes faults pass over it.
            c.boardCell = true;
            m.controls.push_back(std::move(c));
        }
    }
    return m;
}

Measurement ReadabilityMeter::measure(
    const std::vector<DrawItem>& items, bool overCamera,
    const std::vector<std::pair<const engine::SceneObject*, Rect>>& controls) {
    Measurement m;
    m.overCamera = overCamera;
    // Every text and control is measured on each base and the lowest result is kept, so over a
    // camera picture both white and black must leave enough contrast.
    const std::vector<Color> bases = overCamera ? std::vector<Color>{Color::white(), Color::black()}
                                                : std::vector<Color>{kScreen};
    for (size_t k = 0; k < items.size(); ++k) {
        const DrawItem& item = items[k];
        if (item.kind != DrawItem::Kind::Text)
            continue;
        MeasuredText t;
        t.path = item.object ? objectPath(*item.object) : std::string();
        t.text = item.text;
        t.size = item.fontSize;
        t.alignment = item.alignment;
        t.buttonLabel = item.object && item.object->getComponentInParent<engine::Button>();
        t.bounds = glyphBox(item);
        // Starts above any possible ratio so that the first sample replaces it. The worst of the
        // 21 points on each base counts: one illegible spot is enough to fail the text.
        t.contrast = 1e9f;
        for (Color base : bases)
            for (Vec2 p : samples(t.bounds, 7, 3)) {
                Color under = beneath(items, k, p, base);
                t.contrast = std::min(t.contrast, contrastRatio(over(item.color, under), under));
            }
        m.texts.push_back(std::move(t));
    }
    for (const auto& [object, bounds] : controls) {
        MeasuredControl c;
        c.path = objectPath(*object);
        c.size = std::min(bounds.width, bounds.height);
        // The control's drawn part: a widget's own image when it shows one, else the
        // first visible item of its subtree (an icon, its text; a game piece's body, the
        // sprite drawn first).
        const engine::SceneObject* graphic = nullptr;
        // Stays null for cells, drag items and game pieces without a Selectable, which skips the
        // first search below and goes straight to the subtree.
        if (auto* s = object->getComponent<engine::Selectable>())
            graphic = s->targetGraphic ? &s->targetGraphic->gameObject() : object;
        auto within = [&](const engine::SceneObject* o) {
            for (const engine::Transform* t = &o->transform(); t; t = t->parent())
                if (&t->object() == object)
                    return true;
            return false;
        };
        // The list's size stands for "not found" and also ends both searches. Items with an alpha
        // of 0.05 or less are passed over, so an invisible touch area does not pass for the
        // control's look.
        size_t found = items.size();
        for (size_t k = 0; graphic && k < items.size() && found == items.size(); ++k)
            if (items[k].object == graphic && items[k].kind == DrawItem::Kind::Quad &&
                items[k].color.a > 0.05f)
                found = k;
        for (size_t k = 0; k < items.size() && found == items.size(); ++k)
            if (items[k].object && within(items[k].object) && items[k].color.a > 0.05f)
                found = k;
        // A control with nothing visible gets contrast 0 and so appears among the faults.
        if (found == items.size()) {
            c.contrast = 0;
        } else {
            const DrawItem& item = items[found];
            // What a quarter of the control's area reaches: its body counts (an icon's
            // disc), not a corner or the thin marks drawn on it.
            std::vector<float> ratios;
            const Rect area = item.kind == DrawItem::Kind::Text ? glyphBox(item) : item.bounds();
            for (Color base : bases) {
                std::vector<float> here;
                for (Vec2 p : samples(area, 5, 5)) {
                    // The area is an upright box, so for a rotated quad some samples fall outside
                    // the item and would measure its surroundings.
                    if (item.kind == DrawItem::Kind::Quad && !inside(item, p))
                        continue;
                    Color under = beneath(items, found, p, base);
                    Color top = item.kind == DrawItem::Kind::Text ? item.color : colourAt(item, p);
                    here.push_back(contrastRatio(over(top, under), under));
                }
                if (here.empty())
                    continue;
                // Of 25 samples the value at index 18 in rising order is taken, so 7 of them, just
                // over a quarter, reach at least that contrast. With fewer samples the index still
                // stays within the list.
                const size_t quarter = here.size() * 3 / 4;
                std::nth_element(here.begin(), here.begin() + static_cast<long>(quarter),
                                 here.end());
                ratios.push_back(here[quarter]);
            }
            c.contrast = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
        }
        m.controls.push_back(std::move(c));
    }
    return m;
}

// Limits are inclusive: a value equal to its figure passes. One text or control can give several
// lines, and an empty result means that every measured entry meets the figures.
std::vector<std::string> Measurement::faults() const {
    std::vector<std::string> out;
    for (const auto& t : texts) {
        if (t.size < Figures::kTextSize)
            out.push_back(t.path + " '" + t.text + "': text of " + describe(t.size) + " px");
        if (t.contrast < Figures::kTextContrast)
            out.push_back(t.path + " '" + t.text + "': text at " + describe(t.contrast) + ":1");
        if (t.buttonLabel && t.alignment % 3 != 1)
            out.push_back(t.path + " '" + t.text + "': a button's label not centred");
    }
    for (const auto& c : controls) {
        if (c.size < Figures::kControlSize)
            out.push_back(c.path + ": control of " + describe(c.size) + " px");
        if (!c.boardCell && c.contrast < Figures::kControlContrast)
            out.push_back(c.path + ": control at " + describe(c.contrast) + ":1");
    }
    return out;
}

} // namespace test
