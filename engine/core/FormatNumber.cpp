// Numeric format strings: the standard letters and custom patterns.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CultureInfo.h"
#include "engine/core/Format.h"
#include "engine/core/FormatInternal.h"

namespace Engine::FormatDetail {
namespace {

// Writes numbers as text under a format string. Integers, floating-point values and decimals are
// brought into one form, a Number of decimal digits plus a scale, which RoundTo shortens and the
// writers read through DigitAt. ParseSpecifier decides the path: a letter with optional digits
// goes to the standard writers, other formats to CustomText, which picks a section that Analyse
// measures and RenderSection then writes. Signs, separators and symbols come from the culture's
// NumberFormatInfo. A standard letter that no branch accepts ends in FormatException.
constexpr int MaxPrecision = 999;
constexpr int DoubleCustomDigits = 15;
constexpr int SingleCustomDigits = 7;
constexpr int DoubleGeneralDigits = 15;
constexpr int SingleGeneralDigits = 7;
constexpr std::string_view PerMille = "\u2030";

// A decimal number: value = 0.DIGITS x 10^scale, digits without leading or trailing zeros
// (empty for zero).
struct Number {
    // 1234.5 is "12345" with scale 4, 0.05 is "5" with scale -1. Trailing zeros are gone, so code
    // that must show them needs its own copy of the digits.
    std::string digits;
    int scale = 0;
    // Kept for zero too, so -0.0 can still be told apart; the writers decide whether to show it.
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
    // The digit at a position counted from the first significant digit ('0' outside them).
    char DigitAt(int index) const {
        // Reading '0' outside the digits lets the writers pad on both sides without bounds tests.
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    }
};

// Dropping a leading zero lowers the scale, dropping a trailing one does not: "00150" with scale 5
// becomes "15" with scale 3, still 150. Zero ends as empty digits with scale 0, the state IsZero
// tests.
void Normalize(Number& n) {
    std::size_t lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
    n.digits.erase(0, lead);
    n.scale -= static_cast<int>(lead);
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

Number FromMagnitude(std::uint64_t magnitude, bool negative) {
    Number n;
    n.negative = negative;
    n.digits = std::to_string(magnitude);
    n.scale = static_cast<int>(n.digits.size());
    Normalize(n);
    return n;
}

// "d.ddde+XX" as produced by to_chars in scientific form.
Number FromScientific(std::string_view text, bool negative) {
    Number n;
    n.negative = negative;
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') n.digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the '+' is stepped over. "1.25e+02" gives digits
    // "125" and scale 3, that is 0.125 x 10^3. The text must contain an 'e', which rules out NaN
    // and infinities.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    n.scale = exponent + 1;
    Normalize(n);
    return n;
}

// Every digit of the binary value (a double has at most 767 significant digits).
Number ExactDigits(double value) {
    // One digit, a point, 767 decimals and an exponent of up to five characters fit in 800. Exact
    // digits make later rounding follow the stored value: 2.675 is held as 2.67499..., so "F2"
    // gives 2.67.
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 767);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), std::signbit(value));
}

// Without a precision to_chars writes the fewest digits that read back to the same T, so a float
// has to arrive as a float: 0.1f gives "1", but widened to double it would give
// 0.10000000149011612.
template <class T>
Number ShortestDigits(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), std::signbit(value));
}

// Keeps `count` digits from the first significant one, rounding half away from zero.
void RoundTo(Number& n, int count) {
    if (count >= static_cast<int>(n.digits.size())) return;
    // The first digit then lies at least two places beyond the last kept one, too small to round
    // up: 0.004 at one decimal has scale -2, so the count is -1.
    if (count < 0) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    // The first dropped digit alone settles rounding half away from zero. A count of 0 can still
    // round up: 0.05 at one decimal keeps no digit, and the carry below makes it 0.1.
    const bool up = n.digits[static_cast<std::size_t>(count)] >= '5';
    n.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') n.digits[static_cast<std::size_t>(i--)] = '0';
        // Reached when the kept digits were all nines or none was kept. The new leading 1 raises
        // the scale: 9.96 cut to two digits goes from "996" with scale 1 to "100" with scale 2,
        // that is 10.
        if (i < 0) {
            n.digits.insert(n.digits.begin(), '1');
            ++n.scale;
        } else {
            ++n.digits[static_cast<std::size_t>(i)];
        }
    }
    Normalize(n);
}

