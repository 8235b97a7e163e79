// The news detail and schedule calls of the notification models against the local server: a
// published item, an expired, unknown or failed one, the schedule's rows and their look-ups, and
// calls that end with the model.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notification/NewsModel.h"
#include "app/notification/ScheduleModel.h"
#include "app/notification/ScheduleRows.h"
#include "app/master/MasterHandler.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/user/UserServerFixture.h"

namespace NotificationModelsTesting {

using Tamsine::Notification::NewsModel;
using Tamsine::Notification::ScheduleModel;
namespace Rows = Tamsine::UI::Notification;

// Runs a news model and a schedule model against a local server seeded from JSON and checks what
// their calls return and which rows they keep. SetUp applies the text that the virtual Seed gives,
// so the two derived fixtures near the end change the data without a set-up of their own. The
// models reach the server through a getter over the fixture's session. Tests steer the server
// through its RPC script: a queued outcome makes the next call fail or wait for Release, and call
// counts tell a request from a local answer. Cancel and Dispose steps come after the server holds
// the call.
constexpr const char* DetailMethod = "/pb.NewsService/GetNewsDetail";
constexpr const char* ScheduleMethod = "/pb.NewsService/GetSchedule";
constexpr const char* ReadScheduleMethod = "/pb.NewsService/ReadSchedule";

// "old" ended at the epoch's first millisecond; the others have no end.
constexpr const char* NewsSeed = R"({
  "news": [
    {"id": "live", "title": "Summer event", "button_text": "Open", "button_url": "app:schedule",
     "plain_rich_text": "Hello", "comment_count": "9223372036854775807", "is_enable_comment": true},
    {"id": "old", "title": "Old", "expire_time": 1}
  ],
  "schedules": [
    {"schedule_id": "s1", "month": 1, "schedule_url": "http://127.0.0.1/s1.png", "comment_count": "5"},
    {"schedule_id": "", "month": 2, "schedule_url": "http://127.0.0.1/nameless.png"},
    {"schedule_id": "s3", "month": 3, "comment_count": "-9223372036854775808"}
  ]
})";

class NotificationModelsTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // Seed is virtual and is called here, after construction, so a derived fixture's override
        // is used; a call from the constructor would get this class's text.
        LocalServer::ApplySeedText(*server, Seed());
        // The getter captures the fixture and reads session at the time of the call, so a test
        // that resets session later changes what the model gets from then on.
        news = std::make_unique<NewsModel>([this] { return session; }, master);
        schedule = std::make_unique<ScheduleModel>([this] { return session; });
    }
    virtual const char* Seed() const { return NewsSeed; }
    void TearDown() override {
        schedule.reset();
        news.reset();
        UserServerFixture::TearDown();
    }
    std::vector<std::string> RowKinds() const {
        std::vector<std::string> kinds;
        for (const auto& row : schedule->ScheduleDisplayList()) {
            // The casts tell the row types apart, and a schedule without an id leaves two spaces,
            // as in "picture  #3". A row of another type adds no string, so it would show as a gap
            // in the ids.
            if (auto picture = std::dynamic_pointer_cast<const Rows::ScheduleItem::Data>(row))
                kinds.push_back("picture " + picture->scheduleId + " #" + std::to_string(row->id));
            else if (auto comment = std::dynamic_pointer_cast<Rows::ScheduleCommentItem::Data>(row))
                kinds.push_back("comments " + comment->scheduleId + " " + std::to_string(comment->commentNum.Value()) +
                                " #" + std::to_string(row->id));
            else if (std::dynamic_pointer_cast<const Rows::ScheduleTextItem::Data>(row))
                kinds.push_back("text #" + std::to_string(row->id));
        }
        return kinds;
    }

    Tamsine::MasterHandler master{nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<NewsModel> news;
    std::unique_ptr<ScheduleModel> schedule;
};

