/*
 * Opens chat rooms against a fake server and a local message cache and checks which messages, rows
 * and settings the model ends up with. The first page comes from the end of the cache plus what
 * the server has after it, or from the server alone if the cache is empty; LoadMore then reads
 * older messages from the cache before it asks the server, and Refresh joins again and appends
 * what was missed. Pages from the server go into the cache, while messages from the stream live
 * only in the open room. Hold and Open on the server stop a call midway, so that resets, second
 * requests and stream messages can be placed inside it.
 */
#include <limits>
#include <set>

#include "tests/app/chat/NativeChatModelFixture.h"

namespace NativeChatTesting {
namespace {

using Strings = std::vector<std::string>;

// Messages m<i> from the partner, one every `stepMs` from `startMs`.
std::vector<pb::MessageInfo> Series(int count, std::int64_t startMs, std::int64_t stepMs, const std::string& prefix = "m") {
    // For example, Series(3, BaseMs, MinuteMs) gives m0, m1 and m2 at zero, one and two minutes
    // after BaseMs. The list runs oldest first, which the callers rely on when they pick ranges by
    // index.
    std::vector<pb::MessageInfo> messages;
    for (int i = 0; i < count; ++i) messages.push_back(Info(prefix + std::to_string(i), Partner, startMs + i * stepMs));
    return messages;
}

// Adds two helpers to the shared fixture: one fills server and cache, the other checks the order
// of the rows whatever the messages are.
class NativeChatModelRoomTest : public NativeChatModelFixture {
protected:
    // On the server, and the first `cached` of them in the cache too.
    void Seed(const std::vector<pb::MessageInfo>& messages, std::size_t cached = 0) {
        for (const auto& m : messages) server.Add(m);
        // The count must not exceed the number of messages, as the end of the range is computed
        // from it. It runs from the oldest, so what is not cached is always the newer part.
        std::vector<pb::MessageInfo> saved(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(cached));
        if (!saved.empty()) Cache().SaveMessageBulk(saved, Partner);
    }
    // Every message row stands below a date row of its own local day, each day has one, and the
    // messages run oldest first.
    void ExpectOrderedDays() {
        std::set<std::string> days;
        std::string day;
        // Starts at the smallest date so that the first message passes the comparison.
        Engine::DateTime last = Engine::DateTime::MinValue;
        for (const Row& row : model->ListDisplayData()) {
            const std::string word = Word(row);
            // Finding the prefix at position 0 means the word starts with it. The whole word, date
            // included, serves as the key of the day.
            if (word.rfind("date ", 0) == 0) {
                EXPECT_TRUE(days.insert(word).second) << "two rows for " << word;
                day = word;
                continue;
            }
            auto message = std::dynamic_pointer_cast<Tamsine::UI::Chat::NativeChatItemData>(row);
            // Rows that are neither date nor message, such as the unread line, have no time of
            // their own and are passed over.
            if (!message) continue;
            const auto local = message->date.ToLocalTime();
            char text[32];
            // Has to give the same form as Word does for a date row, for example "date
            // 2026-01-01", since the two are compared as text.
            std::snprintf(text, sizeof text, "date %04d-%02d-%02d", local.Year(), local.Month(), local.Day());
            // A message above the first date row fails here too, because day is still empty then.
            EXPECT_EQ(day, text) << message->messageId;
            EXPECT_LE(last, message->date) << message->messageId;
            last = message->date;
        }
    }
};

// In the third case m0 to m5 are cached, so the server is asked from the time of m5, five minutes
// after BaseMs. It answers with m5, m6 and m7, and eight messages are shown, not nine. In the
// first case the newest 20 of 25 appear and more are left.
TEST_F(NativeChatModelRoomTest, TheFirstPageComesFromTheCachesEndOrFromTheNewestOnTheServer) {
    struct Case {
        const char* name;
        std::size_t onServer;
        std::size_t cached;
        const char* roomId;
        const char* method;
        // Empty cache: the earliest date; else the newest cached message's time.
        std::int64_t offset;
        bool hasNext;
        std::size_t items;
    };
    const Case cases[] = {
        {"empty cache, more on the server", 25, 0, "", "GetPreviousMessageList", EarliestMs, true, 20},
        {"empty cache, all on one page", 5, 0, "room-1", "GetPreviousMessageList", EarliestMs, false, 5},
        // Older ones may still lie in the cache, whatever the server says.
        {"filled cache", 8, 6, "", "GetLatestMessageList", BaseMs + 5 * MinuteMs, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty cache and server.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("u-" + std::string(c.method) + std::to_string(c.onServer));
        model = std::make_unique<Tamsine::NativeChat::Model>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, user, Cache(), banned);
        FakeChatServer fresh;
        // The model was given a function that returns core, not the client itself, so the client
        // set here, after the model was built, is the one that carries its calls to the fresh
        // server.
        core = std::make_shared<Brivel::Net::GrpcClient>(fresh.Address(), Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<WallTime>(), nullptr);
        const auto messages = Series(static_cast<int>(c.onServer), BaseMs, MinuteMs);
        for (const auto& m : messages) fresh.Add(m);
        Cache().SaveMessageBulk(std::vector<pb::MessageInfo>(messages.begin(), messages.begin() + c.cached), Partner);

        EXPECT_TRUE(model->IsDataLoading() == false);
        ASSERT_TRUE(Open(c.roomId));
        const auto joins = fresh.CallsOf("JoinRoom");
        ASSERT_EQ(joins.size(), 1u);
        EXPECT_EQ(joins[0].roomId, c.roomId);
        // A room is looked up either by its id or by the partner, so the join names only one of
        // them. The page request below names the partner in both cases.
        EXPECT_EQ(joins[0].targetMid, std::string(c.roomId).empty() ? Partner : "");
        const auto pages = fresh.CallsOf(c.method);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].offsetTime, c.offset);
        EXPECT_TRUE(pages[0].requireProfile);
        EXPECT_EQ(pages[0].targetMid, Partner);
        EXPECT_EQ(model->HasNext(), c.hasNext);
        EXPECT_FALSE(model->IsDataLoading());
        EXPECT_TRUE(model->IsInitialized());
        EXPECT_EQ(model->Items().size(), c.items);
        EXPECT_EQ(model->Items().back().MessageId, "m" + std::to_string(c.onServer - 1));
        // The boundary message the latest page repeats is shown once.
        const auto ids = MessageRowIds();
        // A set drops duplicates, so equal sizes mean that no id has two rows.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(ids.size(), c.items);
        // The partner card and the room settings come with the page.
        EXPECT_EQ(model->TargetNameRp().Value(), "Partner Name");
        EXPECT_EQ(model->TargetThumbRp().Value(), "https://thumb.test/p.png");
        EXPECT_TRUE(model->FanOfSelfRp().Value());
        EXPECT_TRUE(model->IsEnabledVoice());
        EXPECT_EQ(model->VoiceEncryptPass(), "voice-pass");
        EXPECT_EQ(model->MessagePermissionRp().Value(), pb::ChatMessagePermissionType_Enum_APPROVED);
        // The model works with the client and the cache, so it goes before the client is shut down
        // and before the next round replaces the cache.
        model.reset();
        auto shutdown = core->ShutdownAsync();
        // The client has to be finished before fresh is destroyed at the end of this round. The
        // shutdown completes only while the clock is pumped.
        clock.PumpUntil([&] { return shutdown.IsCompleted(); }, 30);
    }
}

