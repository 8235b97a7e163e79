/*
 * Follows each DecorationLogger call to its two destinations: the engine log, where LogCapture
 * collects the decorated entries, and a real file under the test folder, which receives the
 * undecorated text behind a time stamp. The clock is pinned, so whole file contents can be
 * compared exactly. Release mode, the silent setting and the current logger live in the static
 * R7Debug facade, so the fixture sets them before each test and puts release mode and the logger
 * back afterwards. The failure tests block the path with ordinary files and expect reports, not
 * exceptions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "framework/core/DecorationLogger.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/R7Debug.h"
#include "tests/support/LogCapture.h"

namespace Tests {
// Gives the logger a type with its own ToString inside a namespace; the logged name is expected to
// be "Point" without that namespace.
struct Point {
    int x;
    int y;
    std::string ToString() const { return Engine::Format("({0}, {1})", x, y); }
};
}  // namespace Tests

namespace Brivel {
namespace {

namespace fs = std::filesystem;
using Engine::LogType;
using Engine::Testing::LogCapture;

// A file that cannot be opened reads as an empty string, so a missing log shows up as a mismatch
// in the comparison, not as an error here.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// 15:07:09.045 in Tokyo, where the tests run.
constexpr std::int64_t AfternoonTicks() {
    // The first number is the tick count of the Unix epoch; the second is Unix time in
    // milliseconds, at 10000 ticks each.
    return 621355968000000000LL + (1767247629045LL * 10000LL);  // 2026-01-01 06:07:09.045 UTC
}

class DecorationLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        R7Debug::SetReleaseMode(false);
        R7Debug::Initialize(true);
    }
    // The facade outlives the fixture, so a test that leaves release mode on would silence the
    // tests that run after it.
    void TearDown() override {
        R7Debug::SetReleaseMode(false);
        R7Debug::SetLogger(DefaultLogger::Instance());
    }

    Engine::TestClock clock{AfternoonTicks()};
    Engine::ScopedPaths paths;
    // Must stay declared after paths: members are initialised in declaration order, and this one
    // reads from it.
    fs::path root = paths.root();
};

TEST_F(DecorationLoggerTest, DecoratesTheLogAndWritesThePlainTextWithALocalTimeStamp) {
    // Stops at once where local time is not nine hours ahead of UTC, because the stamps below
    // assume it. They use a 12-hour clock, so 15:07 is written as 03:07.
    ASSERT_EQ(Engine::DateTime::Now().Hour(), 15);
    const fs::path file = root / "logs" / "net" / "session.log";
    LogCapture capture;
    DecorationLogger logger("[nlog] {0}", file);
    EXPECT_TRUE(logger.output());
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));  // created by the first line

    logger.Log("abc");
    clock.AdvanceRealTime(1.5);
    logger.LogWarning("slow");
    logger.LogError("lost");
    logger.LogException(Engine::IOException("gone"));

    // The file is read while the logger still exists, so each line must have reached it by the
    // time the call returns. The clock moved 1.5 seconds after the first line, from 09.045 to
    // 10.545.
    EXPECT_EQ(ReadFile(file),
              "03:07:09.045 abc\n"
              "03:07:10.545 slow\n"
              "03:07:10.545 lost\n"
              "03:07:10.545 IOException: gone\n");
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[0].message, "[nlog] abc");
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[1].message, "<color=#ffff00>[warn]</color>: [nlog] slow");
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[2].message, "<color=#ff0000>[err]</color>: [nlog] lost");
    EXPECT_EQ(entries[3].type, LogType::Exception);
    // Exceptions reach the engine log without the decoration, unlike the three kinds above.
    EXPECT_EQ(entries[3].message, "IOException: gone");
}

TEST_F(DecorationLoggerTest, AppendsToAFileThatAlreadyHasLines) {
    const fs::path file = root / "old.log";
    std::ofstream(file) << "earlier\n";
    DecorationLogger("{0}", file).Log("later");
    EXPECT_EQ(ReadFile(file), "earlier\n03:07:09.045 later\n");
}

TEST_F(DecorationLoggerTest, WithoutAPathWritesNoFileAndMakesNoFolder) {
    LogCapture capture;
    DecorationLogger noPath("[nlog] {0}");
    // An empty path counts as no path. Both loggers still reach the engine log, hence the two
    // entries below.
    DecorationLogger emptyPath("[nlog] {0}", "");
    noPath.Log("a");
    emptyPath.Log("b");
    EXPECT_FALSE(noPath.output());
    EXPECT_FALSE(emptyPath.output());
    EXPECT_TRUE(fs::is_empty(root)) << "nothing may appear in the test folder";
    EXPECT_EQ(capture.Count(), 2u);
}

TEST_F(DecorationLoggerTest, ABareFileNameWritesBesideTheWorkingFolder) {
    const auto previous = fs::current_path();
    fs::current_path(root);
    {
        // A bare name has an empty parent path, so there is no folder to create, and output must
        // be on regardless.
        DecorationLogger logger("{0}", "bare.log");
        EXPECT_TRUE(logger.output());
        logger.Log("here");
    }
    // The working folder belongs to the whole process, so it is put back before the checks.
    fs::current_path(previous);
    EXPECT_EQ(ReadFile(root / "bare.log"), "03:07:09.045 here\n");
}

TEST_F(DecorationLoggerTest, LogsAValueAsItsTypeNameAndText) {
    LogCapture capture;
    DecorationLogger logger("<{0}>");
    logger.Log(Tests::Point{1, 2});
    logger.Log(42);
    logger.Log(2.5f);
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "<Point (1, 2)>");
    EXPECT_EQ(entries[1].message, "<Int32 42>");
    EXPECT_EQ(entries[2].message, "<Single 2.5>");
}

TEST_F(DecorationLoggerTest, FileProblemsAreReportedOnceAndNeverThrow) {
    // A regular file where the folder should be: neither the folder nor the log can be made.
    std::ofstream(root / "blocker") << "x";
    const fs::path file = root / "blocker" / "net.log";
    // Must exist before the logger is built, since the constructor already reports the folder it
    // cannot create.
    LogCapture capture;
    std::unique_ptr<DecorationLogger> logger;
    ASSERT_NO_THROW(logger = std::make_unique<DecorationLogger>("[nlog] {0}", file));
    EXPECT_NO_THROW(logger->Log("one"));
    EXPECT_NO_THROW(logger->LogError("two"));
    EXPECT_NO_THROW(logger->LogException(Engine::IOException("three")));

    // The failed writes of the three calls add no further reports, and the exception is counted
    // under its own type.
    EXPECT_EQ(capture.Count(LogType::Error), 2u);  // the report and "two"
    EXPECT_TRUE(capture.Contains(LogType::Error, "[DecorationLogger] Log file: cannot create the folder of"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "[nlog] one"));
    EXPECT_TRUE(capture.Contains(LogType::Exception, "IOException: three"));
}

TEST_F(DecorationLoggerTest, AFileThatComesBackIsWrittenAgainAndANewFailureIsReported) {
    const fs::path folder = root / "logs";
    const fs::path file = folder / "net.log";
    DecorationLogger logger("{0}", file);
    LogCapture capture;
    logger.Log("first");
    // Removing the folder also discards "first", and the plain file put in its place makes each
    // append fail. Two lost lines give a single report.
    fs::remove_all(folder);
    std::ofstream(folder) << "now a file";
    logger.Log("lost 1");
    logger.Log("lost 2");
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Error, "cannot append to"));

    fs::remove(folder);
    fs::create_directory(folder);
    logger.Log("back");
    // Lost lines are dropped, not kept for later. The successful write also re-arms the report, so
    // the next failure raises the count to 2.
    EXPECT_EQ(ReadFile(file), "03:07:09.045 back\n");
    fs::remove_all(folder);
    logger.Log("lost again");
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
}

TEST_F(DecorationLoggerTest, ABadDecorationStillLogsTheText) {
    LogCapture capture;
    // The decoration asks for argument 1 while only argument 0 is supplied. The engine log gets
    // the raw pattern with the error and the text; the file is unaffected because it never uses
    // the decoration.
    DecorationLogger logger("[nlog] {1}", root / "bad.log");
    EXPECT_NO_THROW(logger.Log("abc"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "[nlog] {1} (format error: FormatException"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "arguments: abc)"));
    EXPECT_EQ(ReadFile(root / "bad.log"), "03:07:09.045 abc\n");
}

TEST_F(DecorationLoggerTest, ReleaseModeWritesNoFileAndMakesNoFolder) {
    // Set before the constructor runs, which therefore neither turns output on nor creates the
    // logs folder.
    R7Debug::SetReleaseMode(true);
    LogCapture capture;
    DecorationLogger logger("[nlog] {0}", root / "logs" / "net.log");
    EXPECT_FALSE(logger.output());
    logger.Log("abc");
    logger.LogError("abc");
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(DecorationLoggerTest, SwitchingToReleaseModeStopsTheFileOfAnExistingLogger) {
    const fs::path file = root / "net.log";
    DecorationLogger logger("{0}", file);
    logger.Log("before");
    // The mode is consulted on each call, not just at construction, so a logger that already has a
    // file stops writing to it.
    R7Debug::SetReleaseMode(true);
    logger.Log("after");
    EXPECT_EQ(ReadFile(file), "03:07:09.045 before\n");
}

TEST_F(DecorationLoggerTest, SilentFacadeStillWritesTheFileOutsideReleaseMode) {
    // Silencing the facade stops only the engine log; the file depends on release mode, which
    // SetUp has turned off.
    R7Debug::Initialize(false);
    LogCapture capture;
    const fs::path file = root / "net.log";
    DecorationLogger("[nlog] {0}", file).Log("abc");
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(ReadFile(file), "03:07:09.045 abc\n");
}

}  // namespace
}  // namespace Brivel
