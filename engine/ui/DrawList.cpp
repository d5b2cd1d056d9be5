/*
 * Flattens a World into DrawItems in painting order. buildDrawList runs a one-shot Builder:
 * worldObjects gathers sprites, lines, trails and particles as deferred calls, sorts them and runs
 * them, then build sorts the root canvases and element walks down the hierarchy of each.
 * Everything is appended to the one items_ vector, so the order of calls is the drawing order. The
 * main camera is looked up once, in the constructor; without one the world objects are left out,
 * while canvases are still walked.
 */
#include "engine/ui/DrawList.h"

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

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// t is taken as given, without clamping: 0 gives a, 1 gives b, and 0.25 between x 100 and x 200
// gives 125.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The texture is pinned to corner indices, so corners must come as bottom-left, top-left,
// top-right, bottom-right; another order mirrors or twists the picture. The item only points at
// its owner, which has to outlive the list for that pointer to be used.
DrawItem quad(const Vec2 corners[4], Color color, std::string texture, const SceneObject* owner) {
    DrawItem item;
    std::copy(corners, corners + 4, item.corners);
    item.color = color;
    item.texture = std::move(texture);
    item.object = owner;
    return item;
}

class Builder {
public:
    explicit Builder(World& world) : world_(world), camera_(Camera::main(world)) {}

    std::vector<DrawItem> build() {
        worldObjects();
        // Root canvases: world-space below screen-space; by sorting order within a
        // kind; the hierarchy order (the finder's order) breaks ties.
        std::vector<Canvas*> roots;
        // Only roots start a walk. A nested canvas is reached as a descendant of its root in
        // element(), so its own sortingOrder plays no part here, and starting from it as well
        // would list its elements twice.
        for (auto* c : world_.findObjectsOfType<Canvas>())
            if (c->enabled() && c->rootCanvas() == c)
                roots.push_back(c);
        std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
            if (a->isScreenSpace() != b->isScreenSpace())
                return !a->isScreenSpace();
            return a->sortingOrder < b->sortingOrder;
        });
        for (auto* c : roots)
            element(c->gameObject(), c->isScreenSpace(), {}, 1);
        // items_ is a member, so a plain return would copy it. The move leaves it spent, which is
        // why a Builder is used for one build.
        return std::move(items_);
    }

