#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/NumberStyles.h"

namespace Engine {

class CultureInfo;

// The platform's decimal number: a 96-bit unsigned mantissa m, a sign and a scale s of 0 to 28,
// worth (-1)^sign x m / 10^s. The scale is kept as the value was made ("1.50" stays 1.50 and
// prints so; it equals 1.5). Arithmetic is exact while the result fits; otherwise the scale is
// lowered with rounding half to even, and a result whose whole part does not fit is an
// OverflowException. Plain value, any thread.
class Decimal {
public:
    static constexpr int MaxScale = 28;
    // 2^96 - 1.
    static constexpr unsigned __int128 MaxMantissa = (static_cast<unsigned __int128>(1) << 96) - 1;

    constexpr Decimal() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool> && sizeof(T) <= 8)
    constexpr Decimal(T value) {
        if constexpr (std::is_signed_v<T>) {
            negative_ = value < 0;
            mantissa_ = negative_ ? static_cast<unsigned __int128>(-(static_cast<__int128>(value)))
                                  : static_cast<unsigned __int128>(value);
        } else {
            mantissa_ = value;
        }
    }
    // The double rounded to 15 significant digits, as the platform converts it. OverflowException
    // for NaN, infinities and magnitudes of 2^96 and above.
    explicit Decimal(double value);

    // ArgumentOutOfRangeException for a mantissa above MaxMantissa or a scale outside 0..28.
    static Decimal FromParts(unsigned __int128 mantissa, int scale, bool negative);

    // The text as a number of the styles in the culture: white space (blank, tab, line ends)
    // around it, a sign before or after it or parentheses, the culture's currency symbol before or
    // after, group separators in the whole part, one decimal point, an exponent "e"/"E" with an
    // optional sign. Digits beyond what fits are rounded half to even (scale at most 28).
    // FormatException for text that is no such number, OverflowException for one out of range.
    static Decimal Parse(std::string_view text, NumberStyles styles, const CultureInfo& culture);
    // The invariant culture, NumberStyles::Number.
    static Decimal Parse(std::string_view text);
    // False (and 0) instead of either error.
    static bool TryParse(std::string_view text, NumberStyles styles, const CultureInfo& culture, Decimal& result);

    // The largest whole number not above the value (scale 0).
    static Decimal Floor(Decimal value);
    // Toward zero (scale 0).
    static Decimal Truncate(Decimal value);

    unsigned __int128 Mantissa() const { return mantissa_; }
    int Scale() const { return scale_; }
    // The stored sign; a zero may carry one but never prints it.
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return mantissa_ == 0; }

    // Toward zero; OverflowException outside the 64-bit range.
    std::int64_t ToInt64() const;
    // Toward zero; OverflowException outside the 32-bit range.
    std::int32_t ToInt32() const;
    // The nearest double.
    double ToDouble() const;

    // Default form (an empty format, "G" without precision): every digit the scale holds, "1.50".
    // Otherwise the number formats (F, N, E, P, C, G with a precision, custom patterns) over the
    // exact digits; D, X and R are FormatException.
    std::string ToString(std::string_view format, const CultureInfo& culture) const;
    // Default form in the invariant culture.
    std::string ToString() const;

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    Decimal operator-() const {
        Decimal d = *this;
        d.negative_ = !d.negative_;
        return d;
    }
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }

    // By value: 1.50 == 1.5, -0 == 0.
    friend bool operator==(Decimal a, Decimal b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(Decimal a, Decimal b) { return Compare(a, b) <=> 0; }
    static int Compare(Decimal a, Decimal b);

private:
    unsigned __int128 mantissa_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace Engine
