#pragma once
// Shows the facilitator which choice holds, every frame: of a row of buttons, the one
// whose value the parameters hold is selected and the others are not. A row is either
// the difficulty levels (`levels`, matched against the parameter manager's current
// level) or numbers (`numbers`, matched against `number`, the mission count). Buttons
// and values pair by their place; a button without a value is never selected.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Button;
}

namespace game {

class DenumVariable;
class IntVariable;
class ParamManager;

class ParamChoiceView : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;
    ParamManager* params = nullptr;
    std::vector<DenumVariable*> levels;
    IntVariable* number = nullptr;
    std::vector<int> numbers;

    void update() override;

private:
    bool chosen(size_t index) const;
};

} // namespace game
