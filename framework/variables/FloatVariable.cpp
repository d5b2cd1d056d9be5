/*
 * Registers the common variable members and the arithmetic operations. ApplyChange is registered
 * twice under one name, for a plain number and for another FloatVariable whose current value is
 * added.
 */
#include "framework/variables/FloatVariable.h"

#include "framework/variables/VariableRegistration.h"

ROOMQUEST_REGISTER(game::FloatVariable, "FloatVariable") {
    using game::FloatVariable;
    game::registerVariable(t);
    t.op("ApplyChange", [](FloatVariable& v, float amount) { v.ApplyChange(amount); });
    t.op("ApplyChange", [](FloatVariable& v, FloatVariable* amount) {
        game::withOther(v, amount, "ApplyChange",
                        [](FloatVariable& self, FloatVariable& a) { self.ApplyChange(a); });
    });
    t.op("MultiplyBy", [](FloatVariable& v, float amount) { v.MultiplyBy(amount); });
}
