// The talk list's models on the local server: the row texts, the talks' order, the request pages
// with their loading row and row ids, failed and cancelled pages, removing and clearing rows, and
// answers no sound server gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/talklist/Model.h"
#include "app/ui/talklist/TalkListRows.h"
#include "engine/core/DateTime.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"
#include "localserver/ChatServiceHandler.h"
#include "localserver/SeedFile.h"
#include "tests/app/SocialServerFixture.h"
#include "tests/app/TestAccount.h"
#include "tests/support/LogCapture.h"

namespace TalkListModelTesting {

using Json = nlohmann::json;
using LocalServer::ChatServiceHandler;
using Tamsine::TalkList::Model;
using Tamsine::UI::TalkList::TalkListItemData;

constexpr const char* TokenOfTalks = "talks-fixture-token";
// The test token's caller.
constexpr const char* Self = "test-user";
// The names under which the server's script counts, holds, fails or replaces calls.
constexpr const char* RequestsMethod = ChatServiceHandler::GetMessageRequestListMethod;
constexpr const char* TalksMethod = ChatServiceHandler::GetTalkListMethod;

// The id is made of sender and time, so two messages of one sender at the same time share an id.
pb::MessageInfo Message(const std::string& from, std::int64_t time, pb::ChatMessageType_Enum type,
                        const std::string& content = "hello") {
    pb::MessageInfo message;
    message.set_message_id("m-" + from + "-" + std::to_string(time));
    message.set_from_mid(from);
    message.set_time(time);
    message.mutable_content()->set_type(type);
    message.mutable_content()->set_content(content);
    return message;
}

// Without a time the top message stays unset, which is different from a message at time 0. The
// text "at MID" shows later which entry a row came from.
pb::TalkListInfo Entry(const std::string& mid, std::optional<std::int64_t> time) {
    pb::TalkListInfo info;
    info.mutable_profile()->set_mid(mid);
    info.mutable_profile()->set_name("name " + mid);
    info.set_room_id("room-" + mid);
    if (time) *info.mutable_top_message() = Message(mid, *time, pb::ChatMessageType_Enum_MSG_TEXT, "at " + mid);
    return info;
}

// Runs the model against a local server whose script can hold, fail or replace single answers.
// Tests set up the server first, then ask the model and pump the clock until the task ends.
class TalkListModelTest : public SocialTesting::SocialServerFixture {
protected:
    using Requests = Tamsine::TalkList::MessageRequestListModel;

    void SetUp() override {
        StartServer(TokenOfTalks);
        // The model gets a function that returns the core, not the core itself. TearDown drops the
        // model before the server stops.
        model = std::make_unique<Model>([this] { return core; }, self);
    }
    void TearDown() override {
        model.reset();
        StopServer();
    }

    // Fetched anew from the model on each call, so it must not be used once a test has reset the
    // model.
    Requests& RequestModel() { return model->MessageRequestListModel(); }

    // Requests to the caller from "p01".."pNN", one message each at 1000 × i.
    void SeedRequests(int count) {
        Json people = Json::array();
        Json rooms = Json::array();
        for (int i = 1; i <= count; ++i) {
            // Padded to two digits so that names stay equally long up to 99: 3 gives "03" and 23
            // gives "23".
            const auto n = (i < 10 ? "0" : "") + std::to_string(i);
            people.push_back({{"mid", "p" + n}, {"name", "Requester " + n}});
            // The pair of permissions makes the room a request waiting for the caller's approval,
            // so it is counted as a request and does not appear among the talks. Since the time
            // grows with the number, the highest number is the newest and comes first.
            rooms.push_back({{"id", "q-" + n},
                             {"members", {Self, "p" + n}},
                             {"permission", {{Self, "APPROVE_PENDING"}, {"p" + n, "REQUEST_PENDING"}}},
                             {"messages", {{{"id", "mq" + n}, {"from", "p" + n}, {"time", 1000 * i}, {"content", "hi"}}}}});
        }
        const Json seed{{"accounts", {{{"uid", Self}, {"signin", {{"profile", {{"mid", Self}, {"name", "Self"}}}}}}}},
                        {"people", people},
                        {"chats", {{"rooms", rooms}}}};
        LocalServer::ApplySeedText(*server, seed.dump());
    }