// An opening can fail in the join, in a join that does not find the partner, or in the first page.
// An armed failure is used up by one call, so the last Open succeeds with no further setup and no
// Dispose in between.
TEST_F(NativeChatModelRoomTest, AFailedJoinOrFirstPageGivesFalseAndLeavesTheRoomClosed) {
    server.Fail("JoinRoom");
    EXPECT_FALSE(Open());
    // The join comes first, and when it fails no page is asked for.
    EXPECT_TRUE(server.CallsOf("GetPreviousMessageList").empty());

    server.partnerInRoom = false;
    EXPECT_FALSE(Open());

    server.partnerInRoom = true;
    server.Fail("GetPreviousMessageList");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_FALSE(model->IsDataLoading());
    EXPECT_TRUE(Open());
}

// The answer of the old room arrives after Dispose and has to be thrown away. The held opening
// ends with false, and neither messages nor the partner's name may appear in the room that was
// already cleared.
TEST_F(NativeChatModelRoomTest, AResetDuringTheFirstPageLeavesNothingOfIt) {
    Seed(Series(25, BaseMs, MinuteMs));
    server.Hold();
    auto opening = model->Init(Partner, "", chat);
    // A held call proves that the request has reached the server and is not answered yet, so
    // Dispose falls in the middle of the opening.
    ASSERT_TRUE(clock.PumpUntil([&] { return server.Waiting() == 1; }));
    EXPECT_TRUE(model->IsDataLoading());
    model->Dispose();
    server.Open();
    EXPECT_FALSE(Await(opening));
    EXPECT_FALSE(model->HasNext());
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_FALSE(model->IsDataLoading());
    EXPECT_TRUE(model->Items().empty());
    EXPECT_EQ(model->ListDisplayData().Count(), 0);
    EXPECT_EQ(model->TargetNameRp().Value(), "");
}

