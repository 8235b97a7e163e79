/*
 * Tests the recorders that take the place of the analytics and attribution services, and the
 * dependency check of ClientPackage. The recorders write one JSON object per line to a file in the
 * background, so the tests wait for both to be idle before reading. Analytics calls need
 * ClientPackage::DefaultInstance first, and attribution calls need a Start. Dependency checks are
 * tasks that complete on a later frame, with an answer taken from a test hook or from settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/ClientPackage.h"

namespace Engine::Platform {
namespace {

namespace fs = std::filesystem;

class StandInRecordersTest : public testing::Test {
protected:
    std::vector<nlohmann::json> Records(const fs::path& file) {
        // Writing goes on after the calls return, so reading at once could miss records or catch
        // half a line. The clock is pumped until both clients report idle.
        EXPECT_TRUE(clock.PumpUntil([] { return AnalyticsClient::IsIdle() && AttributionClient::IsIdle(); }));
        std::vector<nlohmann::json> records;
        std::ifstream in(file);
        // Each line is parsed by itself, so a torn or merged line throws here and fails the test.
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    ScopedPaths paths;
    TestClock clock;
};

TEST_F(StandInRecordersTest, AnalyticsRecordsEachCallOnceThePackageIsUp) {
    // Before the package is up the call throws and leaves nothing behind; "early" is absent from
    // the records compared below.
    EXPECT_THROW(AnalyticsClient::LogEvent("early"), InvalidOperationException);
    ClientPackage::DefaultInstance();

    AnalyticsClient::LogEvent("first");
    AnalyticsClient::SetUserId("m1");
    AnalyticsClient::LogEvent("second", "second", "v");
    // A vector and not a map, because the name "b" occurs twice and both values must be recorded.
    const std::vector<AnalyticsParameter> parameters{{"b", "2"}, {"a", "1"}, {"b", "3"}};
    AnalyticsClient::LogEvent("third", parameters);
    // These names break one rule each: empty, starting with a digit, containing a space, and too
    // long at 42 characters.
    for (const char* bad : {"", "9lives", "has space", "way_too_long_for_an_analytics_event_name_x"})
        EXPECT_THROW(AnalyticsClient::LogEvent(bad), ArgumentException) << bad;

    const auto records = Records(AnalyticsClient::RecordFile());
    // Three events and one user id make four; neither the early event nor the four bad names
    // reached the file.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], nlohmann::json::parse(R"({"call":"logEvent","event":"first","parameters":[]})"));
    EXPECT_EQ(records[1], nlohmann::json::parse(R"({"call":"setUserId","userId":"m1"})"));
    // The user id is attached to events logged after SetUserId, so "first" has none and "second"
    // carries m1. JSON objects compare without regard to member order, while the parameters array
    // must match in order.
    EXPECT_EQ(records[2], nlohmann::json::parse(
                              R"({"call":"logEvent","event":"second","parameters":[{"name":"second","value":"v"}],"userId":"m1"})"));
    // Parameters keep their order and repeats.
    EXPECT_EQ(records[3]["parameters"], nlohmann::json::parse(
                                            R"([{"name":"b","value":"2"},{"name":"a","value":"1"},{"name":"b","value":"3"}])"));
    struct stat info {};
    ASSERT_EQ(::stat(AnalyticsClient::RecordFile().c_str(), &info), 0);
    // Only the owner may read or write the record file, since it holds user ids and event values.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StandInRecordersTest, AttributionRecordsItsStartEventsAndPushToken) {
    EXPECT_THROW(AttributionClient::TrackEvent(AttributionEvent("abc123")), InvalidOperationException);
    // A default configuration is refused, and the refusal must not leave the client half started,
    // as the next line checks.
    EXPECT_THROW(AttributionClient::Start(AttributionConfig{}), ArgumentException);
    EXPECT_FALSE(AttributionClient::IsStarted());

    AttributionClient::Start(AttributionConfig{"app123456789", AttributionEnvironment::Production, AttributionLogLevel::Suppress, true});
    AttributionEvent event("abc123");
    event.AddCallbackParameter("mid", "m1");
    event.AddCallbackParameter("value", "v");
    AttributionClient::TrackEvent(event);
    AttributionClient::SetPushToken("push");

    const auto records = Records(AttributionClient::RecordFile());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], nlohmann::json::parse(R"({"call":"start","appToken":"app123456789","environment":"production",
                                                   "logLevel":"suppress","adServices":true})"));
    // The event's record repeats the environment and log level given to Start, so a line can be
    // read without looking back at the first one.
    EXPECT_EQ(records[1], nlohmann::json::parse(R"({"call":"trackEvent","eventToken":"abc123",
                                                   "callbackParameters":{"mid":"m1","value":"v"},
                                                   "environment":"production","logLevel":"suppress"})"));
    EXPECT_EQ(records[2], nlohmann::json::parse(R"({"call":"setPushToken","pushToken":"push"})"));
}

TEST_F(StandInRecordersTest, ManyRecordsArriveWholeAndInOrder) {
    ClientPackage::DefaultInstance();
    constexpr int count = 500;
    // Each value is its index followed by 300 filler characters, so the file passes 150,000 bytes.
    // That is enough to expose lines that are cut or swapped when many records are queued in one
    // frame.
    for (int i = 0; i < count; ++i) AnalyticsClient::LogEvent("e", "i", std::to_string(i) + std::string(300, 'x'));
    const auto records = Records(AnalyticsClient::RecordFile());
    ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(records[i]["parameters"][0]["value"], std::to_string(i) + std::string(300, 'x'));
}

TEST_F(StandInRecordersTest, ALinkInTheFilesPlaceIsRefused) {
    ClientPackage::DefaultInstance();
    const fs::path elsewhere = paths.root() / "elsewhere.jsonl";
    std::ofstream(elsewhere) << "";
    // The symlink call does not create parent folders, and no record has been written yet that
    // would have made them.
    fs::create_directories(AnalyticsClient::RecordFile().parent_path());
    fs::create_symlink(elsewhere, AnalyticsClient::RecordFile());
    // The caller sees no exception: the refusal happens while writing, so a record that cannot be
    // stored is dropped and the client still becomes idle.
    AnalyticsClient::LogEvent("redirected");
    EXPECT_TRUE(clock.PumpUntil([] { return AnalyticsClient::IsIdle(); }));
    // The link's target must stay empty, which shows that the write did not follow the link.
    EXPECT_EQ(fs::file_size(elsewhere), 0u);
}

TEST_F(StandInRecordersTest, TheDependencyCheckAnswersAFrameLater) {
    using Answer = ClientPackage::DependencyAnswer;
    auto available = ClientPackage::CheckAndFixDependenciesAsync();
    EXPECT_FALSE(available.IsCompleted());
    clock.Advance();
    ASSERT_TRUE(available.IsCompleted());
    EXPECT_EQ(available.Result(), DependencyStatus::Available);

    ClientPackage::SetDependencyAnswer(Answer{DependencyStatus::UnavailableMissing, false});
    ClientPackage::HoldDependencyChecks(true);
    auto held = ClientPackage::CheckAndFixDependenciesAsync();
    // Ten frames are far more than the one an ordinary check needs, so the check is truly held and
    // not merely slow.
    clock.AdvanceFrames(10);
    EXPECT_FALSE(held.IsCompleted());
    // Releasing the hold does not complete the task by itself here; the test advances one more
    // frame before expecting the answer.
    ClientPackage::HoldDependencyChecks(false);
    clock.Advance();
    ASSERT_TRUE(held.IsCompleted());
    EXPECT_EQ(held.Result(), DependencyStatus::UnavailableMissing);

    // The second field makes the check fail whatever the status says, so even Available ends in an
    // exception when Result is read.
    ClientPackage::SetDependencyAnswer(Answer{DependencyStatus::Available, true});
    auto failing = ClientPackage::CheckAndFixDependenciesAsync();
    clock.Advance();
    EXPECT_THROW(failing.Result(), InvalidOperationException);
    EXPECT_EQ(ClientPackage::DependencyCheckCount(), 3);
}

TEST_F(StandInRecordersTest, TheDependencySettingNamesAStatusOrAnError) {
    struct Case {
        const char* setting;
        std::optional<DependencyStatus> status;  // none: the check fails
    };
    // A number picks the status, "error" makes the check fail, and text that is neither counts as
    // Available, so a mistyped setting does not block the start.
    const Case cases[] = {{"0", DependencyStatus::Available},
                          {"3", DependencyStatus::UnavailableMissing},
                          {"error", std::nullopt},
                          {"not a status", DependencyStatus::Available}};
    const std::string variable = Settings::EnvironmentName(ClientPackage::DependencySetting);
    for (const auto& c : cases) {
        setenv(variable.c_str(), c.setting, 1);
        // Without the reload the check would still see the settings from the case before.
        Settings::Reload();
        auto check = ClientPackage::CheckAndFixDependenciesAsync();
        clock.Advance();
        ASSERT_TRUE(check.IsCompleted()) << c.setting;
        if (c.status)
            EXPECT_EQ(check.Result(), *c.status) << c.setting;
        else
            EXPECT_THROW(check.Result(), InvalidOperationException) << c.setting;
    }
    unsetenv(variable.c_str());
    Settings::Reload();
}

TEST_F(StandInRecordersTest, TheValidSettingFailsThePackageOnlyWithoutAStatus) {
    struct Case {
        const char* valid;
        const char* status;
        DependencyStatus expected;
    };
    // The validity setting matters only when no status is given: "false" alone gives
    // UnavailableInvalid, but "false" with status "0" gives Available.
    const Case cases[] = {{nullptr, nullptr, DependencyStatus::Available},
                          {"true", nullptr, DependencyStatus::Available},
                          {"false", nullptr, DependencyStatus::UnavailableInvalid},
                          {"false", "0", DependencyStatus::Available}};
    const std::string validVariable = Settings::EnvironmentName(ClientPackage::ValidSetting);
    const std::string statusVariable = Settings::EnvironmentName(ClientPackage::DependencySetting);
    for (const auto& c : cases) {
        // Builds a label such as "false/(unset)" for failure messages. The null checks are needed
        // because a std::string must not be made from a null pointer.
        const std::string name = std::string(c.valid ? c.valid : "(unset)") + "/" + (c.status ? c.status : "(unset)");
        if (c.valid) {
            setenv(validVariable.c_str(), c.valid, 1);
        } else {
            // Null means unset, not empty, so whatever the previous case put in the environment
            // has to be removed explicitly.
            unsetenv(validVariable.c_str());
        }
        if (c.status) {
            setenv(statusVariable.c_str(), c.status, 1);
        } else {
            unsetenv(statusVariable.c_str());
        }
        Settings::Reload();
        auto check = ClientPackage::CheckAndFixDependenciesAsync();
        clock.Advance();
        ASSERT_TRUE(check.IsCompleted()) << name;
        EXPECT_EQ(check.Result(), c.expected) << name;
    }
    // Leaves the environment as later tests expect it, then reloads so that no cached value
    // outlives this test.
    unsetenv(validVariable.c_str());
    unsetenv(statusVariable.c_str());
    Settings::Reload();
}

}  // namespace
}  // namespace Engine::Platform
