/*
 * Carries out the arithmetic, parsing and conversions of Decimal on exact integers, widened to 256
 * bits so that an intermediate result loses nothing before the one rounding step. Addition and
 * comparison first bring both mantissas to a common scale. Sums, products and parsed fractions
 * then pass through DecimalFit, which lowers the scale until the mantissa fits or throws. Text and
 * doubles meet in the same digit form, DecimalDigits, and DecimalFromDigits turns that into a
 * value. Results are built through FromParts, which enforces the 96-bit and 0 to 28 limits.
 */
#include "engine/core/Decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/CultureInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/FormatInternal.h"

namespace Engine {

namespace {

[[noreturn]] void ThrowDecimalOverflow() {
    throw OverflowException("Value was either too large or too small for a Decimal.");
}

// An unsigned integer of 256 bits in 32-bit limbs, least significant first: wide enough for the
// product of two mantissas and for a mantissa scaled up by 10^28.
struct DecimalWide {
    std::array<std::uint32_t, 8> limb{};

    static DecimalWide From(unsigned __int128 value) {
        DecimalWide w;
        for (int i = 0; i < 4; ++i) w.limb[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(value >> (32 * i));
        return w;
    }
    bool IsZero() const {
        for (auto l : limb)
            if (l) return false;
        return true;
    }
    // Limbs 3 to 7 hold bits 96 and up, so they must all be zero.
    bool FitsMantissa() const {
        for (std::size_t i = 3; i < limb.size(); ++i)
            if (limb[i]) return false;
        return true;
    }
    // Drops the upper four limbs without a check, so callers make sure the value is small enough
    // first.
    unsigned __int128 Low128() const {
        unsigned __int128 v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 32) | limb[static_cast<std::size_t>(i)];
        return v;
    }
    bool IsOdd() const { return (limb[0] & 1u) != 0; }

