/*
 * Checks zone lookup and the conversions between UTC instants and wall-clock times, using Tokyo,
 * which has no daylight saving here, and New York, which has. The local zone is process-wide
 * state: the fixture sets it to Tokyo before each test and clears it afterwards, and a test that
 * needs another zone replaces it in between. DateTime equality ignores the kind, since a Local
 * result compares equal to an Unspecified expectation, so kinds get assertions of their own. The
 * last test swaps the local zone while other threads read it.
 */
#include "engine/core/TimeZoneInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/core/CultureInfo.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "tests/engine/core/TimePrinters.h"

namespace {

using namespace Engine;

TimeZoneInfo Tokyo() { return TimeZoneInfo::FindSystemTimeZoneById("Asia/Tokyo"); }
TimeZoneInfo NewYork() { return TimeZoneInfo::FindSystemTimeZoneById("America/New_York"); }

// The kind is the only difference between these two helpers, and the conversions depend on it: Utc
// marks an instant, while Wall leaves the kind Unspecified so that the called method decides which
// zone the clock reading belongs to.
DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }
DateTime Wall(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime(y, mo, d, h, mi, s); }

class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override { TimeZoneInfo::SetLocal(Tokyo()); }
    // Drops the zone a test has set, so that it cannot leak into code that runs later in the same
    // process.
    void TearDown() override { TimeZoneInfo::ClearCachedData(); }
};

TEST_F(TimeZoneTest, SystemZonesFixedZonesAndUtc) {
    const TimeZoneInfo tokyo = Tokyo();
    EXPECT_EQ(tokyo.Id(), "Asia/Tokyo");
    EXPECT_EQ(tokyo.BaseUtcOffset(), TimeSpan(9, 0, 0));
    EXPECT_FALSE(tokyo.SupportsDaylightSavingTime());
    EXPECT_TRUE(NewYork().SupportsDaylightSavingTime());
    // The base offset is the standard one, -5, even though summer dates in this zone use -4.
    EXPECT_EQ(NewYork().BaseUtcOffset(), TimeSpan(-5, 0, 0));

    const TimeZoneInfo india = TimeZoneInfo::CreateCustomTimeZone("Test/India", TimeSpan(5, 30, 0));
    EXPECT_EQ(india.Id(), "Test/India");
    EXPECT_EQ(india.GetUtcOffset(Utc(2026, 7, 1, 0, 0)), TimeSpan(5, 30, 0));
    // 20:00 plus 5:30 is 25:30, so the result lands at 01:30 on the following day.
    EXPECT_EQ(TimeZoneInfo::ConvertTimeFromUtc(Utc(2026, 1, 1, 20, 0), india), Wall(2026, 1, 2, 1, 30));

    EXPECT_EQ(TimeZoneInfo::Utc().Id(), "UTC");
    EXPECT_EQ(TimeZoneInfo::Utc().GetUtcOffset(Utc(2026, 1, 1, 0, 0)), TimeSpan::Zero);
    EXPECT_EQ(TimeZoneInfo::FindSystemTimeZoneById("UTC"), TimeZoneInfo::Utc());

    const TimeZoneInfo copy = tokyo;
    EXPECT_EQ(copy, tokyo);
    // Equality holds between separate lookups of the same id, not just between copies. Conversions
    // rely on this when they decide whether a target is the local zone.
    EXPECT_EQ(Tokyo(), tokyo);
    EXPECT_FALSE(NewYork() == tokyo);
}

TEST_F(TimeZoneTest, BadIdsAndOffsetsThrow) {
    EXPECT_THROW(TimeZoneInfo::FindSystemTimeZoneById("Nowhere/City"), TimeZoneNotFoundException);
    EXPECT_THROW(TimeZoneInfo::FindSystemTimeZoneById(""), TimeZoneNotFoundException);
    EXPECT_THROW(TimeZoneInfo::CreateCustomTimeZone("", TimeSpan(1, 0, 0)), ArgumentException);
    // An offset of 30 seconds is refused because it is not a whole number of minutes; the 15 hours
    // below are refused as too large.
    EXPECT_THROW(TimeZoneInfo::CreateCustomTimeZone("x", TimeSpan(0, 0, 30)), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeZoneInfo::CreateCustomTimeZone("x", TimeSpan(15, 0, 0)), ArgumentOutOfRangeException);
}

TEST_F(TimeZoneTest, LocalComesFromTheEnvironmentUntilSet) {
    // The test runner sets TZ to Asia/Tokyo.
    TimeZoneInfo::ClearCachedData();
    // The fixture has already set Tokyo, so without the clearing call above this check would pass
    // without the environment being consulted.
    EXPECT_EQ(TimeZoneInfo::Local().Id(), "Asia/Tokyo");
    TimeZoneInfo::SetLocal(NewYork());
    EXPECT_EQ(TimeZoneInfo::Local().Id(), "America/New_York");
    EXPECT_EQ(Utc(2026, 1, 15, 12, 0).ToLocalTime(), Wall(2026, 1, 15, 7, 0));
}