    // Pumps the clock until the task ends. A task still open at the limit marks the test as failed
    // and yields a default value, so Result is not asked of an unfinished task. A test expecting
    // false therefore still fails if its task hangs.
    template <class T>
    T Wait(Engine::Task<T> task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30));
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }
    // True once exactly one call is held at the server, which means the model has sent its request
    // and is now in the middle of a page. Callers release the call afterwards to let the page go
    // on.
    bool WaitForHeld(const char* method) {
        return clock.PumpUntil([&] { return server->rpcScript().HeldCount(method) == 1; }, 30);
    }
    // Replaces the next answer alone; the load after it gets the server's own list again.
    void ForceTalks(const std::vector<pb::TalkListInfo>& entries) {
        auto reply = std::make_shared<pb::GetTalkListResponse>();
        for (const auto& entry : entries) *reply->add_talk_list() = entry;
        server->rpcScript().ForceNextReply(TalksMethod, reply);
    }
    // `hasNext` decides whether the model may ask for a further page, independently of how many
    // entries are given.
    void ForceRequests(const std::vector<pb::TalkListInfo>& entries, bool hasNext) {
        auto reply = std::make_shared<pb::GetMessageRequestListResponse>();
        for (const auto& entry : entries) *reply->add_request_list() = entry;
        reply->set_has_next(hasNext);
        server->rpcScript().ForceNextReply(RequestsMethod, reply);
    }
    // The position sent with each page request, in call order. It shows both where paging went on
    // and that no extra request was made.
    std::vector<std::int64_t> RequestOffsets() const {
        std::vector<std::int64_t> offsets;
        for (const auto& call : server->rpcScript().CallsOf(RequestsMethod))
            if (const auto* request = dynamic_cast<const pb::GetMessageRequestListRequest*>(call.request.get()))
                offsets.push_back(request->offset_time());
        return offsets;
    }

    // The request rows as "ID MID", or "ID loading".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const auto& list = model->MessageRequestListModel().RequestViewDataList();
        for (int i = 0; i < list.Count(); ++i) {
            const auto& row = list[i];
            const auto id = std::to_string(row->id) + " ";
            if (const auto* request = dynamic_cast<const TalkListItemData*>(row.get()))
                rows.push_back(id + request->mid);
            else if (dynamic_cast<const Brivel::AsyncScrollListView::AsyncListLoadingItem::Data*>(row.get()))
                rows.push_back(id + "loading");
            else
                rows.push_back(id + "?");
        }
        return rows;
    }
    // Rows "first".."last" of requesters, numbered from `firstId`.
    static std::vector<std::string> RequestRows(std::uint64_t firstId, int first, int last) {
        std::vector<std::string> rows;
        // Counts down, as the newest request comes first, while the ids count up: (12, 13, 4)
        // gives "12 p13", "13 p12" and so on to "21 p04".
        for (int i = first; i >= last; --i)
            rows.push_back(std::to_string(firstId++) + " p" + (i < 10 ? "0" : "") + std::to_string(i));
        return rows;
    }

    AppTesting::TestAccount self{Self, "uid", "Self"};
    std::unique_ptr<Model> model;
};

// `mine` picks the sender and `withContent` false removes the message's content before the text is
// asked for.
struct ContentCase {
    const char* name;
    pb::ChatMessageType_Enum type;
    bool mine;
    bool withContent;
    const char* text;
};

// Adds the parameter in a class of its own, so the other tests can use the plain fixture.
class TalkListContentTest : public TalkListModelTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(TalkListContentTest, TheRowTextFollowsTheKindAndTheSender) {
    const auto& c = GetParam();
    auto message = Message(c.mine ? Self : "partner", 5000, c.type, "the text");
    // Clears the kind along with the text, so the voice type given above is lost and no voice
    // sentence can be chosen.
    if (!c.withContent) message.clear_content();
    EXPECT_EQ(model->GetContentString(message), c.text);
}

