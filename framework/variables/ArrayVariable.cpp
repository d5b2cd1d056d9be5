/*
 * Holds the bounds check shared by all array variables, kept out of the template. After a false
 * result, operator[] returns a default element and store writes nothing.
 */
#include "framework/variables/ArrayVariable.h"

#include "engine/scene/World.h"

namespace game {

bool checkArrayIndex(const engine::Asset& variable, int index, size_t size) {
    // The sign is tested before the cast, which would turn -1 into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) < size)
        return true;
    variable.world().log().error(engine::cat("array variable '", variable.name(), "': index ",
                                             index, " is outside the array (", size, " elements)"));
    return false;
}

} // namespace game