// The limit is inclusive: with the last read time equal to that of b, both a and b are read and c
// is not. The flags have to be right in the items as soon as the opening is done.
TEST_F(NativeChatModelRoomTest, JoiningMarksTheUsersMessagesUpToThePartnersLastReadAsRead) {
    struct Case {
        const char* name;
        std::int64_t lastRead;
        std::vector<bool> read;
    };
    const Case cases[] = {
        {"up to b", BaseMs + MinuteMs, {true, true, false}},
        {"nothing yet", 0, {false, false, false}},
        // Times beyond what a date holds are clamped, not taken for "now" or wrapped.
        {"the far future", std::numeric_limits<std::int64_t>::max(), {true, true, true}},
        {"the far past", std::numeric_limits<std::int64_t>::min(), {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a cache of its own, so read flags set in one case cannot reach the next,
        // which expects fewer of them.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(std::string("u-") + c.name);
        model = std::make_unique<Tamsine::NativeChat::Model>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, user, Cache(), banned);
        // The server holds no messages in this test; the three items come from the cache alone,
        // oldest first, which is the order of the expected flags.
        Cache().SaveMessageBulk(
            {Info("a", Me, BaseMs), Info("b", Me, BaseMs + MinuteMs), Info("c", Me, BaseMs + 2 * MinuteMs)}, Partner);
        server.partnerLastRead = c.lastRead;
        ASSERT_TRUE(Open());
        std::vector<bool> read;
        for (const auto& item : model->Items()) read.push_back(item.IsRead);
        EXPECT_EQ(read, c.read);
        model.reset();
    }
}

// Messages pushed while the page is under way are buffered and merged when it arrives. s1 comes
// both ways and is kept once, s2 is known only from the buffer, and the stranger's message is
// dropped.
TEST_F(NativeChatModelRoomTest, APartnerMessageArrivingDuringTheFirstPageIsShownOnce) {
    Seed(Series(3, BaseMs, MinuteMs));
    server.Hold();
    auto opening = model->Init(Partner, "", chat);
    ASSERT_TRUE(clock.PumpUntil([&] { return server.Waiting() == 1; }));
    // s1 reached the server before the page was read, s2 after; a stranger's never belongs here.
    const auto s1 = Info("s1", Partner, BaseMs + 10 * MinuteMs);
    server.Add(s1);
    chat->Push(NewMessage(s1));
    chat->Push(NewMessage(Info("s2", Partner, BaseMs + 11 * MinuteMs)));
    chat->Push(NewMessage(Info("x", "stranger", BaseMs + 12 * MinuteMs)));
    server.Open();
    ASSERT_TRUE(Await(opening));
    EXPECT_EQ(ItemIds(), (Strings{"m0", "m1", "m2", "s1", "s2"}));
    // The partner's messages are all unread, so the unread line stands above the first of them and
    // appears once, even though part of the list came from the buffer.
    EXPECT_EQ(Rows(), (Strings{"date 2026-01-01", "unread", "m0 text", "m1 text", "m2 text", "s1 text", "s2 text"}));
    // The buffer stops with the page: later messages come through the live handling alone.
    chat->Push(NewMessage(Info("s3", Partner, BaseMs + 13 * MinuteMs)));
    EXPECT_EQ(MessageRowIds(), (Strings{"m0", "m1", "m2", "s1", "s2", "s3"}));
}

// The buffer is bounded: of 250 pushed messages s0 to s199 are kept and the later ones are
// dropped. Together with the three of the page that makes 203 items, so s0 is at index 3.
TEST_F(NativeChatModelRoomTest, ThePreReceiveBufferKeepsTheFirstTwoHundred) {
    Seed(Series(3, BaseMs, MinuteMs));
    server.Hold();
    auto opening = model->Init(Partner, "", chat);
    ASSERT_TRUE(clock.PumpUntil([&] { return server.Waiting() == 1; }));
    for (int i = 0; i < 250; ++i) chat->Push(NewMessage(Info("s" + std::to_string(i), Partner, BaseMs + HourMs + i * 1000)));
    server.Open();
    ASSERT_TRUE(Await(opening));
    const auto ids = ItemIds();
    ASSERT_EQ(ids.size(), 203u);
    EXPECT_EQ(ids[3], "s0");
    EXPECT_EQ(ids.back(), "s199");
}

// The same four messages fall on one day or two, depending on the zone. c is at 15:01 UTC, which
// is 00:01 of January 2 in Tokyo. f comes 26 hours after b, at 16:59 UTC on January 2, already
// January 3 in Tokyo.
TEST_F(NativeChatModelRoomTest, DateRowsFollowTheLocalDayOfTheEnginesTimeZone) {
    // 23:59 and 00:01 in Tokyo are 14:59 and 15:01 UTC of one day.
    const std::int64_t lateMs = BaseMs + 14 * HourMs + 59 * MinuteMs;
    struct Case {
        const char* zone;
        Engine::TimeSpan offset;
        Strings rows;
        Strings afterStream;
    };
    const Case cases[] = {
        {"JST", Engine::TimeSpan(9, 0, 0),
         {"date 2026-01-01", "a text", "b text", "date 2026-01-02", "unread", "c text", "d text"},
         {"date 2026-01-01", "a text", "b text", "date 2026-01-02", "unread", "c text", "d text", "e text",
          "date 2026-01-03", "f text"}},
        {"UTC", Engine::TimeSpan(0, 0, 0),
         {"date 2026-01-01", "a text", "b text", "unread", "c text", "d text"},
         {"date 2026-01-01", "a text", "b text", "unread", "c text", "d text", "e text", "date 2026-01-02", "f text"}},
    };
    // a and b are marked as read, so the unread line belongs above c, the first unread message,
    // and below a date row if the two meet there.
    Seed({Info("a", Me, lateMs - MinuteMs, pb::ChatMessageType_Enum_MSG_TEXT, "x", true),
          Info("b", Partner, lateMs, pb::ChatMessageType_Enum_MSG_TEXT, "x", true),
          Info("c", Partner, lateMs + 2 * MinuteMs), Info("d", Partner, lateMs + 3 * MinuteMs)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // The rows get their days while the room is built, so the zone has to be set before Open.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::CreateCustomTimeZone(c.zone, c.offset));
        model->Dispose();
        ASSERT_TRUE(Open());
        // In the second round e and f from the first are gone again: stream messages are not
        // written to the cache, and the server never had them.
        EXPECT_EQ(Rows(), c.rows);
        // Rows added later: a date row only for a new day, and never an unread line.
        chat->Push(NewMessage(Info("e", Partner, lateMs + 4 * MinuteMs)));
        chat->Push(NewMessage(Info("f", Partner, lateMs + 26 * HourMs)));
        EXPECT_EQ(Rows(), c.afterStream);
    }
}

// The opening shows m25 to m44, the first LoadMore brings the remaining cached m20 to m24, and the
// second asks the server for what lies before m20, which gives m0 to m19.
TEST_F(NativeChatModelRoomTest, OlderPagesComeFromTheCacheFirstThenFromTheServer) {
    // 45 messages five hours apart over ten days; the newest 25 are cached.
    const auto messages = Series(45, BaseMs, 5 * HourMs);
    for (const auto& m : messages) server.Add(m);
    Cache().SaveMessageBulk(std::vector<pb::MessageInfo>(messages.begin() + 20, messages.end()), Partner);
    ASSERT_TRUE(Open());
    EXPECT_EQ(model->Items().front().MessageId, "m25");

    // The five cached below the first page, without asking the server.
    ASSERT_TRUE(LoadMore());
    EXPECT_TRUE(server.CallsOf("GetPreviousMessageList").empty());
    EXPECT_EQ(model->Items().front().MessageId, "m20");
    ExpectOrderedDays();

    // The cache is used up: the server's page below the oldest cached message.
    ASSERT_TRUE(LoadMore());
    const auto pages = server.CallsOf("GetPreviousMessageList");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].offsetTime, messages[20].time());
    // The partner's profile is asked for with the first page only; older pages do without it.
    EXPECT_FALSE(pages[0].requireProfile);
    EXPECT_FALSE(model->HasNext());
    EXPECT_FALSE(model->IsDataLoading());
    Strings expected;
    for (int i = 0; i < 45; ++i) expected.push_back("m" + std::to_string(i));
    EXPECT_EQ(ItemIds(), expected);
    EXPECT_EQ(MessageRowIds(), expected);
    ExpectOrderedDays();

    // Nothing older anywhere: refused, and the server is not asked again.
    EXPECT_FALSE(LoadMore());
    // Still the one call from before: with HasNext false the refusal is decided in the model.
    EXPECT_EQ(server.CallsOf("GetPreviousMessageList").size(), 1u);
    EXPECT_EQ(model->Items().size(), 45u);
}

