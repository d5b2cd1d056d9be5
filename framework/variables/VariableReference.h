#pragma once
// The common part of the reference records (FloatReference, IntReference,
// Vector3Reference): a field that is either a constant or a variable. A record is a
// plain value embedded in its owner, not an asset.
//
// A record whose UseConstant is false and whose Variable is unset is a wiring error;
// it reads as its ConstantValue, and the owner that can name itself reports it (see
// isWired()).

namespace game {

template <class T, class V> struct VariableReference {
    using ValueType = T;
    using VariableType = V;

    bool UseConstant = true;
    T ConstantValue{};
    V* Variable = nullptr;

    VariableReference() = default;
    explicit VariableReference(T value) : ConstantValue(value) {}

    T Value() const {
        if (UseConstant || !Variable)
            return ConstantValue;
        return Variable->Value();
    }
    operator T() const { return Value(); }

    // False when the record is meant to read a variable that is not set.
    bool isWired() const { return UseConstant || Variable != nullptr; }
};

} // namespace game
