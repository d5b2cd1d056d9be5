/*
 * Splits a toggle's bool notice into two callback lists and keeps the subscription from enable to
 * disable. Enabling settles which toggle is used and subscribes OnValueChanged to it. Disabling
 * goes by listened_, the toggle that was subscribed to, because myToggle may have been reassigned
 * in between.
 */
#include "framework/binders/ToggleExtend.h"

#include "engine/content/Registry.h"
#include "framework/variables/WiringError.h"

namespace game {

void ToggleExtend::OnValueChanged(bool value) {
    if (value)
        onTrue.invoke();
    else
        onFalse.invoke();
}

void ToggleExtend::onEnable() {
    if (!myToggle)
        myToggle = getComponent<engine::Toggle>();
    if (!myToggle) {
        logWiringError(*this, "ToggleExtend", "myToggle is not set and there is no own toggle");
        return;
    }
    listened_ = myToggle;
    subscription_.listen(&myToggle->onValueChanged, this, &ToggleExtend::OnValueChanged);
}

void ToggleExtend::onDisable() {
    // The toggle may be gone already; its list went with it.
    if (listened_)
        subscription_.stop();
    // Cleared even when stop was skipped, so the next enable does not start from a list that is
    // gone.
    subscription_ = {};
    listened_.reset();
}

} // namespace game

ROOMQUEST_REGISTER(game::ToggleExtend, "ToggleExtend") {
    using game::ToggleExtend;
    t.field("myToggle", &ToggleExtend::myToggle);
    t.field("onTrue", &ToggleExtend::onTrue);
    t.field("onFalse", &ToggleExtend::onFalse);
    t.op("OnValueChanged", &ToggleExtend::OnValueChanged);
}