// The whole page of 30 is cached but only the newest 20 are shown. HasNext therefore has to look
// at the cache as well as at the server's answer, or the ten oldest could never be reached.
TEST_F(NativeChatModelRoomTest, AServerPageBiggerThanACachePageKeepsHasNextUntilTheCacheIsRead) {
    // 30 messages on one page that says nothing older is left: ten still lie in the cache.
    server.pageOverride = Series(30, BaseMs, MinuteMs);
    server.hasNextOverride = false;
    ASSERT_TRUE(Open());
    EXPECT_EQ(model->Items().size(), 20u);
    EXPECT_TRUE(model->HasNext());
    ASSERT_TRUE(LoadMore());
    EXPECT_EQ(model->Items().size(), 30u);
    // The single call is that of the opening; LoadMore was served from the cache.
    EXPECT_TRUE(server.CallsOf("GetPreviousMessageList").size() == 1u);
}

// Refusals and failures of LoadMore both give false and leave the rows as they were. Only one page
// may be under way at a time.
TEST_F(NativeChatModelRoomTest, LoadMoreIsRefusedBeforeOpeningWhileLoadingAndAfterAFailure) {
    EXPECT_FALSE(LoadMore());
    EXPECT_TRUE(server.CallsOf("GetPreviousMessageList").empty());

    // Nothing is cached, so the opening fetches 20 of the 25 from the server. The next page has to
    // come from there too and can be held.
    Seed(Series(25, BaseMs, MinuteMs));
    ASSERT_TRUE(Open());
    const auto rowsBefore = Rows();

    // A server page in flight: a second request is refused at once and changes nothing.
    server.Hold();
    auto first = model->LoadMore();
    ASSERT_TRUE(clock.PumpUntil([&] { return server.Waiting() == 1; }));
    EXPECT_TRUE(model->IsDataLoading());
    auto second = model->LoadMore();
    // Completed without any pumping, so the refusal does not wait for the page under way.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(Rows(), rowsBefore);
    server.Open();
    EXPECT_TRUE(Await(first));
    EXPECT_FALSE(model->IsDataLoading());
    // One call for the opening and one for the first LoadMore; the refused one sent nothing.
    EXPECT_EQ(server.CallsOf("GetPreviousMessageList").size(), 2u);

    // A failed page changes nothing, and the next try may still go.
    model->Dispose();
    // A second block on the server, a hundred hours older. The cache now holds all 25 newer
    // messages, so the next LoadMore reads m0 to m4 there and the one after it has to ask the
    // server.
    Seed(Series(25, BaseMs - 100 * HourMs, MinuteMs, "old"));
    ASSERT_TRUE(Open());
    const auto rows = Rows();
    ASSERT_TRUE(LoadMore());  // the cache page
    const auto afterCache = Rows();
    server.Fail("GetPreviousMessageList");
    EXPECT_FALSE(LoadMore());
    EXPECT_EQ(Rows(), afterCache);
    EXPECT_TRUE(model->HasNext());
    EXPECT_FALSE(model->IsDataLoading());
    // Shows that the page from the cache did change the rows, so the comparison after the failure
    // was made against a new state.
    EXPECT_NE(rows, afterCache);
}