struct LocalCase {
    DateTime utc;
    DateTime local;
};

TEST_F(TimeZoneTest, ToLocalTimeAtUtcPlusNineAroundMidnight) {
    // The first two rows are one second apart: 14:59:59 plus nine hours is 23:59:59, and the next
    // second carries into a new day, month and year. The 2024 row must land on the leap day rather
    // than on 1 March.
    const LocalCase cases[] = {
        {Utc(2026, 12, 31, 14, 59, 59), Wall(2026, 12, 31, 23, 59, 59)},
        {Utc(2026, 12, 31, 15, 0, 0), Wall(2027, 1, 1, 0, 0, 0)},
        {Utc(2024, 2, 28, 15, 0, 0), Wall(2024, 2, 29, 0, 0, 0)},
        {Utc(2026, 1, 1, 0, 0, 0), Wall(2026, 1, 1, 9, 0, 0)},
    };
    for (const auto& c : cases) {
        const DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.ToUniversalTime(), c.utc);
        EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
        EXPECT_EQ(local.ToLocalTime(), local);  // already local
    }
    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime.
    EXPECT_EQ(Wall(2026, 1, 1, 0, 0).ToLocalTime(), Wall(2026, 1, 1, 9, 0));
    EXPECT_EQ(Wall(2026, 1, 1, 9, 0).ToUniversalTime(), Utc(2026, 1, 1, 0, 0));
    // The calendar's ends clamp instead of failing.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
    // Each end is tested in the direction that overflows: adding nine hours passes MaxValue, and
    // subtracting nine hours falls below MinValue.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
}

struct OffsetCase {
    DateTime utc;
    TimeSpan offset;
    DateTime wall;
};

