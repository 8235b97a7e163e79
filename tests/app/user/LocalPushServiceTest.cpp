/*
 * Follows local notifications from the service to the platform's push centre and to a cache in the
 * local database. Adding notices registers a channel for their type when needed and schedules them
 * there; the caching variant also stores a document with the fire time. Re-registering cancels
 * what is scheduled and rebuilds it from the documents still due. The push centre is one shared
 * instance, so the fixture resets it around each test, and a test clock moves the time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/notification/push/LocalPushService.h"
#include "app/savedata/LocalPushCacheAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/PushMessaging.h"

namespace LocalPushServiceTests {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Platform::PushMessaging;
using Tamsine::LocalPushService;
using Tamsine::LocalPushType;

class LocalPushServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The centre outlives a single test, so notices, channels and journal lines of an earlier
        // one would otherwise show up here.
        centre.Reset();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("push-user");
        service = std::make_unique<LocalPushService>(db->LocalPushCacheAccessor());
    }
    void TearDown() override {
        // The service was made from the database's cache accessor, so it goes before the database.
        service.reset();
        db.reset();
        centre.Reset();
    }
    // A new process over the same data: nothing in memory, the platform and the cache as they are.
    void Restart() { service = std::make_unique<LocalPushService>(db->LocalPushCacheAccessor()); }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& notice : centre.Scheduled()) titles.push_back(notice.title);
        return titles;
    }
    std::vector<std::string> CachedTitles() {
        std::vector<std::string> titles;
        for (const auto& entry : db->LocalPushCacheAccessor().getCollection().FindAll()) titles.push_back(entry.Title);
        return titles;
    }
    // Makes one notice per title, all with the same text and delay; the tests tell them apart by
    // title.
    static std::vector<LocalPushService::LocalPushData> Notices(std::vector<std::string> titles, double seconds = 60) {
        std::vector<LocalPushService::LocalPushData> notices;
        for (auto& title : titles) notices.push_back({std::move(title), "message", TimeSpan::FromSeconds(seconds)});
        return notices;
    }

    // Declared ahead of the database and the service, so it is destroyed after them.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    PushMessaging& centre = PushMessaging::Instance();
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<LocalPushService> service;
};

TEST_F(LocalPushServiceTest, MakingTheServiceClearsWhatIsShown) {
    // Put on display before the restart, so there is something for the new service to clear.
    centre.Deliver({"shown", "body"});
    Restart();
    EXPECT_TRUE(centre.Delivered().empty());
    EXPECT_EQ(centre.Badge(), 0);
    EXPECT_EQ(centre.Journal().back(), "CancelAllShown");
}

TEST_F(LocalPushServiceTest, EachTypeRegistersItsChannelOnFirstUse) {
    struct Case {
        LocalPushType type;
        const char* id;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {LocalPushType::Plumetta, "Plumetta", "Plumetta", "Plumettaの通知"},
        {LocalPushType::TicketExpire, "TicketExpire", "チケット", "チケットの期限切れを通知"},
        {LocalPushType::NewLikeChallenge, "NewLikeChallenge", "いいねチャレンジ", "新しいいいねチャレンジ発生を通知"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        service->Add(c.type, false, Notices({"first"}));
        // The second call must reuse the channel from the first. The counts after the loop show
        // it: three types with two notices each give 3 channels and 6 notices.
        service->Add(c.type, false, Notices({"second"}));
        ASSERT_FALSE(centre.Channels().empty());
        const auto& channel = centre.Channels().back();
        EXPECT_EQ(channel.id, c.id);
        EXPECT_EQ(channel.name, c.name);
        EXPECT_EQ(channel.description, c.description);
        EXPECT_EQ(channel.importance, 4);
        EXPECT_TRUE(channel.showBadge);
        const auto& notice = centre.Scheduled().back();
        EXPECT_EQ(notice.channelId, c.id);
        EXPECT_EQ(notice.smallIcon, "small_push_icon");
        EXPECT_TRUE(notice.largeIcon.empty());
        EXPECT_EQ(notice.number, 1);
        EXPECT_TRUE(notice.showInForeground);
    }
    // Registered once each.
    EXPECT_EQ(centre.Channels().size(), 3u);
    EXPECT_EQ(centre.Scheduled().size(), 6u);

    // Unknown has no channel: nothing is registered, scheduled or cached.
    centre.ClearJournal();
    service->Add(LocalPushType::Unknown, true, Notices({"u"}));
    service->AddAndCache(LocalPushType::Unknown, true, Notices({"u"}));
    // An empty journal shows that the service made no call to the centre at all, not even a
    // cancel, although both calls asked for a clear.
    EXPECT_TRUE(centre.Journal().empty());
    EXPECT_TRUE(CachedTitles().empty());
}

TEST_F(LocalPushServiceTest, ClearingCancelsOnlyWhatTheChannelScheduledBefore) {
    // A fresh channel has nothing to cancel, whatever isClear says.
    service->Add(LocalPushType::TicketExpire, true, Notices({"t1", "t2"}));
    service->Add(LocalPushType::NewLikeChallenge, true, Notices({"c"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"t1", "t2", "c"}));
    service->Add(LocalPushType::TicketExpire, false, Notices({"t3"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"t1", "t2", "c", "t3"}));
    // The ticket reminders go, the challenge stays; an empty list still clears.
    service->Add(LocalPushType::TicketExpire, true, Notices({"t4"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"c", "t4"}));
    service->Add(LocalPushType::TicketExpire, true, {});
    EXPECT_EQ(Titles(), std::vector<std::string>{"c"});
    // The ids are positive and rise, never given twice.
    service->Add(LocalPushType::TicketExpire, false, Notices({"t5", "t6"}));
    // Starting at 0 makes the first comparison check that the id is positive; the later ones check
    // the rise, across the gaps left by cancelled notices.
    std::int32_t last = 0;
    for (const auto& notice : centre.Scheduled()) {
        EXPECT_GT(notice.id, last);
        last = notice.id;
    }
}

TEST_F(LocalPushServiceTest, DelaysAreWholeSecondsFromTheLocalWallClock) {
    struct Case {
        const char* name;
        TimeSpan delay;
        std::int64_t seconds;
    };
    // Longest delay in seconds that the service passes on.
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    // The delay is cut to whole seconds and held between 0 and most: 90.9 s gives 90, -30 s gives
    // 0 and 1e10 s gives most. The far negative row lies outside 32 bits too and must end at 0,
    // not wrap round to a positive delay.
    const Case cases[] = {
        {"fraction cut", TimeSpan::FromMilliseconds(90900), 90},
        {"zero", TimeSpan(), 0},
        {"under a second", TimeSpan::FromMilliseconds(999), 0},
        {"negative fires at once", TimeSpan::FromSeconds(-30), 0},
        {"far negative", TimeSpan::FromSeconds(-1e10), 0},
        {"largest", TimeSpan::FromSeconds(static_cast<double>(most)), most},
        {"past 32 bits held at the end", TimeSpan::FromSeconds(1e10), most},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto now = DateTime::Now();
        service->Add(LocalPushType::Plumetta, false, {{"t", "m", c.delay}});
        ASSERT_FALSE(centre.Scheduled().empty());
        const auto& notice = centre.Scheduled().back();
        EXPECT_EQ(notice.fireTime.Kind(), Engine::DateTimeKind::Local);
        // The centre keeps the time to the second.
        const auto expected = now.AddSeconds(static_cast<double>(c.seconds));
        // Takes off the ticks beyond the last full second: a time ending in .75 s drops back by
        // those .75 s.
        EXPECT_EQ(notice.fireTime, expected.AddTicks(-(expected.Ticks() % TimeSpan::TicksPerSecond)));
        // Lets the cases start at different fractions of a second, so the cut is not tested on one
        // offset alone.
        clock.AdvanceRealTime(0.25);
    }
}

TEST_F(LocalPushServiceTest, AddAndCacheWithClearKeepsOneDocumentOfItsType) {
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"old"}));
    service->AddAndCache(LocalPushType::Plumetta, false, Notices({"other"}));
    // Add caches nothing.
    service->Add(LocalPushType::NewLikeChallenge, false, Notices({"uncached"}));
    const auto now = DateTime::UtcNow();
    // Removes "old" from both places and "uncached" from the schedule, while "other" stays because
    // it has another type.
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"new"}, 3600.5));
    EXPECT_EQ(CachedTitles(), (std::vector<std::string>{"other", "new"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"other", "new"}));
    const auto cached = db->LocalPushCacheAccessor().getCollection().FindAll();
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[1].Type, LocalPushType::NewLikeChallenge);
    EXPECT_EQ(cached[1].Message, "message");
    // The cache has the exact due time in local time: the half second of 3600.5 is still there,
    // unlike in the delay given to the centre.
    EXPECT_EQ(cached[1].Time, (now + TimeSpan::FromSeconds(3600.5)).ToLocalTime());
}

TEST_F(LocalPushServiceTest, OnlyWhatWasScheduledIsCached) {
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"kept"}));
    // The platform lost the channel under the app: nothing can be sent on it, so nothing new is
    // cached, while the clear still takes the old document.
    centre.Reset();
    // The service still takes the channel as registered and does not register it anew, so the
    // centre refuses the notice.
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"refused"}));
    EXPECT_TRUE(centre.Scheduled().empty());
    EXPECT_TRUE(CachedTitles().empty());
}

TEST_F(LocalPushServiceTest, ReregisteringAfterARestartKeepsTheFireTimeAndDropsThePast) {
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"soon"}, 60));
    service->AddAndCache(LocalPushType::Plumetta, false, Notices({"later"}, 3600));
    // Added without caching, so nothing is left to restore it from after the restart.
    service->Add(LocalPushType::TicketExpire, true, Notices({"ticket"}));
    // Index 1 is "later", the second notice scheduled.
    const DateTime fireTime = centre.Scheduled()[1].fireTime;

    Restart();
    // 120 s is past the 60 s of "soon" but well before the 3600 s of "later", so one cached notice
    // is overdue and one still due.
    clock.AdvanceRealTime(120);
    centre.ClearJournal();
    service->ReregisterActiveLocalPushes();
    // Everything of the last process goes at once; only the notice still due comes back.
    EXPECT_EQ(centre.Journal().front(), "CancelAll");
    EXPECT_EQ(Titles(), std::vector<std::string>{"later"});
    // The notice returns at its old absolute time; counting its delay again from now would move it
    // back by the 120 s.
    EXPECT_EQ(centre.Scheduled()[0].fireTime, fireTime);
    EXPECT_EQ(centre.Scheduled()[0].channelId, "Plumetta");
    EXPECT_EQ(CachedTitles(), std::vector<std::string>{"later"});

    // Once its time has passed it leaves the cache as well.
    clock.AdvanceRealTime(3600);
    service->ReregisterActiveLocalPushes();
    EXPECT_TRUE(centre.Scheduled().empty());
    EXPECT_TRUE(CachedTitles().empty());
}

TEST_F(LocalPushServiceTest, ClearAllKeepsTheCacheAndTheChannels) {
    service->AddAndCache(LocalPushType::NewLikeChallenge, true, Notices({"challenge"}));
    service->Add(LocalPushType::TicketExpire, true, Notices({"ticket"}));
    // Cancels what is scheduled at the centre and nothing more; the cached document stays, and a
    // later re-registering can bring it back.
    service->ClearAll();
    EXPECT_TRUE(centre.Scheduled().empty());
    EXPECT_EQ(CachedTitles(), std::vector<std::string>{"challenge"});

    // The channels schedule on after it without being registered again, and clear what they
    // scheduled since.
    centre.ClearJournal();
    service->Add(LocalPushType::TicketExpire, true, Notices({"t1"}));
    service->Add(LocalPushType::TicketExpire, true, Notices({"t2"}));
    EXPECT_EQ(Titles(), std::vector<std::string>{"t2"});
    // Journal lines that start with "Channel" stand for registrations, and none may appear after
    // ClearAll.
    for (const auto& line : centre.Journal()) EXPECT_FALSE(line.starts_with("Channel")) << line;

    // Cancels "t2", which was not cached, and schedules "challenge" again from its document.
    service->ReregisterActiveLocalPushes();
    EXPECT_EQ(Titles(), std::vector<std::string>{"challenge"});
}

}  // namespace
}  // namespace LocalPushServiceTests