TEST_F(NotificationModelsTest, ANewsItemComesOnlyWhileTheServerPublishesIt) {
    const auto live = Await(news->LoadNewsInfo("live"));
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->title(), "Summer event");
    EXPECT_EQ(live->button_url(), "app:schedule");
    EXPECT_EQ(live->comment_count(), INT64_MAX);
    for (const char* id : {"old", "missing", ""}) EXPECT_FALSE(Await(news->LoadNewsInfo(id))) << id;
    // One call for "live" and three for the others, the empty id included: the model does not
    // filter ids before asking.
    EXPECT_EQ(CallsOf(DetailMethod), 4u);

    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(DetailMethod, failure);
    EXPECT_FALSE(Await(news->LoadNewsInfo("live"))) << "a failed call counts as gone";
    EXPECT_TRUE(Await(news->LoadNewsInfo("live")));

    session.reset();
    EXPECT_FALSE(Await(news->LoadNewsInfo("live"))) << "no session, no call";
    // Four calls before, then the failed one and its repeat, make six; the load without a session
    // added none.
    EXPECT_EQ(CallsOf(DetailMethod), 6u);
}

TEST_F(NotificationModelsTest, DisposingTheNewsModelEndsItsCallWithNone) {
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(DetailMethod, held);
    auto pending = news->LoadNewsInfo("live");
    // Waits until the server has the call in hand; disposing earlier might test a call that had
    // not gone out yet.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(DetailMethod) == 1; }, 10));
    news->Dispose();
    EXPECT_FALSE(Await(std::move(pending)));
    news.reset();
    // The held answer goes out after the model is destroyed, so a late completion has no model
    // left to report to.
    server->rpcScript().Release(DetailMethod);
    NewsModel later([this] { return session; }, master);
    later.Dispose();
    EXPECT_FALSE(Await(later.LoadNewsInfo("live")));
}

TEST_F(NotificationModelsTest, TheScheduleRowsFollowTheServersListWithACommentRowPerNamedSchedule) {
    // The plain call answers the list and leaves the rows alone.
    auto answered = Await(schedule->GetSchedule(Brivel::Net::RequestFlag::Default, {}));
    ASSERT_FALSE(answered.HasError());
    ASSERT_EQ(answered.Result->schedule_list_size(), 3);
    EXPECT_EQ(answered.Result->schedule_list(0).schedule_id(), "s1");
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);
    EXPECT_FALSE(schedule->IsReadSchedule());

    Await(schedule->InitSchedule({}));
    // s1 gives a picture (#1) and a comment row (#2). The second schedule has an empty id, so it
    // gives a picture (#3) and no comment row. s3 gives #4 and #5, and the closing text takes #6:
    // one run of ids over the three kinds of row.
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"picture s1 #1", "comments s1 5 #2", "picture  #3", "picture s3 #4",
                                                    "comments s3 " + std::to_string(INT64_MIN) + " #5", "text #6"}));
    EXPECT_FALSE(schedule->IsReadSchedule()) << "as the server says";

    const auto second = schedule->FindScheduleItemData("s3");
    ASSERT_NE(second, nullptr);
    // The index is the zero-based place among the rows, not among the schedules: s3 is the third
    // schedule, has row id 4 and sits at index 3.
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(second), 3);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("s1")), 0);
    EXPECT_EQ(schedule->FindScheduleItemData("missing"), nullptr);
    // Null gives -1, so the result of a failed look-up can be passed straight on to the index
    // call.
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(nullptr), -1);

    // A reload starts the ids again; a failed one leaves no rows and nothing unread.
    Await(schedule->InitSchedule({}));
    EXPECT_EQ(RowKinds().front(), "picture s1 #1");
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    // The list holds six rows from the reload before, so the zero count below shows that a failed
    // load clears them and does not just add none.
    server->rpcScript().Enqueue(ScheduleMethod, failure);
    Await(schedule->InitSchedule({}));
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(second), -1) << "a row of an earlier load";
}

TEST_F(NotificationModelsTest, ACancelledOrDisposedScheduleLoadLeavesNoRows) {
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ScheduleMethod, held);
    // Cancelled while the server holds the answer: it adds nothing when it comes.
    Engine::CancellationTokenSource screen;
    auto cancelled = schedule->InitSchedule(screen.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ScheduleMethod) == 1; }, 10));
    screen.Cancel();
    server->rpcScript().Release(ScheduleMethod);
    Await(std::move(cancelled));
    // Gives the late answer time to be handled; without it the count could be zero merely because
    // nothing had run yet.
    Settle();
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);

    // A finished load comes first so that Dispose has rows to clear; from an empty list the zero
    // below would hold anyway.
    Await(schedule->InitSchedule({}));
    server->rpcScript().Enqueue(ScheduleMethod, held);
    auto pending = schedule->InitSchedule({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ScheduleMethod) == 1; }, 10));
    schedule->Dispose();
    Await(std::move(pending));
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_TRUE(Await(schedule->GetSchedule(Brivel::Net::RequestFlag::None, {})).HasError()) << "disposed: no call";
    schedule.reset();
    server->rpcScript().Release(ScheduleMethod);
}

