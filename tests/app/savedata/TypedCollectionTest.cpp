/*
 * Tests the typed layer over the document database with two sample record types, one keyed by
 * number and one by text. Each sample lists its members in Fields(), the fixture wraps a raw
 * collection together with the app's mapper, and the tests go through key assignment, updates,
 * indexed queries and failing reads. Messages are mostly compared by MessageId, which the tests
 * choose themselves, because the insert may fill in Id.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/TypedCollection.h"
#include "engine/core/Paths.h"
#include "proto/chat.pb.h"

namespace Tamsine::SaveData {
namespace {

using Brivel::DocDb::Database;
using Brivel::DocDb::Op;
using Brivel::DocDb::Order;
using Engine::DateTime;
using Engine::DateTimeKind;

struct SampleMessage {
    // Zero means that no key has been given yet: an insert then takes the next key and writes it
    // back here. Any other value is used as the key itself.
    std::int32_t Id = 0;
    std::string MessageId;
    std::string FromMid;
    DateTime Time = DateTime::MinValue;
    bool IsRead = false;
    pb::ChatMessageType_Enum MessageType = pb::ChatMessageType_Enum_MSG_TEXT;

    // Pairs each stored name with a member pointer. Queries and indexes name a member by the same
    // pointer, so a member has to be listed here to be stored and searched.
    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &SampleMessage::Id), Field("MessageId", &SampleMessage::MessageId),
                               Field("FromMid", &SampleMessage::FromMid), Field("Time", &SampleMessage::Time),
                               Field("IsRead", &SampleMessage::IsRead),
                               Field("MessageType", &SampleMessage::MessageType));
    }
};

// The text Id is the document key itself, so the caller chooses it before the insert.
struct SampleCounter {
    std::string Id;
    std::int32_t Count = 0;
    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &SampleCounter::Id), Field("Count", &SampleCounter::Count));
    }
};

SampleMessage MessageAt(std::string id, std::string from, DateTime time) {
    SampleMessage message;
    message.MessageId = std::move(id);
    message.FromMid = std::move(from);
    message.Time = time;
    return message;
}

std::vector<std::string> MessageIds(const std::vector<SampleMessage>& messages) {
    std::vector<std::string> ids;
    for (const auto& message : messages) ids.push_back(message.MessageId);
    return ids;
}

class TypedCollectionTest : public testing::Test {
protected:
    template <class T>
    TypedCollection<T> Collection(std::string name) {
        // The mapper is the one LocalDbAccessor supplies, so the samples are stored by the same
        // rules as the app's records.
        return TypedCollection<T>(db->GetCollection(std::move(name)), LocalDbAccessor::Mapper());
    }

    // Has to stay ahead of db: members are initialised in the order of declaration, and the
    // initialiser of db asks for the persistent data path.
    Engine::ScopedPaths paths;
    std::unique_ptr<Database> db = std::make_unique<Database>(Engine::Paths::persistentDataPath() / "db",
                                                              std::array<std::uint8_t, 32>{7}, Database::Options{"ja"});
    const DateTime base = DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
};

TEST_F(TypedCollectionTest, InsertWritesTheNewKeyBack) {
    auto messages = Collection<SampleMessage>("messages");
    auto first = MessageAt("m1", "a", base);
    messages.Insert(first);
    EXPECT_EQ(first.Id, 1);
    auto explicitId = MessageAt("m9", "a", base);
    explicitId.Id = 9;
    messages.Insert(explicitId);
    EXPECT_EQ(explicitId.Id, 9);

    std::vector<SampleMessage> bulk = {MessageAt("b1", "a", base), MessageAt("b2", "a", base),
                                       MessageAt("b3", "a", base)};
    // The highest key so far is the chosen 9, so generated keys go on from there and not from 2.
    // The three records get 10, 11 and 12, each written into the caller's own vector element.
    messages.InsertBulk(bulk, 2);
    EXPECT_EQ(bulk[0].Id, 10);
    EXPECT_EQ(bulk[2].Id, 12);

    auto upserted = MessageAt("u", "a", base);
    // True means inserted and false means updated. The zero Id makes this call an insert under key
    // 13, and the second call finds that key and changes the stored document.
    EXPECT_TRUE(messages.Upsert(upserted));
    EXPECT_EQ(upserted.Id, 13);
    upserted.IsRead = true;
    EXPECT_FALSE(messages.Upsert(upserted));
    EXPECT_TRUE(messages.FindById(13)->IsRead);
    EXPECT_EQ(messages.FindById(1)->MessageId, "m1");
    EXPECT_FALSE(messages.FindById(2));

    auto absent = MessageAt("x", "a", base);
    absent.Id = 77;
    // Update does not insert: an unknown key gives false and leaves the collection as it was.
    EXPECT_FALSE(messages.Update(absent));
    EXPECT_TRUE(messages.Delete(9));
    // Keys 1, 9, 10, 11, 12 and 13 were stored, and 9 has just been deleted.
    EXPECT_EQ(messages.Count(), 5);
}

TEST_F(TypedCollectionTest, StringIdsAreTheKeys) {
    auto counters = Collection<SampleCounter>("counters");
    SampleCounter counter{"ViewSwipe", 1};
    counters.Insert(counter);
    counter.Count = 2;
    EXPECT_TRUE(counters.Update(counter));
    EXPECT_EQ(counters.FindById("ViewSwipe")->Count, 2);
    // Keys match by exact case, whereas the text condition on FromMid in a later test does not
    // look at case.
    EXPECT_FALSE(counters.FindById("viewswipe"));
    SampleCounter nameless{"", 1};
    EXPECT_THROW(counters.Insert(nameless), Engine::ArgumentException);
    EXPECT_EQ(db->GetKeyType("counters"), Brivel::DocDb::KeyType::String);
}

TEST_F(TypedCollectionTest, TimesCompareAsInstantsToTheMillisecond) {
    auto messages = Collection<SampleMessage>("messages");
    // The index is made before the documents arrive, so the inserts have to keep it up to date.
    // The test of conditions below builds its index over documents already stored.
    messages.EnsureIndex(&SampleMessage::Time);
    // m1 and m2 differ below a millisecond: stored alike, so they tie and come by key.
    std::vector<SampleMessage> page = {MessageAt("m1", "a", base.AddTicks(9999)), MessageAt("m2", "a", base),
                                       MessageAt("m3", "a", base.AddMilliseconds(1)),
                                       MessageAt("m0", "a", base.AddMilliseconds(-1).ToLocalTime())};
    messages.InsertBulk(page);

    // Descending order applies to the time alone. The tied m1 and m2 still come with the lower key
    // first.
    EXPECT_EQ(MessageIds(messages.Query().OrderBy(&SampleMessage::Time, Order::Descending).ToList()),
              (std::vector<std::string>{"m3", "m1", "m2", "m0"}));
    // The value in a condition is cut to the millisecond like a stored one, so base plus 5000
    // ticks equals both m1 and m2.
    EXPECT_EQ(MessageIds(messages.Query().Where(&SampleMessage::Time, Op::Equal, base.AddTicks(5000)).ToList()),
              (std::vector<std::string>{"m1", "m2"}));
    // A local time and a UTC time of one instant are one value.
    EXPECT_EQ(MessageIds(messages.Query().Where(&SampleMessage::Time, Op::LessOrEqual, base.ToLocalTime()).ToList()),
              (std::vector<std::string>{"m1", "m2", "m0"}));
    // The conversion to UTC lets the result be compared with base whatever kind the read value
    // has. The next line expects a local one.
    EXPECT_EQ(messages.Max(&SampleMessage::Time)->ToUniversalTime(), base.AddMilliseconds(1));
    EXPECT_EQ(messages.Min(&SampleMessage::Time)->Kind(), DateTimeKind::Local);
}

TEST_F(TypedCollectionTest, ConditionsUseTheStoredFormOfTheMember) {
    auto messages = Collection<SampleMessage>("messages");
    std::vector<SampleMessage> page;
    for (int i = 0; i < 6; ++i) {
        auto message = MessageAt("m" + std::to_string(i), i % 2 ? "Partner" : "me", base.AddSeconds(i));
        message.IsRead = i < 3;
        message.MessageType = i == 4 ? pb::ChatMessageType_Enum_MSG_VOICE : pb::ChatMessageType_Enum_MSG_TEXT;
        page.push_back(message);
    }
    messages.InsertBulk(page);
    messages.EnsureIndex(&SampleMessage::FromMid);

    // All conditions must hold. Messages 1, 3 and 5 come from "Partner" and 1 is read, which
    // leaves 3 and 5, newest first. The capitals in the condition show that text is compared
    // without regard to case.
    auto unread = messages.Query()
                      .Where(&SampleMessage::FromMid, Op::Equal, "PARTNER")
                      .Where(&SampleMessage::IsRead, Op::Equal, false)
                      .OrderBy(&SampleMessage::Time, Order::Descending);
    EXPECT_EQ(MessageIds(unread.ToList()), (std::vector<std::string>{"m5", "m3"}));
    // The enum constant has to be brought to the form in which the mapper stores MessageType
    // before it can match. Only message 4 has the voice type.
    EXPECT_EQ(MessageIds(messages.Query()
                             .Where(&SampleMessage::MessageType, Op::Equal, pb::ChatMessageType_Enum_MSG_VOICE)
                             .ToList()),
              (std::vector<std::string>{"m4"}));
    // The query supplies just the conditions, and the result is the number of documents deleted:
    // 0, 2 and 4.
    EXPECT_EQ(messages.DeleteMany(messages.Query().Where(&SampleMessage::FromMid, Op::Equal, "me")), 3);
    EXPECT_EQ(messages.Count(), 3);
    // Id is the document key and not an ordinary stored member, so a condition on it is refused.
    // FindById is the way to look up a key.
    EXPECT_THROW(messages.Query().Where(&SampleMessage::Id, Op::Equal, 1), Engine::ArgumentException);
}

TEST_F(TypedCollectionTest, AKeyBeyondTheIdTypeIsTakenBack) {
    auto messages = Collection<SampleMessage>("messages");
    auto last = MessageAt("last", "a", base);
    last.Id = std::numeric_limits<std::int32_t>::max();
    messages.Insert(last);
    auto next = MessageAt("next", "a", base);
    // The next key would be 2147483648, one more than a 32-bit Id can hold. The insert has to be
    // undone as well as reported, or the collection would keep a document whose key fits no
    // SampleMessage.
    EXPECT_THROW(messages.Insert(next), Engine::OverflowException);
    // The caller's record is left without a key, just as it was before the failed insert.
    EXPECT_EQ(next.Id, 0);
    EXPECT_EQ(MessageIds(messages.FindAll()), (std::vector<std::string>{"last"}));
}

TEST_F(TypedCollectionTest, AStoredTextThatIsNoJsonFailsTheRead) {
    // The text is stored without being parsed, so the damage shows only when a typed read meets
    // it. As the first document it gets key 1, which the lookup below uses.
    db->GetCollection("messages").InsertText("{broken");
    auto messages = Collection<SampleMessage>("messages");
    EXPECT_THROW(messages.FindAll(), Engine::SerializationException);
    EXPECT_THROW(messages.FindById(1), Engine::SerializationException);
}

}  // namespace
}  // namespace Tamsine::SaveData