struct Specifier {
    char letter = 0;  // 0: custom pattern
    // -1 means that no precision was written, which is not the same as 0: "F0" asks for no
    // decimals, "F" for the culture's default.
    int precision = -1;
};

// An empty format means 'G'. "F2" is F with precision 2, while "0.00" and "D2x" are custom
// patterns and keep letter 0. A lone letter without a meaning still counts as standard and is
// refused later by the writer. A precision above the maximum throws.
Specifier ParseSpecifier(std::string_view format) {
    Specifier specifier;
    if (format.empty()) {
        specifier.letter = 'G';
        return specifier;
    }
    const char first = format[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return specifier;
    const std::string_view rest = format.substr(1);
    for (char c : rest)
        if (c < '0' || c > '9') return specifier;
    specifier.letter = first;
    if (!rest.empty()) {
        const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), specifier.precision);
        if (result.ec != std::errc() || specifier.precision > MaxPrecision) ThrowInvalidFormat();
    }
    return specifier;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// At least one digit ("0" for values below one).
void AppendIntegerDigits(std::string& out, const Number& n, std::string_view groupSeparator) {
    const int count = std::max(n.scale, 1);
    for (int i = 0; i < count; ++i) {
        out += n.DigitAt(n.scale - count + i);
        const int remaining = count - 1 - i;
        // A separator follows when a multiple of three digits remains: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567.
        if (!groupSeparator.empty() && remaining > 0 && remaining % 3 == 0) out += groupSeparator;
    }
}

void AppendFraction(std::string& out, const Number& n, int decimals, std::string_view decimalSeparator) {
    if (decimals <= 0) return;
    out += decimalSeparator;
    // The first decimal can be a negative index: 0.05 has scale -1 and reads '0' at -1, then '5'
    // at 0.
    for (int j = 0; j < decimals; ++j) out += n.DigitAt(n.scale + j);
}

// A rounded result whose digits are all zero prints without its sign.
bool ShowsMinus(const Number& n) { return n.negative && !n.IsZero(); }

// Rounds `n` to `decimals` places and writes its digits without a sign.
std::string FixedText(Number& n, int decimals, bool grouped, const NumberFormatInfo& info) {
    // The count is integer digits plus decimals: 1234.567 with two decimals keeps 4 + 2 digits and
    // becomes 1234.57. `n` changes in place because callers then ask ShowsMinus about the rounded
    // value.
    RoundTo(n, n.scale + decimals);
    std::string out;
    AppendIntegerDigits(out, n, grouped ? info.NumberGroupSeparator() : std::string_view{});
    AppendFraction(out, n, decimals, info.NumberDecimalSeparator());
    return out;
}

