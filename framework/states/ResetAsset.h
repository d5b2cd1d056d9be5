#pragma once
// Returns chosen variables to their defaults after every scene load: the float
// variables first, then the int ones, each in array order, each with a notice. It
// listens from its creation until it is destroyed.

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntVariable.h"

#include <vector>

namespace game {

class ResetAsset : public engine::Component {
public:
    std::vector<IntVariable*> intList;
    std::vector<FloatVariable*> floatList;

    // The answer to a finished scene load.
    void LevelWasLoaded();

    void awake() override;
    void onDestroy() override;

private:
    engine::CallbackList<engine::Scene&, engine::LoadSceneMode>::Id subscription_ = 0;
};

} // namespace game
