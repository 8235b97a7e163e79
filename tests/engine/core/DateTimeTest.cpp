#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/engine/core/TimePrinters.h"

namespace DateTimeTests {
namespace {

using namespace Engine;

const CultureInfo& Inv() { return CultureInfo::InvariantCulture(); }
const CultureInfo& Ja() { return CultureInfo::GetCultureInfo("ja-JP"); }

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { TimeZoneInfo::SetLocal(TimeZoneInfo::FindSystemTimeZoneById("Asia/Tokyo")); }
    void TearDown() override { TimeZoneInfo::ClearCachedData(); }
};

// ---- TimeSpan ----

TEST_F(DateTimeTest, TimeSpanComponentsAndTotals) {
    const TimeSpan span(1, 12, 30, 15, 250);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 12);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(TimeSpan(1, 12, 0, 0).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 1, 30, 500).TotalSeconds(), 90.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(15'000).TotalMilliseconds(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(-36).TotalDays(), -1.5);

    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -12);
    EXPECT_EQ(negative.Milliseconds(), -250);
    EXPECT_EQ(negative.Duration(), span);
    EXPECT_LT(negative, TimeSpan::Zero);
    EXPECT_EQ(span + negative, TimeSpan::Zero);
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
}

TEST_F(DateTimeTest, TimeSpanFromDoubleRoundsToMilliseconds) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 1'001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.5).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromDays(0.25), TimeSpan(6, 0, 0));
}

TEST_F(DateTimeTest, TimeSpanOverflowAndBadInput) {
    EXPECT_THROW(TimeSpan::FromDays(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::FromMilliseconds(INFINITY), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
    EXPECT_THROW(TimeSpan(2'147'483'647, 0, 0, 0), ArgumentOutOfRangeException);
}

// ---- construction and range ----

TEST_F(DateTimeTest, ComponentsOfAKnownDate) {
    const DateTime d(2026, 12, 27, 14, 29, 25, 45, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 27);
    EXPECT_EQ(d.Hour(), 14);
    EXPECT_EQ(d.Minute(), 29);
    EXPECT_EQ(d.Second(), 25);
    EXPECT_EQ(d.Millisecond(), 45);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(d.DayOfYear(), 361);
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.Date(), DateTime(2026, 12, 27));
    EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 14, 29, 25, 45));
    EXPECT_EQ(DateTime(2026, 1, 1).Ticks(), TestClock::DefaultWallTicks);
    EXPECT_EQ(DateTime(1970, 1, 1, DateTimeKind::Utc), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9'999), DateTime::MaxValue);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2000, 2, 29).AddDays(1), DateTime(2000, 3, 1));
}

TEST_F(DateTimeTest, ComparisonsLookAtTicksOnly) {
    const DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2026, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_EQ(utc.AddHours(36) - utc, TimeSpan(1, 12, 0, 0));
    EXPECT_DOUBLE_EQ((utc - utc.AddMinutes(90)).TotalHours(), -1.5);
}

struct RangeCase {
    std::function<void()> act;
    const char* paramName;
};

TEST_F(DateTimeTest, OutOfRangeValuesNameTheirParameter) {
    const RangeCase cases[] = {
        {[] { DateTime(0, 1, 1); }, "year"},
        {[] { DateTime(10000, 1, 1); }, "year"},
        {[] { DateTime(2026, 13, 1); }, "month"},
        {[] { DateTime(2026, 0, 1); }, "month"},
        {[] { DateTime(2026, 2, 29); }, "day"},
        {[] { DateTime(2024, 2, 30); }, "day"},
        {[] { DateTime(2026, 1, 1, 24, 0, 0); }, "hour"},
        {[] { DateTime(2026, 1, 1, 0, 60, 0); }, "minute"},
        {[] { DateTime(2026, 1, 1, 0, 0, 60); }, "second"},
        {[] { DateTime(2026, 1, 1, 0, 0, 0, 1000); }, "millisecond"},
        {[] { DateTime(-1); }, "ticks"},
        {[] { DateTime(DateTime::MaxTicks + 1); }, "ticks"},
        {[] { DateTime::MaxValue.AddDays(1); }, "value"},
        {[] { DateTime(9999, 12, 31).AddDays(1); }, "value"},
        {[] { DateTime::MinValue.AddTicks(-1); }, "value"},
        {[] { DateTime::MinValue.AddSeconds(-0.5); }, "value"},
        {[] { DateTime::MinValue.AddDays(std::nan("")); }, "value"},
        {[] { DateTime::MaxValue.Add(TimeSpan(1)); }, "value"},
        {[] { DateTime::MinValue.Subtract(TimeSpan(1)); }, "value"},
        {[] { DateTime(2026, 1, 1).AddDays(1e300); }, "value"},
        {[] { DateTime::MaxValue.AddMonths(1); }, "months"},
        {[] { DateTime(2026, 1, 1).AddMonths(120001); }, "months"},
        {[] { DateTime::MinValue.AddYears(-1); }, "value"},
        {[] { DateTime(2026, 1, 1).AddYears(8000); }, "value"},
        {[] { DateTime::DaysInMonth(2026, 13); }, "month"},
        {[] { DateTime::IsLeapYear(0); }, "year"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << "no exception for " << c.paramName;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.paramName);
        }
    }
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(2026));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
}