// Text is passed through as it is, while voice and stamp messages become a fixed sentence that
// depends on the direction. A kind without a sentence, here 7, and a message without content both
// give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TalkListContentTest,
    ::testing::Values(ContentCase{"TextSent", pb::ChatMessageType_Enum_MSG_TEXT, true, true, "the text"},
                      ContentCase{"TextReceived", pb::ChatMessageType_Enum_MSG_TEXT, false, true, "the text"},
                      ContentCase{"VoiceSent", pb::ChatMessageType_Enum_MSG_VOICE, true, true, "ボイスを送りました"},
                      ContentCase{"VoiceReceived", pb::ChatMessageType_Enum_MSG_VOICE, false, true, "ボイスを受け取りました"},
                      ContentCase{"StampSent", pb::ChatMessageType_Enum_MSG_GIPHY, true, true, "スタンプを送りました"},
                      ContentCase{"StampReceived", pb::ChatMessageType_Enum_MSG_GIPHY, false, true, "スタンプを受け取りました"},
                      ContentCase{"OtherKind", static_cast<pb::ChatMessageType_Enum>(7), false, true, ""},
                      ContentCase{"NoContent", pb::ChatMessageType_Enum_MSG_VOICE, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalkListModelTest, ARowCarriesTheEntryAndAnEntryWithoutAMessageHasNone) {
    // Milliseconds since 1970: 1,767,225,600 seconds are 20,454 days, which is the start of 2026
    // in UTC, as checked below.
    auto info = Entry("partner", 1'767'225'600'000);
    info.mutable_profile()->set_thumb_url("https://thumb.test/p.png");
    info.mutable_profile()->set_online(pb::LoginStatus::DAY_3);
    info.mutable_profile()->set_fan_of_self(true);
    info.set_unread_count(-4);
    // The caller hands in the row id; the entry has none of its own.
    const auto row = model->CreateViewData(info, 7);
    EXPECT_EQ(row->id, 7u);
    EXPECT_EQ(row->mid, "partner");
    EXPECT_EQ(row->roomId, "room-partner");
    EXPECT_EQ(row->thumbUrl, "https://thumb.test/p.png");
    EXPECT_EQ(row->userName, "name partner");
    EXPECT_EQ(row->loginStatus, pb::LoginStatus::DAY_3);
    EXPECT_TRUE(row->fanOfSelf);
    EXPECT_EQ(row->latestMessage, "at partner");
    EXPECT_EQ(row->latestMessageDate, Engine::DateTime(2026, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(row->unReadCount, -4) << "the cell shows no badge for it";

    // The wire hands back an empty message for a missing one: not an empty text of 1970.
    info.clear_top_message();
    info.mutable_profile()->set_online(static_cast<pb::LoginStatus::Enum>(99));
    const auto silent = model->CreateViewData(info, 8);
    EXPECT_EQ(silent->latestMessage, "");
    // The smallest date stands for no message, since 1970 would be a real time.
    EXPECT_EQ(silent->latestMessageDate, Engine::DateTime::MinValue);
    EXPECT_EQ(silent->userName, "name partner");
    EXPECT_EQ(silent->loginStatus, pb::LoginStatus::OTHER) << "a status the app does not know";
}

TEST_F(TalkListModelTest, TalksAreNewestFirstWithTiesInServerOrderAndTalksWithoutAMessageLast) {
    auto noContent = Entry("z", 900);
    // Still has the time 900, which would put it first; without content it must count as having no
    // message and go to the end.
    noContent.mutable_top_message()->clear_content();
    // Before 1970 is still a date: an entry without a message must not pass for time 0.
    ForceTalks({Entry("x", std::nullopt), Entry("a", 100), Entry("b", 300), Entry("y", std::nullopt), Entry("c", 300),
                Entry("old", -5), noContent});
    ASSERT_TRUE(Wait(model->LoadTalkList()));
    std::vector<std::string> mids;
    for (const auto* info : model->TalkListByNewest()) mids.push_back(info->profile().mid());
    // b and c share 300 and keep the order in which they were sent, then come 100 and -5. The
    // three without a message follow in server order.
    EXPECT_EQ(mids, (std::vector<std::string>{"b", "c", "a", "old", "x", "y", "z"}));
    EXPECT_EQ(model->TalkList().size(), 7u);
    EXPECT_EQ(model->TalkList().front().profile().mid(), "x") << "the list itself stays as the server sent it";
}

TEST_F(TalkListModelTest, ALoadTakesTheServersTalksAndAFailedOneChangesNothing) {
    // Pending requests come with the talk list's answer as a flag and a count, while the list of
    // talks stays empty.
    SeedRequests(3);
    ASSERT_TRUE(Wait(model->LoadTalkList()));
    EXPECT_TRUE(model->TalkList().empty());
    EXPECT_TRUE(model->HasMessageRequest());
    EXPECT_EQ(model->UnreadMessageRequestCount(), 3);

    ForceTalks({Entry("a", 100), Entry("b", 200)});
    ASSERT_TRUE(Wait(model->LoadTalkList()));
    EXPECT_EQ(model->TalkList().size(), 2u);
    EXPECT_FALSE(model->HasMessageRequest()) << "a forced answer without requests";

    // The scripted failure makes the load end false, and the two talks of the load before must
    // remain.
    server->rpcScript().Enqueue(TalksMethod, LocalServer::RpcOutcome{.code = grpc::StatusCode::UNAVAILABLE});
    EXPECT_FALSE(Wait(model->LoadTalkList()));
    EXPECT_EQ(model->TalkList().size(), 2u);

    model->Dispose();
    EXPECT_TRUE(model->TalkList().empty());
}

TEST_F(TalkListModelTest, LoadsAskedForTogetherLandInTurnAndTheLastHoldsTheTalks) {
    // The first is answered with the forced list, the second with the server's own empty one.
    ForceTalks({Entry("first", 100)});
    auto first = model->LoadTalkList();
    // Started before the first has been waited for. Were the answers to land in the other order,
    // the forced entry would be left in the model.
    auto second = model->LoadTalkList();
    EXPECT_TRUE(Wait(std::move(first)));
    EXPECT_TRUE(Wait(std::move(second)));
    EXPECT_TRUE(model->TalkList().empty());
    EXPECT_EQ(server->rpcScript().CallsOf(TalksMethod).size(), 2u);

    // The model goes while a load is on its way.
    auto orphan = model->LoadTalkList();
    // The task has to end by itself, with false, although the model that started it is gone.
    model.reset();
    EXPECT_FALSE(Wait(std::move(orphan)));
}

TEST_F(TalkListModelTest, AnAnswerOverFiveHundredEntriesKeepsFiveHundredWithAWarning) {
    std::vector<pb::TalkListInfo> entries;
    // One entry over the limit, with falling times: u0 has 1000, u499 has 501 and u500 has 500.
    for (int i = 0; i < 501; ++i) entries.push_back(Entry("u" + std::to_string(i), 1000 - i));
    Engine::Testing::LogCapture log;
    ForceTalks(entries);
    ASSERT_TRUE(Wait(model->LoadTalkList()));
    EXPECT_EQ(model->TalkList().size(), 500u);
    EXPECT_EQ(model->TalkList().back().profile().mid(), "u499");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "talk list of 501 entries"));

    ForceRequests(entries, true);
    Wait(RequestModel().InitList({}));
    EXPECT_EQ(RequestModel().RequestViewDataList().Count(), 500);
    // The position is 501, taken from u499. The dropped u500 is older than that, so the next page
    // can still bring it.
    EXPECT_EQ(RequestModel().OffsetTimestamp(), 1000 - 499) << "the next page goes on after the last kept";
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "message request page of 501 entries"));
}

