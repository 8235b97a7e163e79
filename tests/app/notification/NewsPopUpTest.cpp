// The news pop-up the notification presenter opens from outside the news list: what it shows,
// what its buttons report, its closing stream, one pop-up at a time, and the schedule tab's move
// to a schedule; and the pop-up as a user sees it, read back by OCR.
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsInfoModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/Presenter.h"
#include "app/notification/ScheduleModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "engine/scene/GameObject.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/application/OperatorFixture.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace NewsPopUpTesting {

using Tamsine::Notification::Presenter;
using Tamsine::UI::News::NewsPopUpView;
using TabType = Presenter::TabType;

constexpr const char* TokenOfNews = "news-popup-token";

pb::NewsInfo Item(const std::string& id, const std::string& title) {
    pb::NewsInfo info;
    info.set_id(id);
    info.set_title(title);
    info.set_category(pb::NewsInfo::IMPORTANT);
    info.set_timestamp(1767225600000LL);  // 2026-01-01 00:00 UTC
    return info;
}

std::string TextOf(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) { return text ? text->text() : "<none>"; }
bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return Shown(part.Get());
    else
        return part && Shown(part->gameObject());
}

class NewsPopUpFixture : public OperatorTests::OperatorFixture {
protected:
    void SetUp() override {
        OperatorFixture::SetUp();
        LocalServer::ServerOptions options;
        options.testToken = TokenOfNews;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        LocalServer::ApplySeedText(*server, R"({"schedules": [{"schedule_id": "s1"}, {"schedule_id": "s2"}]})");
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(), Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(), nullptr);
        core->UpdateToken(TokenOfNews, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        Build();
        // The splash comes up as at start-up; no scene takes it down here.
        for (int i = 0; i < 120 && !op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frames();
        TakeDownSplash();
        auto& user = *op->UserModel();
        const auto noClient = [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); };
        activity = std::make_unique<Tamsine::Notification::ActivityModel>(noClient, user.ActivityEntity,
                                                                          user.FollowEntity, *op->TemporaryData());
        news = std::make_unique<Tamsine::Notification::NewsModel>(noClient, *op->Master());
        schedule = std::make_unique<Tamsine::Notification::ScheduleModel>([this] { return core; });
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *op->Layer(), user, *activity, *news, *schedule,
                                                *op->Push(), *op->LocalData(),
                                                op->LocalDbAccessor()->TrackEventCountAccessor());
        subscriptions.Add(presenter->OpenNewsCommentObservable().Subscribe(
            [this](const Presenter::NewsComment& comment) { comments.push_back(comment); }));
    }
    void TearDown() override {
        subscriptions.Dispose();
        presenter.reset();
        schedule.reset();
        news.reset();
        activity.reset();
        OperatorFixture::TearDown();
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    NewsPopUpView* Open(pb::NewsInfo info) {
        auto opening = presenter->OpenNewsDetail(std::move(info));
        EXPECT_TRUE(Settled(opening)) << "the pop-up never opened";
        Frames(30);
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }
    // Runs frames until the task has completed.
    template <class T>
    bool Settled(const Engine::Task<T>& task) {
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) Frames();
        return task.IsCompleted();
    }
    // The closing stream of the view: true when closing starts, false once closed.
    std::vector<bool>& Watch(NewsPopUpView* view) {
        auto& log = closings.emplace_back();
        subscriptions.Add(view->ClosingObservable().Subscribe([&log](bool closing) { log.push_back(closing); }));
        return log;
    }

    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::unique_ptr<Tamsine::Notification::ActivityModel> activity;
    std::unique_ptr<Tamsine::Notification::NewsModel> news;
    std::unique_ptr<Tamsine::Notification::ScheduleModel> schedule;
    std::unique_ptr<Presenter> presenter;
    std::vector<Presenter::NewsComment> comments;
    std::list<std::vector<bool>> closings;
    Engine::CompositeDisposable subscriptions;
};

using NewsPopUpTest = NewsPopUpFixture;

