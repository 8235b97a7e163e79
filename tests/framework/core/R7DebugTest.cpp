/*
 * Checks the static logging facade R7Debug and the loggers it can forward to. One table of facade
 * calls with expected entries is run against the develop, default and silent loggers, and again in
 * release mode. Calls go from the facade to the current logger and on to the engine log, where
 * LogCapture collects type, message and context. Logger choice, release mode and engine filters
 * are global state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/DevelopLogger.h"
#include "framework/core/EmptyLogger.h"
#include "framework/core/R7Debug.h"
#include "tests/support/LogCapture.h"

namespace Brivel {
namespace {

using Engine::Debug;
using Engine::LogType;
using Engine::Testing::LogCapture;

// Coloured prefixes expected in front of error and warning messages, followed by a colon and a
// blank.
const std::string Err = "<color=#ff0000>[err]</color>";
const std::string Warn = "<color=#ffff00>[warn]</color>";

// A user type that is logged through its ToString method.
struct Sample {
    int x;
    std::string ToString() const { return "Sample(" + std::to_string(x) + ")"; }
};

// Every test starts from the engine's default logger with the engine log fully open, outside
// release mode, and leaves it so.
class R7DebugTest : public testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    // Runs both before and after a test, so settings left behind by a failed assertion do not leak
    // into the next one. It does not reset the log handler; a test that installs one has to do
    // that itself.
    static void Restore() {
        R7Debug::SetReleaseMode(false);
        R7Debug::SetLogger(DefaultLogger::Instance());
        Debug::SetLogEnabled(true);
        Debug::SetFilterLogType(LogType::Log);
    }

    // The address of marker serves purely as an identity to compare with the captured context. No
    // Engine::Object lives there, so nothing may dereference it.
    const Engine::Object* Context() const { return reinterpret_cast<const Engine::Object*>(&marker); }

    int marker = 0;
};

// One facade call and the entry it should produce. The message is the develop logger's wording,
// which the default logger's test adjusts.
struct FacadeCase {
    const char* name;
    std::function<void(const Engine::Object* context)> call;
    LogType type;
    std::string message;
    bool withContext;
};

// Formats use .NET-style placeholders: "{0}-{1:D3}" with "a" and 7 gives "a-007", as D3 pads to
// three digits, and true prints as "True". Exceptions are written as type name, colon and message,
// whether passed as an object or as an exception_ptr.
std::vector<FacadeCase> FacadeCases() {
    return {
        {"Log", [](auto) { R7Debug::Log("x"); }, LogType::Log, "x", false},
        {"LogWithContext", [](auto c) { R7Debug::Log("x", c); }, LogType::Log, "x", true},
        {"LogValue", [](auto) { R7Debug::Log(Sample{3}); }, LogType::Log, "Sample(3)", false},
        {"LogWarning", [](auto) { R7Debug::LogWarning("x"); }, LogType::Warning, Warn + ": x", false},
        {"LogWarningWithContext", [](auto c) { R7Debug::LogWarning("x", c); }, LogType::Warning, Warn + ": x", true},
        {"LogWarningFormat", [](auto) { R7Debug::LogWarningFormat("{0}-{1:D3}", "a", 7); }, LogType::Warning,
         Warn + ": a-007", false},
        {"LogWarningFormatWithContext", [](auto c) { R7Debug::LogWarningFormat(c, "{0}", 1.5); }, LogType::Warning,
         Warn + ": 1.5", true},
        {"LogError", [](auto) { R7Debug::LogError("x"); }, LogType::Error, Err + ": x", false},
        {"LogErrorWithContext", [](auto c) { R7Debug::LogError("x", c); }, LogType::Error, Err + ": x", true},
        {"LogErrorFormat", [](auto) { R7Debug::LogErrorFormat("n={0}", 42); }, LogType::Error, Err + ": n=42", false},
        {"LogErrorFormatWithContext", [](auto c) { R7Debug::LogErrorFormat(c, "{0}", true); }, LogType::Error,
         Err + ": True", true},
        {"LogFormat", [](auto) { R7Debug::LogFormat("{0}+{1}", 1, 2); }, LogType::Log, "1+2", false},
        // A format with a context is logged with an empty tag.
        {"LogFormatWithContext", [](auto c) { R7Debug::LogFormat(c, "{0}", "y"); }, LogType::Log, ": y", true},
        {"LogFormatOfKind", [](auto c) { R7Debug::LogFormat(LogType::Warning, c, "{0}", "y"); }, LogType::Warning,
         ": y", true},
        {"LogException", [](auto) { R7Debug::LogException(Engine::InvalidOperationException("boom")); },
         LogType::Exception, "InvalidOperationException: boom", false},
        {"LogExceptionWithContext",
         [](auto c) { R7Debug::LogException(std::make_exception_ptr(Engine::FormatException("bad")), c); },
         LogType::Exception, "FormatException: bad", true},
    };
}

TEST_F(R7DebugTest, ForwardingLoggerWritesEachCallAsOneEngineEntry) {
    R7Debug::Initialize(true);
    ASSERT_NE(dynamic_cast<DevelopLogger*>(R7Debug::Logger().get()), nullptr);
    for (const auto& c : FacadeCases()) {
        // A fresh capture for each case keeps the entry count at one.
        LogCapture capture;
        c.call(Context());
        const auto entries = capture.Entries();
        // Must be an ASSERT, because entries[0] is read next.
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].type, c.type) << c.name;
        EXPECT_EQ(entries[0].message, c.message) << c.name;
        EXPECT_EQ(entries[0].context, c.withContext ? Context() : nullptr) << c.name;
    }
}

TEST_F(R7DebugTest, DefaultLoggerShowsTheSameEntriesButFillsFormatsWithoutATag) {
    for (const auto& c : FacadeCases()) {
        LogCapture capture;
        c.call(Context());
        const auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].type, c.type) << c.name;
        // The default logger fills a format in without a tag.
        const bool untaggedFormat = c.message.rfind(": ", 0) == 0;
        // Cuts the two leading characters, so ": y" becomes "y". Messages with a coloured prefix
        // do not begin with a colon and are compared unchanged.
        EXPECT_EQ(entries[0].message, untaggedFormat ? c.message.substr(2) : c.message) << c.name;
    }
}

// EmptyLogger discards messages, yet its getters and setters still read and write the engine's
// global settings, as the second half shows in both directions.
TEST_F(R7DebugTest, SilentLoggerDropsEverythingButKeepsTheEngineSettings) {
    R7Debug::Initialize(false);
    auto logger = R7Debug::Logger();
    ASSERT_NE(dynamic_cast<EmptyLogger*>(logger.get()), nullptr);
    LogCapture capture;
    for (const auto& c : FacadeCases()) c.call(Context());
    EXPECT_EQ(capture.Count(), 0u);

    Debug::SetLogEnabled(false);
    EXPECT_FALSE(logger->logEnabled());
    logger->SetLogEnabled(true);
    EXPECT_TRUE(Debug::logEnabled());
    logger->SetFilterLogType(LogType::Warning);
    EXPECT_EQ(Debug::filterLogType(), LogType::Warning);
    // The filter admits the chosen type and more severe ones: with Warning set, Log is refused and
    // Error passes.
    EXPECT_FALSE(logger->IsLogTypeAllowed(LogType::Log));
    EXPECT_TRUE(logger->IsLogTypeAllowed(LogType::Error));
}

TEST_F(R7DebugTest, ForwardingLoggerSettingsAreTheEngineSettings) {
    R7Debug::Initialize(true);
    auto logger = R7Debug::Logger();
    std::vector<std::string> seen;
    logger->SetLogHandler([&](LogType, const std::string& message, const Engine::Object*) { seen.push_back(message); });
    R7Debug::Log("through the handler");
    // The handler refers to the local vector seen, so it has to be removed before this test ends.
    // It also has to go before the capture below starts.
    Debug::ResetLogHandler();
    EXPECT_EQ(seen, std::vector<std::string>{"through the handler"});

    LogCapture capture;
    logger->SetFilterLogType(LogType::Warning);
    EXPECT_EQ(Debug::filterLogType(), LogType::Warning);
    R7Debug::Log("dropped");
    R7Debug::LogFormat("{0}", "dropped too");
    R7Debug::LogWarning("kept");
    // Log and LogFormat both write type Log, which is below the Warning filter, so one of the
    // three calls gets through.
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "kept"));
}

// Logging must not throw because of a bad format string or a failing ToString. The develop logger
// turns such a failure into a log entry that describes it.
TEST_F(R7DebugTest, BadFormatsNeverReachTheCaller) {
    struct Throws {
        std::string ToString() const { throw std::runtime_error("no text"); }
    };
    for (bool develop : {true, false}) {
        R7Debug::Initialize(develop);
        LogCapture capture;
        // Asks for argument 1 when just argument 0 is given. The next two calls use an unknown
        // format specifier and an unclosed brace.
        EXPECT_NO_THROW(R7Debug::LogErrorFormat("count {1}", 5));
        EXPECT_NO_THROW(R7Debug::LogWarningFormat("{0:Q}", 5));
        EXPECT_NO_THROW(R7Debug::LogFormat("open {0", "x"));
        // The cast gives the null context its pointer type, which selects the overload taking a
        // context first. The empty tag expected in entries[3] confirms it.
        EXPECT_NO_THROW(R7Debug::LogFormat(static_cast<const Engine::Object*>(nullptr), "{2}", 1));
        EXPECT_NO_THROW(R7Debug::Log(Throws{}));
        EXPECT_NO_THROW(R7Debug::LogErrorFormat("{0}", Throws{}));
        if (!develop) {
            // The silent logger must swallow bad input without an exception and without an entry.
            EXPECT_EQ(capture.Count(), 0u);
            continue;
        }
        const auto entries = capture.Entries();
        // Six calls give six entries in call order; the ASSERT guards the indexes up to 5 used
        // below.
        ASSERT_EQ(entries.size(), 6u);
        // The entry keeps the format, says what went wrong and keeps the arguments it could print.
        EXPECT_EQ(entries[0].type, LogType::Error);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(entries[0].message.rfind(Err + ": count {1} (format error: FormatException: ", 0), 0u)
            << entries[0].message;
        EXPECT_NE(entries[0].message.find("arguments: 5)"), std::string::npos) << entries[0].message;
        EXPECT_NE(entries[1].message.find("{0:Q} (format error: FormatException"), std::string::npos);
        EXPECT_NE(entries[2].message.find("open {0 (format error"), std::string::npos);
        EXPECT_EQ(entries[3].message.rfind(": {2} (format error", 0), 0u) << entries[3].message;
        EXPECT_NE(entries[4].message.find("unprintable value: runtime_error: no text"), std::string::npos)
            << entries[4].message;
        // The argument's ToString throws again when the arguments are listed, so a question mark
        // stands in for it.
        EXPECT_NE(entries[5].message.find("runtime_error: no text; arguments: ?)"), std::string::npos)
            << entries[5].message;
    }
}

TEST_F(R7DebugTest, ReplacingTheLoggerRoutesLaterCallsAndRejectsNull) {
    auto recorder = std::make_shared<EmptyLogger>();
    R7Debug::SetLogger(recorder);
    EXPECT_EQ(R7Debug::Logger(), recorder);
    // The rejected null must leave the previous logger in place, as the next line checks.
    EXPECT_THROW(R7Debug::SetLogger(nullptr), Engine::ArgumentNullException);
    EXPECT_EQ(R7Debug::Logger(), recorder);
}

TEST_F(R7DebugTest, ReleaseModeSilencesTheFacadeWhateverInitializeIsTold) {
    R7Debug::Initialize(true);
    // Replaces the develop logger at once, without another Initialize.
    R7Debug::SetReleaseMode(true);
    EXPECT_TRUE(R7Debug::ReleaseMode());
    EXPECT_NE(dynamic_cast<EmptyLogger*>(R7Debug::Logger().get()), nullptr);

    // While release mode is on, asking for the develop logger still yields the silent one.
    R7Debug::Initialize(true);
    EXPECT_NE(dynamic_cast<EmptyLogger*>(R7Debug::Logger().get()), nullptr);
    LogCapture capture;
    for (const auto& c : FacadeCases()) c.call(Context());
    EXPECT_EQ(capture.Count(), 0u);

    R7Debug::SetReleaseMode(false);
    // With release mode off, Initialize takes effect again. The capture is still the one from
    // above, so its count goes from 0 to 1.
    R7Debug::Initialize(true);
    R7Debug::LogError("x");
    EXPECT_EQ(capture.Count(), 1u);
}

}  // namespace
}  // namespace Brivel
