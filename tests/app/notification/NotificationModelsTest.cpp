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

constexpr const char* DetailMethod = "/pb.NewsService/GetNewsDetail";
constexpr const char* ScheduleMethod = "/pb.NewsService/GetSchedule";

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
        LocalServer::ApplySeedText(*server, NewsSeed);
        news = std::make_unique<NewsModel>([this] { return session; }, master);
        schedule = std::make_unique<ScheduleModel>([this] { return session; });
    }
    void TearDown() override {
        schedule.reset();
        news.reset();
        UserServerFixture::TearDown();
    }
    std::vector<std::string> RowKinds() const {
        std::vector<std::string> kinds;
        for (const auto& row : schedule->ScheduleDisplayList()) {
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
    EXPECT_EQ(CallsOf(DetailMethod), 4u);

    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(DetailMethod, failure);
    EXPECT_FALSE(Await(news->LoadNewsInfo("live"))) << "a failed call counts as gone";
    EXPECT_TRUE(Await(news->LoadNewsInfo("live")));

    session.reset();
    EXPECT_FALSE(Await(news->LoadNewsInfo("live"))) << "no session, no call";
    EXPECT_EQ(CallsOf(DetailMethod), 6u);
}

TEST_F(NotificationModelsTest, DisposingTheNewsModelEndsItsCallWithNone) {
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(DetailMethod, held);
    auto pending = news->LoadNewsInfo("live");
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(DetailMethod) == 1; }, 10));
    news->Dispose();
    EXPECT_FALSE(Await(std::move(pending)));
    news.reset();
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
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"picture s1 #1", "comments s1 5 #2", "picture  #3", "picture s3 #4",
                                                    "comments s3 " + std::to_string(INT64_MIN) + " #5", "text #6"}));
    EXPECT_FALSE(schedule->IsReadSchedule()) << "as the server says";

    const auto second = schedule->FindScheduleItemData("s3");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(second), 3);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(schedule->FindScheduleItemData("s1")), 0);
    EXPECT_EQ(schedule->FindScheduleItemData("missing"), nullptr);
    EXPECT_EQ(schedule->GetScheduleItemDataIndex(nullptr), -1);

    // A reload starts the ids again; a failed one leaves no rows and nothing unread.
    Await(schedule->InitSchedule({}));
    EXPECT_EQ(RowKinds().front(), "picture s1 #1");
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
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
    Settle();
    EXPECT_EQ(schedule->ScheduleDisplayList().Count(), 0);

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

}  // namespace NotificationModelsTesting