// Fills a pattern such as "-n %" or "($n)": 'n' the number, '-' the sign, '%' or '$' the symbol.
std::string ApplyPattern(std::string_view pattern, std::string_view number, std::string_view symbol,
                         const NumberFormatInfo& info) {
    // The sign comes out where the pattern puts it, so `number` has to arrive without one.
    std::string out;
    for (char c : pattern) {
        if (c == 'n') out += number;
        else if (c == '-') out += info.NegativeSign();
        else if (c == '%' || c == '$') out += symbol;
        else out += c;
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool alwaysSign, const NumberFormatInfo& info) {
    std::string out;
    if (exponent < 0) out += info.NegativeSign();
    else if (alwaysSign) out += info.PositiveSign();
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

std::string ScientificText(Number n, int decimals, char e, const NumberFormatInfo& info) {
    // One digit stands before the point, hence the extra one: 1234.5 with two decimals keeps "123"
    // and prints 1.23E+003.
    RoundTo(n, decimals + 1);
    std::string out;
    if (ShowsMinus(n)) out += info.NegativeSign();
    out += n.DigitAt(0);
    if (decimals > 0) {
        out += info.NumberDecimalSeparator();
        for (int j = 1; j <= decimals; ++j) out += n.DigitAt(j);
    }
    out += e;
    // The exponent of the d.ddd form is one less than the scale. Zero has scale 0 and would show
    // -1, so it is given 0.
    out += ExponentText(n.IsZero() ? 0 : n.scale - 1, 3, true, info);
    return out;
}

// "G": plain digits while the decimal exponent lies in [-4, maxDigits), scientific otherwise.
std::string GeneralText(const Number& n, int maxDigits, char e, bool keepNegativeZero, const NumberFormatInfo& info) {
    std::string out;
    if (n.negative && (keepNegativeZero || !n.IsZero())) out += info.NegativeSign();
    int pointPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays plain, 0.00001 has scale -4 and becomes 1E-05. `n` has to be
    // rounded already, as this function drops no digits.
    if (!n.IsZero() && (pointPos > maxDigits || pointPos < -3)) {
        pointPos = 1;
        scientific = true;
    }
    const int size = static_cast<int>(n.digits.size());
    if (pointPos > 0) {
        for (int i = 0; i < pointPos; ++i) out += n.DigitAt(i);
    } else {
        out += '0';
    }
    // For 0.05 the point position is -1, so one zero fills the gap after the separator before the
    // digits follow. A whole number has no digits past the point and gets no separator.
    if (size > pointPos) {
        out += info.NumberDecimalSeparator();
        for (int i = pointPos; i < 0; ++i) out += '0';
        for (int i = std::max(pointPos, 0); i < size; ++i) out += n.digits[static_cast<std::size_t>(i)];
    }
    if (scientific) {
        out += e;
        out += ExponentText(n.scale - 1, 2, true, info);
    }
    return out;
}

// The letters integers and floating-point values share; any other letter throws FormatException.
std::string StandardText(Number n, Specifier specifier, const NumberFormatInfo& info) {
    const auto decimalsOr = [&](int fallback) { return specifier.precision < 0 ? fallback : specifier.precision; };
    switch (specifier.letter) {
        case 'F': case 'f':
        case 'N': case 'n': {
            // Has to run before ShowsMinus, which looks at the rounded `n`: -0.001 with two
            // decimals gives "0.00" without a sign.
            const std::string digits =
                FixedText(n, decimalsOr(info.NumberDecimalDigits()), Upper(specifier.letter) == 'N', info);
            return ShowsMinus(n) ? std::string(info.NegativeSign()) + digits : digits;
        }
        case 'E': case 'e':
            return ScientificText(n, decimalsOr(6), specifier.letter, info);
        case 'P': case 'p': {
            // Multiplies by 100 by moving the scale: 0.256 goes from scale 0 to 2 and reads as
            // 25.6. Zero keeps the scale of 0 that Normalize gives it.
            if (!n.IsZero()) n.scale += 2;
            const std::string digits = FixedText(n, decimalsOr(info.NumberDecimalDigits()), true, info);
            return ApplyPattern(ShowsMinus(n) ? info.PercentNegativePattern() : info.PercentPositivePattern(), digits,
                                info.PercentSymbol(), info);
        }
        case 'C': case 'c': {
            const std::string digits = FixedText(n, decimalsOr(info.CurrencyDecimalDigits()), true, info);
            return ApplyPattern(ShowsMinus(n) ? info.CurrencyNegativePattern() : info.CurrencyPositivePattern(), digits,
                                info.CurrencySymbol(), info);
        }
        // The callers deal with G, R, D and X themselves before they come here.
        default:
            ThrowInvalidFormat();
    }
}

// ---- custom patterns ----

// Splits at unquoted ';'; a fourth section and beyond are ignored.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) ThrowInvalidFormat();
            i = close;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // A trailing ';' adds an empty section, which CustomText treats as not given.
    sections.push_back(format.substr(std::min(start, format.size())));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

// Index of the quote closing the one at `open` (sections are split only outside quotes, so it
// exists).
std::size_t ClosingQuote(std::string_view section, std::size_t open) {
    const std::size_t close = section.find(section[open], open + 1);
    return close == std::string_view::npos ? section.size() : close;
}

// Measured before writing starts, because the digit that belongs to the first placeholder depends
// on how many more follow it.
struct Layout {
    int integerPlaceholders = 0;
    // Counted from the first '0' to the point, with any '#' in between: "#0##" asks for three
    // digits.
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    // The position of the last '0' after the point: "0.0#0#" asks for three decimals.
    int minFractionDigits = 0;
    bool grouping = false;
    int scaleAdjust = 0;  // powers of ten from %, ‰ and scaling commas
    bool scientific = false;
};

// An 'E' starts an exponent when a '0' follows, with or without a sign between them; elsewhere it
// is plain text. Analyse and RenderSection both ask here and so agree on which one counts.
bool IsExponentAt(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    return j < s.size() && s[j] == '0';
}

// The first pass over a section, which writes nothing. It has to step over quotes, escapes and
// exponents just as RenderSection does, or the counts would not fit the placeholders met there.
// Commas after the point or ahead of the first placeholder have no effect.
Layout Analyse(std::string_view section) {
    Layout layout;
    bool afterPoint = false;
    int firstZero = -1;          // index of the first '0' among the integer placeholders
    int lastCommaAt = -1;        // integer placeholders seen when the last comma run started
    int commaRun = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': case '#':
                if (afterPoint) {
                    ++layout.fractionPlaceholders;
                    if (c == '0') layout.minFractionDigits = layout.fractionPlaceholders;
                } else {
                    if (c == '0' && firstZero < 0) firstZero = layout.integerPlaceholders;
                    ++layout.integerPlaceholders;
                }
                break;
            case '.':
                afterPoint = true;
                break;
            case ',':
                if (!afterPoint && layout.integerPlaceholders > 0) {
                    // Commas with no placeholder between them form one run, and a new run shows
                    // that the earlier one stood between placeholders. In "#,##0,," the first
                    // comma thus turns on grouping, and the last two remain as a run of 2.
                    if (lastCommaAt >= 0 && lastCommaAt == layout.integerPlaceholders) {
                        ++commaRun;
                    } else {
                        if (lastCommaAt >= 0) layout.grouping = true;
                        lastCommaAt = layout.integerPlaceholders;
                        commaRun = 1;
                    }
                }
                break;
            case '%':
                layout.scaleAdjust += 2;
                break;
            case 'E': case 'e':
                if (IsExponentAt(section, i)) {
                    layout.scientific = true;
                    ++i;
                    if (section[i] == '+' || section[i] == '-') ++i;
                    while (i < section.size() && section[i] == '0') ++i;
                    // Steps back to the last zero, since the loop adds one. These zeros set the
                    // width of the exponent and are not counted as placeholders.
                    --i;
                }
                break;
            case '\\':
                ++i;
                break;
            case '\'': case '"':
                i = ClosingQuote(section, i);
                break;
            default:
                if (section.substr(i, PerMille.size()) == PerMille) {
                    layout.scaleAdjust += 3;
                    i += PerMille.size() - 1;
                }
                break;
        }
    }
    // A run behind the last integer placeholder divides by a thousand per comma: "0,," lowers the
    // scale by 6 and shows 5000000 as 5. If placeholders follow the run, it means grouping
    // instead.
    if (lastCommaAt >= 0) {
        if (lastCommaAt == layout.integerPlaceholders) layout.scaleAdjust -= 3 * commaRun;
        else layout.grouping = true;
    }
    layout.minIntegerDigits = firstZero < 0 ? 0 : layout.integerPlaceholders - firstZero;
    return layout;
}

