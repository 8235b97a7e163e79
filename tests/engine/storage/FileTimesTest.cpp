/*
 * Writes last-access times to real files and reads them back, checking precision, conversion to
 * UTC, an untouched modification time, and that a missing path gives a plain failure result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Paths.h"
#include "engine/core/TimeSpan.h"
#include "engine/storage/FileTimes.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class FileTimesTest : public testing::Test {
protected:
    fs::path MakeFile(const char* name) {
        const fs::path file = paths.root() / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test reads or sets its times.
        std::ofstream(file) << "x";
        return file;
    }
    ScopedPaths paths;
};

TEST_F(FileTimesTest, AccessTimeReadsBackAndLeavesTheModificationTime) {
    const fs::path file = MakeFile("a.bin");
    const auto modified = fs::last_write_time(file);
    // Before and after the epoch, with a fraction of a second that survives the round trip.
    for (const DateTime when : {DateTime(2020, 2, 29, 13, 45, 10, DateTimeKind::Utc).AddTicks(1234500),
                                DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc).AddTicks(5000000)}) {
        ASSERT_TRUE(FileTimes::SetLastAccessTimeUtc(file, when));
        const auto read = FileTimes::GetLastAccessTimeUtc(file);
        ASSERT_TRUE(read.has_value());
        // The second value lies half a second before the epoch, with 5000000 ticks of 100 ns added
        // to 23:59:59. Its seconds must round down to -1 with a positive fraction, or the value
        // comes back shifted.
        EXPECT_EQ(read->Ticks(), when.Ticks());
        EXPECT_EQ(read->Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(fs::last_write_time(file), modified);
}

TEST_F(FileTimesTest, LocalTimeIsConvertedToUtc) {
    const fs::path file = MakeFile("b.bin");
    const DateTime utc(2024, 6, 1, 0, 0, 0, DateTimeKind::Utc);
    ASSERT_TRUE(FileTimes::SetLastAccessTimeUtc(file, utc.ToLocalTime()));
    EXPECT_EQ(FileTimes::GetLastAccessTimeUtc(file)->Ticks(), utc.Ticks());
}

TEST_F(FileTimesTest, MissingFileHasNoTimeAndCannotBeSet) {
    const fs::path missing = paths.root() / "missing";
    EXPECT_FALSE(FileTimes::GetLastAccessTimeUtc(missing).has_value());
    // Failure is reported as false, not as an exception.
    EXPECT_FALSE(FileTimes::SetLastAccessTimeUtc(missing, DateTime::UnixEpoch));
    EXPECT_FALSE(fs::exists(missing)) << "setting a time creates nothing";
}

}  // namespace
}  // namespace Engine
