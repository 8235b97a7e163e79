/*
 * Pins down the text formatting of the engine: numbers, dates, time spans, enums and user types,
 * alone through ToString and inside composite strings through Format. A composite string is split
 * into text and items; each item picks an argument, formats it for the culture and then pads the
 * result. Most tests are tables of input and exact expected text. Cultures are mostly passed
 * explicitly, and the fixture fixes the local time zone so that local times give the same text on
 * each machine.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"

namespace {

using namespace Engine;

const CultureInfo& Inv() { return CultureInfo::InvariantCulture(); }
const CultureInfo& Ja() { return CultureInfo::GetCultureInfo("ja-JP"); }
const CultureInfo& En() { return CultureInfo::GetCultureInfo("en-US"); }

// Restores the current culture and the local zone after each test.
class FormatTest : public ::testing::Test {
protected:
    // Tokyo is at UTC+9 without daylight saving, which the expected +09:00 and the conversions of
    // local times rely on.
    void SetUp() override { TimeZoneInfo::SetLocal(TimeZoneInfo::FindSystemTimeZoneById("Asia/Tokyo")); }
    void TearDown() override {
        CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
        TimeZoneInfo::ClearCachedData();
    }
};

// Holds a call rather than a value, so rows with different argument types can share one table. The
// last field names the row when it fails.
struct Case {
    std::function<std::string()> format;
    std::string expected;
    const char* what;
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(c.format(), c.expected) << c.what;
}

// ---- integers ----

struct IntegerCase {
    std::int64_t value;
    const char* format;
    const char* expected;
};

// In the standard formats the number after the letter means different things: least digits for D
// and X, decimals for F, N, P and E, significant digits for G. G turns to scientific form when the
// value has more whole digits than that: 12345 stays as it is with G5 and becomes 1.23E+04 with
// G3, and 99999 rounds up to 1E+05.
TEST_F(FormatTest, IntegerStandardAndCustomFormats) {
    // In custom patterns digits fill the placeholders from the right, so 1234 in #-## is 12-34.
    // Each comma at the end divides by 1000: 1234567890 with two of them is 1234.56789, printed as
    // 1235. A negative section replaces the minus sign, so -5 in 0;(0) is (5), but an empty one
    // falls back to the first section and keeps the sign. A pattern without placeholders prints
    // only its own text.
    const IntegerCase cases[] = {
        {1234, "", "1234"},
        {-1234, "", "-1234"},
        {1234567, "N0", "1,234,567"},
        {-1234567, "N0", "-1,234,567"},
        {1234, "N", "1,234.00"},
        {999, "N0", "999"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {0, "D", "0"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {5, "F2", "5.00"},
        {12345, "E2", "1.23E+004"},
        {12345, "G3", "1.23E+04"},
        {99999, "G3", "1E+05"},
        {12345, "G5", "12345"},
        {1, "P0", "100 %"},
        {42, "0000", "0042"},
        {1234567, "#,0", "1,234,567"},
        {1234567, "#,##0", "1,234,567"},
        {123, "#,##0", "123"},
        {0, "#", ""},
        {0, "0", "0"},
        {-5, "000", "-005"},
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);'zero'", "zero"},
        {-5, "0;;'zero'", "-5"},
        {1234, "#-##", "12-34"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {1234567890, "0,,", "1235"},
        {1234567, "#,##0,", "1,235"},
        {7, "abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::ToString(c.value, c.format, Inv()), c.expected) << c.value << " as \"" << c.format << '"';
}

// X prints the two's complement in the width of the argument type: -1 is eight F as an int, two as
// an int8_t and sixteen as an int64_t. The smallest int64_t has no positive counterpart in its
// type, so its digits can't be had by simply negating it.
TEST_F(FormatTest, IntegerWidthsAndExtremes) {
    EXPECT_EQ(Engine::ToString(-1, "X", Inv()), "FFFFFFFF");
    EXPECT_EQ(Engine::ToString(std::int8_t{-1}, "X", Inv()), "FF");
    EXPECT_EQ(Engine::ToString(std::int16_t{-2}, "x", Inv()), "fffe");
    EXPECT_EQ(Engine::ToString(std::int64_t{-1}, "X", Inv()), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Engine::ToString(std::numeric_limits<std::int64_t>::min(), "N0", Inv()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Engine::ToString(std::numeric_limits<std::uint64_t>::max(), "", Inv()), "18446744073709551615");
    EXPECT_EQ(Engine::ToString(std::uint8_t{200}, "", Inv()), "200");  // a byte is a number, not a character
}

TEST_F(FormatTest, IntegerRejectsFloatingOnlyAndUnknownLetters) {
    EXPECT_THROW(Engine::ToString(5, "R", Inv()), FormatException);
    EXPECT_THROW(Engine::ToString(5, "Q", Inv()), FormatException);
    // N itself is valid; here it's the precision that is refused.
    EXPECT_THROW(Engine::ToString(5, "N1000", Inv()), FormatException);
}

// ---- floating point ----

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

// Without a format a double prints the fewest digits that read back as the same value, so 0.1 +
// 0.2 needs seventeen. Scientific form starts at 1E+15 and below 0.0001, with at least two
// exponent digits. G with a number rounds to that many significant digits, and a small g gives a
// small e. Negative zero keeps its sign here, and NaN and infinity ignore the format.
TEST_F(FormatTest, DoubleDefaultIsShortestRoundTrip) {
    const DoubleCase cases[] = {
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1.0 / 3, "", "0.3333333333333333"},
        {123.456, "", "123.456"},
        {1e21, "", "1E+21"},
        {1e15, "", "1E+15"},
        {1e14, "", "100000000000000"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {-60, "", "-60"},
        {-0.0, "", "-0"},
        {1.7976931348623157e308, "", "1.7976931348623157E+308"},
        {5e-324, "", "5E-324"},
        {0.1, "R", "0.1"},
        {2.5, "G", "2.5"},
        {1234.5678, "G7", "1234.568"},
        {1234.5678, "G2", "1.2E+03"},
        {0.1, "G17", "0.10000000000000001"},
        {1e-10, "g3", "1e-10"},
        {std::nan(""), "", "NaN"},
        {std::numeric_limits<double>::infinity(), "N2", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::ToString(c.value, c.format, Inv()), c.expected) << c.value << " as \"" << c.format << '"';
}

// A float must not be widened first, or 0.1f would print the digits of the nearby double. The
// change to scientific form depends on the digits as well as the size: 1e7f has one significant
// digit and changes, while the larger 16777216 needs all eight and doesn't. G9 shows the stored
// value more closely.
TEST_F(FormatTest, FloatUsesItsOwnShortestForm) {
    EXPECT_EQ(Engine::ToString(0.1f, "", Inv()), "0.1");
    EXPECT_EQ(Engine::ToString(16777216.0f, "", Inv()), "16777216");
    EXPECT_EQ(Engine::ToString(1e7f, "", Inv()), "1E+07");
    EXPECT_EQ(Engine::ToString(3.4028235e38f, "", Inv()), "3.4028235E+38");
    EXPECT_EQ(Engine::ToString(0.1f, "G9", Inv()), "0.100000001");
    EXPECT_EQ(Engine::ToString(2.5f, "F0", Inv()), "3");
}

// The rounding looks at the stored binary value, not the literal: 2.675 is held slightly below the
// midpoint and gives 2.67, while 0.125 is exact and goes up to 0.13. True midpoints go away from
// zero, so 2.5 is 3 and -2.5 is -3. A result of zero loses its minus sign. Without a number F, N,
// P and C use two decimals and E uses six, and E writes three exponent digits.
TEST_F(FormatTest, FixedAndNumberRoundTheExactValueHalfAwayFromZero) {
    const DoubleCase cases[] = {
        {2.5, "F0", "3"},
        {3.5, "F0", "4"},
        {-2.5, "F0", "-3"},
        {0.5, "F0", "1"},
        {1.005, "F2", "1.00"},  // 1.00499999999999989...
        {0.125, "F2", "0.13"},  // exactly representable midpoint
        {2.675, "F2", "2.67"},
        {0.05, "F1", "0.1"},
        {-0.001, "F2", "0.00"},
        {1e-10, "F3", "0.000"},
        {1234.5, "F", "1234.50"},
        {1234567.891, "N2", "1,234,567.89"},
        {0.5, "N0", "1"},
        {-1234.5, "N0", "-1,235"},
        {999.95, "N1", "1,000.0"},
        {1234.5678, "E", "1.234568E+003"},
        {-0.000123, "E2", "-1.23E-004"},
        {0.0, "e3", "0.000e+000"},
        {0.1234, "P", "12.34 %"},
        {-0.5, "P1", "-50.0 %"},
        {1234.5, "C", "\u00A41,234.50"},
        {-1.5, "C", "(\u00A41.50)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::ToString(c.value, c.format, Inv()), c.expected) << c.value << " as \"" << c.format << '"';
}

// Custom patterns round in two steps, which makes them differ from F: 1.005 is first taken as
// 1.00500000000000 and then gives 1.01 in 0.00, where F2 gives 1.00. The section is chosen by the
// rounded value, so -0.01 in 0.0 counts as zero. A 0 forces the # before it to print, as 1.5 in
// 0.#0 is 1.50. A percent sign multiplies by 100 and a per mille sign by 1000. E+ writes the sign
// of the exponent always, E- and a bare e only when it is negative.
TEST_F(FormatTest, DoubleCustomPatterns) {
    const DoubleCase cases[] = {
        {1.25, "0.#", "1.3"},
        {2.0, "0.#", "2"},
        {0.15, "0.#", "0.2"},  // 15 significant digits first, as the platform does
        {1.005, "0.00", "1.01"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234.5, "#,##0.00", "1,234.50"},
        {3.14159, "0.###", "3.142"},
        {0.05, "0.##", "0.05"},
        {1.5, "0.#0", "1.50"},
        {0.4, "#", ""},
        {0.5, "#.##", ".5"},
        {-3.14159, "00.00", "-03.14"},
        {-3.14, "0.0;(0.0)", "(3.1)"},
        {0.0, "0.0;(0.0);zero", "zero"},
        {-0.01, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
        {-0.04, "0.0", "0.0"},
        {0.25, "0%", "25%"},
        {0.0125, "0.0\u2030", "12.5\u2030"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {1234, "0.###E-0", "1.234E3"},
        {12.3, "0 'km'", "12 km"},
        {1e-20, "0.#", "0"},
        {1.5, ".00", "1.50"},  // no integer placeholder: the integer digits still print
        {0.5, ".00", ".50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::ToString(c.value, c.format, Inv()), c.expected) << c.value << " as \"" << c.format << '"';
}

TEST_F(FormatTest, FloatingRejectsIntegerOnlyFormats) {
    EXPECT_THROW(Engine::ToString(1.5, "D2", Inv()), FormatException);
    EXPECT_THROW(Engine::ToString(1.5, "X", Inv()), FormatException);
    // A letter followed by digits is read as a standard format, so an unknown one throws instead
    // of printing as a custom pattern, as "abc" does for integers.
    EXPECT_THROW(Engine::ToString(1.5f, "Z1", Inv()), FormatException);
    EXPECT_THROW(Engine::ToString(1.5, "0.0'", Inv()), FormatException);  // unterminated quote
}

// The culture decides more than the symbol: the number of decimals (1234.5 yen rounds to 1,235),
// how a negative amount is written, the blank before the percent sign and the word for infinity.
TEST_F(FormatTest, NumbersInOtherCultures) {
    ExpectCases({
        {[] { return Engine::ToString(0.5, "P0", Ja()); }, "50%", "ja-JP percent"},
        {[] { return Engine::ToString(1234.5, "C", Ja()); }, "\uFFE51,235", "ja-JP currency has no decimals"},
        {[] { return Engine::ToString(-1234.5, "C", Ja()); }, "-\uFFE51,235", "ja-JP negative currency"},
        {[] { return Engine::ToString(-1.5, "C", En()); }, "-$1.50", "en-US negative currency"},
        {[] { return Engine::ToString(1234567.25, "N1", Ja()); }, "1,234,567.3", "ja-JP separators"},
        {[] { return Engine::ToString(std::numeric_limits<double>::infinity(), "", Ja()); }, "\u221E", "ja-JP infinity"},
    });
}

// ---- composite formatting ----

enum class Plain { A = 1, B = 2 };

// Alignment is a least width, negative for left, applied after the item is formatted; longer text
// is never cut. It counts UTF-16 units: the two Japanese characters take six bytes in UTF-8 but
// count as two, so a width of 4 adds two blanks. Doubled braces are resolved from the left, so
// {{{0}}} is a brace, an item and a brace, and this also happens when no arguments are passed. A
// null text and an empty optional print as nothing.
TEST_F(FormatTest, CompositeItemsAlignmentAndEscapes) {
    ExpectCases({
        {[] { return Format("{0} {1}", "a", 5); }, "a 5", "two items"},
        {[] { return Format("{1}{0}{1}", 'x', std::string("y")); }, "yxy", "reordered and repeated"},
        {[] { return Format("[{0,5}]", 42); }, "[   42]", "right aligned"},
        {[] { return Format("[{0,-5}]", 42); }, "[42   ]", "left aligned"},
        {[] { return Format("[{0,6:N0}]", 1234); }, "[ 1,234]", "alignment and format"},
        {[] { return Format("[{0 , -3 :D2}]", 7); }, "[07 ]", "blanks around the alignment"},
        {[] { return Format("[{0,2}]", "toolong"); }, "[toolong]", "never truncates"},
        {[] { return Format("[{0,4}]", "日本"); }, "[  日本]", "widths count UTF-16 units"},
        {[] { return Format("{{{0}}}", 7); }, "{7}", "escaped braces around an item"},
        {[] { return Format("}}{{"); }, "}{", "escaped braces alone"},
        {[] { return Format("no items"); }, "no items", "plain text"},
        {[] { return Format("{0}", true); }, "True", "bool"},
        {[] { return Format("{0}", false); }, "False", "bool"},
        {[] { return Format("{0}", static_cast<const char*>(nullptr)); }, "", "null text"},
        {[] { return Format("{0}", std::string_view("view")); }, "view", "string_view"},
        {[] { return Format("<{0}>", std::optional<int>{}); }, "<>", "empty optional"},
        {[] { return Format("{0:D2}", std::optional<int>{5}); }, "05", "optional with a format"},
        {[] { return Format("{0}", DayOfWeek::Friday); }, "Friday", "enum name"},
        {[] { return Format("{0:D}", DayOfWeek::Friday); }, "5", "enum number"},
        {[] { return Format("{0:X}", DayOfWeek::Friday); }, "00000005", "enum hex"},
        {[] { return Format("{0}", static_cast<DayOfWeek>(42)); }, "42", "enum value without a member"},
        {[] { return Format("{0}", Plain::B); }, "2", "enum without reflection"},
        {[] { return Format("[nlog] {0}", "abc"); }, "[nlog] abc", "decoration"},
    });
}

TEST_F(FormatTest, MalformedCompositeFormatsThrow) {
    // One argument is passed below, so {1} and {1000000} are well formed but name an argument that
    // isn't there. Blanks are allowed after the index but not before it.
    const char* bad[] = {"{", "}", "{0", "{a}", "{0,}", "{0,-}", "{ 0}", "{0:{}", "{-1}", "{1}", "{1000000}", "x}y",
                         "{0,a}", "{0 x}"};
    for (const char* format : bad) EXPECT_THROW(Format(format, 1), FormatException) << format;
    EXPECT_THROW(Format("{0:Q}", DayOfWeek::Monday), FormatException);
    // Braces inside an argument are text, and text ignores formats.
    EXPECT_EQ(Format("{0:N2}", "{1}"), "{1}");
}

TEST_F(FormatTest, CurrentCultureIsUsedWithoutAnExplicitOne) {
    const DateTime date(2024, 5, 3, 9, 5, 0);
    EXPECT_EQ(Format("{0:ddd}", date), "Fri");
    // Looked up at each call, so the same item gives other text after this line. A culture passed
    // explicitly still wins.
    CultureInfo::SetCurrentCulture(Ja());
    EXPECT_EQ(Format("{0:ddd}", date), "金");
    EXPECT_EQ(Format("{0}", date), "2024/05/03 9:05:00");
    EXPECT_EQ(Format(Inv(), "{0:ddd}", date), "Fri");
    EXPECT_EQ(Engine::ToString(date, "tt"), "午前");
}

// ---- the customisation point ----

struct Point {
    // Has no ToString member, so it can be formatted only through the Formatter specialisation
    // below.
    int x, y;
};

// The second way to take part: a ToString member that accepts a format and a culture.
struct Temperature {
    double celsius;
    // Formats through the member, with the format applied to the number.
    std::string ToString(std::string_view format, const CultureInfo& culture) const {
        // Without a format one decimal is used, so 21.25 prints as 21.3 C; with 0:0.00 it prints
        // as 21.25 C.
        return Engine::ToString(celsius, format.empty() ? "0.0" : format, culture) + " C";
    }
};

// The third way: a ToString member without parameters, which sees neither format nor culture.
struct Tag {
    std::string name;
    std::string ToString() const { return "#" + name; }
};

}  // namespace

// A specialisation must stand in a namespace that encloses Engine, hence the unnamed namespace is
// closed before it and opened again after. It also has to come before the first use that would
// instantiate the template for Point.
template <>
struct Engine::Formatter<Point> {
    static std::string ToString(const Point& p, std::string_view format, const CultureInfo& culture) {
        // "x" picks one coordinate; any other format is ignored and gives the pair.
        if (format == "x") return Engine::ToString(p.x, std::string_view{}, culture);
        return Engine::Format(culture, "({0}, {1})", p.x, p.y);
    }
};

namespace {

// Padding is applied to the finished text, so the six characters of (1, 2) get two blanks in a
// width of 8. An optional uses the formatter of the type it holds.
TEST_F(FormatTest, UserTypesFormatThroughTheCustomisationPoint) {
    EXPECT_EQ(Format("{0}", Point{1, 2}), "(1, 2)");
    EXPECT_EQ(Format("[{0,8}]", Point{1, 2}), "[  (1, 2)]");
    EXPECT_EQ(Format("{0:x}", Point{7, 2}), "7");
    EXPECT_EQ(Engine::ToString(Point{3, 4}), "(3, 4)");
    EXPECT_EQ(Format("{0} / {0:0.00}", Temperature{21.25}), "21.3 C / 21.25 C");
    EXPECT_EQ(Format("{0}", Tag{"ootd"}), "#ootd");
    EXPECT_EQ(Format("{0}", std::optional<Point>{Point{5, 6}}), "(5, 6)");
}

// ---- dates and times ----

const DateTime Sunday(2026, 12, 27, 14, 29, 25, 45);  // Sunday

// The length of a run of letters picks the form: ddd is the short day name, dddd the full one. A
// single letter alone would be read as a standard format, so % marks it as custom. Small f prints
// fixed fraction digits, while capital F drops trailing zeros and the point before it when nothing
// is left: 45 ms is .045 and 0 ms gives no fraction at all. Digits are cut, not rounded, so ff of
// .045 is 04. Midnight is 12 with h and 0 with H.
TEST_F(FormatTest, CustomDatePatterns) {
    const DateTime friday(2024, 5, 3, 9, 5, 0);
    // Past noon, so that h has to wrap from 15 to 3 and the other designator is used.
    const DateTime afternoon(2024, 5, 3, 15, 7, 9, 45);
    ExpectCases({
        {[&] { return Format(Ja(), "{0:yyyy/M/d (ddd) HH:mm}", friday); }, "2024/5/3 (金) 09:05", "week day text"},
        {[&] { return Format(Ja(), "{0:dddd}", friday); }, "金曜日", "full week day"},
        {[&] { return Format(Inv(), "{0:hh:mm:ss.fff} {1}", afternoon, "ready"); }, "03:07:09.045 ready", "log line time"},
        {[&] { return Format(Ja(), "{0:tt h時}", afternoon); }, "午後 3時", "Japanese PM"},
        {[&] { return Format(Ja(), "{0:tt}", friday); }, "午前", "Japanese AM"},
        {[&] { return Format(Ja(), "{0:%t}", friday); }, "午", "first character of the designator"},
        {[&] { return Format(Inv(), "{0:tt}/{0:%t}", afternoon); }, "PM/P", "invariant designators"},
        {[] { return DateTime(2026, 1, 1).ToString("h H", Inv()); }, "12 0", "midnight on both clocks"},
        {[] { return Sunday.ToString("yy|y|yyyy|yyyyy", Inv()); }, "26|26|2026|02026", "years"},
        {[] { return DateTime(2005, 1, 2).ToString("y/M/d", Inv()); }, "5/1/2", "short year"},
        {[] { return Sunday.ToString("MMM MMMM ddd dddd", Inv()); }, "Dec December Sun Sunday", "invariant names"},
        {[] { return Sunday.ToString("MMM MMMM", Ja()); }, "12月 12月", "Japanese month names"},
        {[] { return Sunday.ToString("ss.FFF", Inv()); }, "25.045", "trimmed fraction"},
        {[] { return DateTime(2026, 1, 1, 0, 0, 5).ToString("ss.FFF", Inv()); }, "05", "empty fraction drops the point"},
        {[] { return DateTime(2026, 1, 1, 0, 0, 5, 500).ToString("ss.FFF", Inv()); }, "05.5", "fraction zeros trimmed"},
        {[] { return Sunday.ToString("fffffff FFFFFFF f ff", Inv()); }, "0450000 045 0 04", "fraction digits"},
        {[] { return Sunday.ToString("%d", Inv()); }, "27", "single custom specifier"},
        {[] { return Sunday.ToString("%M", Inv()); }, "12", "single custom month"},
        {[] { return Sunday.ToString("dd 'of' MMMM", Inv()); }, "27 of December", "quoted literal"},
        {[] { return Sunday.ToString("\\d\\d \"yyyy\"", Inv()); }, "dd yyyy", "escapes and double quotes"},
        {[] { return Sunday.ToString("yyyyMMddHHmmss", Inv()); }, "20261227142925", "album file name"},
        {[] { return Sunday.ToString("g", Inv()); }, "12/27/2026 14:29", "standard g"},
        {[] { return Sunday.ToString("gg yyyy", Ja()); }, "西暦 2026", "era"},
    });
}

// The kind of a DateTime decides what K prints: Z for UTC, the offset for local time, nothing when
// unspecified. The same clock time is used for all three, so differences in the text come from the
// kind alone.
TEST_F(FormatTest, OffsetsAndKinds) {
    const DateTime utc = DateTime::SpecifyKind(Sunday, DateTimeKind::Utc);
    const DateTime local = DateTime::SpecifyKind(Sunday, DateTimeKind::Local);
    // Both parts are negative, giving -05:30; the sign must be written once for the whole offset.
    // In UTC this is 14:29:25 plus 5:30, so 19:59:25, which u and r print.
    const DateTimeOffset india(2026, 12, 27, 14, 29, 25, TimeSpan(-5, -30, 0));
    ExpectCases({
        {[&] { return utc.ToString("zzz|K", Inv()); }, "+00:00|Z", "UTC"},
        {[&] { return local.ToString("zzz|zz|z|K", Inv()); }, "+09:00|+09|+9|+09:00", "local at UTC+9"},
        {[&] { return Sunday.ToString("[K]", Inv()); }, "[]", "unspecified has no K"},
        {[&] { return india.ToString("zzz|K", Inv()); }, "-05:30|-05:30", "offset of a DateTimeOffset"},
        {[&] { return utc.ToString("o", Inv()); }, "2026-12-27T14:29:25.0450000Z", "round trip UTC"},
        {[&] { return local.ToString("o", Inv()); }, "2026-12-27T14:29:25.0450000+09:00", "round trip local"},
        {[&] { return Sunday.ToString("o", Inv()); }, "2026-12-27T14:29:25.0450000", "round trip unspecified"},
        {[&] { return india.ToString("o", Inv()); }, "2026-12-27T14:29:25.0000000-05:30", "round trip offset"},
        {[&] { return india.ToString("u", Inv()); }, "2026-12-27 19:59:25Z", "u converts an offset to UTC"},
        {[&] { return Sunday.ToString("u", Inv()); }, "2026-12-27 14:29:25Z", "u leaves a DateTime alone"},
        {[&] { return india.ToString("r", Inv()); }, "Sun, 27 Dec 2026 19:59:25 GMT", "RFC 1123"},
        {[&] { return india.ToString(Inv()); }, "12/27/2026 14:29:25 -05:30", "DateTimeOffset default"},
        {[&] { return utc.ToString("U", Inv()); }, "Sunday, 27 December 2026 14:29:25", "universal full"},
        {[&] { return local.ToString("U", Inv()); }, "Sunday, 27 December 2026 05:29:25", "universal full from local"},
    });
    // U works for the DateTime values above, where local time is moved back nine hours to
    // 05:29:25, but is refused for a value that carries its own offset.
    EXPECT_THROW(india.ToString("U", Inv()), FormatException);
}

struct StandardDateCase {
    const char* format;
    const char* invariant;
    const char* japanese;
};

// The formats s, u and r are fixed and give the same text in both cultures; the others take their
// pattern from the culture. An empty format means G.
TEST_F(FormatTest, StandardDateFormatsOfBothCultures) {
    const StandardDateCase cases[] = {
        {"d", "12/27/2026", "2026/12/27"},
        {"D", "Sunday, 27 December 2026", "2026年12月27日日曜日"},
        {"f", "Sunday, 27 December 2026 14:29", "2026年12月27日日曜日 14:29"},
        {"F", "Sunday, 27 December 2026 14:29:25", "2026年12月27日日曜日 14:29:25"},
        {"g", "12/27/2026 14:29", "2026/12/27 14:29"},
        {"G", "12/27/2026 14:29:25", "2026/12/27 14:29:25"},
        {"M", "December 27", "12月27日"},
        {"Y", "2026 December", "2026年12月"},
        {"t", "14:29", "14:29"},
        {"T", "14:29:25", "14:29:25"},
        {"s", "2026-12-27T14:29:25", "2026-12-27T14:29:25"},
        {"u", "2026-12-27 14:29:25Z", "2026-12-27 14:29:25Z"},
        {"r", "Sun, 27 Dec 2026 14:29:25 GMT", "Sun, 27 Dec 2026 14:29:25 GMT"},
        {"", "12/27/2026 14:29:25", "2026/12/27 14:29:25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sunday.ToString(c.format, Inv()), c.invariant) << c.format;
        EXPECT_EQ(Sunday.ToString(c.format, Ja()), c.japanese) << c.format;
    }
    // Small numbers show the padding, which the date in the table can't: this culture pads month
    // and day but not the hour.
    EXPECT_EQ(DateTime(2026, 1, 2, 9, 5, 7).ToString("G", Ja()), "2026/01/02 9:05:07");
    EXPECT_EQ(Sunday.ToString("G", En()), "12/27/2026 2:29:25 PM");
    EXPECT_EQ(DateTime(2026, 1, 2).ToString("d", En()), "1/2/2026");
}

// The rejected patterns are an unknown single letter, a quote left open, more fraction digits than
// the seven that work above, a backslash with nothing after it, and a % without a letter to apply
// to.
TEST_F(FormatTest, MalformedDatePatternsThrow) {
    for (const char* format : {"q", "'abc", "fffffffff", "\\", "%", "ab\\", "%%"})
        EXPECT_THROW(Sunday.ToString(format, Inv()), FormatException) << format;
}

// By default days and fraction print only when they aren't zero, the fraction with seven digits. g
// shortens the fraction, and G always prints each part. Custom patterns never write the sign, so
// -01:02:03 gives 01:02. Three constructor arguments are hours, minutes and seconds; with four or
// five, days come first and milliseconds last. The smallest value is one tick further from zero
// than the largest, so it can't be printed by negating it.
TEST_F(FormatTest, TimeSpanFormats) {
    ExpectCases({
        {[] { return TimeSpan(1, 2, 3).ToString(); }, "01:02:03", "default"},
        {[] { return TimeSpan(3, 4, 5, 6, 7).ToString(); }, "3.04:05:06.0070000", "days and fraction"},
        {[] { return TimeSpan(-1, -2, -3).ToString(); }, "-01:02:03", "negative"},
        {[] { return TimeSpan(1, 2, 3, 4, 500).ToString("g", Inv()); }, "1:2:03:04.5", "general short"},
        {[] { return TimeSpan(1, 2, 3).ToString("g", Inv()); }, "1:02:03", "general short without days"},
        {[] { return TimeSpan(0, 1, 2, 3, 0).ToString("G", Inv()); }, "0:01:02:03.0000000", "general long"},
        {[] { return TimeSpan(1, 2, 3).ToString("hh\\:mm\\:ss", Inv()); }, "01:02:03", "escaped separators"},
        {[] { return TimeSpan(-1, -2, -3).ToString("hh':'mm", Inv()); }, "01:02", "custom formats drop the sign"},
        {[] { return TimeSpan(1, 2, 3).ToString("%h", Inv()); }, "1", "single custom specifier"},
        {[] { return TimeSpan(3, 4, 0, 0).ToString("d\\.hh", Inv()); }, "3.04", "days"},
        {[] { return TimeSpan(3, 4, 0, 0).ToString("dddddddd", Inv()); }, "00000003", "eight day digits"},
        {[] { return TimeSpan(0, 0, 1, 2, 30).ToString("mm\\:ss\\.fff\\|FFF", Inv()); }, "01:02.030|03", "fractions"},
        {[] { return TimeSpan::MaxValue.ToString(); }, "10675199.02:48:05.4775807", "max"},
        {[] { return TimeSpan::MinValue.ToString(); }, "-10675199.02:48:05.4775808", "min"},
        {[] { return Format("{0}", TimeSpan::FromMinutes(90)); }, "01:30:00", "composite"},
    });
    // Unlike in date patterns, a colon or a blank must be escaped or quoted here. The others fail
    // on a run that is too long, such as hhh, or on a letter that has no meaning for a time span.
    for (const char* format : {"hh:mm", "hhh", "x", "fffffffff", "yy", "h m"})
        EXPECT_THROW(TimeSpan(1, 2, 3).ToString(format, Inv()), FormatException) << format;
}

}  // namespace