struct MonthCase {
    DateTime start;
    int months;
    DateTime expected;
};

TEST_F(DateTimeTest, AddMonthsClampsToTheMonthEnd) {
    const MonthCase cases[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2026, 1, 31), 1, DateTime(2026, 2, 28)},
        {DateTime(2026, 3, 31), -1, DateTime(2026, 2, 28)},
        {DateTime(2026, 8, 31), 1, DateTime(2026, 9, 30)},
        {DateTime(2026, 1, 31), -13, DateTime(2024, 12, 31)},
        {DateTime(2026, 12, 15), 1, DateTime(2027, 1, 15)},
        {DateTime(2026, 1, 15), -12, DateTime(2025, 1, 15)},
        {DateTime(2026, 5, 31, 13, 45, 10), 1, DateTime(2026, 6, 30, 13, 45, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.start.AddMonths(c.months), c.expected) << c.start.ToString("o", Inv()) << " + " << c.months;
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
    EXPECT_EQ(DateTime(2026, 1, 31, DateTimeKind::Utc).AddMonths(1).Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeTest, FractionalAddsRoundToMilliseconds) {
    const DateTime start(2026, 1, 1);
    EXPECT_EQ(start.AddDays(0.5), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(start.AddMilliseconds(0.4), start);
    EXPECT_EQ(start.AddMilliseconds(0.5), start.AddTicks(TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(start.AddSeconds(-0.0005), start.AddTicks(-TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(start.AddHours(-1.5), DateTime(2025, 12, 31, 22, 30, 0));
    EXPECT_EQ(DateTime::UnixEpoch.AddMilliseconds(1'767'225'600'123.0),
              DateTime(2026, 1, 1, 0, 0, 0, 123, DateTimeKind::Utc));
}

TEST_F(DateTimeTest, ClockReadingsFollowTheEngineClock) {
    TestClock clock;  // 2026-01-01 00:00:00 UTC
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 1, 1, 9, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    clock.AdvanceRealTime(15 * 3600.0);  // 15:00 UTC = 00:00 next day at UTC+9
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 2));
    EXPECT_EQ(DateTimeOffset::UtcNow().ToUnixTimeMilliseconds(), 1'767'279'600'000);
    EXPECT_EQ(DateTimeOffset::Now().Offset(), TimeSpan(9, 0, 0));
}

// ---- unix time and DateTimeOffset ----

TEST_F(DateTimeTest, UnixMilliseconds) {
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(0).UtcDateTime(), DateTime::UnixEpoch);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(1'767'225'600'000).UtcDateTime(), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-1).UtcDateTime(), DateTime(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTimeOffset(DateTime::UnixEpoch.AddTicks(-1)).ToUnixTimeMilliseconds(), -1);
    EXPECT_EQ(DateTimeOffset(DateTime::UnixEpoch.AddTicks(9'999)).ToUnixTimeMilliseconds(), 0);
    EXPECT_EQ(DateTimeOffset(DateTime(2026, 1, 1, 9, 0, 0), TimeSpan(9, 0, 0)).ToUnixTimeSeconds(), 1'767'225'600);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'799'999).UtcDateTime(), DateTime::MaxValue.AddTicks(-9'999));
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-62'135'596'800'000).UtcDateTime(), DateTime::MinValue);
    EXPECT_THROW(DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'800'000), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(-62'135'596'801), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, DateTimeOffsetInstantsAndValidation) {
    const DateTimeOffset tokyo(2026, 12, 27, 14, 29, 25, TimeSpan(9, 0, 0));
    const DateTimeOffset utc = tokyo.ToUniversalTime();
    EXPECT_EQ(utc.DateTime(), DateTime(2026, 12, 27, 5, 29, 25));
    EXPECT_EQ(utc.Offset(), TimeSpan::Zero);
    EXPECT_EQ(tokyo, utc);
    EXPECT_FALSE(tokyo.EqualsExact(utc));
    EXPECT_EQ(tokyo.UtcDateTime(), DateTime(2026, 12, 27, 5, 29, 25, DateTimeKind::Utc));
    EXPECT_EQ(tokyo.UtcDateTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(tokyo.LocalDateTime(), DateTime(2026, 12, 27, 14, 29, 25));
    EXPECT_EQ(tokyo.LocalDateTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(tokyo.ToOffset(TimeSpan(-5, 0, 0)).Hour(), 0);
    EXPECT_EQ((tokyo + TimeSpan(1, 0, 0)) - utc, TimeSpan(1, 0, 0));
    EXPECT_EQ(DateTimeOffset(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local)).Offset(), TimeSpan(9, 0, 0));
    EXPECT_EQ(DateTimeOffset(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc)).Offset(), TimeSpan::Zero);

    EXPECT_THROW(DateTimeOffset(DateTime(2026, 1, 1), TimeSpan(0, 0, 30)), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2026, 1, 1), TimeSpan(15, 0, 0)), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeOffset(DateTime(2026, 1, 1, DateTimeKind::Utc), TimeSpan(1, 0, 0)), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2026, 1, 1, DateTimeKind::Local), TimeSpan(1, 0, 0)), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime::MinValue, TimeSpan(1, 0, 0)), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeOffset::MaxValue.Add(TimeSpan(1)), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, DateTimeOffsetParse) {
    const auto tokyo = DateTimeOffset::Parse("2026-12-27T14:29:25+09:00");
    EXPECT_EQ(tokyo.Offset(), TimeSpan(9, 0, 0));
    EXPECT_EQ(tokyo.UtcDateTime(), DateTime(2026, 12, 27, 5, 29, 25));
    const auto zulu = DateTimeOffset::Parse("2026-12-27T14:29:25.5Z");
    EXPECT_EQ(zulu.Offset(), TimeSpan::Zero);
    EXPECT_EQ(zulu.Millisecond(), 500);
    EXPECT_EQ(DateTimeOffset::Parse("2026-12-27T14:29:25-0330").Offset(), TimeSpan(-3, -30, 0));
    // Without a zone the local zone's offset applies.
    EXPECT_EQ(DateTimeOffset::Parse("2026-12-27 14:29:25").Offset(), TimeSpan(9, 0, 0));
    EXPECT_EQ(DateTimeOffset::ParseExact("2026/12/27 14:29 +05:30", "yyyy/MM/dd HH:mm zzz", Inv()).Offset(),
              TimeSpan(5, 30, 0));
    EXPECT_THROW(DateTimeOffset::Parse("2026-12-27T14:29:25+15:00"), FormatException);
    EXPECT_THROW(DateTimeOffset::Parse("0001-01-01T00:00:00+01:00"), FormatException);
    EXPECT_FALSE(DateTimeOffset::TryParse("not a date").has_value());
}

