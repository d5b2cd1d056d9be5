#pragma once
// Integer maths between variables, in 32-bit two's complement: each pack combines a
// and b into c, storing the result without raising c's change notice, then invokes
// onMathDone. Overflow wraps; division truncates toward zero, gives 0 for a zero
// divisor and the dividend for the smallest int divided by -1; the absolute value of
// the smallest int is an error that writes nothing.

#include "engine/events/CallbackList.h"
#include "engine/scene/Component.h"
#include "framework/variables/IntReference.h"
#include "framework/variables/IntVariable.h"

#include <optional>
#include <vector>

namespace game {

struct MathPack {
    enum class Operation : int32_t {
        add = 0,
        multiply = 1,
        divide = 2,
        min = 3,
        max = 4,
        mean = 5,
        abs = 6,
    };

    Operation math = Operation::add;
    IntReference a, b;
    IntVariable* c = nullptr;
    engine::CallbackList<> onMathDone;

    // Wiring errors (c unset, a reference without its variable) are reported through
    // `owner` when given; the pack is then skipped.
    void DoMaths(const engine::Component* owner = nullptr);

    // The result of an operation on two values; none for the absolute value of the
    // smallest int and for an operation outside the table.
    static std::optional<int32_t> apply(Operation op, int32_t a, int32_t b);
};

class IntVariableMaths : public engine::Component {
public:
    using Operation = MathPack::Operation;
    std::vector<MathPack> packs;

    // Runs packs[index] when the index is inside the array, otherwise nothing.
    void CalculateMath(int index);
};

} // namespace game
