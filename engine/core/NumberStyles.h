/*
 * Holds number parsing options as bits of one unsigned value, with operators to join and test
 * them.
 */
#pragma once

namespace Engine {

// What number parsing accepts besides digits, as flags; the composite values are the usual sets.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    // Exponents are left out; Any is the set that adds them to this one.
    Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
    // Unlike Number, accepts an exponent but neither thousands separators nor a trailing sign.
    Float = Integer | AllowDecimalPoint | AllowExponent,
    Currency = Number | AllowParentheses | AllowCurrencySymbol,
    Any = Currency | AllowExponent,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr NumberStyles operator&(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
// True when at least one bit is shared, so testing for Integer succeeds if just AllowLeadingSign
// is set. None as the flag gives false.
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

}  // namespace Engine
