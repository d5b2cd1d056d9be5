/*
 * Compares each button's paired value with the live parameters and touches the button only when
 * its selected state differs.
 */
#include "missions/screens/ParamChoiceView.h"

#include "engine/content/Registry.h"
#include "engine/ui/Button.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "missions/ParamManager.h"

namespace game {

bool ParamChoiceView::chosen(size_t i) const {
    // Levels match by pointer, and a null level matches nothing, even with no difficulty set. An
    // index past the end of levels falls through to the numbers.
    if (params && i < levels.size())
        return levels[i] && params->difficultyLevel == levels[i];
    if (number && i < numbers.size())
        return number->Value() == numbers[i];
    return false;
}

void ParamChoiceView::update() {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (engine::Button* b = buttons[i].get(); b && b->selected != chosen(i))
            b->setSelected(chosen(i));
}

} // namespace game

ROOMQUEST_REGISTER(game::ParamChoiceView, "ParamChoiceView") {
    using V = game::ParamChoiceView;
    t.field("buttons", &V::buttons);
    t.field("params", &V::params);
    t.field("levels", &V::levels);
    t.field("number", &V::number);
    t.field("numbers", &V::numbers);
}
