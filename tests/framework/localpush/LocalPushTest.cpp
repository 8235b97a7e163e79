/*
 * Drives Channel and LocalPushService against the one PushMessaging instance and compares what
 * that platform object and the logger recorded with the expected values. A channel registers
 * itself when it is built, schedules go from it to the platform, and the service keeps the
 * channels by id. Since the platform object is shared by the tests, the fixture resets it around
 * each of them. Where only one step matters, a test clears the journal after its set-up, so that
 * the comparison holds that step's calls alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/platform/PushMessaging.h"
#include "framework/core/DefaultLogger.h"
#include "framework/localpush/Channel.h"
#include "framework/localpush/LocalPushService.h"

namespace Brivel::LocalPush::LocalPushLibraryTests {
namespace {

using Engine::Platform::PushMessaging;

// Keeps the plain log lines instead of writing them.
class RecordingPushLogger : public DefaultLogger {
public:
    using DefaultLogger::Log;
    // Overriding one Log would hide the base class's other overloads, so the using-declaration
    // above keeps them visible. Only messages that arrive through this overload are recorded.
    void Log(const std::string& message) override { lines.push_back(message); }
    std::vector<std::string> lines;
};

// Name and description are built from the id, so a test that passes "c" can expect "c name" and "c
// description". The icons are the same for every channel.
LocalPushChannelData PushChannelData(std::string id, NotificationImportance importance) {
    LocalPushChannelData data;
    data.ChannelId = id;
    data.ChannelName = id + " name";
    data.Importance = importance;
    data.Description = id + " description";
    data.SmallIconName = "small";
    data.LargeIconName = "large";
    return data;
}

// GoogleTest builds a new fixture object for each test, so the clock and the logger start fresh,
// while the platform object is only referenced here and outlives the test.
class LocalPushLibraryTest : public ::testing::Test {
protected:
    // Reset before as well as after: a test neither sees channels left by code that ran earlier
    // nor leaves its own behind.
    void SetUp() override { centre.Reset(); }
    void TearDown() override { centre.Reset(); }
    std::vector<std::string> Journal() const { return centre.Journal(); }

    // The fire times are compared without tolerance, so the schedule test needs time to stand
    // still between reading Now() and adding the schedules.
    Engine::TestClock clock;
    PushMessaging& centre = PushMessaging::Instance();
    std::shared_ptr<RecordingPushLogger> logger = std::make_shared<RecordingPushLogger>();
};

TEST_F(LocalPushLibraryTest, AChannelRegistersItsRecordWithThePlatformImportance) {
    struct Case {
        NotificationImportance importance;
        int level;
    };
    // The value 9 has no platform level of its own and must register with 0, the same level as
    // None. No importance maps to level 1.
    const Case cases[] = {{NotificationImportance::None, 0},
                          {NotificationImportance::Low, 2},
                          {NotificationImportance::Default, 3},
                          {NotificationImportance::High, 4},
                          {static_cast<NotificationImportance>(9), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.importance));
        // Every case registers the same id "c", so without this reset the size check and the
        // lookup at index 0 would meet records of earlier cases.
        centre.Reset();
        Channel channel(PushChannelData("c", c.importance), logger);
        ASSERT_EQ(centre.Channels().size(), 1u);
        const auto& record = centre.Channels()[0];
        EXPECT_EQ(record.id, "c");
        EXPECT_EQ(record.name, "c name");
        EXPECT_EQ(record.description, "c description");
        EXPECT_EQ(record.importance, c.level);
        EXPECT_TRUE(record.showBadge);
        EXPECT_TRUE(record.group.empty());
        EXPECT_FALSE(record.bypassDnd);
        EXPECT_FALSE(record.enableLights);
        EXPECT_FALSE(record.enableVibration);
        EXPECT_TRUE(record.vibrationPattern.empty());
        EXPECT_EQ(record.lockScreenVisibility, 0);
    }
    // Looking up the value 9 in the loop must not have added a fifth entry to the map.
    EXPECT_EQ(ImportanceMap().size(), 4u);
    EXPECT_THROW(Channel(PushChannelData("c", NotificationImportance::High), nullptr), Engine::ArgumentNullException);
}

TEST_F(LocalPushLibraryTest, ARepeatedChannelIdGivesTheChannelAlreadyHeld) {
    LocalPushService service(logger);
    const auto first = service.CreateChannel(PushChannelData("c", NotificationImportance::High));
    // The second request uses the same id with another importance and name. The data given first
    // has to win, so the name stays "c name" and not "other".
    auto other = PushChannelData("c", NotificationImportance::Low);
    other.ChannelName = "other";
    const auto again = service.CreateChannel(other);
    const auto second = service.CreateChannel(PushChannelData("d", NotificationImportance::High));
    // Compares the handles, not the data: the service must give back the same channel and not an
    // equal copy.
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->Data().ChannelName, "c name");
    EXPECT_NE(first, second);
    EXPECT_EQ(service.Channels().size(), 2u);
    // Three CreateChannel calls leave two platform calls and two log lines, so the repeated id
    // reached neither the platform nor the log.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Channel c", "Channel d"}));
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"Add Local Push Channel:c", "Add Local Push Channel:d"}));
    EXPECT_THROW(LocalPushService(nullptr), Engine::ArgumentNullException);
}

TEST_F(LocalPushLibraryTest, AScheduleCarriesTheChannelsIconsGroupAndFireTime) {
    Channel loud(PushChannelData("loud", NotificationImportance::High), logger);
    Channel quiet(PushChannelData("quiet", NotificationImportance::None), logger);
    // Taken before the schedules are added, as the base from which their delays of 90 and 0
    // seconds are measured.
    const auto now = Engine::DateTime::Now();
    const std::string id = loud.AddSchedule("title", "message", 7, 90);
    quiet.AddSchedule("q", "m", 1, 0);
    ASSERT_EQ(centre.Scheduled().size(), 2u);
    const auto& notice = centre.Scheduled()[0];
    // The returned id is the platform's number written in decimal, the form that RemoveSchedule
    // accepts.
    EXPECT_EQ(id, std::to_string(notice.id));
    EXPECT_EQ(notice.channelId, "loud");
    EXPECT_EQ(notice.title, "title");
    EXPECT_EQ(notice.body, "message");
    EXPECT_EQ(notice.smallIcon, "small");
    EXPECT_EQ(notice.largeIcon, "large");
    EXPECT_EQ(notice.number, 7);
    EXPECT_EQ(notice.group, "loud");
    EXPECT_TRUE(notice.showInForeground);
    EXPECT_EQ(notice.fireTime.Kind(), Engine::DateTimeKind::Local);
    EXPECT_EQ((notice.fireTime - now).TotalSeconds(), 90);
    // The channel of importance None schedules a notice that stays hidden while the application is
    // in the foreground; the High one above is shown.
    EXPECT_FALSE(centre.Scheduled()[1].showInForeground);
    // One notice fires at now + 90 and the other at now + 0, so taking 90 seconds from the first
    // gives the second.
    EXPECT_EQ(centre.Scheduled()[1].fireTime, notice.fireTime.AddSeconds(-90));
    EXPECT_EQ(loud.ScheduleIdList(), std::vector<std::string>{id});
    EXPECT_EQ(logger->lines.back(), "Add Local Push Schedule Channel:quiet");
}

TEST_F(LocalPushLibraryTest, RemoveScheduleCancelsOnlyADecimalId) {
    Channel channel(PushChannelData("c", NotificationImportance::High), logger);
    const std::string kept = channel.AddSchedule("a", "m", 1, 10);
    const std::string removed = channel.AddSchedule("b", "m", 1, 10);
    centre.ClearJournal();
    struct Case {
        std::string id;
        bool answer;
        std::vector<std::string> journal;
    };
    // The refused texts are a letter, nothing, digits with a tail, a leading space and
    // 99999999999, which is above 2147483647, the limit of a 32-bit int. Each must answer false
    // without a platform call.
    const Case cases[] = {
        {"x", false, {}},
        {"", false, {}},
        {"12x", false, {}},
        {" 1", false, {}},
        {"99999999999", false, {}},
        // Not this channel's: the platform is asked all the same.
        {"999", true, {"Cancel 999"}},
        {removed, true, {"Cancel " + removed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, since the expected journal lists only that case's own cancel.
        centre.ClearJournal();
        EXPECT_EQ(channel.RemoveSchedule(c.id), c.answer);
        EXPECT_EQ(Journal(), c.journal);
    }
    // Cancelling the foreign id 999 must leave this channel's list alone; only the removed id has
    // gone.
    EXPECT_EQ(channel.ScheduleIdList(), std::vector<std::string>{kept});
    ASSERT_EQ(centre.Scheduled().size(), 1u);
    EXPECT_EQ(centre.Scheduled()[0].title, "a");
}

TEST_F(LocalPushLibraryTest, ClearScheduleCancelsFromTheLastToTheFirst) {
    Channel channel(PushChannelData("c", NotificationImportance::High), logger);
    // A second channel with its own schedule shows that the clear is limited to the ids of the
    // channel it is called on.
    Channel other(PushChannelData("d", NotificationImportance::High), logger);
    int cleared = 0;
    // The callback holds a reference to the local counter, so the subscription is disposed before
    // the test returns.
    auto subscription = channel.ClearedObservable().Subscribe([&](Engine::Rx::Unit) { ++cleared; });
    std::vector<std::string> ids;
    for (const char* title : {"a", "b", "c"}) ids.push_back(channel.AddSchedule(title, "m", 1, 10));
    other.AddSchedule("other", "m", 1, 10);
    centre.ClearJournal();
    channel.ClearSchedule();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Cancel " + ids[2], "Cancel " + ids[1], "Cancel " + ids[0]}));
    EXPECT_TRUE(channel.ScheduleIdList().empty());
    // Three cancelled schedules give one notification, not one for each.
    EXPECT_EQ(cleared, 1);
    ASSERT_EQ(centre.Scheduled().size(), 1u);
    EXPECT_EQ(centre.Scheduled()[0].title, "other");
    subscription.Dispose();
}

TEST_F(LocalPushLibraryTest, ClearAllCancelsEverythingAndChannelsInUseKeepWorking) {
    LocalPushService service(logger);
    // The test's own handles matter here: they are used again after the service has dropped its
    // list.
    const auto channel = service.CreateChannel(PushChannelData("c", NotificationImportance::High));
    const auto other = service.CreateChannel(PushChannelData("d", NotificationImportance::High));
    int cleared = 0;
    auto firstSubscription = channel->ClearedObservable().Subscribe([&](Engine::Rx::Unit) { ++cleared; });
    auto otherSubscription = other->ClearedObservable().Subscribe([&](Engine::Rx::Unit) { ++cleared; });
    channel->AddSchedule("a", "m", 1, 10);
    other->AddSchedule("b", "m", 1, 10);
    centre.ClearJournal();
    logger->lines.clear();

    service.ClearAll();
    // One cancel of everything; the channels only forget their ids.
    EXPECT_EQ(Journal(), std::vector<std::string>{"CancelAll"});
    EXPECT_TRUE(centre.Scheduled().empty());
    // Both subscriptions raise the same counter, so 2 means that each channel reported its
    // clearing once.
    EXPECT_EQ(cleared, 2);
    EXPECT_TRUE(channel->ScheduleIdList().empty());
    EXPECT_TRUE(service.Channels().empty());
    // The platform keeps both registrations although the service's list is empty, which is why the
    // old channel object can still schedule below.
    EXPECT_EQ(centre.Channels().size(), 2u);
    EXPECT_EQ(logger->lines, std::vector<std::string>{"Clear Local Push Channel and Schedule All"});

    // The object still schedules on its registered channel, and clearing it cancels only that.
    const std::string id = channel->AddSchedule("again", "m", 1, 10);
    centre.ClearJournal();
    channel->ClearSchedule();
    EXPECT_EQ(Journal(), std::vector<std::string>{"Cancel " + id});
    // The service holds no channel now: the id gets a new one.
    EXPECT_NE(service.CreateChannel(PushChannelData("c", NotificationImportance::High)), channel);
    firstSubscription.Dispose();
    otherSubscription.Dispose();
}

TEST_F(LocalPushLibraryTest, ClearDeliveredAndBadgeEmptiesWhatIsShown) {
    LocalPushService service(logger);
    // Delivering puts a notice on show and also writes to the journal, hence the "Deliver" entry
    // expected below.
    centre.Deliver({"shown", "body"});
    service.ClearDeliveredAndBadge();
    EXPECT_TRUE(centre.Delivered().empty());
    EXPECT_EQ(centre.Badge(), 0);
    // A single CancelAllShown call has to account for both the emptied list and the badge of 0.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Deliver", "CancelAllShown"}));
    EXPECT_EQ(logger->lines, std::vector<std::string>{"Clear Local Push Delivered And Badge"});
}

}  // namespace
}  // namespace Brivel::LocalPush::LocalPushLibraryTests