    // A carry out of the top limb is lost. The largest use, a 96-bit mantissa times 10^28, needs
    // about 190 bits and stays well inside.
    void MulSmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& l : limb) {
            const std::uint64_t v = static_cast<std::uint64_t>(l) * factor + carry;
            l = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    void AddSmall(std::uint32_t value) {
        std::uint64_t carry = value;
        for (auto& l : limb) {
            if (!carry) break;
            const std::uint64_t v = static_cast<std::uint64_t>(l) + carry;
            l = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    // Divides in place and returns the remainder.
    std::uint32_t DivSmall(std::uint32_t divisor) {
        // The remainder stays below the divisor, so each quotient digit fits in 32 bits. Going
        // from the top limb down is what lets it carry into the next one.
        std::uint64_t remainder = 0;
        for (std::size_t i = limb.size(); i-- > 0;) {
            const std::uint64_t v = (remainder << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(v / divisor);
            remainder = v % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }
    void MulPow10(int power) {
        // 10^9 is the largest power of ten that fits a 32-bit factor. For 28 the loop runs three
        // times and the table supplies the last factor of 10.
        while (power >= 9) {
            MulSmall(1'000'000'000u);
            power -= 9;
        }
        static constexpr std::uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (power > 0) MulSmall(small[power]);
    }
    void Add(const DecimalWide& other) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limb.size(); ++i) {
            const std::uint64_t v = static_cast<std::uint64_t>(limb[i]) + other.limb[i] + carry;
            limb[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    // this >= other.
    void Sub(const DecimalWide& other) {
        // If other were larger, the final borrow would be lost and the result would wrap modulo
        // 2^256, so callers compare first.
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limb.size(); ++i) {
            std::int64_t v = static_cast<std::int64_t>(limb[i]) - other.limb[i] - borrow;
            borrow = v < 0 ? 1 : 0;
            if (v < 0) v += std::int64_t{1} << 32;
            limb[i] = static_cast<std::uint32_t>(v);
        }
    }
    static int Compare(const DecimalWide& a, const DecimalWide& b) {
        for (std::size_t i = a.limb.size(); i-- > 0;)
            if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
        return 0;
    }
    // Schoolbook multiplication, one row for each limb of a. Two 96-bit mantissas give at most 192
    // bits.
    static DecimalWide Multiply(unsigned __int128 a, unsigned __int128 b) {
        const DecimalWide x = From(a);
        const DecimalWide y = From(b);
        DecimalWide product;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < 4; ++j) {
                // Cannot overflow: (2^32-1)^2 plus two values of at most 2^32-1 is at most 2^64-1.
                const std::uint64_t v =
                    static_cast<std::uint64_t>(x.limb[i]) * y.limb[j] + product.limb[i + j] + carry;
                product.limb[i + j] = static_cast<std::uint32_t>(v);
                carry = v >> 32;
            }
            // Plain assignment is enough, because earlier rows reached no further than limb i + 3.
            product.limb[i + 4] = static_cast<std::uint32_t>(carry);
        }
        return product;
    }
};

// A magnitude with `scale` decimals made to fit: decimals beyond 28, and any that keep the
// mantissa above 96 bits, are dropped with rounding half to even. `sticky` says non-zero digits were
// already dropped beyond the given value. OverflowException when the whole part itself does not fit.
Decimal DecimalFit(DecimalWide value, int scale, bool negative, bool sticky = false) {
    // Past this many surplus decimals every digit goes and the value is below half a unit.
    if (scale - Decimal::MaxScale > 80) return Decimal::FromParts(0, Decimal::MaxScale, negative);
    // The outer loop repeats because rounding up can push the mantissa back to 2^96. For example,
    // 792281625142643375935439503355 at scale 2 rounds to 79228162514264337593543950336 at scale
    // 1, which is one too large, and the next round gives 7922816251426433759354395034 at scale 0.
    while (scale > Decimal::MaxScale || !value.FitsMantissa()) {
        // No decimals are left to give up, so the whole part itself is too large.
        if (scale == 0) ThrowDecimalOverflow();
        // Drop one digit at a time while more must go, keeping the last and whether any before it
        // (or beyond the value) was non-zero.
        bool dropped = sticky;
        std::uint32_t last = 0;
        bool first = true;
        while (scale > Decimal::MaxScale || (!value.FitsMantissa() && scale > 0)) {
            // The digit from the previous pass now lies below the one about to be dropped, so it
            // only counts as zero or non-zero.
            if (!first) dropped = dropped || last != 0;
            first = false;
            last = value.DivSmall(10);
            --scale;
        }
        // Half to even on the last dropped digit. At scale 29, 25 becomes 2 and 35 becomes 4 at
        // scale 28, but 25 with a non-zero digit dropped below it becomes 3. Rounding once per
        // round, not once per digit, avoids rounding a rounded value.
        if (last > 5 || (last == 5 && (dropped || value.IsOdd()))) value.AddSmall(1);
        // A carry may reach 2^96 again; the next round drops one more digit.
        sticky = false;
    }
    return Decimal::FromParts(value.Low128(), scale, negative);
}

// Both magnitudes at the larger of the two scales.
struct DecimalAligned {
    DecimalWide a;
    DecimalWide b;
    int scale = 0;
};

// Scaling up is exact, so nothing is lost before the operation: 1.5 and 0.25 become 150 and 25 at
// scale 2.
DecimalAligned DecimalAlign(const Decimal& a, const Decimal& b) {
    DecimalAligned aligned{DecimalWide::From(a.Mantissa()), DecimalWide::From(b.Mantissa()),
                           std::max(a.Scale(), b.Scale())};
    aligned.a.MulPow10(aligned.scale - a.Scale());
    aligned.b.MulPow10(aligned.scale - b.Scale());
    return aligned;
}

std::string DecimalMantissaDigits(unsigned __int128 mantissa) {
    // The loop below would leave zero as an empty string.
    if (mantissa == 0) return "0";
    std::string digits;
    while (mantissa) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
        mantissa /= 10;
    }
    return digits;
}

// ---- parsing, following the platform's number grammar

bool DecimalIsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool DecimalIsDigit(char c) { return c >= '0' && c <= '9'; }

// Significant digits as read: value = 0.DIGITS x 10^scale.
struct DecimalDigits {
    // Thirty-one digits without leading zeros are at least 10^30, more than any mantissa holds. A
    // number with a non-zero tail therefore has to drop digits in DecimalFit, and the tail gets
    // its say in the rounding there.
    static constexpr std::size_t Kept = 31;
    std::string digits;
    int scale = 0;
    bool negative = false;
    // A non-zero digit beyond the kept ones.
    bool nonZeroTail = false;
};

// Reads one text from front to back. It keeps a view and a reference, so the text and the format
// info must outlive it, and the position is not reset, so each parser serves a single Parse.
class DecimalParser {
public:
    DecimalParser(std::string_view text, NumberStyles styles, const NumberFormatInfo& info)
        : text_(text), styles_(styles), info_(info) {}

    // Expects a fresh DecimalDigits, since it adds to the fields. On false the number may be
    // partly filled and must not be used.
    bool Parse(DecimalDigits& number) {
        const bool allowCurrency = HasStyle(styles_, NumberStyles::AllowCurrencySymbol);
        std::string_view currency = allowCurrency ? info_.CurrencySymbol() : std::string_view{};
        // One currency symbol is accepted in total, before or after the digits.
        bool currencyLeft = !currency.empty();
        bool sign = false, parens = false, sawCurrency = false;

        // Leading: blanks (not after a sign, unless a currency symbol came), sign, "(", currency.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (DecimalIsWhite(c) && HasStyle(styles_, NumberStyles::AllowLeadingWhite) && (!sign || sawCurrency)) {
                ++pos_;
            } else if (HasStyle(styles_, NumberStyles::AllowLeadingSign) && !sign && MatchSign(number)) {
                sign = true;
            } else if (c == '(' && HasStyle(styles_, NumberStyles::AllowParentheses) && !sign) {
                // Counting the parenthesis as the sign rules out a further sign on either side, so
                // "(-5)" and "(5)-" fail.
                sign = parens = true;
                number.negative = true;
                ++pos_;
            } else if (currencyLeft && Match(currency)) {
                sawCurrency = true;
                currencyLeft = false;
            } else {
                break;
            }
        }

        bool digits = false, nonZero = false, point = false;
        // Zeros ahead of the first non-zero digit are not stored. Those after the point lower the
        // scale instead, so "0.005" gives digits "5" and scale -2, that is 0.5 x 10^-2. Group
        // separators are skipped wherever they follow a digit of the whole part, without checking
        // group sizes: "1,2,3" reads as 123.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (DecimalIsDigit(c)) {
                digits = true;
                if (c != '0' || nonZero) {
                    if (number.digits.size() < DecimalDigits::Kept) number.digits += c;
                    else if (c != '0') number.nonZeroTail = true;
                    // Counts whole digits even when they are no longer kept, so an overlong whole
                    // part still shows up as too large.
                    if (!point) ++number.scale;
                    nonZero = true;
                } else if (point) {
                    --number.scale;
                }
                ++pos_;
            } else if (HasStyle(styles_, NumberStyles::AllowDecimalPoint) && !point &&
                       Match(info_.NumberDecimalSeparator())) {
                point = true;
            } else if (HasStyle(styles_, NumberStyles::AllowThousands) && digits && !point &&
                       Match(info_.NumberGroupSeparator())) {
            } else {
                break;
            }
        }
        // A sign, symbol or point alone is not a number.
        if (!digits) return false;

