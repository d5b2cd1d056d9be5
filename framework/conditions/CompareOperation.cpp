/*
 * Turns an operation chosen in data into an integer test, and registers the names by which content
 * can refer to the operations.
 */
#include "framework/conditions/CompareOperation.h"

#include "engine/content/Registry.h"

namespace game {

// The value is the left operand: less holds for value 3 and test 5, but not for value 5 and test
// 3.
bool compare(CompareOperation how, int32_t value, int32_t test) {
    switch (how) {
    case CompareOperation::equals:
        return value == test;
    case CompareOperation::less:
        return value < test;
    case CompareOperation::more:
        return value > test;
    case CompareOperation::lessEqual:
        return value <= test;
    case CompareOperation::moreEqual:
        return value >= test;
    case CompareOperation::different:
        return value != test;
    }
    // Reached by a number that matches no enumerator, which the int32_t underlying type can hold.
    return false;
}

} // namespace game

// A new operation needs an entry here as well as a case in compare.
ROOMQUEST_REGISTER_ENUM(game::CompareOperation, "CompareOperation",
                        {{"equals", game::CompareOperation::equals},
                         {"less", game::CompareOperation::less},
                         {"more", game::CompareOperation::more},
                         {"lessEqual", game::CompareOperation::lessEqual},
                         {"moreEqual", game::CompareOperation::moreEqual},
                         {"different", game::CompareOperation::different}});