struct CustomOutput {
    std::string text;
    bool zeroAfterRounding = false;
};

// The second pass: rounds its own copy of `n`, then copies the section and puts digits where the
// placeholders stand. A section with neither placeholder nor point comes out as its text without
// the number.
CustomOutput RenderSection(Number n, std::string_view section, bool withSign, const NumberFormatInfo& info) {
    const Layout layout = Analyse(section);
    const bool wasZero = n.IsZero();
    // Comes before the rounding, so "0%" rounds 0.256 as 25.6 and prints 26%.
    if (!wasZero) n.scale += layout.scaleAdjust;
    int exponent = 0;
    if (layout.scientific) {
        RoundTo(n, layout.integerPlaceholders + layout.fractionPlaceholders);
        if (!n.IsZero()) {
            // The integer placeholders are filled with significant digits and the exponent makes
            // up the difference: 12345 under "0.00E+00" is cut to "123", the exponent is 5 - 1 =
            // 4, and the text is 1.23E+04.
            exponent = n.scale - layout.integerPlaceholders;
            n.scale = layout.integerPlaceholders;
        }
    } else {
        RoundTo(n, n.scale + layout.fractionPlaceholders);
    }

    CustomOutput result;
    result.zeroAfterRounding = !wasZero && n.IsZero();
    std::string& out = result.text;
    if (withSign && ShowsMinus(n)) out += info.NegativeSign();

    // Can be 0: "#.##" prints 0.5 as ".5", because '#' demands no digit.
    const int integerDigits = std::max(n.scale, layout.minIntegerDigits);
    // The separator depends on a decimal following it, so "0.##" prints 3 as "3" without a point.
    const bool hasFraction =
        layout.minFractionDigits > 0 || static_cast<int>(n.digits.size()) > std::max(n.scale, 0);
    const std::string_view groupSeparator = layout.grouping ? info.NumberGroupSeparator() : std::string_view{};

    auto emitDigitAtPower = [&](int power) {
        out += n.DigitAt(n.scale - 1 - power);
        if (!groupSeparator.empty() && power > 0 && power % 3 == 0) out += groupSeparator;
    };

    int integerSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': case '#':
                if (!afterPoint) {
                    const int power = layout.integerPlaceholders - 1 - integerSeen;
                    // The first placeholder also takes the digits that have none of their own: for
                    // 1234 under "0", powers 3 to 1 are written here and power 0 below.
                    if (integerSeen == 0)
                        for (int p = integerDigits - 1; p > power; --p) emitDigitAtPower(p);
                    if (power < integerDigits) emitDigitAtPower(power);
                    ++integerSeen;
                } else {
                    ++fractionSeen;
                    const int index = n.scale + fractionSeen - 1;
                    // '#' stops at the last significant digit, while places up to the last '0' are
                    // padded: 1.5 is "1.5" under "0.0##" and "1.50" under "0.00".
                    if (index < static_cast<int>(n.digits.size()) || fractionSeen <= layout.minFractionDigits)
                        out += n.DigitAt(index);
                }
                break;
            case '.':
                if (!afterPoint) {
                    // Without integer placeholders the integer digits go before the point.
                    if (integerSeen == 0)
                        for (int p = integerDigits - 1; p >= 0; --p) emitDigitAtPower(p);
                    if (hasFraction) out += info.NumberDecimalSeparator();
                }
                afterPoint = true;
                break;
            // Writes nothing; Analyse has already turned the commas into grouping or scale.
            case ',':
                break;
            case '%':
                out += info.PercentSymbol();
                break;
            case 'E': case 'e':
                if (layout.scientific && IsExponentAt(section, i)) {
                    out += c;
                    ++i;
                    bool alwaysSign = false;
                    if (section[i] == '+' || section[i] == '-') {
                        // With '-' or no sign in the pattern a negative exponent still shows its
                        // minus, but a positive one gets no plus.
                        alwaysSign = section[i] == '+';
                        ++i;
                    }
                    int zeros = 0;
                    while (i < section.size() && section[i] == '0') ++zeros, ++i;
                    --i;
                    out += ExponentText(exponent, zeros, alwaysSign, info);
                } else {
                    out += c;
                }
                break;
            case '\\':
                if (i + 1 < section.size()) out += section[++i];
                break;
            case '\'': case '"': {
                const std::size_t close = ClosingQuote(section, i);
                out += section.substr(i + 1, close - i - 1);
                i = close;
                break;
            }
            default:
                if (section.substr(i, PerMille.size()) == PerMille) {
                    out += info.PerMilleSymbol();
                    i += PerMille.size() - 1;
                } else {
                    out += c;
                }
                break;
        }
    }
    return result;
}