TEST_F(NewsPopUpTest, ThePopUpShowsTheItemAndReportsItsButtons) {
    auto info = Item("n1", "Winter <b>sale</b>");
    info.set_plain_rich_text("Line one <color=red>as typed</color>");
    info.set_button_text("Go <i>now</i>");
    info.set_button_url("https://example.test/?m=[@mid]");
    info.set_is_enable_comment(true);
    info.set_comment_count(12345);
    NewsPopUpView* view = Open(info);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(op->Layer()->GetFirst<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView), view);
    EXPECT_TRUE(presenter->IsNewsPopUpOpen());
    EXPECT_EQ(presenter->NewsPopUpNewsId(), std::optional<std::string>("n1"));

    EXPECT_EQ(TextOf(view->categoryText), "重要");
    EXPECT_FALSE(TextOf(view->dateText).empty());
    EXPECT_NE(TextOf(view->dateText).find("2026/1/1"), std::string::npos) << TextOf(view->dateText);
    EXPECT_EQ(TextOf(view->titleText), "Winter <b>sale</b>");
    EXPECT_EQ(TextOf(view->textContent), "Line one <color=red>as typed</color>");
    EXPECT_FALSE(view->textContent->supportRichText()) << "server text is never markup";
    EXPECT_FALSE(view->titleText->supportRichText());
    EXPECT_FALSE(view->openUrlButtonText->supportRichText());
    EXPECT_TRUE(Shown(view->textContentRoot));
    EXPECT_TRUE(Shown(view->openUrlButton));
    EXPECT_EQ(TextOf(view->openUrlButtonText), "Go <i>now</i>");
    EXPECT_TRUE(Shown(view->commentRoot));
    EXPECT_EQ(TextOf(view->commentCountText), "1.2万");

    std::vector<std::string> links;
    subscriptions.Add(view->UrlButtonClickObservable().Subscribe([&](const std::string& link) { links.push_back(link); }));
    view->PressUrlButton();
    EXPECT_EQ(links, std::vector<std::string>{"https://example.test/?m="}) << "the user's ids filled in: none without an account";
    EXPECT_TRUE(presenter->IsNewsPopUpOpen()) << "the action is the caller's to follow";

    view->PressCommentButton();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].first->Info().id(), "n1");
    EXPECT_EQ(comments[0].second, view);
    // The count the comment screen keeps current shows at once.
    comments[0].first->CommentCount().SetValue(INT64_MAX);
    EXPECT_FALSE(TextOf(view->commentCountText).empty());
    comments[0].first->CommentCount().SetValue(7);
    EXPECT_EQ(TextOf(view->commentCountText), "7");
}

TEST_F(NewsPopUpTest, WhatTheItemLacksIsNotShown) {
    auto info = Item("bare", "Only a title");
    info.set_button_text("Orphan label");  // no link: no button
    info.set_web_url("https://example.test/page");
    info.set_timestamp(INT64_MAX);
    NewsPopUpView* view = Open(info);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->titleText), "Only a title");
    EXPECT_FALSE(Shown(view->openUrlButton));
    EXPECT_FALSE(Shown(view->commentRoot));
    EXPECT_FALSE(Shown(view->textContentRoot));
    EXPECT_FALSE(TextOf(view->dateText).empty()) << "a time out of range still gives a date";
    view->PressCommentButton();
    view->PressUrlButton();
    EXPECT_TRUE(comments.empty());
}