TEST_F(TimeZoneTest, NewYorkAcrossBothTransitions) {
    const TimeZoneInfo ny = NewYork();
    // At 07:00 UTC on 8 March the wall clock jumps from 01:59:59 to 03:00:00. On 1 November, 05:30
    // and 06:30 UTC both show 01:30 and differ only in offset, -4 and then -5.
    const OffsetCase cases[] = {
        {Utc(2026, 3, 8, 6, 59, 59), TimeSpan(-5, 0, 0), Wall(2026, 3, 8, 1, 59, 59)},
        {Utc(2026, 3, 8, 7, 0, 0), TimeSpan(-4, 0, 0), Wall(2026, 3, 8, 3, 0, 0)},
        {Utc(2026, 11, 1, 5, 30, 0), TimeSpan(-4, 0, 0), Wall(2026, 11, 1, 1, 30, 0)},
        {Utc(2026, 11, 1, 6, 30, 0), TimeSpan(-5, 0, 0), Wall(2026, 11, 1, 1, 30, 0)},
        {Utc(2026, 7, 4, 16, 0, 0), TimeSpan(-4, 0, 0), Wall(2026, 7, 4, 12, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ny.GetUtcOffset(c.utc), c.offset) << c.utc.ToString("o");
        const DateTime wall = TimeZoneInfo::ConvertTimeFromUtc(c.utc, ny);
        EXPECT_EQ(wall, c.wall);
        // New York is neither UTC nor the current local zone, which is Tokyo, so the result has no
        // more specific kind to carry.
        EXPECT_EQ(wall.Kind(), DateTimeKind::Unspecified);
    }
    // 01:30 on the fall-back day happens twice; it reads as standard time.
    EXPECT_EQ(TimeZoneInfo::ConvertTimeToUtc(Wall(2026, 11, 1, 1, 30), ny), Utc(2026, 11, 1, 6, 30));
    // Going through wall time therefore loses information: 05:30 UTC becomes 01:30, which converts
    // back to 06:30 UTC.
    EXPECT_EQ(ny.GetUtcOffset(Wall(2026, 11, 1, 1, 30)), TimeSpan(-5, 0, 0));
    // 02:30 on the spring-forward day never happens.
    EXPECT_TRUE(ny.IsInvalidTime(Wall(2026, 3, 8, 2, 30)));
    EXPECT_FALSE(ny.IsInvalidTime(Wall(2026, 3, 8, 3, 30)));
    EXPECT_THROW(TimeZoneInfo::ConvertTimeToUtc(Wall(2026, 3, 8, 2, 30), ny), ArgumentException);
    // The offset query tolerates the skipped time that the conversion above rejects, and answers
    // with standard time.
    EXPECT_EQ(ny.GetUtcOffset(Wall(2026, 3, 8, 2, 30)), TimeSpan(-5, 0, 0));
}

TEST_F(TimeZoneTest, LocalTimeInADaylightSavingZone) {
    TimeZoneInfo::SetLocal(NewYork());
    // Noon UTC gives 08:00 on the day of the change and 07:00 the day before, so the offset has to
    // come from the date being converted.
    EXPECT_EQ(Utc(2026, 3, 8, 12, 0).ToLocalTime(), Wall(2026, 3, 8, 8, 0));
    EXPECT_EQ(Utc(2026, 3, 7, 12, 0).ToLocalTime(), Wall(2026, 3, 7, 7, 0));
    // ToUniversalTime never fails: a skipped time takes the standard offset.
    EXPECT_EQ(DateTime::SpecifyKind(Wall(2026, 3, 8, 2, 30), DateTimeKind::Local).ToUniversalTime(),
              Utc(2026, 3, 8, 7, 30));
    // A Local DateTime takes its offset from the local zone in force on that date, hence -4 in
    // July; the "zzz" format below must agree.
    EXPECT_EQ(DateTimeOffset(DateTime(2026, 7, 4, 12, 0, 0, DateTimeKind::Local)).Offset(), TimeSpan(-4, 0, 0));
    EXPECT_EQ(DateTime(2026, 7, 4, 12, 0, 0, DateTimeKind::Local).ToString("zzz", CultureInfo::InvariantCulture()),
              "-04:00");
}

TEST_F(TimeZoneTest, ConversionsCheckKindsAndPickTheResultKind) {
    const TimeZoneInfo ny = NewYork();
    const DateTime utc = Utc(2026, 1, 15, 12, 0);
    // 21:00 in Tokyo is the same instant as 12:00 UTC, so both values should convert to the same
    // results.
    const DateTime local = DateTime::SpecifyKind(Wall(2026, 1, 15, 21, 0), DateTimeKind::Local);

    EXPECT_EQ(TimeZoneInfo::ConvertTime(utc, Tokyo()), Wall(2026, 1, 15, 21, 0));
    EXPECT_EQ(TimeZoneInfo::ConvertTime(utc, TimeZoneInfo::Local()).Kind(), DateTimeKind::Local);
    EXPECT_EQ(TimeZoneInfo::ConvertTime(local, TimeZoneInfo::Utc()).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeZoneInfo::ConvertTime(local, ny), Wall(2026, 1, 15, 7, 0));
    // The target zone decides the kind of the result: Local for a zone equal to the local one, Utc
    // for UTC, Unspecified otherwise.
    EXPECT_EQ(TimeZoneInfo::ConvertTime(Wall(2026, 1, 15, 7, 0), ny, Tokyo()).Kind(), DateTimeKind::Local);
    EXPECT_EQ(TimeZoneInfo::ConvertTimeToUtc(local), utc);
    EXPECT_EQ(TimeZoneInfo::ConvertTimeToUtc(utc), utc);
    // An Unspecified input is accepted here and read as UTC.
    EXPECT_EQ(TimeZoneInfo::ConvertTimeFromUtc(Wall(2026, 1, 15, 12, 0), ny), Wall(2026, 1, 15, 7, 0));

    // These three calls fail because the kind contradicts the source zone: Local given as UTC, Utc
    // given as New York time, and Local given as New York time while the local zone is Tokyo.
    EXPECT_THROW(TimeZoneInfo::ConvertTimeFromUtc(local, ny), ArgumentException);
    EXPECT_THROW(TimeZoneInfo::ConvertTimeToUtc(utc, ny), ArgumentException);
    EXPECT_THROW(TimeZoneInfo::ConvertTime(local, ny, Tokyo()), ArgumentException);

    // Converting a DateTimeOffset keeps the instant and changes the offset, so no kind rules
    // apply.
    const DateTimeOffset inNewYork = TimeZoneInfo::ConvertTime(DateTimeOffset(utc), ny);
    EXPECT_EQ(inNewYork.Offset(), TimeSpan(-5, 0, 0));
    EXPECT_EQ(inNewYork.DateTime(), Wall(2026, 1, 15, 7, 0));
    EXPECT_EQ(inNewYork.ToLocalTime().Offset(), TimeSpan(9, 0, 0));
}

TEST_F(TimeZoneTest, LocalMayBeReadAndReplacedFromSeveralThreads) {
    const TimeZoneInfo zones[] = {Tokyo(), NewYork()};
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const TimeSpan offset = TimeZoneInfo::Local().GetUtcOffset(Utc(2026, 1, 15, 12, 0));
                // A reader may see either zone but nothing else: in January the offsets are +9 and
                // -5. Mismatches are counted atomically and asserted once on the main thread.
                if (offset != TimeSpan(9, 0, 0) && offset != TimeSpan(-5, 0, 0)) ++unexpected;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) TimeZoneInfo::SetLocal(zones[i % 2]);
    stop = true;
    // The readers capture locals by reference, and destroying a thread that is still joinable
    // terminates the process, so they are joined before the count is read.
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