// SUCCESS and NONE both count as read; FAILED and a call without an answer leave the schedule
// unread. The returned value and the stored flag agree in these four cases.
TEST_F(NotificationModelsTest, TheServersAnswerDecidesWhetherTheScheduleWasRead) {
    struct Case {
        const char* name;
        std::optional<int> result;  // forced on the server; none: the call fails
        bool read;
    };
    const Case cases[] = {
        {"success", pb::ReadScheduleResponse::SUCCESS, true},
        {"none", pb::ReadScheduleResponse::NONE, true},
        {"failed", pb::ReadScheduleResponse::FAILED, false},
        {"transport error", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case: once the flag is true, ReadSchedule answers without a call,
        // and the outcome set for the next case would stay unused.
        schedule = std::make_unique<ScheduleModel>([this] { return session; });
        ASSERT_FALSE(schedule->IsReadSchedule());
        if (c.result) {
            server->rpcScript().ForceNextResult(ReadScheduleMethod, *c.result);
        } else {
            LocalServer::RpcOutcome failure;
            failure.code = grpc::StatusCode::UNAVAILABLE;
            server->rpcScript().Enqueue(ReadScheduleMethod, failure);
        }
        EXPECT_EQ(Await(schedule->ReadSchedule({})), c.read);
        EXPECT_EQ(schedule->IsReadSchedule(), c.read);
    }
}

// Askers that come while a read is out join it, each with its own token. One of them leaving ends
// its own wait with false and neither the call nor the other waits.
TEST_F(NotificationModelsTest, AReadAskedWhileOneRunsSharesItsCall) {
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ReadScheduleMethod, held);
    auto first = schedule->ReadSchedule({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReadScheduleMethod) == 1; }, 10));
    auto second = schedule->ReadSchedule({});
    Engine::CancellationTokenSource gone;
    auto third = schedule->ReadSchedule(gone.Token());
    gone.Cancel();
    EXPECT_FALSE(second.IsCompleted());
    server->rpcScript().Release(ReadScheduleMethod);
    EXPECT_TRUE(Await(std::move(first)));
    EXPECT_TRUE(Await(std::move(second)));
    EXPECT_FALSE(Await(std::move(third))) << "its asker went";
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_EQ(CallsOf(ReadScheduleMethod), 1u);

    // A failed shared call leaves every asker unread, and the model going ends the waits.
    schedule = std::make_unique<ScheduleModel>([this] { return session; });
    // The two settings work together: the forced result decides what the answer says, the held
    // outcome when it is sent.
    server->rpcScript().ForceNextResult(ReadScheduleMethod, pb::ReadScheduleResponse::FAILED);
    server->rpcScript().Enqueue(ReadScheduleMethod, held);
    first = schedule->ReadSchedule({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReadScheduleMethod) == 1; }, 10));
    second = schedule->ReadSchedule({});
    server->rpcScript().Release(ReadScheduleMethod);
    EXPECT_FALSE(Await(std::move(first)));
    EXPECT_FALSE(Await(std::move(second)));
    EXPECT_FALSE(schedule->IsReadSchedule());

    server->rpcScript().Enqueue(ReadScheduleMethod, held);
    first = schedule->ReadSchedule({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReadScheduleMethod) == 1; }, 10));
    second = schedule->ReadSchedule({});
    // Destroying the model ends both waits with false while the server still holds the call; the
    // awaits stand before the Release to show that.
    schedule.reset();
    EXPECT_FALSE(Await(std::move(second)));
    EXPECT_FALSE(Await(std::move(first)));
    server->rpcScript().Release(ReadScheduleMethod);
}

