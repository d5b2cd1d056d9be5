/*
 * Folds a list of formulas over one running float. DoMath checks the wiring of everything that
 * will be read, passes the value from pack to pack through Calcultate, and only then writes output
 * and runs response. Pack order therefore matters: from a = 3, adding 2 and then multiplying by 4
 * gives 20, while the reverse order gives 14.
 */
#include "framework/conditions/GlobalFloatVariableMath.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"

#include <cmath>

namespace game {

// Relies on abs having the highest number and on every formula below it reading b. The unsigned
// cast turns a negative formula into a huge number, so -1 also yields false instead of passing as
// less than abs.
bool FloatMathPack::readsB() const {
    return static_cast<uint32_t>(formula) < static_cast<uint32_t>(FormulaType::abs);
}

float FloatMathPack::Calcultate(float x) const {
    switch (formula) {
    case FormulaType::add:
        return b.Value() + x;
    case FormulaType::multiply:
        return b.Value() * x;
    case FormulaType::sub:
        return x - b.Value();
    case FormulaType::divide:
        return x / b.Value();
    // A comparison with NaN is false, so v is returned: a NaN x with b = 2 gives 2, while x = 2
    // with a NaN b gives NaN. The max case behaves the same way.
    case FormulaType::min: {
        const float v = b.Value();
        return x < v ? x : v;
    }
    case FormulaType::max: {
        const float v = b.Value();
        return x > v ? x : v;
    }
    case FormulaType::mean:
        return (b.Value() + x) * 0.5f;
    case FormulaType::abs:
        return std::fabs(x);
    }
    return x;
}

void GlobalFloatVariableMath::DoMath() {
    if (!output)
        return logWiringError(world(), "GlobalFloatVariableMath", name(), "output is not set");
    // Only the formulas that read b need it wired: abs and a formula outside the table
    // leave the running value as it stands without it.
    bool wired = a.isWired();
    // All packs are checked before any maths, so a missing variable leaves output untouched and
    // response not run.
    for (const auto& pack : packs)
        wired = wired && (!pack.readsB() || pack.b.isWired());
    if (!wired)
        return logWiringError(world(), "GlobalFloatVariableMath", name(),
                              "a or a pack's b reads a variable that is not set");
    float x = a.Value();
    for (const auto& pack : packs)
        x = pack.Calcultate(x);
    output->SetValue(x);
    // Runs after the set, so callbacks that read output find the new result.
    response.invoke();
}

} // namespace game

// A formula numbered after abs counts in readsB as not reading b; adding one that does read it
// means changing that test as well as Calcultate.
ROOMQUEST_REGISTER_ENUM(game::FloatMathPack::FormulaType, "FormulaType",
                        {{"add", game::FloatMathPack::FormulaType::add},
                         {"multiply", game::FloatMathPack::FormulaType::multiply},
                         {"sub", game::FloatMathPack::FormulaType::sub},
                         {"divide", game::FloatMathPack::FormulaType::divide},
                         {"min", game::FloatMathPack::FormulaType::min},
                         {"max", game::FloatMathPack::FormulaType::max},
                         {"mean", game::FloatMathPack::FormulaType::mean},
                         {"abs", game::FloatMathPack::FormulaType::abs}});

ROOMQUEST_REGISTER(game::FloatMathPack, "FloatMathPack") {
    t.field("b", &game::FloatMathPack::b);
    t.field("formula", &game::FloatMathPack::formula);
}

ROOMQUEST_REGISTER(game::GlobalFloatVariableMath, "GlobalFloatVariableMath") {
    using game::GlobalFloatVariableMath;
    t.field("a", &GlobalFloatVariableMath::a);
    t.field("packs", &GlobalFloatVariableMath::packs);
    t.field("output", &GlobalFloatVariableMath::output).required("the result is written nowhere");
    t.field("response", &GlobalFloatVariableMath::response);
    t.op("DoMath", &GlobalFloatVariableMath::DoMath);
}
