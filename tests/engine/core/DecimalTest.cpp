/*
 * Pins down Decimal, a decimal number with a 96-bit mantissa and up to 28 decimals: parsing,
 * arithmetic, comparison, rounding, conversion and formatting. Operands are written as text and go
 * through D, so the other tests rest on parsing being right. Results are mostly compared as text,
 * because values that are equal can still differ in the number of decimals they keep. Cultures are
 * passed explicitly, which keeps the results independent of the current one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/CultureInfo.h"
#include "engine/core/Decimal.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"

namespace Engine {

// Lets gtest print a number in failure messages. It's found by argument-dependent lookup, so it
// must stay in the namespace of Decimal; inside the unnamed namespace below it would not be found.
void PrintTo(const Decimal& value, std::ostream* out) { *out << value.ToString(); }

namespace {

const CultureInfo& Invariant() { return CultureInfo::InvariantCulture(); }

// Accepts every style and throws on bad text, so a mistyped literal in a table fails its test
// instead of quietly becoming zero.
Decimal D(std::string_view text) { return Decimal::Parse(text, NumberStyles::Any, Invariant()); }

// The largest value, 2^96 - 1, with each bit of the mantissa set. It's odd, which matters for
// ties: half a unit more rounds to the even neighbour above and no longer fits.
constexpr const char* Max = "79228162514264337593543950335";

struct ParseCase {
    const char* text;
    const char* expected;  // default form
};

TEST(DecimalTest, ParsesEveryStyleOfTheInvariantCulture) {
    // Written decimals are kept, and an exponent shifts them: 1.50E1 has one decimal left, 15.0.
    // Group separators are skipped wherever they stand in the whole part, so 1,,2 is 12. Zero
    // loses its sign. The range applies after the exponent: 123456789012345678901234567890.1 alone
    // is too large, but with e-5 it becomes 25 whole digits and 4 decimals, and the tail rounds
    // away.
    const ParseCase cases[] = {
        {"1234.5", "1234.5"},
        {"1,234.5", "1234.5"},
        {"1,,2", "12"},
        {"12,", "12"},
        {"  \t12 \n", "12"},
        {"+5", "5"},
        {"-5", "-5"},
        {"5-", "-5"},
        {"5+", "5"},
        {"(5)", "-5"},
        {"(5 )", "-5"},
        {"1.50", "1.50"},
        {"0.00", "0.00"},
        {"-0.00", "0.00"},
        {"000120", "120"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1e3", "1000"},
        {"1.5E-3", "0.0015"},
        {"1.50E1", "15.0"},
        {"2e+2", "200"},
        {"0E5", "0"},
        {"\u00A412.5", "12.5"},
        {"12.5\u00A4", "12.5"},
        {"-\u00A4 5", "-5"},
        {"\u00A4-5", "-5"},
        {"(\u00A41,000)", "-1000"},
        {Max, Max},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"79228162514264337593543950335.4", Max},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"1E-40", "0.0000000000000000000000000000"},
        // 29 decimals round half to even at 28, a non-zero tail rounds up.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567850000000000000001", "0.1234567890123456789012345679"},
        {"1.0000000000000000000000000000000000000000000", "1.0000000000000000000000000000"},
        {"123456789012345678901234567890.1e-5", "1234567890123456789012345.6789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(D(c.text).ToString(), c.expected);
    }
    // Trailing NUL characters are ignored, anything else after the number is not.
    EXPECT_EQ(D(std::string_view("12\0\0", 4)).ToString(), "12");
    EXPECT_THROW(D(std::string_view("12\0x", 4)), FormatException);
}

// Unreadable text and a readable number out of range throw different exceptions, while TryParse
// answers false for both.
TEST(DecimalTest, TextThatIsNoNumberIsAFormatErrorAndOutOfRangeAnOverflow) {
    const char* badFormats[] = {"", " ", "abc", "1.2.3", "- 5", "( 5)", "(5", "5)", "--5", "+-5", "(-5)", "1e", "1 2",
                                ",5", "1.5,5", "\u00A4\u00A45", "5..", "0x10", "1e+", "\u00A4", "()"};
    for (const char* text : badFormats) {
        SCOPED_TRACE(text);
        EXPECT_THROW(D(text), FormatException);
        // Starts at a value other than zero, so the check below shows that a failed TryParse
        // overwrites its result with zero.
        Decimal result = 7;
        EXPECT_FALSE(Decimal::TryParse(text, NumberStyles::Any, Invariant(), result));
        EXPECT_EQ(result, 0);
    }
    // The second entry is the tie just above the maximum: a tail of .4 still rounds down to it,
    // but .5 goes to the even ...336 and overflows.
    const char* overflows[] = {"79228162514264337593543950336", "79228162514264337593543950335.5",
                               "1e29", "1E99999999999", "-1000000000000000000000000000000"};
    for (const char* text : overflows) {
        SCOPED_TRACE(text);
        EXPECT_THROW(D(text), OverflowException);
        Decimal result = 7;
        EXPECT_FALSE(Decimal::TryParse(text, NumberStyles::Any, Invariant(), result));
    }
    // Tiny values and huge zeros are no overflow.
    EXPECT_EQ(D("0e99999999"), 0);
    EXPECT_EQ(D("1e-99999999"), 0);
}

// The rejected texts have forms that parse under NumberStyles::Any, so what makes them fail here
// is the narrower style. A trailing sign, for example, is refused by Integer though a leading one
// is taken.
TEST(DecimalTest, StylesLimitWhatParses) {
    struct Case {
        const char* text;
        NumberStyles styles;
        bool parses;
    } cases[] = {
        {"1.5", NumberStyles::Integer, false},   {"-15", NumberStyles::Integer, true},
        {"15-", NumberStyles::Integer, false},   {"1,000", NumberStyles::Float, false},
        {"1e3", NumberStyles::Number, false},    {"1e3", NumberStyles::Float, true},
        {" 5", NumberStyles::None, false},       {"5", NumberStyles::None, true},
        {"(5)", NumberStyles::Number, false},    {"\u00A45", NumberStyles::Number, false},
        {"\u00A45", NumberStyles::Currency, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Decimal result;
        EXPECT_EQ(Decimal::TryParse(c.text, c.styles, Invariant(), result), c.parses);
    }
}

TEST(DecimalTest, ArithmeticKeepsScalesAndRoundsHalfToEven) {
    // A sum keeps the larger number of decimals and a product adds them: 1.50 + 1 is 2.50 and 1.5
    // * 2.0 is 3.00. Even a zero keeps them, as 5 + -5.0 is 0.0. In units of the 28th decimal the
    // three tiny products are 1.5, 2.5 and 0.5, and the ties go to the even 2, 2 and 0. The last
    // product needs one digit more than fits, so it drops from 28 to 27 decimals.
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    } cases[] = {
        {"1.50", '+', "1", "2.50"},
        {"0.1", '+', "0.2", "0.3"},
        {"-5", '+', "3", "-2"},
        {"5", '+', "-5.0", "0.0"},
        {"1", '-', "1.00", "0.00"},
        {"0.3", '-', "0.5", "-0.2"},
        {"1.5", '*', "2.0", "3.00"},
        {"-0.5", '*', "0.5", "-0.25"},
        {"123456789", '*', "987654321", "121932631112635269"},
        // Past 28 decimals the product is rounded half to even.
        {"0.0000000000000000000000000001", '*', "1.5", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000001", '*', "2.5", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000001", '*', "0.5", "0.0000000000000000000000000000"},
        // A sum whose mantissa outgrows 96 bits gives up decimals, not the whole part.
        {"79228162514264337593543950334", '+', "0.6", Max},
        {"39614081257132168796771975168", '+', "39614081257132168796771975167", Max},
        {"7.9228162514264337593543950335", '*', "10", "79.228162514264337593543950335"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        const Decimal a = D(c.a), b = D(c.b);
        // Any operator other than + or - multiplies.
        const Decimal result = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
        EXPECT_EQ(result.ToString(), c.expected);
    }
    // With no decimals left to give up, a result beyond the maximum throws on either side of zero.
    EXPECT_THROW(D(Max) + 1, OverflowException);
    EXPECT_THROW(D(Max) * 2, OverflowException);
    EXPECT_THROW(-D(Max) - 1, OverflowException);
    EXPECT_EQ((-D(Max) + D(Max)).ToString(), "0");
}

TEST(DecimalTest, ComparesByValue) {
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_EQ(D("-0"), D("0.000"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("0.001"), D("0.01"));
    EXPECT_LT(D("-0.01"), D("-0.001"));
    // These differ only in the 29th digit, so a comparison by way of double would call them equal.
    EXPECT_GT(D("7922816251426433759354395033.5"), D("7922816251426433759354395033.4"));
    // Digits past what a mantissa holds round away.
    EXPECT_EQ(D(Max), D("79228162514264337593543950334.9"));
    // Bringing both to 28 decimals would take far more than 96 bits, so the comparison has to
    // manage without overflowing.
    EXPECT_LT(D("-79228162514264337593543950335"), D("0.0000000000000000000000000001"));
}

TEST(DecimalTest, FloorAndTruncate) {
    struct Case {
        const char* value;
        const char* floor;
        const char* truncate;
    } cases[] = {
        {"1.5", "1", "1"},   {"-1.5", "-2", "-1"}, {"-0.05", "-1", "0"}, {"2.00", "2", "2"},
        {"-3", "-3", "-3"},  {"0.9999999999999999999999999999", "0", "0"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335", "-79228162514264337593543950335"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Decimal::Floor(D(c.value)).ToString(), c.floor);
        EXPECT_EQ(Decimal::Truncate(D(c.value)).ToString(), c.truncate);
    }
}

TEST(DecimalTest, ConvertsToAndFromIntegersAndDoubles) {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Decimal(min).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(min).ToInt64(), min);
    EXPECT_EQ(Decimal(max).ToInt64(), max);
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(D("-1.9").ToInt64(), -1);
    EXPECT_EQ(D("1.9").ToInt64(), 1);
    // One past either end of the 64-bit range.
    EXPECT_THROW(D("9223372036854775808").ToInt64(), OverflowException);
    EXPECT_THROW(D("-9223372036854775809").ToInt64(), OverflowException);
    const struct {
        const char* value;
        // The fraction is dropped before the range check, so 2147483647.9 still fits while
        // 2147483648 doesn't.
        std::optional<std::int32_t> whole;  // nothing: OverflowException
    } int32Cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647.9", 2147483647},
        {"-0.5", 0},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : int32Cases) {
        SCOPED_TRACE(c.value);
        if (c.whole)
            EXPECT_EQ(D(c.value).ToInt32(), *c.whole);
        else
            EXPECT_THROW(D(c.value).ToInt32(), OverflowException);
    }

    EXPECT_EQ(Decimal(0.1).ToString(), "0.1");
    // A double is taken over with 15 significant digits, which hides its binary tail: 0.1 stays
    // 0.1 and a third has fifteen threes.
    EXPECT_EQ(Decimal(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Decimal(1e28).ToString(), "10000000000000000000000000000");
    // Less than half of the smallest step, so it becomes zero.
    EXPECT_EQ(Decimal(1e-30).ToString(), "0");
    EXPECT_THROW(Decimal(1e29), OverflowException);
    EXPECT_THROW(Decimal(std::nan("")), OverflowException);
    EXPECT_THROW(Decimal(-INFINITY), OverflowException);

    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-1234.5").ToDouble(), -1234.5);
    // A double can't hold this number exactly; the conversion and the literal both have to round
    // to the same neighbour, 2^96.
    EXPECT_EQ(D(Max).ToDouble(), 79228162514264337593543950335.0);
}

// Formatting rounds half away from zero, unlike the arithmetic: 1.25 as F1 is 1.3, where half to
// even would give 1.2. No format and G keep trailing zeros, and 0.# drops them. A value that
// rounds to zero loses its sign. The long pattern prints the largest and the smallest value in
// full, which a detour through double could not.
TEST(DecimalTest, FormatsThroughTheCompositeFormatter) {
    struct Case {
        const char* value;
        const char* format;
        const char* expected;
    } cases[] = {
        {"1.50", "", "1.50"},
        {"1.50", "G", "1.50"},
        {"-0.005", "", "-0.005"},
        {"1.55", "0.#", "1.6"},
        {"1.50", "0.#", "1.5"},
        {"12.0", "0.#", "12"},
        {"-0.04", "0.#", "0"},
        {"1234567.5", "N0", "1,234,568"},
        {"-1234567.25", "N1", "-1,234,567.3"},
        {"1.25", "F1", "1.3"},
        {"2", "F1", "2.0"},
        {"1.50", "0.############################", "1.5"},
        {Max, "0.############################", Max},
        {"0.0000000000000000000000000001", "0.############################", "0.0000000000000000000000000001"},
        {"123.456", "G4", "123.5"},
        {"0.5", "P0", "50 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.format);
        // An empty format yields "{0:}", which has to act like an item without a format.
        EXPECT_EQ(Engine::Format(Invariant(), std::string("{0:") + c.format + "}", D(c.value)), c.expected);
    }
    EXPECT_EQ(Engine::Format(CultureInfo::GetCultureInfo("ja-JP"), "{0:N1}", D("1234.56")), "1,234.6");
    // D and X are refused because of the type, even though this value is whole.
    EXPECT_THROW(Engine::ToString(D("1"), "D", Invariant()), FormatException);
    EXPECT_THROW(Engine::ToString(D("1"), "X", Invariant()), FormatException);
}

}  // namespace
}  // namespace Engine
