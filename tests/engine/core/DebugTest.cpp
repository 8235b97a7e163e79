/*
 * Checks the process-wide log: which types pass the filter, what text and context an entry
 * carries, and where entries go when the handler is replaced, throws or logs again. An entry runs
 * from a Debug call through the enabled flag and the filter to the current handler. Many tests
 * read entries back from a LogCapture on the stack, which has to exist before the calls it should
 * see; tests of the default handler capture stderr instead. The settings belong to the whole
 * process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace {

using Testing::LogCapture;

constexpr LogType AllTypes[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception};

// Leaves the process-wide log as every other test expects it.
class DebugTest : public testing::Test {
protected:
    // Runs after the locals of the test body are gone, also when an ASSERT ended the body early,
    // so a handler that captured such locals by reference is removed before the next test logs.
    void TearDown() override {
        Debug::SetLogEnabled(true);
        Debug::SetFilterLogType(LogType::Log);
        Debug::ResetLogHandler();
    }

    // Gives a non-null address that is distinct per fixture. It points at an int, so the tests may
    // compare it but must never dereference it as an Object.
    const Object* FakeContext() const { return reinterpret_cast<const Object*>(&contextMarker); }

    int contextMarker = 0;
};

// Goes through the call of each type rather than Log(type, message), so the filter tests exercise
// those calls. For Exception the text is wrapped in a runtime_error and is logged with the type
// name in front, which is why callers count by type and don't compare text.
void LogOfType(LogType type, const std::string& message) {
    switch (type) {
        case LogType::Error: Debug::LogError(message); break;
        case LogType::Assert: Debug::LogAssert(message); break;
        case LogType::Warning: Debug::LogWarning(message); break;
        case LogType::Log: Debug::Log(message); break;
        case LogType::Exception: Debug::LogException(std::runtime_error(message)); break;
    }
}

// One filter setting with the full set of types that still get through; a type left out of the set
// is expected to be dropped.
struct FilterCase {
    LogType filter;
    std::set<LogType> delivered;
};

class DebugFilterTest : public DebugTest, public testing::WithParamInterface<FilterCase> {};

// Each type is logged once, so its count must be 1 or 0. With the filter at Warning, Log counts 0
// and the other four count 1. IsLogTypeAllowed has to agree with what was really delivered.
TEST_P(DebugFilterTest, DeliversTypesAtLeastAsSevereAsTheFilter) {
    const auto& c = GetParam();
    LogCapture capture;
    Debug::SetFilterLogType(c.filter);
    for (LogType type : AllTypes) {
        LogOfType(type, "entry");
        const bool expected = c.delivered.count(type) > 0;
        EXPECT_EQ(capture.Count(type), expected ? 1u : 0u) << Enums::ToString(type);
        EXPECT_EQ(Debug::IsLogTypeAllowed(type), expected) << Enums::ToString(type);
    }
}

// These three share one severity: a filter set to any of them lets through all three, but neither
// Warning nor Log.
const std::set<LogType> ErrorLevel = {LogType::Error, LogType::Assert, LogType::Exception};

// The last argument names each case after its filter. gtest needs these names to be unique and
// free of blanks and punctuation, so two cases with the same filter would clash.
INSTANTIATE_TEST_SUITE_P(
    Levels, DebugFilterTest,
    testing::Values(FilterCase{LogType::Error, ErrorLevel}, FilterCase{LogType::Assert, ErrorLevel},
                    FilterCase{LogType::Exception, ErrorLevel},
                    FilterCase{LogType::Warning, {LogType::Error, LogType::Assert, LogType::Exception, LogType::Warning}},
                    FilterCase{LogType::Log, {AllTypes[0], AllTypes[1], AllTypes[2], AllTypes[3], AllTypes[4]}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return Enums::ToString(info.param.filter); });

TEST_F(DebugTest, DisabledLogDropsEverything) {
    LogCapture capture;
    Debug::SetLogEnabled(false);
    for (LogType type : AllTypes) {
        LogOfType(type, "entry");
        EXPECT_FALSE(Debug::IsLogTypeAllowed(type));
    }
    // LogOfType passes an exception object, so the overload taking an exception_ptr is tried here
    // on its own.
    Debug::LogException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_FALSE(Debug::logEnabled());
}

TEST_F(DebugTest, EachCallLogsItsTypeWithMessageAndContext) {
    struct Call {
        // The pointer type picks the overload, as Debug::Log also has a form that takes a LogType
        // first. Default arguments don't carry over to function pointers, so the context is always
        // passed.
        void (*log)(const std::string&, const Object*);
        LogType type;
    };
    const Call calls[] = {{&Debug::Log, LogType::Log},
                          {&Debug::LogWarning, LogType::Warning},
                          {&Debug::LogError, LogType::Error},
                          {&Debug::LogAssert, LogType::Assert}};
    for (const auto& call : calls) {
        // A new capture for each call, so the first entry can only come from that call.
        LogCapture capture;
        call.log("hello", FakeContext());
        // ASSERT rather than EXPECT, because front() of an empty list is undefined.
        ASSERT_EQ(capture.Count(), 1u);
        const auto entry = capture.Entries().front();
        EXPECT_EQ(entry.type, call.type);
        EXPECT_EQ(entry.message, "hello");
        EXPECT_EQ(entry.context, FakeContext());
    }

    LogCapture capture;
    Debug::Log(LogType::Warning, "typed");
    Debug::Log("no context");
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
    EXPECT_EQ(entries[1].context, nullptr);
}

// The first two entries read as type name without namespace, colon, message. An int is no
// std::exception and has no message to show, so it gets a fixed text, and so does a null pointer.
TEST_F(DebugTest, ExceptionsLogTheirTypeNameAndMessage) {
    LogCapture capture;
    Debug::LogException(ArgumentNullException("value"), FakeContext());
    Debug::LogException(std::make_exception_ptr(std::out_of_range("index 3")));
    Debug::LogException(std::make_exception_ptr(7));
    Debug::LogException(std::exception_ptr());

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& entry : entries) EXPECT_EQ(entry.type, LogType::Exception);
    EXPECT_EQ(entries[0].message, "ArgumentNullException: Value cannot be null.");
    EXPECT_EQ(entries[0].context, FakeContext());
    EXPECT_EQ(entries[1].message, "out_of_range: index 3");
    EXPECT_EQ(entries[2].message, "Unknown exception");
    EXPECT_EQ(entries[3].message, "Null");
}

// No LogCapture here, as it would take the entries in place of the default handler. The whole
// output is compared, so a missing newline or an extra line fails too.
TEST_F(DebugTest, DefaultHandlerWritesOneLinePerEntryToStderr) {
    testing::internal::CaptureStderr();
    Debug::LogWarning("low disk");
    Debug::LogException(InvalidOperationException("bad state"));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "[Warning] low disk\n[Exception] InvalidOperationException: bad state\n");
}

TEST_F(DebugTest, ReplacedHandlerGetsEntriesUntilReset) {
    std::vector<std::string> seen;
    Debug::SetLogHandler([&](LogType, const std::string& message, const Object*) { seen.push_back(message); });
    testing::internal::CaptureStderr();
    Debug::Log("first");
    Debug::logHandler()(LogType::Log, "through the getter", nullptr);
    Debug::ResetLogHandler();
    Debug::Log("second");
    // A null handler selects the default one instead of silencing the log, so "third" still
    // reaches stderr.
    Debug::SetLogHandler(nullptr);
    Debug::Log("third");
    const std::string output = testing::internal::GetCapturedStderr();

    EXPECT_EQ(seen, (std::vector<std::string>{"first", "through the getter"}));
    EXPECT_EQ(output, "[Log] second\n[Log] third\n");
}

// The exception of the handler is reported on stderr together with the entry it failed to take, so
// the entry isn't lost. Only parts of the output are matched, which leaves the wording around them
// open.
TEST_F(DebugTest, ThrowingHandlerNeverReachesTheCaller) {
    Debug::SetLogHandler([](LogType, const std::string&, const Object*) { throw std::runtime_error("handler broke"); });
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Debug::LogError("original entry"));
    EXPECT_NO_THROW(Debug::LogException(std::runtime_error("inner")));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("runtime_error: handler broke"), std::string::npos) << output;
    EXPECT_NE(output.find("[Error] original entry"), std::string::npos) << output;
    EXPECT_NE(output.find("[Exception] runtime_error: inner"), std::string::npos) << output;
}

TEST_F(DebugTest, HandlerMayLogAndChangeSettingsAgain) {
    LogCapture capture;
    // Taken before the replacement below, which forwards to it so that the capture still records
    // entries.
    auto captureHandler = Debug::logHandler();
    Debug::SetLogHandler([&](LogType type, const std::string& message, const Object* context) {
        captureHandler(type, message, context);
        // Only "outer" logs again. The nested "inner" entry runs this same handler and skips the
        // branch, which ends the recursion after one level. The calls inside would deadlock if the
        // log held a plain mutex while running its handler.
        if (message == "outer") {
            Debug::LogWarning("inner");
            Debug::SetFilterLogType(Debug::filterLogType());
            Debug::logHandler();
        }
    });
    Debug::Log("outer");
    EXPECT_EQ(capture.Count(LogType::Log), 1u);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "inner"));
}

// Each entry makes the handler log another, so the test can only finish if the log bounds the
// nesting. It expects more than one handler call and then an "again: " entry on stderr, but
// doesn't fix the depth.
TEST_F(DebugTest, HandlerThatAlwaysLogsEndsOnStderr) {
    std::atomic<int> calls = 0;
    Debug::SetLogHandler([&](LogType, const std::string& message, const Object*) {
        ++calls;
        Debug::Log("again: " + message);
    });
    testing::internal::CaptureStderr();
    Debug::Log("start");
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_GT(calls.load(), 1);
    EXPECT_NE(output.find("again: "), std::string::npos);
}

TEST_F(DebugTest, ThreadsLogConcurrently) {
    LogCapture capture;
    constexpr int threads = 8;
    // Has to stay even: half of the 200 rounds log and half warn, which gives 8 * 200 / 2 = 800
    // entries of each type. A lost or doubled entry changes a count; the order between threads is
    // left open.
    constexpr int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                if (i % 2) Debug::Log("worker " + std::to_string(t));
                else Debug::LogWarning("worker " + std::to_string(t));
            }
        });
    // Joining makes the counts final, and destroying a thread that is still joinable would end the
    // process.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(capture.Count(LogType::Log), std::size_t{threads * perThread / 2});
    EXPECT_EQ(capture.Count(LogType::Warning), std::size_t{threads * perThread / 2});
}

// Captures nest like a stack: the inner one takes entries without passing them on, and its
// destructor puts the outer one back. Contains finds part of a message, as "inner" matches "to
// inner".
TEST_F(DebugTest, LogCaptureRestoresThePreviousHandler) {
    LogCapture outer;
    {
        LogCapture inner;
        Debug::Log("to inner");
        EXPECT_TRUE(inner.Contains("inner"));
        inner.Clear();
        EXPECT_EQ(inner.Count(), 0u);
    }
    Debug::Log("to outer");
    EXPECT_FALSE(outer.Contains("to inner"));
    EXPECT_TRUE(outer.Contains(LogType::Log, "to outer"));
    EXPECT_FALSE(outer.Contains(LogType::Error, "to outer"));
}

}  // namespace
}  // namespace Engine