// ---- parsing ----

struct ParseCase {
    const char* text;
    const char* format;
    const CultureInfo& culture;
    DateTime expected;
};

TEST_F(DateTimeTest, ParseExactReadsWhatThePatternsWrite) {
    const ParseCase cases[] = {
        {"2026-12-27 14:29:25", "yyyy-MM-dd HH:mm:ss", Inv(), DateTime(2026, 12, 27, 14, 29, 25)},
        {"2026/12/27", "yyyy/MM/dd", Inv(), DateTime(2026, 12, 27)},
        {"20261227142925", "yyyyMMddHHmmss", Inv(), DateTime(2026, 12, 27, 14, 29, 25)},
        {"2024/5/3 (金) 09:05", "yyyy/M/d (ddd) HH:mm", Ja(), DateTime(2024, 5, 3, 9, 5, 0)},
        {"2024年5月3日金曜日", "D", Ja(), DateTime(2024, 5, 3)},
        {"03:07:09.045 PM 2024-05-03", "hh:mm:ss.fff tt yyyy-MM-dd", Inv(), DateTime(2024, 5, 3, 15, 7, 9, 45)},
        {"12:30 AM 2024-05-03", "hh:mm tt yyyy-MM-dd", Inv(), DateTime(2024, 5, 3, 0, 30, 0)},
        {"2024-05-03 3 P", "yyyy-MM-dd h t", Inv(), DateTime(2024, 5, 3, 15, 0, 0)},
        {"2024/05/03 午後3時", "yyyy/MM/dd tth時", Ja(), DateTime(2024, 5, 3, 15, 0, 0)},
        {"27 december 2026", "dd MMMM yyyy", Inv(), DateTime(2026, 12, 27)},
        {"Dec 27 26", "MMM dd yy", Inv(), DateTime(2026, 12, 27)},
        {"1/2/99", "M/d/yy", Inv(), DateTime(1999, 1, 2)},
        {"12/27/2026 14:29:25", "G", Inv(), DateTime(2026, 12, 27, 14, 29, 25)},
        {"2026-12-27T14:29:25.1234567", "o", Inv(), DateTime(2026, 12, 27, 14, 29, 25).AddTicks(1'234'567)},
        {"2026-12-27 14:29:25.5", "yyyy-MM-dd HH:mm:ss.FFF", Inv(), DateTime(2026, 12, 27, 14, 29, 25, 500)},
        {"2026-12-27 14:29:25", "yyyy-MM-dd HH:mm:ss.FFF", Inv(), DateTime(2026, 12, 27, 14, 29, 25)},
        {"2026 'x' 12", "yyyy '\\'x\\'' MM", Inv(), DateTime(2026, 12, 1)},
    };
    for (const auto& c : cases) {
        const DateTime parsed = DateTime::ParseExact(c.text, c.format, c.culture);
        EXPECT_EQ(parsed, c.expected) << c.text << " with " << c.format;
        EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified) << c.text;
    }
}

