/*
 * Registers the common variable members and ChangeColor, whose source is another colour variable.
 * That pointer goes through withOther before ChangeColor dereferences it as a reference.
 */
#include "framework/variables/ColorVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::ColorVariable, "ColorVariable") {
    using game::ColorVariable;
    game::registerVariable(t);
    t.op("ChangeColor", [](ColorVariable& v, ColorVariable* color) {
        game::withOther(v, color, "ChangeColor",
                        [](ColorVariable& self, ColorVariable& c) { self.ChangeColor(c); });
    });
}
