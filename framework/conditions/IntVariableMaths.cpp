/*
 * Computes a pack's result from a and b and writes it to c. CalculateMath picks the pack by index
 * and passes itself as owner to DoMaths, which checks the wiring, reads the operands, lets apply
 * do the arithmetic and invokes onMathDone last. A wiring error or a missing result ends the run
 * early, with neither a write nor a callback. The registrations at the end expose the types to
 * content by name.
 */
#include "framework/conditions/IntVariableMaths.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <limits>

namespace game {

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Two's complement wrap-around, through unsigned arithmetic (signed overflow is
// undefined in C++).
int32_t wrap(uint32_t v) {
    return static_cast<int32_t>(v);
}

} // namespace

std::optional<int32_t> MathPack::apply(Operation op, int32_t a, int32_t b) {
    switch (op) {
    case Operation::add:
        return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    case Operation::multiply:
        return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    case Operation::divide:
        if (b == 0)
            return 0;
        // The quotient 2147483648 does not fit in int32_t and the signed division would be
        // undefined, so the dividend is returned instead.
        if (a == kMin && b == -1)
            return a;
        return a / b;
    case Operation::min:
        return a < b ? a : b;
    case Operation::max:
        return a > b ? a : b;
    case Operation::mean:
        // The sum wraps before it is halved, and the halving truncates toward zero: 3 and 4 give
        // 3, -3 and -4 give -3.
        return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)) / 2;
    case Operation::abs:
        if (a == kMin)
            return std::nullopt;
        return a < 0 ? -a : a;
    }
    return std::nullopt;
}

void MathPack::DoMaths(const engine::Component* owner) {
    // Both kinds of failure log one error line and skip the pack.
    const auto report = [&](const char* problem) {
        if (owner)
            logWiringError(*owner, "IntVariableMaths", problem);
        else if (c)
            logWiringError(c->world(), "IntVariableMaths", c->name(), problem);
    };
    // The unsigned cast turns a negative value into a large one, so one comparison covers both
    // ends of the range. An unknown operation writes nothing but still invokes onMathDone.
    const bool known = static_cast<uint32_t>(math) <= static_cast<uint32_t>(Operation::abs);
    if (!known) {
        onMathDone.invoke();
        return;
    }
    if (!c)
        return report("a pack's result variable c is not set");
    // abs uses a alone, so b may stay unwired for it.
    if (!a.isWired() || (math != Operation::abs && !b.isWired()))
        return report("a pack's a or b reads a variable that is not set");
    const int32_t va = a.Value();
    const int32_t vb = math == Operation::abs ? 0 : b.Value();
    const std::optional<int32_t> r = apply(math, va, vb);
    if (!r) // the absolute value of the smallest int has no 32-bit result
        return report("abs of the smallest int does not fit in 32 bits; nothing is written");
    // Both operands are already read, so c may be the same variable as a or b. Writing before the
    // callbacks lets them read the new result.
    c->Value(*r);
    onMathDone.invoke();
}

void IntVariableMaths::CalculateMath(int index) {
    if (index < 0 || static_cast<size_t>(index) >= packs.size())
        return;
    packs[static_cast<size_t>(index)].DoMaths(this);
}

} // namespace game

ROOMQUEST_REGISTER_ENUM(game::MathPack::Operation, "Operation",
                        {{"add", game::MathPack::Operation::add},
                         {"multiply", game::MathPack::Operation::multiply},
                         {"divide", game::MathPack::Operation::divide},
                         {"min", game::MathPack::Operation::min},
                         {"max", game::MathPack::Operation::max},
                         {"mean", game::MathPack::Operation::mean},
                         {"abs", game::MathPack::Operation::abs}});

ROOMQUEST_REGISTER(game::MathPack, "MathPack") {
    using game::MathPack;
    t.field("math", &MathPack::math);
    t.field("a", &MathPack::a);
    t.field("b", &MathPack::b);
    t.field("c", &MathPack::c).required("the result is written nowhere");
    t.field("onMathDone", &MathPack::onMathDone);
}

ROOMQUEST_REGISTER(game::IntVariableMaths, "IntVariableMaths") {
    t.field("packs", &game::IntVariableMaths::packs);
    t.op("CalculateMath", &game::IntVariableMaths::CalculateMath);
}