TEST_F(DateTimeTest, ParseExactRejectsMismatches) {
    const ParseCase cases[] = {
        {"2026-12-27", "yyyy/MM/dd", Inv(), {}},
        {"2026-13-01", "yyyy-MM-dd", Inv(), {}},
        {"2026-02-30", "yyyy-MM-dd", Inv(), {}},
        {"2026-12-27 ", "yyyy-MM-dd", Inv(), {}},
        {"26-12-27", "yyyy-MM-dd", Inv(), {}},
        {"2026-12-27 14:29", "yyyy-MM-dd HH:mm:ss", Inv(), {}},
        {"2026-12-27 24:00:00", "yyyy-MM-dd HH:mm:ss", Inv(), {}},
        {"2026/12/27 (月)", "yyyy/MM/dd (ddd)", Ja(), {}},
        {"13:00 AM", "HH:mm tt", Inv(), {}},
        {"2026-12-27 14:29:25", "yyyy-MM-dd HH:mm:ss.fff", Inv(), {}},
        {"", "yyyy", Inv(), {}},
        {"2026", "", Inv(), {}},
        {"2026", "q", Inv(), {}},
        {"Foo 27 2026", "MMM dd yyyy", Inv(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DateTime::ParseExact(c.text, c.format, c.culture), FormatException) << c.text << " / " << c.format;
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, c.culture).has_value()) << c.text;
    }
}