// A catch-up adds s1, x1 and x2 to the cache, which grows from 25 to 28 while 23 are shown. The
// next older page must start below c5: skipping a fixed 20 from the newest end would start at c7
// and repeat c5 to c7.
TEST_F(NativeChatModelRoomTest, ACatchUpAppendsWhatWasMissedOnceAndTheNextCachePageSkipsNothing) {
    // c0..c24 cached and on the server; the first page shows c5..c24.
    const auto cached = Series(25, BaseMs, MinuteMs, "c");
    Seed(cached, cached.size());
    ASSERT_TRUE(Open());
    EXPECT_EQ(model->Items().front().MessageId, "c5");

    // s1 arrived on the stream; x1 and x2 were missed while it was down.
    const auto s1 = Info("s1", Partner, BaseMs + 30 * MinuteMs);
    chat->Push(NewMessage(s1));
    ASSERT_TRUE(model->MessageDataDic().at("s1")->isFromStream);
    // The server knows s1 as well, so the catch-up returns a message the room already shows. It
    // must not get a second row.
    server.Add(s1);
    server.Add(Info("x1", Me, BaseMs + 31 * MinuteMs));
    server.Add(Info("x2", Partner, BaseMs + 32 * MinuteMs, pb::ChatMessageType_Enum_MSG_GIPHY, "https://gif.test/a.gif"));

    const std::size_t joinsBefore = server.CallsOf("JoinRoom").size();
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(server.CallsOf("JoinRoom").size(), joinsBefore + 1);
    // The offset is the time of c24 and not that of s1, because the stream message is not in the
    // cache. Starting after s1 could miss messages that were lost before it.
    const auto latest = server.CallsOf("GetLatestMessageList");
    // The page repeats c24, the newest cached message, at its offset.
    EXPECT_EQ(latest.back().offsetTime, cached.back().time());
    Strings shown;
    for (int i = 5; i < 25; ++i) shown.push_back("c" + std::to_string(i));
    for (const char* id : {"s1", "x1", "x2"}) shown.push_back(id);
    EXPECT_EQ(MessageRowIds(), shown);
    EXPECT_EQ(ItemIds(), shown);
    // The server's copy has taken the place of the one from the stream, so the flag is cleared.
    EXPECT_FALSE(model->MessageDataDic().at("s1")->isFromStream);
    EXPECT_TRUE(model->MessageDataDic().at("x1")->own);

    // A second catch-up finds nothing new.
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(MessageRowIds(), shown);

    // The five oldest follow, none skipped, none twice.
    ASSERT_TRUE(LoadMore());
    const auto ids = ItemIds();
    EXPECT_EQ(Strings(ids.begin(), ids.begin() + 5), (Strings{"c0", "c1", "c2", "c3", "c4"}));
    EXPECT_EQ(model->Items().size(), 28u);
    ExpectOrderedDays();
}