        if (HasStyle(styles_, NumberStyles::AllowExponent) && pos_ < text_.size() &&
            (text_[pos_] == 'e' || text_[pos_] == 'E'))
            ReadExponent(number);

        // Trailing: blanks, sign, ")", currency.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (DecimalIsWhite(c) && HasStyle(styles_, NumberStyles::AllowTrailingWhite)) {
                ++pos_;
            } else if (HasStyle(styles_, NumberStyles::AllowTrailingSign) && !sign && MatchSign(number)) {
                sign = true;
            } else if (c == ')' && parens) {
                parens = false;
                ++pos_;
            } else if (currencyLeft && Match(currency)) {
                currencyLeft = false;
            } else {
                break;
            }
        }
        // An opening parenthesis was never closed.
        if (parens) return false;
        // Anything left must be NUL characters.
        for (; pos_ < text_.size(); ++pos_)
            if (text_[pos_] != '\0') return false;
        return true;
    }

private:
    bool Match(std::string_view symbol) {
        // An empty symbol must not match: it would succeed without moving forward, and the loops
        // in Parse could spin on it.
        if (symbol.empty() || text_.substr(pos_, symbol.size()) != symbol) return false;
        pos_ += symbol.size();
        return true;
    }

    bool MatchSign(DecimalDigits& number) {
        if (Match(info_.PositiveSign())) return true;
        if (Match(info_.NegativeSign())) {
            number.negative = true;
            return true;
        }
        return false;
    }

    // "e" with an optional sign and at least one digit; otherwise the "e" is not part of the number.
    void ReadExponent(DecimalDigits& number) {
        // Remembers the position of the "e" so that it can be handed back when no digit follows.
        // Parse then meets it as trailing text.
        const std::size_t start = pos_++;
        bool negative = false;
        if (Match(info_.PositiveSign())) {
        } else if (Match(info_.NegativeSign())) {
            negative = true;
        }
        if (pos_ >= text_.size() || !DecimalIsDigit(text_[pos_])) {
            pos_ = start;
            return;
        }
        int exponent = 0;
        while (pos_ < text_.size() && DecimalIsDigit(text_[pos_])) {
            // Far past any decimal's range; the rest of the digits only need reading.
            if (exponent <= 1000) exponent = exponent * 10 + (text_[pos_] - '0');
            else exponent = 9999;
            ++pos_;
        }
        // The exponent just moves the point: "1.5e3" has digits "15" and scale 1, which becomes 4,
        // and 0.15 x 10^4 is 1500.
        number.scale += negative ? -exponent : exponent;
    }

    std::string_view text_;
    NumberStyles styles_;
    const NumberFormatInfo& info_;
    std::size_t pos_ = 0;
};