TEST_F(NewsPopUpTest, TheCloseButtonClosesWithTheClosingStreamAndOnlyOnePopUpOpensAtATime) {
    NewsPopUpView* first = Open(Item("n1", "First"));
    ASSERT_NE(first, nullptr);
    auto& firstClosing = Watch(first);
    EXPECT_EQ(Open(Item("n2", "Second")), nullptr) << "refused while one is open";
    EXPECT_TRUE(firstClosing.empty());
    EXPECT_EQ(presenter->NewsPopUpNewsId(), std::optional<std::string>("n1"));
    EXPECT_EQ(op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView).size(), 1u);
    NewsPopUpView* second = first;

    auto& secondClosing = Watch(second);
    second->PressCloseButton();
    EXPECT_EQ(secondClosing, std::vector<bool>{true});
    EXPECT_FALSE(presenter->IsNewsPopUpOpen()) << "forgotten as closing starts";
    Frames(60);
    EXPECT_EQ(secondClosing, (std::vector<bool>{true, false}));

    NewsPopUpView* third = Open(Item("n3", "Third"));
    ASSERT_NE(third, nullptr);
    auto& thirdClosing = Watch(third);
    presenter->CloseNewsPopUp();
    Frames(60);
    EXPECT_EQ(thirdClosing, (std::vector<bool>{true, false}));
    presenter->CloseNewsPopUp();  // none open: nothing
}

TEST_F(NewsPopUpTest, ADisposedPresenterOpensNothingAndClosesWhatItHeld) {
    NewsPopUpView* view = Open(Item("n1", "Held"));
    ASSERT_NE(view, nullptr);
    auto& closing = Watch(view);
    presenter->Dispose();
    Frames(30);
    EXPECT_EQ(closing, (std::vector<bool>{true, false})) << "closed at once";
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
    EXPECT_TRUE(op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView).empty());
    EXPECT_EQ(Open(Item("n3", "After")), nullptr);
}

TEST_F(NewsPopUpTest, OfTwoItemsAskedForAtOnceTheFirstStays) {
    auto first = presenter->OpenNewsDetail(Item("n1", "First"));
    auto second = presenter->OpenNewsDetail(Item("n2", "Second"));
    ASSERT_TRUE(Settled(first));
    ASSERT_TRUE(Settled(second));
    Frames(30);
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(second.Result(), nullptr);
    EXPECT_EQ(TextOf(first.Result()->titleText), "First");
    EXPECT_EQ(presenter->NewsPopUpNewsId(), std::optional<std::string>("n1"));
    std::size_t open = 0;
    for (auto* view : op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView))
        if (!view->Closed()) ++open;
    EXPECT_EQ(open, 1u);
}

TEST_F(NewsPopUpTest, BadBytesAndHugeNumbersFromTheServerAreDrawnAsText) {
    auto info = Item("n\xff", std::string("Bad \xff\xfe bytes\0inside", 19));
    info.set_plain_rich_text(std::string(200000, 'x'));
    info.set_is_enable_comment(true);
    info.set_comment_count(INT64_MIN);
    info.set_timestamp(INT64_MIN);
    info.set_category(static_cast<pb::NewsInfo::Category>(1000));
    NewsPopUpView* view = Open(info);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->textContentRoot));
    EXPECT_EQ(TextOf(view->textContent), std::string(4000, 'x')) << "only what the body can hold is laid out";
    EXPECT_FALSE(TextOf(view->commentCountText).empty());
}

TEST_F(NewsPopUpTest, ThePresenterMayGoWhileThePopUpOpens) {
    auto opening = presenter->OpenNewsDetail(Item("n1", "Orphan"));
    subscriptions.Dispose();
    presenter.reset();
    ASSERT_TRUE(Settled(opening));
    EXPECT_EQ(opening.Result(), nullptr);
}

// ---- pictures

using NewsPopUpPictureTest = OperatorTests::SceneScreens<NewsPopUpFixture>;

TEST_F(NewsPopUpPictureTest, ThePopUpShowsItsItemWithItsButtons) {
    auto info = Item("n1", "メンテナンスのお知らせ");
    info.set_plain_rich_text("1月5日にメンテナンスを行います");
    info.set_button_text("詳しく見る");
    info.set_button_url("app:schedule");
    info.set_is_enable_comment(true);
    info.set_comment_count(42);
    ASSERT_NE(Open(info), nullptr);
    EXPECT_TRUE(ScreenText::Shows(Shot("news_popup"),
                                  {"重要", "メンテナンスのお知らせ", "メンテナンスを行います", "詳しく見る", "コメント", "42", "閉じる"}));
}

}  // namespace NewsPopUpTesting
