#pragma once
// The common part of the array variables: a guarded indexed read of the current
// array. An index outside the array is a wiring error: it is reported and reads as
// a default element.

#include "framework/variables/BaseVariable.h"

#include <vector>

namespace game {

// Reports an index outside an array variable; false when `index` is outside [0, size).
bool checkArrayIndex(const engine::Asset& variable, int index, size_t size);

template <class E> class ArrayVariable : public BaseVariable<std::vector<E>> {
public:
    // Element `i` of the current array; does not notify.
    E operator[](int i) const {
        if (!checkArrayIndex(*this, i, this->currentValue.size()))
            return E{};
        return this->currentValue[static_cast<size_t>(i)];
    }

protected:
    int count() const { return static_cast<int>(this->currentValue.size()); }
    // Stores element `i` of the current array without notifying.
    void store(int i, E value) {
        if (checkArrayIndex(*this, i, this->currentValue.size()))
            this->currentValue[static_cast<size_t>(i)] = std::move(value);
    }
};

} // namespace game