TEST_F(TalkListModelTest, RequestsPageWithALoadingRowAndRowIdsThatKeepGrowing) {
    // The server sends ten to a page, so 23 requests make p23 to p14, p13 to p04 and p03 to p01.
    SeedRequests(23);
    Wait(RequestModel().InitList({}));
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14));
    EXPECT_TRUE(RequestModel().HasNext());
    EXPECT_FALSE(RequestModel().IsLoading().Value());
    // The reference cast throws if the first row is not a request row.
    const auto& first = dynamic_cast<const TalkListItemData&>(*RequestModel().RequestViewDataList()[0]);
    EXPECT_EQ(first.userName, "Requester 23");
    EXPECT_EQ(first.roomId, "q-23");
    EXPECT_EQ(first.unReadCount, 1);

    // Holding the call keeps the page open, so the loading row can be seen before the answer
    // replaces it.
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
    auto second = RequestModel().MoreLoadList({});
    ASSERT_TRUE(WaitForHeld(RequestsMethod));
    EXPECT_TRUE(RequestModel().IsLoading().Value());
    EXPECT_EQ(Rows().back(), "11 loading");
    // Asked again while the page runs: nothing more is asked for.
    Wait(RequestModel().MoreLoadList({}));
    Wait(RequestModel().InitList({}));
    // One call from the first InitList and the held one; the two calls made meanwhile return
    // without asking.
    EXPECT_EQ(server->rpcScript().CallsOf(RequestsMethod).size(), 2u);
    server->rpcScript().Release(RequestsMethod);
    Wait(std::move(second));
    auto expected = RequestRows(1, 23, 14);
    // Ids are not given back: the loading row used 11, so the second page starts at 12 and ends at
    // 21.
    for (const auto& row : RequestRows(12, 13, 4)) expected.push_back(row);
    EXPECT_EQ(Rows(), expected) << "the loading row took id 11 and went";
    EXPECT_FALSE(RequestModel().IsLoading().Value());

    Wait(RequestModel().MoreLoadList({}));
    // The next loading row used 22, so the last three rows are 23 to 25, and ListIndex is the last
    // id given out.
    for (const auto& row : RequestRows(23, 3, 1)) expected.push_back(row);
    EXPECT_EQ(Rows(), expected);
    EXPECT_FALSE(RequestModel().HasNext());
    EXPECT_EQ(RequestModel().ListIndex(), 25u);
    Wait(RequestModel().MoreLoadList({}));
    // Each position is the time of the last row received: p14 gives 14000 and p04 gives 4000. The
    // fourth request is missing because HasNext was false.
    EXPECT_EQ(RequestOffsets(), (std::vector<std::int64_t>{0, 14000, 4000})) << "no page after the last";

    // Resets rows, id counter and position together, so the list that follows starts from the
    // newest request with id 1.
    RequestModel().Clear();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(RequestModel().ListIndex(), 0u);
    EXPECT_EQ(RequestModel().OffsetTimestamp(), 0);
    Wait(RequestModel().InitList({}));
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14)) << "ids start anew after a clear";
}

