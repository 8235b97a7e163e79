#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/PushMessaging.h"

namespace Engine::Platform::PushMessagingTests {
namespace {

struct ScopedPushSetting {
    ScopedPushSetting(std::string_view name, const char* value) : variable(Settings::EnvironmentName(name)) {
        setenv(variable.c_str(), value, 1);
    }
    ~ScopedPushSetting() { unsetenv(variable.c_str()); }
    std::string variable;
};

TEST(PushMessagingTest, TheTokenIsTheSettingElseOneKeptPerInstall) {
    ScopedPaths paths;
    TestClock clock;
    PushMessaging& push = PushMessaging::Instance();
    push.Reset();
    const std::string token = push.Token();
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
    struct stat info {};
    ASSERT_EQ(::stat((paths.persistentDataPath() / "platform" / "push_token").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    push.Reset();
    EXPECT_EQ(push.Token(), token) << "read back from the install, not made again";
    {
        ScopedPushSetting setting(PushMessaging::TokenSetting, "configured-token");
        EXPECT_EQ(push.Token(), "configured-token");
    }
    EXPECT_EQ(push.Token(), token);
    EXPECT_EQ(push.Journal(), (std::vector<std::string>{"Token", "Token", "Token"}));
}

TEST(PushMessagingTest, TheNotificationCentreKeepsShownScheduledAndBadge) {
    TestClock clock;
    PushMessaging& push = PushMessaging::Instance();
    push.Reset();
    push.Deliver({"title", "body"});
    push.Deliver({"second", "body"});
    EXPECT_EQ(push.Badge(), 2);
    push.RemoveAllDelivered();
    push.SetBadge(-3);
    EXPECT_TRUE(push.Delivered().empty());
    EXPECT_EQ(push.Badge(), 0);

    const DateTime at = DateTime::UtcNow();
    push.Schedule({1, "a", "first", at});
    push.Schedule({2, "b", "second", at});
    push.Schedule({1, "a", "replaced", at});
    ASSERT_EQ(push.Scheduled().size(), 2u);
    EXPECT_EQ(push.Scheduled()[1].body, "replaced");
    EXPECT_TRUE(push.Cancel(2));
    EXPECT_FALSE(push.Cancel(2));
    push.CancelAll();
    EXPECT_TRUE(push.Scheduled().empty());
    EXPECT_EQ(push.Journal(), (std::vector<std::string>{"Deliver", "Deliver", "RemoveAllDelivered", "SetBadge 0",
                                                        "Schedule 1", "Schedule 2", "Schedule 1", "Cancel 2",
                                                        "Cancel 2", "CancelAll"}));
}

TEST(PushMessagingTest, TheEngineShutdownEmptiesIt) {
    {
        TestClock clock;
        PushMessaging::Instance().Deliver({"t", "b"});
    }
    TestClock clock;
    EXPECT_EQ(PushMessaging::Instance().Badge(), 0);
    EXPECT_TRUE(PushMessaging::Instance().Journal().empty());
}

}  // namespace
}  // namespace Engine::Platform::PushMessagingTests