// Refresh needs an open room, then a join and a page that both succeed. A failure at either step
// leaves the rows alone, and the room stays open, so the last try still brings the late message.
TEST_F(NativeChatModelRoomTest, ACatchUpBeforeOpeningOrAfterAFailedCallGivesFalse) {
    EXPECT_FALSE(Refresh());
    EXPECT_TRUE(server.CallsOf("JoinRoom").empty());
    Seed(Series(3, BaseMs, MinuteMs));
    ASSERT_TRUE(Open());
    const auto rows = Rows();
    server.Add(Info("late", Partner, BaseMs + HourMs));
    server.Fail("GetLatestMessageList");
    EXPECT_FALSE(Refresh());
    EXPECT_EQ(Rows(), rows);
    server.Fail("JoinRoom");
    EXPECT_FALSE(Refresh());
    EXPECT_TRUE(Refresh());
    EXPECT_EQ(MessageRowIds().back(), "late");
}

// A GIF gets its picture only with an https address on the accepted host that is not on the banned
// list. Each of the four other addresses fails one condition and becomes a "deleted" row, so the
// message stays visible without its picture.
TEST_F(NativeChatModelRoomTest, EachContentTypeGetsItsRowAndGifsFromElsewhereAreNeverLoaded) {
    struct Case {
        const char* id;
        std::string from;
        pb::ChatMessageType_Enum type;
        const char* content;
        const char* row;
    };
    const Case cases[] = {
        {"text", Me, pb::ChatMessageType_Enum_MSG_TEXT, "<b>plain</b>", "text"},
        {"voice", Partner, pb::ChatMessageType_Enum_MSG_VOICE, "https://store.test/v.zip", "voice"},
        {"gif", Me, pb::ChatMessageType_Enum_MSG_GIPHY, "https://gif.test/media/a.gif", "gif"},
        {"banned", Partner, pb::ChatMessageType_Enum_MSG_GIPHY, "https://gif.test/media/banned.gif", "deleted"},
        {"scheme", Partner, pb::ChatMessageType_Enum_MSG_GIPHY, "http://gif.test/media/a.gif", "deleted"},
        {"host", Partner, pb::ChatMessageType_Enum_MSG_GIPHY, "https://evil.test/media/a.gif", "deleted"},
        {"empty", Partner, pb::ChatMessageType_Enum_MSG_GIPHY, "", "deleted"},
    };
    std::int64_t ms = BaseMs;
    // Each message is a minute after the one before, which fixes the order of the expected rows.
    // All are marked as read, so no unread line turns up among them.
    for (const Case& c : cases) server.Add(Info(c.id, c.from, ms += MinuteMs, c.type, c.content, true));
    // A type this client does not know is kept but gets no row.
    server.Add(Info("future", Partner, ms += MinuteMs, static_cast<pb::ChatMessageType_Enum>(7), "?", true));
    ASSERT_TRUE(Open());
    Strings expected{"date 2026-01-01"};
    for (const Case& c : cases) expected.push_back(std::string(c.id) + " " + c.row);
    EXPECT_EQ(Rows(), expected);
    // One more than the cases: the message of the unknown type is among the items, though the rows
    // above do not contain it.
    EXPECT_EQ(model->Items().size(), std::size(cases) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& row = model->MessageDataDic().at(c.id);
        EXPECT_EQ(row->own, c.from == Me);
        // The thumbnail is the partner's on every row, the user's own included.
        EXPECT_EQ(row->thumbUrlRp.Value(), "https://thumb.test/p.png");
    }
    auto text = std::dynamic_pointer_cast<Tamsine::UI::Chat::NativeChatMessageItem::Data>(model->MessageDataDic().at("text"));
    // Markup stays plain characters in the row data; nothing is stripped or escaped.
    EXPECT_EQ(text->message, "<b>plain</b>");
    auto voice = std::dynamic_pointer_cast<Tamsine::UI::Chat::NativeChatVoiceItem::Data>(model->MessageDataDic().at("voice"));
    EXPECT_EQ(voice->voiceUrl, "https://store.test/v.zip");
    // The password comes from the room's settings and is handed to each voice row when it is
    // built.
    EXPECT_EQ(voice->voicePassword, "voice-pass");

    // A stream GIF from another host is a removed sticker too.
    chat->Push(NewMessage(Info("live", Partner, ms + MinuteMs, pb::ChatMessageType_Enum_MSG_GIPHY, "https://evil.test/b.gif")));
    EXPECT_EQ(Rows().back(), "live deleted");
}