// The sections serve positive, negative and zero values in that order, and a missing or empty one
// falls back to the first. The first alone gets an automatic minus, so "0.0;(0.0)" prints -5 as
// "(5.0)".
std::string CustomText(const Number& value, std::string_view format, const NumberFormatInfo& info) {
    const auto sections = SplitSections(format);
    std::size_t chosen = 0;
    if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) chosen = 1;
    if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) chosen = 2;
    CustomOutput out = RenderSection(value, sections[chosen], chosen == 0, info);
    // A value can reach zero through rounding: 0.01 under "0.0;(0.0);nil" vanishes in the first
    // section and is written again with the third, giving "nil".
    if (out.zeroAfterRounding && sections.size() >= 3 && !sections[2].empty() && chosen != 2) {
        Number zero;
        out = RenderSection(zero, sections[2], false, info);
    }
    return out.text;
}

std::string HexText(std::uint64_t bits, int byteSize, int minDigits, bool lower) {
    // A negative value arrives sign-extended to 64 bits, so the mask cuts it to its own width: -1
    // in one byte gives FF. Eight bytes are left out because a shift by 64 is undefined.
    if (byteSize < 8) bits &= (std::uint64_t{1} << (byteSize * 8)) - 1;
    char buffer[17];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    std::string digits(buffer, result.ptr);
    if (!lower)
        for (char& c : digits) c = Upper(c);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

// Takes the value twice: `magnitude` with `negative` for decimal text, `bits` for hexadecimal.
std::string IntegerText(std::uint64_t magnitude, bool negative, std::uint64_t bits, int byteSize,
                        std::string_view format, const CultureInfo& culture) {
    const NumberFormatInfo& info = culture.NumberFormat();
    const Specifier specifier = ParseSpecifier(format);
    const Number number = FromMagnitude(magnitude, negative);
    switch (specifier.letter) {
        case 0:
            return CustomText(number, format, info);
        case 'G': case 'g': {
            // The scale of an integer is its digit count. If the precision covers it, or none is
            // given, the digits go out untouched; otherwise 12345 under "G3" is rounded and
            // printed as 1.23E+04.
            if (specifier.precision <= 0 || number.scale <= specifier.precision)
                return (negative ? std::string(info.NegativeSign()) : std::string()) + std::to_string(magnitude);
            Number rounded = number;
            RoundTo(rounded, specifier.precision);
            return GeneralText(rounded, specifier.precision, specifier.letter == 'g' ? 'e' : 'E', false, info);
        }
        case 'D': case 'd': {
            std::string digits = std::to_string(magnitude);
            // The sign is not counted in the width: -42 under "D5" is -00042. A missing precision
            // is -1 and pads nothing.
            if (static_cast<int>(digits.size()) < specifier.precision)
                digits.insert(0, static_cast<std::size_t>(specifier.precision) - digits.size(), '0');
            return (negative ? std::string(info.NegativeSign()) : std::string()) + digits;
        }
        case 'X': case 'x':
            return HexText(bits, byteSize, specifier.precision, specifier.letter == 'x');
        case 'R': case 'r':
            ThrowInvalidFormat();
        default:
            return StandardText(number, specifier, info);
    }
}

// NaN and infinities leave before digits are made, since their to_chars text has no exponent for
// FromScientific to find. Their format string is not examined either, so an unsupported letter
// does not throw for them.
template <class T>
std::string FloatingText(T value, std::string_view format, const CultureInfo& culture) {
    constexpr bool single = sizeof(T) == sizeof(float);
    const NumberFormatInfo& info = culture.NumberFormat();
    if (std::isnan(value)) return std::string(info.NaNSymbol());
    if (std::isinf(value))
        return std::string(value < 0 ? info.NegativeInfinitySymbol() : info.PositiveInfinitySymbol());
    const Specifier specifier = ParseSpecifier(format);
    switch (specifier.letter) {
        case 0: {
            Number n = ExactDigits(static_cast<double>(value));
            // Custom patterns see a limited number of digits, which hides binary noise, and round
            // a second time: 2.67499... becomes 2.675 here and then 2.68 under "0.00", while "F2"
            // works on the exact digits and gives 2.67.
            RoundTo(n, single ? SingleCustomDigits : DoubleCustomDigits);
            return CustomText(n, format, info);
        }
        case 'R': case 'r':
        case 'G': case 'g': {
            const char e = specifier.letter == 'g' ? 'e' : 'E';
            if (specifier.precision <= 0 || Upper(specifier.letter) == 'R') {
                // The shortest text that reads back to the same value.
                const Number n = ShortestDigits(value);
                // The shortest form can need more than 15 digits, and the larger limit keeps such
                // a value plain: 1234567890123456 has 16. With one digit the limit stays 15, so
                // 10^15, whose scale is 16, prints as 1E+15.
                const int maxDigits = std::max(static_cast<int>(n.digits.size()),
                                               single ? SingleGeneralDigits : DoubleGeneralDigits);
                return GeneralText(n, maxDigits, e, true, info);
            }
            Number n = ExactDigits(static_cast<double>(value));
            // An explicit precision rounds the exact digits, so "G17" shows 0.1 as
            // 0.10000000000000001.
            RoundTo(n, specifier.precision);
            return GeneralText(n, specifier.precision, e, false, info);
        }
        case 'D': case 'd':
        case 'X': case 'x':
            ThrowInvalidFormat();
        default:
            return StandardText(ExactDigits(static_cast<double>(value)), specifier, info);
    }
}

}  // namespace