TEST_F(TalkListModelTest, AFailedPageStopsThePagingAndKeepsTheRows) {
    SeedRequests(23);
    Wait(RequestModel().InitList({}));
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.code = grpc::StatusCode::UNAVAILABLE});
    Wait(RequestModel().MoreLoadList({}));
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14)) << "the loading row went too";
    EXPECT_FALSE(RequestModel().HasNext());
    EXPECT_FALSE(RequestModel().IsLoading().Value());
    // HasNext is false after the failure, so this asks nothing and the count stays at two.
    Wait(RequestModel().MoreLoadList({}));
    EXPECT_EQ(server->rpcScript().CallsOf(RequestsMethod).size(), 2u);

    // Opening the list anew pages again.
    Wait(RequestModel().InitList({}));
    EXPECT_TRUE(RequestModel().HasNext());
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14));
}

TEST_F(TalkListModelTest, ACancelledOrClearedPageChangesNothing) {
    SeedRequests(23);
    Wait(RequestModel().InitList({}));
    {
        Engine::CancellationTokenSource destroyed;
        server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
        auto page = RequestModel().MoreLoadList(destroyed.Token());
        ASSERT_TRUE(WaitForHeld(RequestsMethod));
        // Cancelled while the server holds the call, so the answer arrives after the cancellation
        // and must be dropped.
        destroyed.Cancel();
        server->rpcScript().Release(RequestsMethod);
        Wait(std::move(page));
    }
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14));
    EXPECT_TRUE(RequestModel().HasNext()) << "a cancelled page is no failure";
    // Still the time of p14, so the same page can be asked for again.
    EXPECT_EQ(RequestModel().OffsetTimestamp(), 14000);

    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
    auto page = RequestModel().MoreLoadList({});
    ASSERT_TRUE(WaitForHeld(RequestsMethod));
    // Clears the list in the middle of a page. The late answer must not add rows, raise the id
    // counter or leave the loading flag set.
    model->Dispose();
    server->rpcScript().Release(RequestsMethod);
    Wait(std::move(page));
    EXPECT_TRUE(Rows().empty()) << "a page of the list before the clear lands nowhere";
    EXPECT_EQ(RequestModel().ListIndex(), 0u);
    EXPECT_FALSE(RequestModel().IsLoading().Value());

    // The model goes while a page is on its way.
    Wait(RequestModel().InitList({}));
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
    auto orphan = RequestModel().MoreLoadList({});
    ASSERT_TRUE(WaitForHeld(RequestsMethod));
    model.reset();
    server->rpcScript().Release(RequestsMethod);
    // With the model gone there is no list left to look at; the check is that the task ends.
    Wait(std::move(orphan));
}