TEST_F(DateTimeTest, ParseExactFillsMissingDatePartsAndHandlesBlanks) {
    TestClock clock(DateTime(2026, 6, 30, 20, 0, 0).Ticks());  // 2026-07-01 05:00 at UTC+9
    EXPECT_EQ(DateTime::ParseExact("10:15", "HH:mm", Inv()), DateTime(2026, 7, 1, 10, 15, 0));
    EXPECT_EQ(DateTime::ParseExact("03", "MM", Inv()), DateTime(2026, 3, 1));
    EXPECT_THROW(DateTime::ParseExact(" 2026", "yyyy", Inv()), FormatException);
    EXPECT_EQ(DateTime::ParseExact(" 2026 ", "yyyy", Inv(), DateTimeStyles::AllowWhiteSpaces), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::ParseExact("2026-01-02   10", "yyyy-MM-dd HH", Inv(), DateTimeStyles::AllowInnerWhite),
              DateTime(2026, 1, 2, 10, 0, 0));
}

TEST_F(DateTimeTest, ParsedOffsetsFollowTheStyles) {
    const DateTime local = DateTime::ParseExact("2026-12-27T14:29:25+09:00", "yyyy-MM-ddTHH:mm:sszzz", Inv());
    EXPECT_EQ(local, DateTime(2026, 12, 27, 14, 29, 25));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);

    const DateTime utc = DateTime::ParseExact("2026-12-27T14:29:25+09:00", "yyyy-MM-ddTHH:mm:sszzz", Inv(),
                                              DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(utc, DateTime(2026, 12, 27, 5, 29, 25));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);

    const DateTime zulu = DateTime::ParseExact("2026-12-27T05:29:25Z", "yyyy-MM-ddTHH:mm:ssK", Inv(),
                                               DateTimeStyles::RoundtripKind);
    EXPECT_EQ(zulu, DateTime(2026, 12, 27, 5, 29, 25));
    EXPECT_EQ(zulu.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseExact("2026-12-27T05:29:25Z", "yyyy-MM-ddTHH:mm:ssK", Inv()),
              DateTime(2026, 12, 27, 14, 29, 25));

    const DateTime assumed = DateTime::ParseExact("2026-12-27 05:29", "yyyy-MM-dd HH:mm", Inv(),
                                                  DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(assumed.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(assumed, DateTime(2026, 12, 27, 5, 29, 0));
    EXPECT_EQ(DateTime::ParseExact("2026-12-27 14:29", "yyyy-MM-dd HH:mm", Inv(), DateTimeStyles::AssumeLocal).Kind(),
              DateTimeKind::Local);
    EXPECT_EQ(DateTime::ParseExact("2026-12-27 05:29:25Z", "u", Inv(), DateTimeStyles::AdjustToUniversal),
              DateTime(2026, 12, 27, 5, 29, 25));
}

TEST_F(DateTimeTest, ParseReadsIsoAndCulturePatterns) {
    const DateTime zulu = DateTime::Parse("2026-12-27T14:29:25Z");
    EXPECT_EQ(zulu, DateTime(2026, 12, 27, 23, 29, 25));
    EXPECT_EQ(zulu.Kind(), DateTimeKind::Local);
    const DateTime roundTrip = DateTime::Parse("2026-12-27T14:29:25Z", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(roundTrip, DateTime(2026, 12, 27, 14, 29, 25));
    EXPECT_EQ(roundTrip.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Parse("2026-12-27T14:29:25.1234567+09:00"),
              DateTime(2026, 12, 27, 14, 29, 25).AddTicks(1'234'567));
    EXPECT_EQ(DateTime::Parse("2026-12-27T14:29:25.123456789-01:00", DateTimeStyles::AdjustToUniversal),
              DateTime(2026, 12, 27, 15, 29, 25).AddTicks(1'234'567));
    EXPECT_EQ(DateTime::Parse("2026-12-27").Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime::Parse(" 2026-12-27 14:29 "), DateTime(2026, 12, 27, 14, 29, 0));
    EXPECT_EQ(DateTime::Parse("12/27/2026 2:29:05", Inv()), DateTime(2026, 12, 27, 2, 29, 5));
    EXPECT_EQ(DateTime::Parse("2026/12/27 9:05:00", Ja()), DateTime(2026, 12, 27, 9, 5, 0));
    EXPECT_EQ(DateTime::Parse("2026/1/2", Ja()), DateTime(2026, 1, 2));
    for (const char* bad : {"2026-12-27T25:00:00", "yesterday", "2026-12-27T14:29:25+15:00", "2026-12-27T", ""})
        EXPECT_THROW(DateTime::Parse(bad, Inv()), FormatException) << bad;
    EXPECT_FALSE(DateTime::TryParse("2026-02-29", Inv()).has_value());
}

TEST_F(DateTimeTest, LongDigitRunsNeitherOverflowNorWrap) {
    // Precision past a tick is read and dropped, however long the run.
    const DateTime expected = DateTime(2026, 12, 27, 14, 29, 25).AddTicks(1'234'567);
    EXPECT_EQ(DateTime::Parse("2026-12-27T14:29:25.1234567999999999999999999999"), expected);
    EXPECT_EQ(DateTime::Parse("2026-12-27T14:29:25.12345679999999999999999999999999999999999999999999999+00:00",
                              DateTimeStyles::AdjustToUniversal),
              expected);

    EXPECT_EQ(DateTime::ParseExact("0000000000000002026", "yyyyyyyyyyyyyyyyyyy", Inv()), DateTime(2026, 1, 1));
    const ParseCase tooLarge[] = {
        {"9999999999999999999", "yyyyyyyyyyyyyyyyyyy", Inv(), {}},
        {"99999999999999999999", "yyyyyyyyyyyyyyyyyyyy", Inv(), {}},
        // 2^32 + 2026: must not wrap round to 2026
        {"4294969322", "yyyyyyyyyy", Inv(), {}},
    };
    for (const auto& c : tooLarge) {
        EXPECT_THROW(DateTime::ParseExact(c.text, c.format, c.culture), FormatException) << c.text;
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, c.culture).has_value()) << c.text;
    }
}

TEST_F(DateTimeTest, FormattedValuesParseBack) {
    const DateTime value = DateTime(2026, 12, 27, 14, 29, 25).AddTicks(1'234'567);
    for (const char* format : {"o", "s", "yyyy/MM/dd HH:mm:ss.fffffff", "F", "G"}) {
        for (const CultureInfo* culture : {&Inv(), &Ja()}) {
            const std::string text = value.ToString(format, *culture);
            const DateTime parsed = DateTime::ParseExact(text, format, *culture);
            const bool keepsFraction = std::string_view(format) == "o" || std::string_view(format).size() > 1;
            EXPECT_EQ(parsed, keepsFraction ? value : DateTime(2026, 12, 27, 14, 29, 25)) << text;
        }
    }
}

}  // namespace

}  // namespace DateTimeTests
