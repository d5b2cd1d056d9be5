/*
 * Resets the listed variables whenever a scene has loaded. awake subscribes to the scene loader,
 * whose notice leads to LevelWasLoaded, and onDestroy ends the subscription by its stored id.
 */
#include "framework/states/ResetAsset.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

namespace game {

void ResetAsset::LevelWasLoaded() {
    for (size_t i = 0; i < floatList.size(); ++i) {
        // An unset slot is logged with its index and skipped, so the remaining variables are still
        // reset.
        if (floatList[i])
            floatList[i]->Reset();
        else
            logWiringError(*this, "ResetAsset", engine::cat("floatList[", i, "] is not set"));
    }
    for (size_t i = 0; i < intList.size(); ++i) {
        if (intList[i])
            intList[i]->Reset();
        else
            logWiringError(*this, "ResetAsset", engine::cat("intList[", i, "] is not set"));
    }
}

void ResetAsset::awake() {
    using Loaded = engine::Delegate<engine::Scene&, engine::LoadSceneMode>;
    // The callback captures this component, so the id is kept to remove it before the component is
    // gone.
    subscription_ = world().scenes().sceneLoaded.add(Loaded::make(
        [this](engine::Scene&, engine::LoadSceneMode) { LevelWasLoaded(); }, {}, this));
}

void ResetAsset::onDestroy() {
    // Zero means not subscribed: a component destroyed before awake has nothing to remove.
    if (subscription_)
        world().scenes().sceneLoaded.remove(subscription_);
    subscription_ = 0;
}

} // namespace game

ROOMQUEST_REGISTER(game::ResetAsset, "ResetAsset") {
    t.field("intList", &game::ResetAsset::intList);
    t.field("floatList", &game::ResetAsset::floatList);
    t.op("LevelWasLoaded", &game::ResetAsset::LevelWasLoaded);
}