std::string FormatSigned(std::int64_t value, int byteSize, std::string_view format, const CultureInfo& culture) {
    const bool negative = value < 0;
    // Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart: its
    // bits give 9223372036854775808 without overflow.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return IntegerText(magnitude, negative, static_cast<std::uint64_t>(value), byteSize, format, culture);
}

std::string FormatUnsigned(std::uint64_t value, int byteSize, std::string_view format, const CultureInfo& culture) {
    return IntegerText(value, false, value, byteSize, format, culture);
}

std::string FormatDouble(double value, std::string_view format, const CultureInfo& culture) {
    return FloatingText(value, format, culture);
}

std::string FormatSingle(float value, std::string_view format, const CultureInfo& culture) {
    return FloatingText(value, format, culture);
}

std::string FormatDecimal(std::string_view mantissaDigits, int decimalScale, bool negative, std::string_view format,
                          const CultureInfo& culture) {
    const NumberFormatInfo& info = culture.NumberFormat();
    Number n;
    n.negative = negative;
    n.digits = std::string(mantissaDigits);
    // "150" with two decimals has scale 3 - 2 = 1, that is 1.50. Normalize then drops the trailing
    // zero, which is why plain "G" below goes back to `mantissaDigits`.
    n.scale = static_cast<int>(mantissaDigits.size()) - decimalScale;
    Normalize(n);
    const Specifier specifier = ParseSpecifier(format);
    switch (specifier.letter) {
        case 0:
            return CustomText(n, format, info);
        case 'G': case 'g': {
            if (specifier.precision > 0) {
                RoundTo(n, specifier.precision);
                return GeneralText(n, specifier.precision, specifier.letter == 'g' ? 'e' : 'E', false, info);
            }
            // Every digit the scale holds: 1.50 stays "1.50", a zero of scale 2 is "0.00".
            std::string digits(mantissaDigits);
            // Makes room for one integer digit: "5" at scale 2 becomes "005", which is then cut
            // into "0" and "05".
            if (static_cast<int>(digits.size()) <= decimalScale)
                digits.insert(0, static_cast<std::size_t>(decimalScale) + 1 - digits.size(), '0');
            std::string out = ShowsMinus(n) ? std::string(info.NegativeSign()) : std::string();
            const std::size_t whole = digits.size() - static_cast<std::size_t>(decimalScale);
            out.append(digits, 0, whole);
            if (decimalScale > 0) {
                out += info.NumberDecimalSeparator();
                out.append(digits, whole, std::string::npos);
            }
            return out;
        }
        case 'R': case 'r':
        case 'D': case 'd':
        case 'X': case 'x':
            ThrowInvalidFormat();
        default:
            return StandardText(n, specifier, info);
    }
}

std::string FormatEnum(std::optional<std::string_view> name, std::int64_t value, bool isSigned, int byteSize,
                       std::string_view format, const CultureInfo& culture) {
    const auto decimal = [&] {
        // `value` carries the raw 64 bits; reading them as unsigned gives the right text for
        // numbers above the int64 range.
        return isSigned ? std::to_string(value) : std::to_string(static_cast<std::uint64_t>(value));
    };
    if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f")
        return name ? std::string(*name) : decimal();
    if (format == "D" || format == "d") return decimal();
    // Padded to two digits per byte: 10 in a one-byte enum prints as 0A.
    if (format == "X" || format == "x") return HexText(static_cast<std::uint64_t>(value), byteSize, byteSize * 2, false);
    throw FormatException("Format String can be only 'G', 'g', 'X', 'x', 'F', 'f', 'D' or 'd'.");
}

}  // namespace Engine::FormatDetail