private:
    // Pairs a sorting order with the call that will emit the item, so that four unrelated renderer
    // types can share one sort.
    struct WorldItem {
        int order;
        std::function<void()> add;
    };

    // A polyline of world points as quads, width (world units) and colour by the
    // fraction of its length.
    void strip(const std::vector<Vec3>& points, const std::function<float(float)>& width,
               const std::function<Color(float)>& color, const SceneObject* owner) {
        // One point makes no segment. camera_ is used unchecked below because worldObjects, where
        // the calls to strip come from, stops early when there is no camera.
        if (points.size() < 2)
            return;
        // World width to pixels: the camera's scale at the line.
        Vec3 o = camera_->worldToScreenPoint({0, 0, 0}), x = camera_->worldToScreenPoint({1, 0, 0});
        // The screen length of one world unit along x. Taking hypot of both differences keeps it
        // right when the camera is rolled and that unit no longer lies level on the screen.
        float pixelsPerUnit = std::hypot(x.x - o.x, x.y - o.y);
        float total = 0;
        // along[i] is the world length from the start to point i, z left out. Points (0, 0), (3,
        // 0), (3, 1) give 0, 3, 4, so the second segment runs from fraction 0.75 to 1.
        std::vector<float> along(points.size(), 0);
        for (size_t i = 1; i < points.size(); ++i) {
            Vec3 d = points[i] - points[i - 1];
            total += std::hypot(d.x, d.y);
            along[i] = total;
        }
        for (size_t i = 1; i < points.size(); ++i) {
            Vec3 a = camera_->worldToScreenPoint(points[i - 1]);
            Vec3 b = camera_->worldToScreenPoint(points[i]);
            float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            // Two points on the same screen spot have no direction, and the normal below would
            // divide by zero.
            if (len <= 0)
                continue;
            // With no length at all the fractions would be 0 / 0, so the segment is given the
            // whole range from 0 to 1.
            float ta = total > 0 ? along[i - 1] / total : 0, tb = total > 0 ? along[i] / total : 1;
            float wa = width(ta) * pixelsPerUnit / 2, wb = width(tb) * pixelsPerUnit / 2;
            // The unit normal to the left of the direction of travel. For a segment running right
            // it is (0, 1), so q goes below a, above a, above b, below b, which is the corner
            // order a quad expects. Each segment uses its own normal, so quads are not mitred
            // where the line bends.
            Vec2 n{-dy / len, dx / len};
            Vec2 q[4] = {{a.x - n.x * wa, a.y - n.y * wa},
                         {a.x + n.x * wa, a.y + n.y * wa},
                         {b.x + n.x * wb, b.y + n.y * wb},
                         {b.x - n.x * wb, b.y - n.y * wb}};
            // An item carries one colour, so a segment gets the mean of its two end colours and a
            // gradient shows as steps, finer with more points.
            items_.push_back(quad(q, Color::lerp(color(ta), color(tb), 0.5f), {}, owner));
        }
    }

    void sprite(SpriteRenderer* r) {
        Rect b = r->worldBounds();
        Vec2 c[4];
        const Vec3 w[4] = {{b.x, b.y, 0},
                           {b.x, b.y + b.height, 0},
                           {b.x + b.width, b.y + b.height, 0},
                           {b.x + b.width, b.y, 0}};
        for (int i = 0; i < 4; ++i) {
            Vec3 p = camera_->worldToScreenPoint(w[i]);
            c[i] = {p.x, p.y};
        }
        // The texture follows the corner index, so exchanging left and right corners mirrors the
        // picture while the covered area stays the same. Both flips together amount to a half
        // turn.
        if (r->flipX) {
            std::swap(c[0], c[3]);
            std::swap(c[1], c[2]);
        }
        if (r->flipY) {
            std::swap(c[0], c[1]);
            std::swap(c[2], c[3]);
        }
        items_.push_back(quad(c, r->color, r->sprite->path, &r->gameObject()));
    }

    void particles(ParticleSystem* ps) {
        Vec3 o = camera_->worldToScreenPoint({0, 0, 0});
        Vec3 x = camera_->worldToScreenPoint({1, 0, 0});
        float ppu = std::hypot(x.x - o.x, x.y - o.y);
        for (auto& p : ps->particles()) {
            Vec3 c = camera_->worldToScreenPoint(p.position);
            // Half the side in pixels, held at 1 or more so that a tiny particle still covers 2 by
            // 2 pixels. A size of 0.1 at 10 pixels per unit would give 0.5 and is raised to 1.
            float h = std::max(1.0f, p.size * ppu / 2);
            Vec2 q[4] = {
                {c.x - h, c.y - h}, {c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}};
            items_.push_back(quad(q, p.color, {}, &ps->gameObject()));
        }
    }

    void worldObjects() {
        if (!camera_)
            return;
        // The closures hold raw renderer pointers. They are run at the end of this method and not
        // kept, so nothing may remove a renderer in between.
        std::vector<WorldItem> items;
        for (auto* r : world_.findObjectsOfType<SpriteRenderer>())
            if (r->enabled() && r->sprite)
                items.push_back({r->sortingOrder, [this, r] { sprite(r); }});
        for (auto* l : world_.findObjectsOfType<LineRenderer>()) {
            if (!l->enabled() || l->positionCount() < 2)
                continue;
            items.push_back({l->sortingOrder, [this, l] {
                                 std::vector<Vec3> points;
                                 for (int i = 0; i < l->positionCount(); ++i)
                                     points.push_back(l->worldPosition(i));
                                 // The first point is added again to close the ring, so the
                                 // closing segment counts in the total length and fraction 1 falls
                                 // back at the start.
                                 if (l->loop)
                                     points.push_back(points.front());
                                 strip(
                                     points, [l](float t) { return l->widthAt(t); },
                                     [l](float t) { return l->colorAt(t); }, &l->gameObject());
                             }});
        }
        for (auto* tr : world_.findObjectsOfType<TrailRenderer>()) {
            if (!tr->enabled() || tr->positionCount() < 2)
                continue;
            items.push_back(
                {tr->sortingOrder, [this, tr] {
                     // Newest point first: the trail's start is at the object.
                     std::vector<Vec3> points;
                     for (auto it = tr->points().rbegin(); it != tr->points().rend(); ++it)
                         points.push_back(it->position);
                     strip(
                         points,
                         [tr](float t) {
                             return tr->startWidth + (tr->endWidth - tr->startWidth) * t;
                         },
                         [tr](float t) { return Color::lerp(tr->startColor, tr->endColor, t); },
                         &tr->gameObject());
                 }});
        }
        for (auto* ps : world_.findObjectsOfType<ParticleSystem>())
            if (ps->enabled() && ps->particleCount() > 0)
                items.push_back({ps->sortingOrder, [this, ps] { particles(ps); }});
        // Stable, so items of equal order stay as gathered: sprites, then lines, trails and
        // particles, each in the finder's order.
        std::stable_sort(items.begin(), items.end(),
                         [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
        for (auto& item : items)
            item.add();
    }

    void image(const SceneObject& owner, Image& img, const Vec2 corners[4]) {
        std::string tex = img.sprite ? img.sprite->path : std::string();
        Color c = img.drawnColor();
        // A full fill needs no cut, so it takes the same path as an image that is not of the
        // Filled type.
        if (img.type != ImageType::Filled || img.fillAmount() >= 1.0f) {
            items_.push_back(quad(corners, c, tex, &owner));
            return;
        }
        // Horizontal and vertical fills cut the quad; radial fills are shown as a cut
        // from their origin too, which reads the same at a glance.
        float t = img.fillAmount();
        bool vertical = img.fillMethod == FillMethod::Vertical;
        bool fromEnd = img.fillOrigin == 1;
        // Two corners stay and the opposite two move towards them. For x from 100 to 200 and a
        // fill of 0.25, a horizontal fill from the start ends at 125, and one from the end begins
        // at 175. A fill of 0 still adds a quad, with no area.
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
        items_.push_back(quad(q, c, tex, &owner));
    }

    // Lists an object and then its subtree, parents before children so that children are painted
    // over them. An inactive object ends the walk for its whole subtree. pivot and shrink carry a
    // pressed ancestor's shrinking downwards; a shrink of 1 means there is none and pivot is
    // unused. An object without a RectTransform draws nothing but still passes them on.
    void element(SceneObject& object, bool screenSpace, Vec2 pivot, float shrink) {
        if (!object.activeInHierarchy())
            return;
        if (auto* rect = object.getComponent<RectTransform>()) {
            auto world4 = rect->worldCorners();
            Vec2 corners[4];
            // Elements of a screen-space canvas already have screen pixels as world coordinates,
            // so they must not go through the camera.
            Camera* camera = screenSpace ? nullptr : camera_;
            for (int i = 0; i < 4; ++i) {
                Vec3 p = camera ? camera->worldToScreenPoint(world4[i]) : world4[i];
                corners[i] = {p.x, p.y};
            }
            // The test for 1 keeps a pressed widget inside another pressed one from shrinking
            // twice: the outermost sets the pivot and the factor for everything below it.
            if (auto* s = object.getComponent<Selectable>(); s && s->isPressed() && shrink == 1) {
                pivot = lerp(corners[0], corners[2], 0.5f);
                shrink = kPressedShrink;
            }
            // Done on screen points, after projection. With the pivot at (100, 100), a corner at
            // (150, 120) moves to (147, 118.8).
            if (shrink != 1)
                for (auto& c : corners)
                    c = {pivot.x + (c.x - pivot.x) * shrink, pivot.y + (c.y - pivot.y) * shrink};
            if (auto* img = object.getComponent<Image>(); img && img->enabled())
                image(object, *img, corners);
            if (auto* text = object.getComponent<Text>(); text && text->enabled()) {
                // The corners include the canvas's scale already, but fontSize is in canvas units
                // and has to be brought to pixels here. Size 24 on a canvas scaled by 1.5 becomes
                // 36, or 33.84 while pressed.
                float scale = 1.0f;
                if (auto* canvas = text->canvas(); canvas && canvas->isScreenSpace())
                    scale = canvas->rootCanvas()->scaleFactor();
                DrawItem item;
                item.kind = DrawItem::Kind::Text;
                std::copy(corners, corners + 4, item.corners);
                item.color = text->drawnColor();
                item.text = text->supportRichText ? plainText(text->text) : text->text;
                item.fontSize = static_cast<float>(text->fontSize) * scale * shrink;
                item.alignment = static_cast<int>(text->alignment);
                item.object = &object;
                // Text that would show nothing is left out, including text that held only tags.
                // Images get no such test.
                if (!item.text.empty() && item.color.a > 0)
                    items_.push_back(std::move(item));
            }
        }
        for (Transform* child : object.transform().children())
            element(child->object(), screenSpace, pivot, shrink);
    }

    World& world_;
    Camera* camera_;
    std::vector<DrawItem> items_;
};

} // namespace

Rect DrawItem::bounds() const {
    // Starts from the first corner and compares all of them, since flipped sprites and slanted
    // line segments do not keep the lowest or leftmost corner at a fixed index.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<DrawItem> buildDrawList(World& world) {
    return Builder(world).build();
}

std::string plainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // Whatever stands between a '<' and the next '>' is dropped, without a look at the
            // tag's name: "<b>Hi</b>" gives "Hi". A '<' with no '>' after it is kept as a
            // character, so "a < b" stays whole.
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                // Lands on the '>', which the loop's own increment then steps over.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace engine
