/*
 * Counts the corners of a UI rectangle that lie close to the same corners of a container, and
 * derives a full or a partial match from the count. Both predicates go through
 * CountCornersVisibleFrom, so asking either one also writes the distances to the log.
 */
#include "speech/effects/RendererExtension.h"

#include "engine/culture/CultureSystem.h"
#include "engine/scene/World.h"

namespace game {

int RendererExtension::CountCornersVisibleFrom(const engine::RectTransform& rect,
                                               const engine::RectTransform& container,
                                               float offset) {
    const auto a = rect.worldCorners();
    const auto b = container.worldCorners();
    engine::World& world = rect.world();
    const engine::Culture& culture = engine::currentCulture(world);
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Corners are paired by index, so a small rectangle in the middle of a large container may
        // count 0. Corners at (3, 4) and (0, 0) are 5 apart and count with an offset of 5, as the
        // limit is included.
        const float d = engine::Vec2::distance(a[i].xy(), b[i].xy());
        world.log().info("Distance => " + culture.formatNumber(d, "G").value_or("?"));
        if (d <= offset)
            ++count;
    }
    return count;
}

bool RendererExtension::IsFullyVisibleFrom(const engine::RectTransform& rect,
                                           const engine::RectTransform& container, float offset) {
    return CountCornersVisibleFrom(rect, container, offset) == 4;
}

bool RendererExtension::IsVisibleFrom(const engine::RectTransform& rect,
                                      const engine::RectTransform& container, int offset) {
    return CountCornersVisibleFrom(rect, container, static_cast<float>(offset)) > 0;
}

} // namespace game