// The limit of 200 keeps the end of the page that touches the offset, so that no gap opens in the
// cache. Without a cache p50 to p249 remain; with the seed message it is p0 to p199, which makes
// 201 with the seed.
TEST_F(NativeChatModelRoomTest, HostilePagesKeepTheMessagesNextToTheOffsetAndDropImpossibleTimes) {
    struct Case {
        const char* name;
        bool cached;
        const char* newest;
    };
    const Case cases[] = {
        // Nothing cached: the newest 200 of an older page, the rest lies below.
        {"older page", false, "p249"},
        // A newer page runs up from the cached end: its oldest 200.
        {"newer page", true, "p199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>(std::string("u-") + (c.cached ? "c" : "e"));
        model = std::make_unique<Tamsine::NativeChat::Model>(
            [this]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return core; }, user, Cache(), banned);
        if (c.cached) Cache().SaveMessageBulk({Info("seed", Partner, BaseMs - MinuteMs)}, Partner);
        auto page = Series(250, BaseMs, MinuteMs, "p");
        // The page arrives newest first with the two impossible times at its end, so the model
        // cannot rely on the order in which the server lists messages.
        std::reverse(page.begin(), page.end());
        page.push_back(Info("past", Partner, std::numeric_limits<std::int64_t>::min()));
        page.push_back(Info("future", Partner, std::numeric_limits<std::int64_t>::max()));
        server.pageOverride = page;
        server.permission = static_cast<pb::ChatMessagePermissionType_Enum>(42);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Cache().getCollection(Partner).Count(), c.cached ? 201 : 200);
        // The oldest cached time is that of the seed, a minute before BaseMs, or else that of p50,
        // the first of the kept 200.
        EXPECT_EQ(Cache().PreviousMessageTime(Partner),
                  Tamsine::TimeUtility::ServerTimeToUtcDateTime(c.cached ? BaseMs - MinuteMs : BaseMs + 50 * MinuteMs));
        EXPECT_EQ(Cache().LastMessageTime(Partner),
                  Tamsine::TimeUtility::ServerTimeToUtcDateTime(BaseMs + (c.cached ? 199 : 249) * MinuteMs));
        EXPECT_EQ(model->Items().back().MessageId, c.newest);
        // Messages with times no date can hold are dropped before the limit applies; otherwise
        // they would take two of the 200 places.
        EXPECT_EQ(model->MessageDataDic().count("past") + model->MessageDataDic().count("future"), 0u);
        // A permission this client does not know counts as nothing known.
        EXPECT_EQ(model->MessagePermissionRp().Value(), pb::ChatMessagePermissionType_Enum_NONE);
        model.reset();
    }
}

