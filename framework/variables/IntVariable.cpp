/*
 * Adds to an int variable with wrap-around and registers it, with ApplyChange taking either a
 * number or another IntVariable.
 */
#include "framework/variables/IntVariable.h"

#include "framework/variables/VariableRegistration.h"

namespace game {

// The sum is formed in unsigned arithmetic, so 2147483647 plus 1 becomes -2147483648.
void IntVariable::ApplyChange(int amount) {
    // Two's complement wrap-around rather than undefined overflow.
    SetValue(static_cast<int32_t>(static_cast<uint32_t>(Value()) + static_cast<uint32_t>(amount)));
}

} // namespace game

ROOMQUEST_REGISTER(game::IntVariable, "IntVariable") {
    using game::IntVariable;
    game::registerVariable(t);
    t.op("ApplyChange", [](IntVariable& v, int amount) { v.ApplyChange(amount); });
    t.op("ApplyChange", [](IntVariable& v, IntVariable* amount) {
        game::withOther(v, amount, "ApplyChange",
                        [](IntVariable& self, IntVariable& a) { self.ApplyChange(a); });
    });
}
