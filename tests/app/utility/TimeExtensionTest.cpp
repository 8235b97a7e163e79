/*
 * Checks the Japanese texts that TimeExtension makes from dates and durations, and its time-left
 * test. The fixture puts the process at UTC+9, sets a ja-JP culture and gives TimeUtility a server
 * time through SetNow, so what the texts call the present is the `now` of the test. Cases then
 * state their dates either as Tokyo wall-clock values built by Jst or as offsets from `now`. Zone
 * and server time are shared by the whole process, so they are set before each fixture test and
 * cleared after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"
#include "tests/support/CultureScope.h"

namespace Tamsine {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// A wall-clock time at UTC+9, as the UTC instant the server sends.
DateTime Jst(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    // The nine hours come off after construction, so the UTC date may be the day before: Jst(2024,
    // 5, 4, 0, 0) is 15:00 UTC on 3 May, while Jst(2024, 5, 3, 9, 5) is 00:05 UTC on the same day.
    return DateTime(year, month, day, hour, minute, second, ms, DateTimeKind::Utc) - TimeSpan(9, 0, 0);
}

TimeSpan Seconds(double value) { return TimeSpan::FromSeconds(value); }
TimeSpan Minutes(double value) { return TimeSpan::FromMinutes(value); }
TimeSpan Hours(double value) { return TimeSpan::FromHours(value); }

// The device sits at UTC+9 and the server clock stands still at `now`.
class TimeExtensionTest : public testing::Test {
protected:
    // The reset comes first so that no server time of an earlier test is left when SetNow signs in
    // again.
    void SetUp() override {
        TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", TimeSpan(9, 0, 0)));
        SetNow(Jst(2024, 5, 3, 9, 5));
    }
    void TearDown() override {
        TimeUtility::ResetAllForTesting();
        Engine::TimeZoneInfo::ClearCachedData();
    }

    // The instant goes through whole milliseconds on its way to TimeUtility, so it must not carry
    // a finer fraction or the check below fails. A failed ASSERT returns from this helper alone;
    // the calling test runs on.
    void SetNow(DateTime utc) {
        now = utc;
        TimeUtility::UpdateServerTime(TimeUtility::UtcDateTimeToServerTime(utc));
        ASSERT_EQ(TimeUtility::UtcNow(), utc);
    }

    // Culture and clock are members, so they are in place before SetUp runs and are still there
    // during TearDown.
    CultureScope culture{"ja-JP"};
    Engine::TestClock clock;
    // The instant of the last SetNow. It does not move when the clock is advanced.
    DateTime now;
};

// ---- fixed formats

TEST_F(TimeExtensionTest, FixedFormatsShowLocalTime) {
    // This is 00:05 UTC, so a text without the shift to local time would read 00:05. Hours and
    // minutes are padded to two digits, month and day are not.
    const DateTime date = Jst(2024, 5, 3, 9, 5);
    EXPECT_EQ(TimeExtension::FormatTime(date), "09:05");
    EXPECT_EQ(TimeExtension::FormatDateTime(date), "2024/5/3 09:05");
    EXPECT_EQ(TimeExtension::FormatDate(date), "2024/5/3");
    EXPECT_EQ(TimeExtension::FormatDateWithWeek(date), "2024/5/3 (金)");
    EXPECT_EQ(TimeExtension::FormatDateWithWeek(date, true), "2024/5/3 (金) 09:05");
    EXPECT_EQ(TimeExtension::ToJapaneseDayOfWeek(date), "金曜日");
}

TEST_F(TimeExtensionTest, FixedFormatsAcrossMidnightMonthAndYearEnds) {
    struct Case {
        DateTime date;
        const char* dateTime;
        const char* withWeek;
        const char* dayOfWeek;
    };
    // Each row sits next to a boundary where the UTC and the local date can differ. 00:30 on 1
    // March 2024 is still 29 February in UTC, so the row fails if the weekday or the date is taken
    // before the shift.
    const Case cases[] = {
        // 14:59:59 and 15:00 UTC fall on two local days.
        {Jst(2024, 5, 3, 23, 59, 59), "2024/5/3 23:59", "2024/5/3 (金)", "金曜日"},
        {Jst(2024, 5, 4, 0, 0), "2024/5/4 00:00", "2024/5/4 (土)", "土曜日"},
        {Jst(2024, 2, 29, 23, 30), "2024/2/29 23:30", "2024/2/29 (木)", "木曜日"},
        {Jst(2024, 3, 1, 0, 30), "2024/3/1 00:30", "2024/3/1 (金)", "金曜日"},
        {Jst(2024, 12, 31, 23, 59), "2024/12/31 23:59", "2024/12/31 (火)", "火曜日"},
        {Jst(2025, 1, 1, 0, 0), "2025/1/1 00:00", "2025/1/1 (水)", "水曜日"},
        {Jst(2024, 5, 5, 12, 0), "2024/5/5 12:00", "2024/5/5 (日)", "日曜日"},
        {Jst(2024, 5, 6, 12, 0), "2024/5/6 12:00", "2024/5/6 (月)", "月曜日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeExtension::FormatDateTime(c.date), c.dateTime);
        EXPECT_EQ(TimeExtension::FormatDateWithWeek(c.date), c.withWeek);
        EXPECT_EQ(TimeExtension::ToJapaneseDayOfWeek(c.date), c.dayOfWeek);
    }
}

TEST_F(TimeExtensionTest, ALocalDateIsUsedAsItStandsAndAnUnspecifiedOneAsUtc) {
    // Both values hold the same digits and differ in their kind: the local one keeps 09:05, the
    // unspecified one gains nine hours and reads 18:05.
    EXPECT_EQ(TimeExtension::FormatDateTime(DateTime(2024, 5, 3, 9, 5, 0, DateTimeKind::Local)), "2024/5/3 09:05");
    EXPECT_EQ(TimeExtension::FormatDateTime(DateTime(2024, 5, 3, 9, 5, 0, DateTimeKind::Unspecified)),
              "2024/5/3 18:05");
}

TEST_F(TimeExtensionTest, WeekdayNamesAreJapaneseWhateverTheCulture) {
    // This scope lies inside the fixture's ja-JP one and covers the rest of the test, so the
    // expected weekday cannot come from the current culture.
    const CultureScope english("en-US");
    const DateTime date = Jst(2024, 5, 3, 9, 5);
    EXPECT_EQ(TimeExtension::FormatDateWithWeek(date, true), "2024/5/3 (金) 09:05");
    EXPECT_EQ(TimeExtension::ToJapaneseDayOfWeek(date), "金曜日");
    EXPECT_EQ(TimeExtension::FormatDate(date), "2024/5/3");
    EXPECT_EQ(TimeExtension::FormatTime(date), "09:05");
}

// ---- relative texts

TEST_F(TimeExtensionTest, HowLongAgo) {
    struct Case {
        // Negative values lie in the past, positive ones in the future.
        TimeSpan fromNow;
        const char* text;
    };
    // Units are cut off, not rounded: 59 min 59 s ago is 59 minutes, 1 h 59 min ago is one hour.
    // The past shows at least one minute and stays in hours even at 72, while the future changes
    // to days, 49 hours giving 2. A date up to one second ahead still counts as past; 1.001 s is
    // the first row that reads as future.
    const Case cases[] = {
        {Seconds(-59), "1分前"},
        {Seconds(-60), "1分前"},
        {Minutes(-59) - Seconds(59), "59分前"},
        {Minutes(-61), "1時間前"},
        {Hours(-1) - Minutes(59), "1時間前"},
        {Hours(-72), "72時間前"},
        {TimeSpan::Zero, "1分前"},
        {Seconds(0.5), "1分前"},
        {Seconds(1), "1分前"},
        {Seconds(1.001), "1分未満後"},
        {Seconds(30), "1分未満後"},
        {Hours(2.5), "2時間後"},
        {Hours(49), "2日後"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeExtension::ToHowLongAgoString(now + c.fromNow), c.text) << c.fromNow.ToString();
}

TEST_F(TimeExtensionTest, RemainingTime) {
    struct Case {
        TimeSpan fromNow;
        const char* text;
    };
    // A larger unit starts only beyond its exact length: 60 minutes stay "60分" and one more second
    // makes "1時間"; 24 hours stay hours and one more second makes a day. Then the rest is cut off,
    // so 71 h 59 min is 2 days. A date 1 ms past gives zero seconds, but a date equal to now still
    // reads as under a minute.
    const Case cases[] = {
        {TimeSpan::FromMilliseconds(-1), "0秒"},
        {TimeSpan::Zero, "1分未満"},
        {Minutes(1), "1分未満"},
        {Seconds(61), "1分"},
        {Minutes(60), "60分"},
        {Minutes(60) + Seconds(1), "1時間"},
        {Hours(24), "24時間"},
        {Hours(24) + Seconds(1), "1日"},
        {Hours(71) + Minutes(59), "2日"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeExtension::ToRemainingTimeString(now + c.fromNow), c.text) << c.fromNow.ToString();
}

TEST_F(TimeExtensionTest, CalendarDaysAroundMidnightMonthAndYearEnds) {
    struct Case {
        DateTime now;
        DateTime date;
        const char* text;
    };
    // Past dates are counted by local calendar day, not by 24-hour spans: two minutes across
    // midnight are already yesterday. Any time on the current local day is today, even if it is
    // still to come. A date on a later local day gets the elapsed-time wording instead, so 20:00
    // to 10:00 the next morning is 14 hours, and 90 seconds across New Year are one minute.
    const Case cases[] = {
        {Jst(2024, 5, 3, 0, 1), Jst(2024, 5, 2, 23, 59), "昨日"},
        {Jst(2024, 5, 3, 23, 59), Jst(2024, 5, 3, 0, 0), "今日"},
        {Jst(2024, 5, 3, 10, 0), Jst(2024, 5, 3, 12, 0), "今日"},
        {Jst(2024, 5, 3, 0, 0), Jst(2024, 4, 30, 23, 59), "3日前"},
        {Jst(2024, 5, 3, 23, 0), Jst(2024, 5, 4, 0, 30), "1時間後"},
        {Jst(2024, 5, 3, 20, 0), Jst(2024, 5, 4, 10, 0), "14時間後"},
        // Both lie on 29 February in UTC, a day apart at UTC+9.
        {Jst(2024, 3, 1, 0, 10), Jst(2024, 2, 29, 23, 50), "昨日"},
        {Jst(2024, 3, 1, 0, 10), Jst(2024, 2, 28, 12, 0), "2日前"},
        {Jst(2025, 1, 1, 0, 0, 30), Jst(2024, 12, 31, 12, 0), "昨日"},
        {Jst(2025, 1, 1, 0, 0, 30), Jst(2024, 12, 29, 0, 0), "3日前"},
        {Jst(2024, 12, 31, 23, 59), Jst(2025, 1, 1, 0, 0, 30), "1分後"},
    };
    for (const auto& c : cases) {
        // The clock is set anew for each row, so the rows do not depend on their order.
        SetNow(c.now);
        EXPECT_EQ(TimeExtension::ToHowManyDaysAgo(c.date), c.text)
            << TimeExtension::FormatDateTime(c.date) << " seen at " << TimeExtension::FormatDateTime(c.now);
    }
}

TEST_F(TimeExtensionTest, Deadline) {
    struct Case {
        TimeSpan fromNow;
        bool isRemain;
        const char* text;
    };
    // Up to and including 24 hours the remaining time follows a prefix. Beyond that the deadline
    // itself is shown, unless isRemain asks for the remaining time: `now` is 09:05 on 3 May, so 24
    // h 1 min ahead reads 09:06 on 4 May. A passed deadline has no prefix.
    const Case cases[] = {
        {Seconds(-1), false, "0秒"},
        {Seconds(-1), true, "0秒"},
        {Hours(3), false, "あと3時間"},
        {Hours(24), false, "あと24時間"},
        {Hours(24) + Minutes(1), false, "2024/5/4 09:06まで"},
        {Hours(24) + Minutes(1), true, "あと1日"},
        {Seconds(20), false, "あと1分未満"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeExtension::ToRemainingTimeOverDayDateTimeString(now + c.fromNow, c.isRemain), c.text)
            << c.fromNow.ToString() << " isRemain " << c.isRemain;
}

TEST_F(TimeExtensionTest, DeadlineDateCrossesTheYearInLocalTime) {
    // The deadline is 36 hours ahead, which selects the date form. In UTC it is 15:00 on 31
    // December 2024, so the expected year 2025 shows that the local date is used.
    SetNow(Jst(2024, 12, 30, 12, 0));
    EXPECT_EQ(TimeExtension::ToRemainingTimeOverDayDateTimeString(Jst(2025, 1, 1, 0, 0)), "2025/1/1 00:00まで");
}

TEST_F(TimeExtensionTest, TimeLeftComparesWithTheServerTimeDirectly) {
    // The result is true when the date is no further ahead than the given span. Exactly one hour
    // passes for a span of one hour, a span one second shorter does not, and a past date passes
    // even with a zero span.
    EXPECT_TRUE(TimeExtension::IsTimeLeft(now + Hours(1), Hours(1)));
    EXPECT_FALSE(TimeExtension::IsTimeLeft(now + Hours(1), Hours(1) - Seconds(1)));
    EXPECT_TRUE(TimeExtension::IsTimeLeft(now - Hours(5), TimeSpan::Zero));
    // The ticks are compared as they stand: a local wall-clock value is nine hours ahead here.
    const DateTime localNow = DateTime::SpecifyKind(now + Hours(9), DateTimeKind::Local);
    // The gap is exactly nine hours, so a span of eight is too short and one of nine just reaches.
    // Had the kind been converted, the gap would be zero and both calls would return true.
    EXPECT_FALSE(TimeExtension::IsTimeLeft(localNow, Hours(8)));
    EXPECT_TRUE(TimeExtension::IsTimeLeft(localNow, Hours(9)));
}

TEST_F(TimeExtensionTest, RelativeTextsFollowTheServerClock) {
    // 2 h 30 min are left at first and 1 h 30 min after the advance, each cut down to whole hours.
    const DateTime date = now + Hours(2) + Minutes(30);
    EXPECT_EQ(TimeExtension::ToRemainingTimeString(date), "2時間");
    clock.AdvanceRealTime(3600);  // an hour of real time passes on the server clock
    EXPECT_EQ(TimeExtension::ToRemainingTimeString(date), "1時間");
    // `now` still holds the old instant, so one minute before it is 61 minutes ago.
    EXPECT_EQ(TimeExtension::ToHowLongAgoString(now - Minutes(1)), "1時間前");
}

// ---- durations

TEST(TimeExtensionTermTest, Durations) {
    struct Case {
        std::int64_t milliseconds;
        const char* text;
    };
    // Here too a unit starts one millisecond beyond its exact length: 86'400'000 ms read as 24
    // hours and 86'400'001 as one day. Exactly one minute gives zero minutes, as do zero and
    // negative lengths. The hour texts end without the suffix that days and minutes carry.
    const Case cases[] = {
        {90'000'000, "1日間"},  {86'400'000, "24時間"}, {86'400'001, "1日間"},   {172'800'001, "2日間"},
        {3'600'000, "60分間"},  {3'600'001, "1時間"},   {60'000, "0分間"},      {60'001, "1分間"},
        {0, "0分間"},           {-90'000'000, "0分間"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeExtension::ToTerm(c.milliseconds), c.text) << c.milliseconds;
        // The TimeSpan overload must give the same text as the millisecond one for the same
        // length.
        EXPECT_EQ(TimeExtension::ToTerm(TimeSpan(c.milliseconds * TimeSpan::TicksPerMillisecond)), c.text);
    }
    // Either extreme is too large to be held as ticks in 64 bits, and must throw rather than wrap
    // round to a plausible duration.
    EXPECT_THROW(TimeExtension::ToTerm(INT64_MAX), Engine::OverflowException);
    EXPECT_THROW(TimeExtension::ToTerm(INT64_MIN), Engine::OverflowException);
}

}  // namespace
}  // namespace Tamsine
