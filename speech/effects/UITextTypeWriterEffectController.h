#pragma once
// Marks a group of typewriters done or not done; done typewriters with doOnce no
// longer type.

#include "engine/scene/Component.h"
#include "speech/effects/UITextTypeWriter.h"

#include <vector>

namespace game {

class UITextTypeWriterEffectController : public engine::Component {
public:
    std::vector<engine::Ref<UITextTypeWriter>> list;

    void SetAllDone(bool value);
};

} // namespace game
