#include "app/player/Fades.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace player {

namespace {

// The share of the screen a shown panel must cover to come up with a fade: pages and
// end cards do, buttons and labels do not.
constexpr float kPanelShare = 0.125f;

float area(const engine::Vec2 c[4]) {
    // The shoelace formula over the four corners.
    float twice = 0;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2& a = c[i];
        const engine::Vec2& b = c[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

} // namespace

const std::vector<Fades::Veil>& Fades::update(engine::World& world, double now) {
    const float screenW = static_cast<float>(world.input().screenWidth());
    const float screenH = static_cast<float>(world.input().screenHeight());
    std::string scenes;
    for (const engine::Scene* s : world.scenes().loadedScenes())
        scenes += std::to_string(s->handle) + ",";
    if (scenes != scenes_) {
        // A new scene: the whole screen comes up, and its panels are not new again.
        scenes_ = scenes;
        running_.clear();
        Running whole;
        whole.veil.corners[0] = {0, 0};
        whole.veil.corners[1] = {0, screenH};
        whole.veil.corners[2] = {screenW, screenH};
        whole.veil.corners[3] = {screenW, 0};
        whole.start = now;
        running_.push_back(whole);
        panels_.clear();
    }
    std::set<int> shown;
    const bool wholeScreenFading = !running_.empty() && running_.front().start == now;
    for (engine::Image* image : world.findObjectsOfType<engine::Image>()) {
        if (!image->enabled() || image->color.a <= 0)
            continue;
        engine::Canvas* canvas = image->canvas();
        engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        auto* rect = image->gameObject().getComponent<engine::RectTransform>();
        if (!root || !root->enabled() || !root->isScreenSpace() || !rect)
            continue;
        const auto corners3 = rect->worldCorners();
        Running r;
        for (int i = 0; i < 4; ++i)
            r.veil.corners[i] = {corners3[i].x, corners3[i].y};
        if (area(r.veil.corners) < kPanelShare * screenW * screenH)
            continue;
        const int id = image->instanceId();
        shown.insert(id);
        if (!panels_.count(id) && !wholeScreenFading) {
            r.start = now;
            running_.push_back(r);
        }
    }
    panels_ = std::move(shown);
    std::erase_if(running_, [&](const Running& r) { return now - r.start >= kSeconds; });
    veils_.clear();
    for (const Running& r : running_) {
        Veil v = r.veil;
        const float t = static_cast<float>(std::clamp((now - r.start) / kSeconds, 0.0, 1.0));
        v.alpha = 1 - t * t * (3 - 2 * t); // eased at both ends
        veils_.push_back(v);
    }
    return veils_;
}

} // namespace player
