/*
 * Runs the small caches of LocalDbAccessor against a real store: id sets, event counters,
 * scheduled local pushes, like counts and activity timestamps. Each test reaches a cache through
 * the one accessor of the fixture, writes through its methods, and often looks at the underlying
 * collection to confirm how many documents remain. Keys compare without regard to letter case
 * throughout. Time comes from the test clock and a fixed time zone, so the due checks give the
 * same result on any machine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"

namespace Tamsine::SaveData::CacheAccessorTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// Opens a fresh store for user "u" in each test. Version and time zone are process-wide, so they
// are set before the accessor is created and put back after it is released.
class CacheAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // A zone nine hours from UTC makes a mix-up of local and UTC times visible even where the
        // machine itself runs on UTC.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", TimeSpan(9, 0, 0)));
        accessor = std::make_unique<LocalDbAccessor>("u");
    }
    void TearDown() override {
        accessor.reset();
        Engine::TimeZoneInfo::ClearCachedData();
        Engine::SystemInfo::Reset();
    }

    // Declared first and therefore destroyed last, so the paths outlive the accessor that uses
    // them.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> accessor;
};

TEST_F(CacheAccessorTest, IdSetsHoldEachValueOnceInInsertionOrder) {
    auto& viewed = accessor->ViewedPostIdsHistory();
    viewed.Save("p2");
    viewed.Save("p1");
    viewed.Save("p2");
    // Values compare ignoring letter case, as every lookup of the store does.
    viewed.Save("P1");
    // Saving a value again neither moves it nor changes its spelling: p2 stays in front and p1
    // keeps its lower case.
    EXPECT_EQ(viewed.GetAll(), (std::vector<std::string>{"p2", "p1"}));

    const std::vector<std::string> values{"a", "b", "a", "B", " c "};
    // Update replaces the whole set and drops repeats within its input. B falls away as a repeat
    // of b, while " c " keeps its spaces because nothing is trimmed.
    viewed.Update(values);
    EXPECT_EQ(viewed.GetAll(), (std::vector<std::string>{"a", "b", " c "}));
    viewed.Update({});
    EXPECT_TRUE(viewed.GetAll().empty());

    // The three sets are apart.
    accessor->NewGetItemIdCache().Save("i1");
    accessor->HideCampaignIdAccessor().Save("c1");
    EXPECT_EQ(accessor->NewGetItemIdCache().GetAll(), (std::vector<std::string>{"i1"}));
    accessor->NewGetItemIdCache().ClearAll();
    EXPECT_TRUE(accessor->NewGetItemIdCache().GetAll().empty());
    EXPECT_EQ(accessor->HideCampaignIdAccessor().GetAll(), (std::vector<std::string>{"c1"}));
}

TEST_F(CacheAccessorTest, RemovingGivenValuesKeepsTheOthersInOrder) {
    auto& viewed = accessor->ViewedPostIdsHistory();
    for (const char* id : {"p1", "p2", "p3", "p4"}) viewed.Save(id);
    // P1 removes the stored p1 despite the different case, and a value that was never stored is
    // passed over.
    const std::vector<std::string> sent{"P1", "p3", "never-stored"};
    viewed.Remove(sent);
    EXPECT_EQ(viewed.GetAll(), (std::vector<std::string>{"p2", "p4"}));
    // An empty list removes nothing, in contrast to Update, where an empty list clears the set.
    viewed.Remove({});
    EXPECT_EQ(viewed.GetAll(), (std::vector<std::string>{"p2", "p4"}));
}

TEST_F(CacheAccessorTest, CountersAreKeyedByTheEventName) {
    auto& counts = accessor->TrackEventCountAccessor();
    // A counter that was never written reads as 0; IncrementCount returns the value after adding.
    EXPECT_EQ(counts.GetCount(UserEvent::ViewSwipe), 0);
    EXPECT_EQ(counts.IncrementCount(UserEvent::ViewSwipe), 1);
    EXPECT_EQ(counts.GetCount(UserEvent::ViewSwipe), 1);
    EXPECT_EQ(counts.IncrementCount(UserEvent::ViewSwipe), 2);
    EXPECT_EQ(counts.IncrementCount(UserEvent::ShopList1st), 1);
    EXPECT_EQ(counts.GetCount(UserEvent::ViewSwipe), 2);

    // The document id is the text of the event name, not the number of the enum value.
    const auto stored = counts.getCollection().FindById(std::string("ViewSwipe"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Count, 2);
    EXPECT_EQ(counts.getCollection().Count(), 2);

    // A counter at the end of its range stays there.
    TrackEventCountAccessor::Data full{"ViewNotification1st", std::numeric_limits<std::int32_t>::max()};
    // Written straight into the collection, since reaching the maximum through IncrementCount
    // would take over two billion calls.
    counts.getCollection().Upsert(full);
    EXPECT_EQ(counts.IncrementCount(UserEvent::ViewNotification1st), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CacheAccessorTest, LocalPushesDueBeforeNowAreDeleted) {
    auto& pushes = accessor->LocalPushCacheAccessor();
    // One instant serves all four entries. The clock stands still until it is advanced, so the
    // entry due exactly at now can be tested for the boundary.
    const DateTime now = DateTime::UtcNow();
    const std::vector<LocalPushCacheAccessor::Param> params{
        {LocalPushType::TicketExpire, "past", "m1", now - TimeSpan(0, 0, 1)},
        {LocalPushType::TicketExpire, "future", "m2", now + TimeSpan(1, 0, 0)},
        // Local and UTC times are the same instants.
        {LocalPushType::NewLikeChallenge, "local", "m3", (now + TimeSpan(0, 0, 1)).ToLocalTime()},
        {LocalPushType::Plumetta, "now", "m4", now},
    };
    pushes.Add(params);
    const auto stored = pushes.getCollection().FindAll();
    // Add stores even the push that is already overdue; it is dropped later, when the active ones
    // are read.
    ASSERT_EQ(stored.size(), 4u);
    // Times come back as local time although this one was given in UTC.
    EXPECT_EQ(stored[1].Time.Kind(), DateTimeKind::Local);
    EXPECT_EQ(stored[1].Time, (now + TimeSpan(1, 0, 0)).ToLocalTime());
    EXPECT_EQ(pushes.getCollection().Untyped().Get(stored[0].Id)->at("Type"), 2);

    // Reading also cleans up: the entry one second in the past is deleted and the count falls from
    // 4 to 3. The one due exactly now stays, because only earlier times are removed.
    const auto active = pushes.GetActiveLocalPushes();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0].Title, "future");
    EXPECT_EQ(active[1].Title, "local");
    EXPECT_EQ(active[2].Title, "now");
    EXPECT_EQ(pushes.getCollection().Count(), 3);

    // Only "future" is left of this type, so the two pushes of other types remain.
    pushes.DeleteByType(LocalPushType::TicketExpire);
    const auto left = pushes.GetActiveLocalPushes();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Type, LocalPushType::NewLikeChallenge);

    // After two seconds both remaining pushes, due at 0 and 1 second, lie in the past.
    clock.AdvanceRealTime(2);
    ASSERT_EQ(pushes.GetActiveLocalPushes().size(), 0u);
}

TEST_F(CacheAccessorTest, ALocalPushWhoseTimeCannotBeReadIsDeleted) {
    auto& pushes = accessor->LocalPushCacheAccessor();
    const std::vector<LocalPushCacheAccessor::Param> params{
        {LocalPushType::NewLikeChallenge, "kept", "m", DateTime::UtcNow() + TimeSpan(1, 0, 0)}};
    pushes.Add(params);
    auto collection = pushes.getCollection();
    // Three unreadable forms of Time: plain text, a $date wrapper holding a word, and a boolean.
    // They go in as raw text because Param can only carry a proper DateTime.
    for (const char* bad : {R"({"Type":3,"Title":"t","Message":"m","Time":"not a time"})",
                            R"({"Type":3,"Title":"t","Message":"m","Time":{"$date":"soon"}})",
                            R"({"Type":3,"Title":"t","Message":"m","Time":true})"})
        collection.Untyped().InsertText(bad);
    ASSERT_EQ(collection.Count(), 4);
    // An unreadable time must not make the whole read fail. Such entries are deleted like overdue
    // ones, and the valid one is still returned.
    const auto active = pushes.GetActiveLocalPushes();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].Title, "kept");
    EXPECT_EQ(collection.Count(), 1);
}

TEST_F(CacheAccessorTest, LikeCountsArePerPost) {
    auto& likes = accessor->SelfPostLikeCountAccessor();
    EXPECT_EQ(likes.GetLikeCount("post1"), 0);
    likes.Save("post1", 5);
    likes.Save("post2", 7);
    likes.Save("POST1", 6);
    // POST1 overwrote the count of post1, so 6 replaces 5 and only two documents exist.
    EXPECT_EQ(likes.GetLikeCount("post1"), 6);
    EXPECT_EQ(likes.GetLikeCount("post2"), 7);
    EXPECT_EQ(likes.getCollection().Count(), 2);
    // The largest 64-bit value must come back exactly, which a detour through a floating-point
    // number would not give.
    likes.Save("big", std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(likes.GetLikeCount("big"), std::numeric_limits<std::int64_t>::max());
    likes.ClearAll();
    EXPECT_EQ(likes.GetLikeCount("post1"), 0);
}

TEST_F(CacheAccessorTest, ActivityTimestampsTellWhetherThereIsSomethingNewer) {
    auto& timestamps = accessor->ActivityTimestampAccessor();
    // With nothing saved for a kind, there is always something newer. Afterwards only a strictly
    // greater timestamp counts: against 100, both 99 and 100 are old and 101 is new.
    EXPECT_TRUE(timestamps.HasUpdate("Activity", 100));
    timestamps.Save("Activity", 100);
    EXPECT_FALSE(timestamps.HasUpdate("Activity", 100));
    EXPECT_FALSE(timestamps.HasUpdate("Activity", 99));
    EXPECT_TRUE(timestamps.HasUpdate("Activity", 101));
    EXPECT_TRUE(timestamps.HasUpdate("Shop", 1));
    // One document per kind, letter case ignored; a later save overwrites.
    timestamps.Save("activity", 200);
    EXPECT_EQ(timestamps.getCollection().Count(), 1);
    // 150 is newer than the first saved 100 but older than the 200 that replaced it.
    EXPECT_FALSE(timestamps.HasUpdate("Activity", 150));
    // The overwrite changes the timestamp but keeps the spelling under which the document was
    // first stored.
    EXPECT_EQ(timestamps.getCollection().FindAll()[0].ActivityType, "Activity");
}

}  // namespace
}  // namespace Tamsine::SaveData::CacheAccessorTesting
