#pragma once

namespace Brivel {

// Something that carries one fixed value of type T.
template <class T>
class IValue {
public:
    virtual constexpr T Value() const = 0;

protected:
    constexpr IValue() = default;
    constexpr IValue(const IValue&) = default;
    constexpr IValue& operator=(const IValue&) = default;
    constexpr ~IValue() = default;
};

}  // namespace Brivel