// Shared end of text parsing and of the conversion from double. Trailing zeros in the digits
// survive as scale, so "1.50" yields mantissa 150 at scale 2.
Decimal DecimalFromDigits(const DecimalDigits& number) {
    if (number.digits.empty()) {
        // A zero keeps the decimals it was written with.
        return Decimal::FromParts(0, std::clamp(-number.scale, 0, Decimal::MaxScale), number.negative);
    }
    const int count = static_cast<int>(number.digits.size());
    // 29 whole digits is the most a mantissa holds.
    if (number.scale > 29) ThrowDecimalOverflow();
    DecimalWide value;
    for (char c : number.digits) {
        value.MulSmall(10);
        value.AddSmall(static_cast<std::uint32_t>(c - '0'));
    }
    // The power of ten that belongs to the digits read as an integer. For "1.50" it is 1 - 3 = -2,
    // meaning two decimals.
    const int exponent = number.scale - count;
    if (exponent >= 0) {
        value.MulPow10(exponent);
        // The earlier limit of 29 digits still lets through values between 2^96 and 10^29.
        if (!value.FitsMantissa()) ThrowDecimalOverflow();
        return Decimal::FromParts(value.Low128(), 0, number.negative);
    }
    return DecimalFit(value, -exponent, number.negative, number.nonZeroTail);
}

}  // namespace

Decimal::Decimal(double value) {
    constexpr double limit = 79228162514264337593543950335.0;
    // The literal rounds to 2^96 as a double. The test is written as a negated range because NaN
    // fails both comparisons and must throw too.
    if (!(value < limit && value > -limit)) ThrowDecimalOverflow();
    negative_ = std::signbit(value);
    // Too small for 28 decimals, so the result is a zero without a sign, which also covers -0.0.
    if (std::fabs(value) < 1e-28) {
        negative_ = false;
        return;
    }
    // Fifteen significant digits, trailing zeros dropped.
    char buffer[64];
    // One digit before the point and fourteen after it.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(buffer + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    DecimalDigits number;
    number.digits = digits;
    // The printed form has one digit before the point while DecimalDigits has none, hence the
    // extra one. 150.0 prints with exponent 2, giving digits "15" and scale 3.
    number.scale = exponent + 1;
    number.negative = negative_;
    *this = DecimalFromDigits(number);
}

Decimal Decimal::FromParts(unsigned __int128 mantissa, int scale, bool negative) {
    if (mantissa > MaxMantissa) throw ArgumentOutOfRangeException("mantissa", "A decimal mantissa has 96 bits.");
    if (scale < 0 || scale > MaxScale)
        throw ArgumentOutOfRangeException("scale", "Decimal's scale value must be between 0 and 28, inclusive.");
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = static_cast<std::uint8_t>(scale);
    d.negative_ = negative;
    return d;
}

Decimal Decimal::Parse(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    DecimalDigits number;
    DecimalParser parser(text, styles, culture.NumberFormat());
    if (!parser.Parse(number)) throw FormatException("Input string was not in a correct format.");
    return DecimalFromDigits(number);
}

Decimal Decimal::Parse(std::string_view text) {
    return Parse(text, NumberStyles::Number, CultureInfo::InvariantCulture());
}

// Only the format and overflow errors turn into false; any other exception passes through to the
// caller.
bool Decimal::TryParse(std::string_view text, NumberStyles styles, const CultureInfo& culture, Decimal& result) {
    try {
        result = Parse(text, styles, culture);
        return true;
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    }
    result = Decimal();
    return false;
}

// Keeps the sign even when nothing is left, so -0.5 becomes a negative zero. Floor relies on that.
Decimal Decimal::Truncate(Decimal value) {
    DecimalWide w = DecimalWide::From(value.mantissa_);
    for (int i = 0; i < value.scale_; ++i) w.DivSmall(10);
    return FromParts(w.Low128(), 0, value.negative_);
}