// Dispose brings the model back to its state before the first opening: ids, lists, settings and
// published values are all at their defaults. The cache is not cleared, which lets the next
// opening show the old rows.
TEST_F(NativeChatModelRoomTest, DisposeResetsTheRoomForTheNextOne) {
    Seed(Series(3, BaseMs, MinuteMs));
    ASSERT_TRUE(Open("room-1"));
    // Puts a row in the list that belongs to no message, so clearing the messages alone would not
    // be enough.
    model->AddTypingViewItem();
    model->Dispose();
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_EQ(model->SendMid(), "");
    EXPECT_EQ(model->RoomId(), "");
    EXPECT_TRUE(model->Items().empty());
    EXPECT_EQ(model->ListDisplayData().Count(), 0);
    EXPECT_TRUE(model->MessageDataDic().empty());
    EXPECT_FALSE(model->HasNext());
    EXPECT_EQ(model->TargetNameRp().Value(), "");
    EXPECT_EQ(model->TargetThumbRp().Value(), "");
    EXPECT_FALSE(model->FanOfSelfRp().Value());
    EXPECT_EQ(model->TargetLoginStatusRp().Value(), pb::LoginStatus_Enum_OTHER);
    EXPECT_EQ(model->MessagePermissionRp().Value(), pb::ChatMessagePermissionType_Enum_NONE);
    // The stream is the presenter's: the model leaves its reference alone.
    EXPECT_EQ(chat->references, 1);
    // Nothing of the last room is heard any more.
    chat->Push(NewMessage(Info("late", Partner, BaseMs + HourMs)));
    EXPECT_TRUE(model->Items().empty());
    EXPECT_FALSE(LoadMore());
    EXPECT_FALSE(Refresh());
    // The next room opens as the first did, with its old rows from the cache.
    ASSERT_TRUE(Open());
    EXPECT_EQ(MessageRowIds(), (Strings{"m0", "m1", "m2"}));
}

}  // namespace
}  // namespace NativeChatTesting
