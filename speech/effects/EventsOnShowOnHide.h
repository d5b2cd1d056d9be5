#pragma once
// A visible/invisible signal for a UI element inside a container: every frame while
// isFullVisibleForm is set, the element counts as visible when its rectangle overlaps
// the container's (strictly, on both axes), both taken where they stand in the world;
// it then logs "is visible" and runs onVisible, otherwise logs "is NOT visible" and
// runs onInvisible. Both repeat every frame.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace game {

class EventsOnShowOnHide : public engine::Component {
public:
    engine::Ref<engine::RectTransform> myRectTransform;
    engine::Ref<engine::RectTransform> myRectTransformContener;
    bool isFullVisibleForm = false;
    engine::CallbackList<> onVisible, onInvisible;

    // True when the two rectangles overlap in the world's x-y plane.
    static bool overlaps(const engine::RectTransform& a, const engine::RectTransform& b);

    void start() override;
    void update() override;

private:
    bool reported_ = false;
};

} // namespace game