Decimal Decimal::Floor(Decimal value) {
    Decimal whole = Truncate(value);
    // Adding to the magnitude moves a negative value down: -1.5 truncates to -1 and becomes -2,
    // and -0.5 becomes -1. The increment cannot leave 96 bits, because a value with a fraction has
    // lost at least one digit.
    if (value.negative_ && Compare(whole, value) != 0) whole.mantissa_ += 1;
    return whole;
}

std::int64_t Decimal::ToInt64() const {
    const unsigned __int128 whole = Truncate(*this).mantissa_;
    constexpr unsigned __int128 maxPositive = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
    if (!negative_ && whole > maxPositive) throw OverflowException("Value was either too large or too small for an Int64.");
    // The negative side reaches one further, to 2^63.
    if (negative_ && whole > maxPositive + 1) throw OverflowException("Value was either too large or too small for an Int64.");
    // Negating in 128 bits lets a magnitude of 2^63 become the smallest Int64 without overflow.
    if (negative_) return static_cast<std::int64_t>(-static_cast<__int128>(whole));
    return static_cast<std::int64_t>(whole);
}

std::int32_t Decimal::ToInt32() const {
    const unsigned __int128 whole = Truncate(*this).mantissa_;
    constexpr unsigned __int128 maxPositive = static_cast<unsigned __int128>(std::numeric_limits<std::int32_t>::max());
    if (whole > (negative_ ? maxPositive + 1 : maxPositive))
        throw OverflowException("Value was either too large or too small for an Int32.");
    if (negative_) return static_cast<std::int32_t>(-static_cast<__int128>(whole));
    return static_cast<std::int32_t>(whole);
}

// Hands strtod the exact value as text, such as "150e-2", so rounding happens in one conversion
// rather than in a division by a rounded power of ten. With no decimal point in the text, the C
// locale's separator does not matter.
double Decimal::ToDouble() const {
    std::string text = DecimalMantissaDigits(mantissa_) + "e-" + std::to_string(scale_);
    if (negative_) text.insert(0, "-");
    return std::strtod(text.c_str(), nullptr);
}

std::string Decimal::ToString(std::string_view format, const CultureInfo& culture) const {
    return FormatDetail::FormatDecimal(DecimalMantissaDigits(mantissa_), scale_, negative_, format, culture);
}

std::string Decimal::ToString() const { return ToString({}, CultureInfo::InvariantCulture()); }

int Decimal::Compare(Decimal a, Decimal b) {
    // A zero may carry a sign, which must not make it smaller than another zero.
    const bool aNegative = a.negative_ && !a.IsZero();
    const bool bNegative = b.negative_ && !b.IsZero();
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    const DecimalAligned aligned = DecimalAlign(a, b);
    const int magnitude = DecimalWide::Compare(aligned.a, aligned.b);
    // Among negatives the larger magnitude is the smaller value.
    return aNegative ? -magnitude : magnitude;
}

// With equal signs the magnitudes add up; otherwise the smaller is taken from the larger, whose
// sign the result gets. The larger scale is kept where it fits, so 1.50 + 1.5 is 3.00.
Decimal operator+(Decimal a, Decimal b) {
    DecimalAligned aligned = DecimalAlign(a, b);
    if (a.negative_ == b.negative_) {
        aligned.a.Add(aligned.b);
        return DecimalFit(aligned.a, aligned.scale, a.negative_);
    }
    if (DecimalWide::Compare(aligned.a, aligned.b) >= 0) {
        aligned.a.Sub(aligned.b);
        // Opposite values cancel to a zero without a sign, whichever operand was negative.
        return DecimalFit(aligned.a, aligned.scale, aligned.a.IsZero() ? false : a.negative_);
    }
    aligned.b.Sub(aligned.a);
    return DecimalFit(aligned.b, aligned.scale, b.negative_);
}

Decimal operator-(Decimal a, Decimal b) { return a + (-b); }

// The product is exact and the scales add up, to 56 at most, before DecimalFit rounds once. 1.5 x
// 1.5 is 225 at scale 2, and 1.50 x 2 stays 3.00.
Decimal operator*(Decimal a, Decimal b) {
    return DecimalFit(DecimalWide::Multiply(a.mantissa_, b.mantissa_), a.scale_ + b.scale_, a.negative_ != b.negative_);
}

}  // namespace Engine
