/*
 * Drives the process-wide PushMessaging singleton through its token, its notification centre, its
 * channels, and the handlers and observers a client attaches. The tests share that one instance,
 * so nearly all of them begin with Reset; the shutdown test instead relies on the TestClock's
 * lifetime. Calls leave their names in a journal, which the tests compare whole, so an extra or
 * missing call shows up as well as a wrong result. Tests that need a token on disk hold a
 * ScopedPaths, and asynchronous answers arrive only when the TestClock is advanced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/PushMessaging.h"

namespace Engine::Platform::PushMessagingTests {
namespace {

// Puts one setting into the process environment for a scope. Nothing is reloaded here, so the
// token tests depend on PushMessaging seeing the variable's current value at each call.
struct ScopedPushSetting {
    ScopedPushSetting(std::string_view name, const char* value) : variable(Settings::EnvironmentName(name)) {
        setenv(variable.c_str(), value, 1);
    }
    ~ScopedPushSetting() { unsetenv(variable.c_str()); }
    // Holds the full variable name, so the destructor unsets exactly what the constructor set,
    // even when the name passed in was a temporary.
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
    // The token file must be readable and writable by its owner alone; the mask drops the
    // file-type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Dropping the in-memory state forces the next Token call back to the file. The journal is
    // emptied too, which is why the final check counts three Token entries and not four.
    push.Reset();
    EXPECT_EQ(push.Token(), token) << "read back from the install, not made again";
    {
        ScopedPushSetting setting(PushMessaging::TokenSetting, "configured-token");
        EXPECT_EQ(push.Token(), "configured-token");
    }
    // With the setting gone the install's own token answers again, so the configured value never
    // replaced the stored one.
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
    // A negative badge is raised to zero before it is kept and noted: -3 goes in, Badge() gives 0
    // and the journal reads "SetBadge 0".
    push.SetBadge(-3);
    EXPECT_TRUE(push.Delivered().empty());
    EXPECT_EQ(push.Badge(), 0);

    EXPECT_EQ(push.Journal(), (std::vector<std::string>{"Deliver", "Deliver", "RemoveAllDelivered", "SetBadge 0"}));
}

TEST(PushMessagingTest, LocalNotificationsGoOnRegisteredChannelsWithIdsNeverGivenTwice) {
    TestClock clock;
    PushMessaging& push = PushMessaging::Instance();
    push.Reset();
    std::vector<std::string> heard;
    // The observer writes each centre event as one line of text, so order and ids can be compared
    // in a single vector. It captures a local by reference, so it must be dropped from the
    // singleton before this test returns.
    push.SetCentreObserver([&](const PushMessaging::CentreEvent& event) {
        using Kind = PushMessaging::CentreEvent::Kind;
        switch (event.kind) {
            case Kind::Channel: heard.push_back("channel " + event.channel->id); break;
            case Kind::Notice: heard.push_back("notice " + std::to_string(event.notice->id)); break;
            case Kind::Cancel: heard.push_back("cancel " + std::to_string(event.id)); break;
            case Kind::CancelAll: heard.push_back("cancelall"); break;
            case Kind::CancelShown: heard.push_back("cancelshown"); break;
        }
    });

    PushMessaging::LocalNotification notice;
    notice.title = "a";
    // Sending on an unregistered channel throws and reaches no observer: the list checked further
    // down starts with "channel c".
    EXPECT_THROW(push.Send("none", notice), std::invalid_argument);
    PushMessaging::NotificationChannel channel;
    channel.id = "c";
    channel.name = "first";
    push.RegisterChannel(channel);
    channel.name = "second";
    // Registering an id again replaces the channel in place, leaving one entry with the newer
    // name, yet the observer hears both registrations.
    push.RegisterChannel(channel);
    ASSERT_EQ(push.Channels().size(), 1u);
    EXPECT_EQ(push.Channels()[0].name, "second");

    // Kept to the second, in the time's own kind.
    notice.fireTime = DateTime::Now().AddMilliseconds(1500);
    const std::int32_t first = push.Send("c", notice);
    const std::int32_t second = push.Send("c", notice);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    ASSERT_EQ(push.Scheduled().size(), 2u);
    EXPECT_EQ(push.Scheduled()[0].channelId, "c");
    EXPECT_EQ(push.Scheduled()[0].fireTime.Millisecond(), 0);
    EXPECT_EQ(push.Scheduled()[0].fireTime.Kind(), DateTimeKind::Local);
    EXPECT_TRUE(push.Cancel(second));
    // The second cancel finds nothing and returns false, but it is still announced, so "cancel"
    // with this id appears twice in the list below.
    EXPECT_FALSE(push.Cancel(second));
    push.CancelAll();
    EXPECT_TRUE(push.Scheduled().empty());

    // Deliver itself raises no centre event; only the CancelAllShown after it adds a line,
    // "cancelshown". That call also takes the badge from 1 back to 0.
    push.Deliver({"shown", "body"});
    push.CancelAllShown();
    EXPECT_TRUE(push.Delivered().empty());
    EXPECT_EQ(push.Badge(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"channel c", "channel c", "notice " + std::to_string(first),
                                               "notice " + std::to_string(second), "cancel " + std::to_string(second),
                                               "cancel " + std::to_string(second), "cancelall", "cancelshown"}));

    // A reset forgets channels and observer but never hands an id out again.
    push.Reset();
    EXPECT_TRUE(push.Channels().empty());
    push.RegisterChannel(channel);
    // Ids go on rising across a reset. If the first two sends gave 5 and 6, this one gives 7,
    // which the journal check below confirms as second + 1.
    EXPECT_GT(push.Send("c", notice), second);
    // The eight lines from before the reset are still all there is, so the forgotten observer
    // heard neither the new channel nor the new notice.
    EXPECT_EQ(heard.size(), 8u);
    EXPECT_EQ(push.Journal(), (std::vector<std::string>{"Channel c", "Send " + std::to_string(second + 1)}));
    push.Reset();
}

TEST(PushMessagingTest, TheEngineShutdownEmptiesIt) {
    {
        TestClock clock;
        PushMessaging::Instance().Deliver({"t", "b"});
    }
    // Only the end of one clock and the start of the next lie between the delivery and these
    // checks. No Reset is called, so the badge and journal must be emptied by the engine's own
    // lifetime.
    TestClock clock;
    EXPECT_EQ(PushMessaging::Instance().Badge(), 0);
    EXPECT_TRUE(PushMessaging::Instance().Journal().empty());
}

TEST(PushMessagingTest, TheClientsHandlersAreCountedAndOneMayTakeAnotherOffWhileItRuns) {
    ScopedPaths paths;
    TestClock clock;
    PushMessaging& push = PushMessaging::Instance();
    push.Reset();
    std::vector<std::string> heard;
    // Declared before the first handler because that lambda captures it by reference; the real id
    // is assigned only after the lambda exists.
    PushMessaging::HandlerId second = 0;
    const auto first = push.AddTokenHandler([&](const std::string& t) {
        heard.push_back("first " + t);
        // Removes a handler that is still waiting its turn in the same raise. RaiseToken has to
        // cope with its list changing underneath it and must skip the removed one, so "second tok"
        // is never heard.
        push.RemoveTokenHandler(second);
    });
    second = push.AddTokenHandler([&](const std::string& t) { heard.push_back("second " + t); });
    push.AddMessageHandler([&](const PushMessaging::Message& m) {
        heard.push_back(m.notification ? "notice " + m.notification->title + "|" + m.notification->body : "data");
    });
    push.RaiseToken("tok");
    push.RaiseMessage({PushMessaging::Notification{"T", "B"}});
    // A message without a notification part still reaches the handler, which then notes it as
    // "data".
    push.RaiseMessage({std::nullopt});
    EXPECT_EQ(heard, (std::vector<std::string>{"first tok", "notice T|B", "data"}));
    EXPECT_EQ(push.HandlersAdded(), 3);
    EXPECT_EQ(push.HandlersRemoved(), 1);
    // Removing an id twice returns false and leaves the removal count at 1; only the successful
    // removal that follows brings it to 2.
    EXPECT_FALSE(push.RemoveTokenHandler(second)) << "already off";
    EXPECT_TRUE(push.RemoveTokenHandler(first));
    EXPECT_EQ(push.HandlersRemoved(), 2);
    EXPECT_EQ(push.TokenHandlerCount(), 0u);
    EXPECT_EQ(push.MessageHandlerCount(), 1u);
    push.Reset();
    EXPECT_EQ(push.MessageHandlerCount(), 0u);
    EXPECT_EQ(push.HandlersAdded(), 0);
}

TEST(PushMessagingTest, GetTokenAndTheClientsPromptAnswerInTheNextFrameAndAreNoted) {
    ScopedPaths paths;
    TestClock clock;
    PushMessaging& push = PushMessaging::Instance();
    push.Reset();
    std::vector<std::string> events;
    push.SetClientObserver([&](std::string_view e) { events.emplace_back(e); });
    ScopedPushSetting setting(PushMessaging::TokenSetting, "client-token");

    auto token = push.GetTokenAsync();
    EXPECT_FALSE(token.IsCompleted());
    clock.Advance();
    ASSERT_TRUE(token.IsCompleted());
    EXPECT_EQ(token.Result(), "client-token");

    auto prompt = push.RequestPermissionAsync();
    EXPECT_FALSE(prompt.IsCompleted());
    clock.Advance();
    EXPECT_TRUE(prompt.IsCompleted());
    EXPECT_EQ(push.PermissionRequests(), 1);

    // The failure is delivered through the task: GetTokenAsync still returns normally, completes a
    // frame later and throws only when Result is read.
    push.SetGetTokenFailure("SERVICE_NOT_AVAILABLE");
    auto failing = push.GetTokenAsync();
    clock.Advance();
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(events, (std::vector<std::string>{"gettoken", "client-permission-asked", "gettoken"}));
    // The successful request notes "GetToken" and then "Token", since it obtains its value through
    // Token. The failing one notes "GetToken" alone, so it never gets as far as reading a token.
    EXPECT_EQ(push.Journal(), (std::vector<std::string>{"GetToken", "Token", "RequestPermission", "GetToken"}));
    push.Reset();
}

}  // namespace
}  // namespace Engine::Platform::PushMessagingTests
