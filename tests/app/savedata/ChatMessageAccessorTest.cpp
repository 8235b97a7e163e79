/*
 * Covers the chat store: saving pages of server messages, paging back through them, and keeping
 * read marks consistent. Every conversation has its own collection named after the partner's mid,
 * and both senders' messages lie in it together. SaveMessageBulk converts and stores a page, then
 * lets the newest read message mark the earlier ones of the same sender; SetRead and UpdateRead
 * apply the same kind of marking on request. Tests write protobuf messages with times relative to
 * BaseMs and compare ids or unread marks afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/TimeZoneInfo.h"

namespace Tamsine::SaveData::ChatMessageTesting {
namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Message = ChatMessageAccessor::Message;

constexpr std::int64_t BaseMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
const std::string Partner = "partner";
const std::string Me = "me";

// Builds a complete text message. The content is always set, because a message without it is
// refused by the conversion and skipped by the bulk save.
pb::MessageInfo Info(const std::string& id, const std::string& from, std::int64_t ms, bool read = false,
                     const std::string& content = "text") {
    pb::MessageInfo info;
    info.set_message_id(id);
    info.set_from_mid(from);
    info.set_time(ms);
    info.set_read(read);
    info.mutable_content()->set_type(pb::ChatMessageType_Enum_MSG_TEXT);
    info.mutable_content()->set_content(content);
    return info;
}

// Clearing the field makes it absent, which differs from a content holding an empty text.
pb::MessageInfo WithoutContent(const std::string& id, const std::string& from, std::int64_t ms, bool read) {
    auto info = Info(id, from, ms, read);
    info.clear_content();
    return info;
}

std::vector<std::string> IdsOf(const std::vector<Message>& messages) {
    std::vector<std::string> ids;
    for (const auto& message : messages) ids.push_back(message.MessageId);
    return ids;
}

std::int64_t MsOf(DateTime time) { return DocumentMapper::DateTimeToMilliseconds(time); }

// Opens a fresh store for each test under a fixed UTC+9 zone, so local and UTC times of the same
// instant differ on any machine. The accessor is released before the zone and version are reset.
class ChatMessageAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone("JST", Engine::TimeSpan(9, 0, 0)));
        accessor = std::make_unique<LocalDbAccessor>("u");
    }
    void TearDown() override {
        accessor.reset();
        Engine::TimeZoneInfo::ClearCachedData();
        Engine::SystemInfo::Reset();
    }
    ChatMessageAccessor& Chat() { return accessor->ChatMessageAccessor(); }
    // The stored read marks by message id, in time order.
    std::vector<std::string> UnreadIds(const std::string& mid = Partner) {
        std::vector<std::string> ids;
        // Goes to the collection directly instead of through GetMessage, which would return no
        // more than one page of 20.
        for (const auto& message : Chat().getCollection(mid).Query().OrderBy(&Message::Time).ToList())
            if (!message.IsRead) ids.push_back(message.MessageId);
        return ids;
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalDbAccessor> accessor;
};

TEST_F(ChatMessageAccessorTest, PagesRunFromTheNewestBackwardsEachOldestFirst) {
    std::vector<pb::MessageInfo> messages;
    // One second lies between neighbours, so m0 is the oldest and m44 the newest.
    for (int i = 0; i < 45; ++i) messages.push_back(Info("m" + std::to_string(i), Partner, BaseMs + i * 1000));
    // Stored out of order: pages follow the times, not the insertion.
    std::reverse(messages.begin(), messages.begin() + 20);
    Chat().SaveMessageBulk(messages, Partner);

    // The range is half open: 25 to 45 means m25 up to and including m44.
    const auto expectRange = [](const std::vector<Message>& page, int from, int to) {
        std::vector<std::string> expected;
        for (int i = from; i < to; ++i) expected.push_back("m" + std::to_string(i));
        EXPECT_EQ(IdsOf(page), expected);
    };
    // The second argument is the number of newest messages to skip, not a page number. Skipping 20
    // of 45 leaves m24 as the newest, so the page holds m5 to m24; skipping 40 leaves just five.
    expectRange(Chat().GetMessage(Partner, 0), 25, 45);
    expectRange(Chat().GetMessage(Partner, 20), 5, 25);
    expectRange(Chat().GetMessage(Partner, 40), 0, 5);
    EXPECT_TRUE(Chat().GetMessage(Partner, 45).empty());

    // Pages are ordered oldest first, so the newest message is the last element of the first page.
    const auto newest = Chat().GetMessage(Partner, 0).back();
    EXPECT_EQ(newest.FromMid, Partner);
    EXPECT_EQ(newest.MessageContent, "text");
    EXPECT_EQ(newest.MessageType, pb::ChatMessageType_Enum_MSG_TEXT);
    // Stored times are read back as local time; comparing through MsOf checks the instant
    // independently of the kind.
    EXPECT_EQ(newest.Time.Kind(), DateTimeKind::Local);
    EXPECT_EQ(MsOf(newest.Time), BaseMs + 44000);
}

TEST_F(ChatMessageAccessorTest, ASavedPageReplacesItsStoredCopies) {
    Chat().SaveMessageBulk({Info("M1", Partner, BaseMs), Info("m2", Me, BaseMs + 1)}, Partner);
    // Same messages again, with another spelling of the first id, a new text and a read mark. They
    // replace the stored ones, so the count stays at two.
    Chat().SaveMessageBulk({Info("m1", Partner, BaseMs, false, "edited"), Info("m2", Me, BaseMs + 1, true)}, Partner);
    const auto stored = Chat().GetMessage(Partner, 0);
    ASSERT_EQ(stored.size(), 2u);
    // Message ids compare ignoring letter case.
    EXPECT_EQ(stored[0].MessageId, "m1");
    EXPECT_EQ(stored[0].MessageContent, "edited");
    EXPECT_TRUE(stored[1].IsRead);

    // The indexes the lookups and the pages run on.
    auto collection = Chat().getCollection(Partner);
    // Joins the lines of the query plan so that a plain text search can tell whether an index is
    // used.
    const auto plan = [](const Brivel::DocDb::Query& query) {
        std::string text;
        for (const auto& line : query.ExplainPlan()) text += line + "\n";
        return text;
    };
    // Saving looks up stored copies by MessageId and paging sorts by Time. Losing either index
    // would leave the results right but make these queries scan the conversation.
    EXPECT_NE(plan(collection.Untyped().Find().Where("MessageId", Brivel::DocDb::Op::Equal, "m1")).find("INDEX"),
              std::string::npos);
    EXPECT_NE(plan(collection.Untyped().Find().OrderBy("Time", Brivel::DocDb::Order::Descending).Skip(20).Limit(20))
                  .find("INDEX"),
              std::string::npos);
}

TEST_F(ChatMessageAccessorTest, TheNewestReadMessageMarksTheEarlierOnesOfItsSender) {
    // An older page: the partner's and my own messages, none read.
    Chat().SaveMessageBulk({Info("p1", Partner, BaseMs + 1), Info("o1", Me, BaseMs + 2), Info("p2", Partner, BaseMs + 3)},
                           Partner);
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"p1", "o1", "p2"}));

    // A page in which no message is read changes no mark.
    Chat().SaveMessageBulk({Info("p3", Partner, BaseMs + 4)}, Partner);
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"p1", "o1", "p2", "p3"}));

    // The newest read one is the partner's p5; a newer read message without content counts for
    // nothing and is not stored; p6 after the read one stays unread.
    Chat().SaveMessageBulk({Info("p4", Partner, BaseMs + 5, true), Info("o2", Me, BaseMs + 6),
                            Info("p5", Partner, BaseMs + 7, true), Info("p6", Partner, BaseMs + 8),
                            WithoutContent("o3", Me, BaseMs + 9, true)},
                           Partner);
    // p5 is the newest read message that counts, so the partner's p1 to p4 are read as well. p6 is
    // later, and o1 and o2 belong to the other sender. Had o3 counted, its sender would have been
    // chosen and o1 and o2 would be read instead.
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"o1", "o2", "p6"}));
    // Four messages from before and four from this page; o3 is the one left out.
    EXPECT_EQ(Chat().GetMessage(Partner, 0).size(), 8u);
}

TEST_F(ChatMessageAccessorTest, OfEqualReadTimesTheFirstGivenSetsTheSender) {
    Chat().SaveMessageBulk({Info("p1", Partner, BaseMs), Info("o1", Me, BaseMs)}, Partner);
    // Both messages are read at the same time and o2 comes first, so its sender is taken and o1
    // gets marked. p1 would be the marked one if the order were swapped.
    Chat().SaveMessageBulk({Info("o2", Me, BaseMs + 5, true), Info("p2", Partner, BaseMs + 5, true)}, Partner);
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"p1"}));
}

TEST_F(ChatMessageAccessorTest, AMessageWithoutContentCannotBeConverted) {
    // A direct conversion throws, whereas SaveMessageBulk leaves such a message out and stores the
    // rest of the page.
    EXPECT_THROW(ChatMessageAccessor::ConvertFromMessageInfo(WithoutContent("x", Partner, BaseMs, false)),
                 Engine::ArgumentException);
    auto voice = Info("v", Me, BaseMs, true, "https://voice.example/v.zip");
    voice.mutable_content()->set_type(pb::ChatMessageType_Enum_MSG_VOICE);
    const auto converted = ChatMessageAccessor::ConvertFromMessageInfo(voice);
    // A tick is 100 nanoseconds, so one millisecond makes 10000 ticks.
    EXPECT_EQ(converted.Time, DateTime::UnixEpoch.AddTicks(BaseMs * 10000));
    // The converted message is in UTC; it becomes local time only when read back from the store.
    EXPECT_EQ(converted.Time.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(converted.MessageType, pb::ChatMessageType_Enum_MSG_VOICE);
    EXPECT_TRUE(converted.IsRead);

    // The only message is skipped, so the conversation stays empty and its read flag has no
    // effect.
    Chat().SaveMessageBulk({WithoutContent("x", Partner, BaseMs, true)}, Partner);
    EXPECT_FALSE(Chat().HasData(Partner));
    Chat().SaveMessageBulk({voice}, Partner);
    EXPECT_TRUE(Chat().HasData(Partner));
    // Stored as the type's number.
    EXPECT_EQ(Chat().getCollection(Partner).Untyped().Find().First()->value.at("MessageType"), 1);
}

TEST_F(ChatMessageAccessorTest, SetReadMarksUpToTheNamedMessage) {
    // o1 shares its time with the read p2 but has the other sender, so it shows that the marking
    // goes by sender and not by time alone.
    Chat().SaveMessageBulk({Info("p1", Partner, BaseMs + 1), Info("p2", Partner, BaseMs + 2, true),
                            Info("o1", Me, BaseMs + 2), Info("p3", Partner, BaseMs + 3), Info("p4", Partner, BaseMs + 4)},
                           Partner);
    // p2 read marked p1 at once.
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"o1", "p3", "p4"}));
    // An unknown id changes nothing; a read one with no earlier unread returns nothing.
    EXPECT_TRUE(Chat().SetRead(Partner, "nope").empty());
    // The id is found despite the capital letter. The result lists only messages whose mark
    // changes, and p1 and p2 are read already.
    EXPECT_TRUE(Chat().SetRead(Partner, "P2").empty());
    // The named message is included; the later one and the other sender's stay.
    EXPECT_EQ(IdsOf(Chat().SetRead(Partner, "p3")), (std::vector<std::string>{"p3"}));
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"o1", "p4"}));
    // The sender is taken from the named message, so naming o1 touches only my own messages and
    // leaves p4 unread. The returned copies already carry the new mark.
    const auto changed = Chat().SetRead(Partner, "o1");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0].IsRead);
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"p4"}));
}

TEST_F(ChatMessageAccessorTest, UpdateReadComparesInstants) {
    Chat().SaveMessageBulk({Info("p1", Partner, BaseMs + 1000), Info("o1", Me, BaseMs + 1000),
                            Info("p2", Partner, BaseMs + 2000), Info("p3", Partner, BaseMs + 3000)},
                           Partner);
    // One second before the oldest message, so the first call below reaches nothing.
    const DateTime at = DateTime::UnixEpoch.AddTicks(BaseMs * 10000);
    EXPECT_TRUE(Chat().UpdateRead(Partner, Partner, at).empty());
    // A read time equal to a message's time reaches it, given in UTC, in local time or of no kind.
    EXPECT_EQ(IdsOf(Chat().UpdateRead(Partner, Partner, at.AddTicks(1000 * 10000))),
              (std::vector<std::string>{"p1"}));
    EXPECT_EQ(IdsOf(Chat().UpdateRead(Partner, Partner, at.AddTicks(2000 * 10000).ToLocalTime())),
              (std::vector<std::string>{"p2"}));
    // A time of no kind is taken as UTC. Read as local time in this UTC+9 zone it would fall nine
    // hours earlier, before all the messages, and p3 would stay unread.
    EXPECT_EQ(IdsOf(Chat().UpdateRead(Partner, Partner,
                                      DateTime::SpecifyKind(at.AddTicks(3000 * 10000), DateTimeKind::Unspecified))),
              (std::vector<std::string>{"p3"}));
    EXPECT_EQ(UnreadIds(), (std::vector<std::string>{"o1"}));
    // Another conversation is another collection.
    EXPECT_TRUE(Chat().UpdateRead("someone", Me, at.AddTicks(5000 * 10000)).empty());
    // The sender matches without regard to letter case. The partner's messages lie in the same
    // range but were all marked before.
    EXPECT_EQ(IdsOf(Chat().UpdateRead(Partner, "ME", at.AddTicks(5000 * 10000))), (std::vector<std::string>{"o1"}));
}

TEST_F(ChatMessageAccessorTest, BoundsAreTheOldestAndNewestTimesInUtc) {
    // An empty conversation reports DateTime::MinValue for both bounds, so callers can tell it
    // from a real time.
    EXPECT_EQ(Chat().PreviousMessageTime(Partner), DateTime::MinValue);
    EXPECT_EQ(Chat().LastMessageTime(Partner), DateTime::MinValue);
    EXPECT_FALSE(Chat().HasData(Partner));

    Chat().SaveMessageBulk({Info("m", Partner, BaseMs)}, Partner);
    const DateTime only = DateTime::UnixEpoch.AddTicks(BaseMs * 10000);
    // With a single message both bounds are the same instant.
    EXPECT_EQ(Chat().PreviousMessageTime(Partner), only);
    EXPECT_EQ(Chat().LastMessageTime(Partner), only);
    EXPECT_EQ(Chat().LastMessageTime(Partner).Kind(), DateTimeKind::Utc);

    // The bounds cover both senders and follow the times, not the order of saving: the earlier
    // message is given last here and still becomes the lower bound.
    Chat().SaveMessageBulk({Info("later", Partner, BaseMs + 5000), Info("earlier", Me, BaseMs - 5000)}, Partner);
    EXPECT_EQ(MsOf(Chat().PreviousMessageTime(Partner)), BaseMs - 5000);
    EXPECT_EQ(MsOf(Chat().LastMessageTime(Partner)), BaseMs + 5000);
}

TEST_F(ChatMessageAccessorTest, AMidWithQuotesIsOnlyACollectionName) {
    // Contains both kinds of quotes, semicolons and a comment mark, so it would break a statement
    // into which the name was pasted as text.
    const std::string odd = "a'b\"c; DROP TABLE docdb_collections; --";
    Chat().SaveMessageBulk({Info("m1", odd, BaseMs)}, odd);
    // The same message id in a second conversation shows that the two collections do not touch
    // each other: reading m1 in one leaves m1 in the other unread.
    Chat().SaveMessageBulk({Info("m1", Partner, BaseMs)}, Partner);
    EXPECT_EQ(Chat().getCollection(odd).Name(), "ChatMessage_" + odd);
    EXPECT_EQ(IdsOf(Chat().GetMessage(odd, 0)), (std::vector<std::string>{"m1"}));
    EXPECT_EQ(Chat().GetMessage(odd, 0)[0].FromMid, odd);
    EXPECT_EQ(IdsOf(Chat().SetRead(odd, "m1")), (std::vector<std::string>{"m1"}));
    EXPECT_FALSE(Chat().GetMessage(Partner, 0)[0].IsRead);

    // Clears both conversations at once, including the one with the unusual name.
    accessor->DeleteChatCache();
    EXPECT_FALSE(Chat().HasData(odd));
    EXPECT_FALSE(Chat().HasData(Partner));
}

}  // namespace
}  // namespace Tamsine::SaveData::ChatMessageTesting