TEST_F(NotificationModelsTest, ReadingTheScheduleCallsOnlyWhileItIsUnreadAndAFailureKeepsItUnread) {
    std::vector<std::string> published;
    Engine::CompositeDisposable watching;
    // Both error streams feed one list, so the size of one checked below means that the failure
    // was published once over the two.
    for (const auto& errors : {core->SystemErrorObservable(), core->ControllableErrorOnlyObservable()})
        watching.Add(errors.Subscribe(
            [&](const std::shared_ptr<const Brivel::Net::GrpcClientException>&) { published.push_back("error"); }));

    Await(schedule->InitSchedule({}));
    ASSERT_FALSE(schedule->IsReadSchedule());
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(ReadScheduleMethod, failure);
    EXPECT_FALSE(Await(schedule->ReadSchedule({})));
    EXPECT_FALSE(schedule->IsReadSchedule()) << "the badge stays";
    EXPECT_EQ(published.size(), 1u) << "the RPC layer reports the failure by its default rule";

    EXPECT_TRUE(Await(schedule->ReadSchedule({})));
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_EQ(CallsOf(ReadScheduleMethod), 2u);
    EXPECT_TRUE(Await(schedule->ReadSchedule({})));
    EXPECT_EQ(CallsOf(ReadScheduleMethod), 2u) << "already read: no call";

    // The server keeps it for the account: the next load says read, and reading again calls nothing.
    Await(schedule->InitSchedule({}));
    EXPECT_TRUE(schedule->IsReadSchedule());
    EXPECT_TRUE(Await(schedule->ReadSchedule({})));
    EXPECT_EQ(CallsOf(ReadScheduleMethod), 2u);
    watching.Dispose();
}

TEST_F(NotificationModelsTest, AScheduleReadWhoseScreenEndsMeanwhileCountsAsNotRead) {
    Await(schedule->InitSchedule({}));
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ReadScheduleMethod, held);
    Engine::CancellationTokenSource screen;
    auto reading = schedule->ReadSchedule(screen.Token());
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReadScheduleMethod) == 1; }, 10));
    screen.Cancel();
    server->rpcScript().Release(ReadScheduleMethod);
    // The server did answer this call, yet the cancelled asker gets false and the flag stays
    // unread, so a later read sends a request again.
    EXPECT_FALSE(Await(std::move(reading)));
    EXPECT_FALSE(schedule->IsReadSchedule());

    // Disposed while the call is out: false, and the model stays as Dispose left it.
    server->rpcScript().Enqueue(ReadScheduleMethod, held);
    // The second part has to start from unread: with the flag true no call would go out, and the
    // true that Dispose leaves could not be told from the old value.
    schedule->SetIsReadSchedule(false);
    auto pending = schedule->ReadSchedule({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(ReadScheduleMethod) == 1; }, 10));
    schedule->Dispose();
    EXPECT_FALSE(Await(std::move(pending)));
    // The two values differ here: the asker is told false, while the flag is true, so a disposed
    // model shows nothing unread.
    EXPECT_TRUE(schedule->IsReadSchedule());
    schedule.reset();
    server->rpcScript().Release(ReadScheduleMethod);
}

// The seed's newer member name, with two schedules.
class TwoSchedulesTest : public NotificationModelsTest {
protected:
    const char* Seed() const override {
        return R"({"schedule": [
          {"schedule_id": "jan", "month": 1, "schedule_url": "https://127.0.0.1/jan.png", "comment_count": "7"},
          {"schedule_id": "feb", "month": 2, "schedule_url": "https://127.0.0.1/feb.png", "comment_count": "12345"}
        ]})";
    }
};

// Replaces the seed with an empty object, so the server lists neither news nor schedules.
class NoScheduleTest : public NotificationModelsTest {
protected:
    const char* Seed() const override { return "{}"; }
};

TEST_F(TwoSchedulesTest, TwoSchedulesGiveFiveRowsAndTheSecondPictureIsAtTwo) {
    Await(schedule->InitSchedule({}));
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"picture jan #1", "comments jan 7 #2", "picture feb #3",
                                                    "comments feb 12345 #4", "text #5"}));
    // A named schedule takes two rows, so the second picture is at index 2 and the closing text at
    // 4.
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("feb")), 2);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("jan")), 0);
}

TEST_F(NoScheduleTest, NoScheduleGivesTheClosingTextAloneAndNothingToFind) {
    Await(schedule->InitSchedule({}));
    // The closing text does not depend on a schedule being listed: a load that succeeds with
    // nothing gives one row, while a failed load gives none.
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"text #1"}));
    EXPECT_EQ(schedule->FindScheduleItemData("jan"), nullptr);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("jan")), -1);
    schedule->Dispose();
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);
    EXPECT_EQ(schedule->FindScheduleItemData(""), nullptr) << "an empty list finds nothing, not even the nameless";
}

}  // namespace NotificationModelsTesting