TEST_F(TalkListModelTest, APageAskedAlreadyCancelledAddsNoLoadingRowAndAsksNothing) {
    SeedRequests(23);
    Wait(RequestModel().InitList({}));
    Engine::CancellationTokenSource destroyed;
    destroyed.Cancel();
    int changes = 0;
    // A loading row that was added and taken away again would not show in Rows() afterwards, but
    // it would change the count twice.
    const Engine::Disposable counting =
        RequestModel().RequestViewDataList().ObserveCountChanged().Subscribe([&](int) { ++changes; });
    Wait(RequestModel().MoreLoadList(destroyed.Token()));
    counting.Dispose();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Rows(), RequestRows(1, 23, 14));
    // The one call is that of InitList.
    EXPECT_EQ(server->rpcScript().CallsOf(RequestsMethod).size(), 1u);
    EXPECT_TRUE(RequestModel().HasNext());
    Wait(RequestModel().MoreLoadList({}));
    EXPECT_EQ(RequestOffsets(), (std::vector<std::int64_t>{0, 14000})) << "the next page is asked as usual";
}

TEST_F(TalkListModelTest, APageEndingWithoutAMessageKeepsThePosition) {
    // The first page is p12 to p03, so the position is 3000 and a second page exists.
    SeedRequests(12);
    Wait(RequestModel().InitList({}));
    EXPECT_EQ(RequestModel().OffsetTimestamp(), 3000);
    // The last entry has no time to go on from. The position must not fall to 0, nor move to the
    // 2500 of the entry before it.
    ForceRequests({Entry("dated", 2500), Entry("silent", std::nullopt)}, true);
    Wait(RequestModel().MoreLoadList({}));
    EXPECT_EQ(RequestModel().OffsetTimestamp(), 3000);
    const auto rows = Rows();
    // Ten rows, then id 11 for the loading row, 12 for "dated" and 13 for "silent".
    EXPECT_EQ(rows.back(), "13 silent");
    Wait(RequestModel().MoreLoadList({}));
    // The third request repeats 3000, as the page before it moved nothing.
    EXPECT_EQ(RequestOffsets(), (std::vector<std::int64_t>{0, 3000, 3000}));
}

TEST_F(TalkListModelTest, RemovingARequestTakesItsFirstRowOnly) {
    SeedRequests(4);
    Wait(RequestModel().InitList({}));
    EXPECT_TRUE(RequestModel().RemoveData("p03"));
    // The row is already gone, so the second removal reports false.
    EXPECT_FALSE(RequestModel().RemoveData("p03"));
    EXPECT_FALSE(RequestModel().RemoveData("nobody"));
    RequestModel().RemoveUser("p01");
    RequestModel().RemoveUser("nobody");
    // The remaining rows keep their ids; p02 stays 3 and the gaps are not closed.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 p04", "3 p02"}));

    // A loading row is no request, whatever it is asked for.
    ForceRequests({Entry("p09", 10)}, true);
    Wait(RequestModel().InitList({}));
    server->rpcScript().Enqueue(RequestsMethod, LocalServer::RpcOutcome{.hold = true});
    auto page = RequestModel().MoreLoadList({});
    ASSERT_TRUE(WaitForHeld(RequestsMethod));
    EXPECT_FALSE(RequestModel().RemoveData(""));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 p09", "2 loading"}));
    // The held page is let through and waited for, so no call is left open when TearDown stops the
    // server.
    server->rpcScript().Release(RequestsMethod);
    Wait(std::move(page));
}

}  // namespace TalkListModelTesting
