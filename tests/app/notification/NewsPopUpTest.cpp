// The news pop-up the notification presenter opens from outside the news list: what it shows,
// what its buttons report, its closing stream, one pop-up at a time, and the schedule tab's move
// to a schedule; the pop-up on its own: page controls, the web page body and its visibility, the
// comment count, a second item, the margins, the news hosts and the rich text; and the pop-up as a
// user sees it, read back by OCR.
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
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
#include "app/ui/news/NewsWebHosts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf16.h"
#include "engine/platform/PageView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/net/GrpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/application/OperatorFixture.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/config/ScopedEnvironment.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/user/UserServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace NewsPopUpTesting {

using Tamsine::Notification::Presenter;
using Tamsine::UI::News::NewsPopUpView;
using TabType = Presenter::TabType;

// The server accepts this as its test token and the client is given the same string, so both sides
// have to use this one constant.
constexpr const char* TokenOfNews = "news-popup-token";

// Builds the smallest item the tests start from: an id, a title, a category and a time. Body,
// link, button and comment settings stay unset, so each test adds what it is about, and the tests
// for lacking parts rely on nothing else being filled in here.
pb::NewsInfo Item(const std::string& id, const std::string& title) {
    pb::NewsInfo info;
    info.set_id(id);
    info.set_title(title);
    info.set_category(pb::NewsInfo::IMPORTANT);
    info.set_timestamp(1767225600000LL);  // 2026-01-01 00:00 UTC
    return info;
}

std::string TextOf(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) { return text ? text->text() : "<none>"; }
// Asks for the state in the hierarchy, so a part counts as hidden when a parent is inactive, even
// if its own flag is on. Null counts as hidden too.
bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    // A GameObject is asked directly, while a component is asked through the object it sits on.
    // The choice has to be made at compile time, because only the chosen branch is instantiated
    // for T.
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return Shown(part.Get());
    else
        return part && Shown(part->gameObject());
}

// Runs a real presenter on the operator's layers. The tests hand it items directly and read back
// the view it opens, while the fixture gathers the comment requests and closing events that the
// presenter and views report.
class NewsPopUpFixture : public OperatorTests::OperatorFixture {
protected:
    // The order matters: the server has to be started before its target is read, the client needs
    // that target, and the models and presenter need both the client and the operator.
    void SetUp() override {
        OperatorFixture::SetUp();
        LocalServer::ServerOptions options;
        options.testToken = TokenOfNews;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        LocalServer::ApplySeedText(*server, R"({"schedules": [{"schedule_id": "s1"}, {"schedule_id": "s2"}]})");
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(), Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<UserServerFixtures::WallTimeOfUserFixture>(), nullptr);
        // The expiry lies so far ahead that the token stays valid for the whole test. The refresh
        // callback reports failure at once, so a refresh would not silently supply another token.
        core->UpdateToken(TokenOfNews, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        Build();
        // The splash comes up as at start-up; no scene takes it down here.
        for (int i = 0; i < 120 && !op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); ++i)
            Frames();
        // The loop above waits at most 120 frames for the splash to exist. It has to go before the
        // tests look at the layers, since no scene change removes it here.
        TakeDownSplash();
        auto& user = *op->UserModel();
        // The activity and news models get a null client, and only the schedule model below gets
        // the real one. The items shown therefore come from the tests and not from a news request.
        const auto noClient = [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); };
        activity = std::make_unique<Tamsine::Notification::ActivityModel>(noClient, user.ActivityEntity,
                                                                          user.FollowEntity, *op->TemporaryData());
        news = std::make_unique<Tamsine::Notification::NewsModel>(noClient, *op->Master());
        // The lambda reads the core member at the time of the call, so the model has to be gone
        // before core is reset. TearDown keeps that order.
        schedule = std::make_unique<Tamsine::Notification::ScheduleModel>([this] { return core; });
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *op->Layer(), user, *activity, *news, *schedule,
                                                *op->Push(), *op->LocalData(),
                                                op->LocalDbAccessor()->TrackEventCountAccessor());
        // Each request to open the comment screen is kept as a pair of the item's model and the
        // view it came from, in the order reported.
        subscriptions.Add(presenter->OpenNewsCommentObservable().Subscribe(
            [this](const Presenter::NewsComment& comment) { comments.push_back(comment); }));
    }
    // Takes things down in the reverse of their dependencies: first the callbacks that write into
    // this fixture, then the presenter, then the models it was built on. The client and server
    // outlast the operator.
    void TearDown() override {
        subscriptions.Dispose();
        presenter.reset();
        schedule.reset();
        news.reset();
        activity.reset();
        OperatorFixture::TearDown();
        auto ending = core->ShutdownAsync();
        // The shutdown is a task that needs the clock to move, so it is pumped until it completes
        // or the limit of 30 is reached. The server stays up until then, so the client can end its
        // connection against a live peer.
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    // Returns the opened view, or null when the presenter refuses the item. A refusal still has to
    // complete the task: one that never completes is reported as a failure, and also gives null.
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value.
    NewsPopUpView* Open(pb::NewsInfo info) {
        auto opening = presenter->OpenNewsDetail(std::move(info));
        EXPECT_TRUE(Settled(opening)) << "the pop-up never opened";
        Frames(30);
        return opening.IsCompleted() ? opening.Result() : nullptr;
    }
    // Runs frames until the task has completed.
    template <class T>
    bool Settled(const Engine::Task<T>& task) {
        // The limit of 120 frames turns a task that never completes into a false result, where an
        // open loop would hang the test run.
        for (int i = 0; i < 120 && !task.IsCompleted(); ++i) Frames();
        return task.IsCompleted();
    }
    // The closing stream of the view: true when closing starts, false once closed.
    std::vector<bool>& Watch(NewsPopUpView* view) {
        // The lambda and the caller both keep a reference to this new entry, so it must not move
        // when a later call adds another one. Only events after the subscription are recorded, so
        // an empty log means that closing has not started since.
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
    // A list and not a vector, because its elements keep their addresses as it grows and Watch
    // hands out references to them.
    std::list<std::vector<bool>> closings;
    Engine::CompositeDisposable subscriptions;
};

using NewsPopUpTest = NewsPopUpFixture;

TEST_F(NewsPopUpTest, ThePopUpShowsTheItemAndReportsItsButtons) {
    // The tags in the title are expected to show as plain characters, since the title label has
    // rich text switched off. The button label below is checked in the same way.
    auto info = Item("n1", "Winter <b>sale</b>");
    info.set_plain_rich_text("Line one <color=red>in red</color> <i>slanted</i>");
    info.set_button_text("Go <i>now</i>");
    // The placeholder is replaced before the link is reported. There is no account here, so
    // nothing takes its place and the link ends in "m=".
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
    // Only the date part is searched for, so a time of day after it does not affect the result.
    EXPECT_NE(TextOf(view->dateText).find("2026/1/1"), std::string::npos) << TextOf(view->dateText);
    EXPECT_EQ(TextOf(view->titleText), "Winter <b>sale</b>");
    EXPECT_EQ(TextOf(view->textContent), "Line one <color=red>in red</color> slanted") << "the operator's colour only";
    EXPECT_TRUE(view->textContent->supportRichText());
    EXPECT_FALSE(view->titleText->supportRichText());
    EXPECT_FALSE(view->openUrlButtonText->supportRichText());
    EXPECT_TRUE(Shown(view->textContentRoot));
    EXPECT_TRUE(Shown(view->openUrlButton));
    EXPECT_EQ(TextOf(view->openUrlButtonText), "Go <i>now</i>");
    EXPECT_TRUE(Shown(view->commentRoot));
    EXPECT_EQ(TextOf(view->commentCountText), "1.2万");

    std::vector<std::string> links;
    // The view reports the link and does not open it, so the press is checked through this stream,
    // and the pop-up has to stay open afterwards.
    subscriptions.Add(view->UrlButtonClickObservable().Subscribe([&](const std::string& link) { links.push_back(link); }));
    view->PressUrlButton();
    EXPECT_EQ(links, std::vector<std::string>{"https://example.test/?m="}) << "the user's ids filled in: none without an account";
    EXPECT_TRUE(presenter->IsNewsPopUpOpen()) << "the action is the caller's to follow";

    view->PressCommentButton();
    // This has to stop the test on failure, because the next lines index the first element.
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].first->Info().id(), "n1");
    EXPECT_EQ(comments[0].second, view);
    // The count the comment screen keeps current shows at once.
    comments[0].first->CommentCount().SetValue(INT64_MAX);
    // For the largest possible count no exact text is required, only that formatting it gives
    // something.
    EXPECT_FALSE(TextOf(view->commentCountText).empty());
    // The second value goes through the same model, which shows that the label follows the item's
    // count and did not just take it once at opening.
    comments[0].first->CommentCount().SetValue(7);
    EXPECT_EQ(TextOf(view->commentCountText), "7");
}

// Covers the parts that must stay hidden: the button without a link, the comment row when comments
// are off, and the text root when the item has a web address but no body text.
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
    // The press methods are called directly, although the buttons are hidden. With comments off,
    // the comment press must not reach the presenter's stream, and the link press must pass
    // without harm.
    view->PressCommentButton();
    view->PressUrlButton();
    EXPECT_TRUE(comments.empty());
}

// Follows one pop-up through a refused second request and its own close button, then a new one
// through the presenter's close call. Both ways of closing have to give the same stream, true and
// then false.
TEST_F(NewsPopUpTest, TheCloseButtonClosesWithTheClosingStreamAndOnlyOnePopUpOpensAtATime) {
    NewsPopUpView* first = Open(Item("n1", "First"));
    ASSERT_NE(first, nullptr);
    auto& firstClosing = Watch(first);
    EXPECT_EQ(Open(Item("n2", "Second")), nullptr) << "refused while one is open";
    EXPECT_TRUE(firstClosing.empty());
    EXPECT_EQ(presenter->NewsPopUpNewsId(), std::optional<std::string>("n1"));
    EXPECT_EQ(op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView).size(), 1u);
    // The second request was refused, so the view still open is the first one. Both names point to
    // it from here on, and both logs record the same closing.
    NewsPopUpView* second = first;

    auto& secondClosing = Watch(second);
    second->PressCloseButton();
    // No frame has run since the press, so the true has to arrive within the call itself. The
    // false comes only after the frames below have let the closing finish.
    EXPECT_EQ(secondClosing, std::vector<bool>{true});
    EXPECT_FALSE(presenter->IsNewsPopUpOpen()) << "forgotten as closing starts";
    Frames(60);
    EXPECT_EQ(secondClosing, (std::vector<bool>{true, false}));

    // A new item opens again only because the presenter gave up the old one when closing started.
    // Were it still held, this would be refused as "n2" was.
    NewsPopUpView* third = Open(Item("n3", "Third"));
    ASSERT_NE(third, nullptr);
    auto& thirdClosing = Watch(third);
    presenter->CloseNewsPopUp();
    Frames(60);
    EXPECT_EQ(thirdClosing, (std::vector<bool>{true, false}));
    presenter->CloseNewsPopUp();  // none open: nothing
}

// Disposing the presenter has to close the view it opened, with the same true and false as an
// ordinary close, and leave none on the layer.
TEST_F(NewsPopUpTest, ADisposedPresenterOpensNothingAndClosesWhatItHeld) {
    NewsPopUpView* view = Open(Item("n1", "Held"));
    ASSERT_NE(view, nullptr);
    auto& closing = Watch(view);
    presenter->Dispose();
    Frames(30);
    EXPECT_EQ(closing, (std::vector<bool>{true, false})) << "closed at once";
    EXPECT_FALSE(presenter->IsNewsPopUpOpen());
    EXPECT_TRUE(op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView).empty());
    // The request after disposal must complete with null. Open also checks completion, so a task
    // left hanging would fail here as well.
    EXPECT_EQ(Open(Item("n3", "After")), nullptr);
}

// Both requests are made before any frame runs, so the second arrives while the first is still
// opening. The presenter has to count an opening pop-up as taken, not just one already on screen.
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
    // Views that report themselves closed are left out, so the count is of pop-ups that are really
    // open, whatever else the layer still lists.
    for (auto* view : op->Layer()->GetAll<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView))
        if (!view->Closed()) ++open;
    EXPECT_EQ(open, 1u);
}

// Feeds the view text that is not valid UTF-8, a body far too long and numbers at the ends of
// their range. The item still has to open and give a readable label for each.
TEST_F(NewsPopUpTest, BadBytesAndHugeNumbersFromTheServerAreDrawnAsText) {
    // The explicit length of 19 is needed because the text holds a zero byte: 4 characters, 2 bad
    // bytes, 6 for " bytes", the zero and 6 for "inside". Without it the string would end at the
    // zero. Change the length along with the text.
    auto info = Item("n\xff", std::string("Bad \xff\xfe bytes\0inside", 19));
    info.set_plain_rich_text(std::string(200000, 'x'));
    info.set_is_enable_comment(true);
    // The smallest 64-bit value has no positive counterpart, so formatting that simply negates the
    // count would overflow.
    info.set_comment_count(INT64_MIN);
    info.set_timestamp(INT64_MIN);
    info.set_category(static_cast<pb::NewsInfo::Category>(1000));
    NewsPopUpView* view = Open(info);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->textContentRoot));
    // Of the 200000 characters sent, 4000 reach the label, so laying out the body has a fixed
    // upper cost however much the server sends.
    EXPECT_EQ(TextOf(view->textContent), std::string(4000, 'x')) << "only what the body can hold is laid out";
    EXPECT_FALSE(TextOf(view->commentCountText).empty());
}

// Destroys the presenter while its own opening task is pending. The task must finish without
// touching it and give null, so the caller is not handed a view that no presenter looks after.
TEST_F(NewsPopUpTest, ThePresenterMayGoWhileThePopUpOpens) {
    auto opening = presenter->OpenNewsDetail(Item("n1", "Orphan"));
    subscriptions.Dispose();
    presenter.reset();
    ASSERT_TRUE(Settled(opening));
    EXPECT_EQ(opening.Result(), nullptr);
}

// ---- pictures

using NewsPopUpPictureTest = OperatorTests::SceneScreens<NewsPopUpFixture>;

// The picture is read back by OCR and searched for each string. The body is asked for by its last
// part only, without the date at its start.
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


// ---- the pop-up on its own

using Engine::Platform::PageView;

// Put into the test palette for the event category and compared with the banner later. It has to
// differ from white, which is what a category without an entry gets.
const Engine::Color EventBannerOfPopUp{0.2f, 0.6f, 0.3f, 1};

// Holds a single pop-up on bare layers, with no presenter and no server, so the tests call the
// view's own methods and see what each one does by itself.
class PopUpViewFixture : public UiKitTest::UiKitFixture {
public:
    // The palette and the template have to be in place before the view is added. If adding fails,
    // view and page stay null and the subscription is skipped, so tests that use the page check it
    // first.
    PopUpViewFixture() {
        // The active palette is shared by the whole process, so the old one is kept here and put
        // back by the destructor. Otherwise later tests would run with this one.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("NewsPopUpTest");
        // This is the only entry, so the other categories have no colour in this palette. The test
        // for a second item depends on that.
        palette->SetColor("NewsEvent", EventBannerOfPopUp);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        NewsPopUpView::RegisterTemplate();
        view = Keep(Await(layers->AddAsync<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView), 60));
        page = view ? view->webView.Get() : nullptr;
        // Subscribing delivers the current index at once, so pages starts with a 0 before any test
        // acts. Tests that count later changes clear it first.
        if (view) subscriptions.Add(view->CurrentPageIndexRp().Subscribe([this](int index) { pages.push_back(index); }));
    }
    // A test may already have disposed and reset the layers itself, hence the check. One more
    // frame runs after the layers are gone, and the palette is put back last.
    ~PopUpViewFixture() override {
        subscriptions.Dispose();
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    // The page controls as shown: the page text, the previous and next buttons and their row.
    struct Controls {
        // Gathers the four values so that one expectation compares them together. The output
        // operator lets a failed one print them by name.
        std::string text;
        bool prev = false, next = false, row = false;
        friend bool operator==(const Controls&, const Controls&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Controls& c) {
            return out << c.text << " prev=" << c.prev << " next=" << c.next << " row=" << c.row;
        }
    };
    Controls ControlsShown() const {
        return {TextOf(view->paginationText), Shown(view->prevButton), Shown(view->nextButton), Shown(view->paginationRoot)};
    }
    // Frames until the page view is visible (at most `frames`); how many it took, or -1.
    int FramesUntilVisible(int frames = 30) {
        // The check comes before the frame, so a page already visible gives 0, and the last frame
        // is still checked. Callers expect at least 4, which fails both for a page shown too early
        // and for the -1 of one that never shows.
        for (int i = 0; i <= frames; ++i) {
            if (page->Visible()) return i;
            clock.Advance();
        }
        return -1;
    }

    // Both pointers are borrowed: the view belongs to the layers and the page to the view. They
    // must not be used once the layers have been disposed.
    NewsPopUpView* view = nullptr;
    PageView* page = nullptr;
    std::vector<int> pages;
    Engine::CompositeDisposable subscriptions;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

using NewsPopUpViewTest = PopUpViewFixture;

TEST_F(NewsPopUpViewTest, OpeningSetsThePageViewUpOnceAndLeavesThePageControlsAtNothing) {
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Initialised());
    const PageView::Options& options = page->InitOptions();
    EXPECT_FALSE(options.transparent);
    EXPECT_TRUE(options.zoom);
    EXPECT_EQ(options.userAgent, "");
    EXPECT_EQ(options.cornerRadius, 0);
    EXPECT_FALSE(options.forceDarkMode);
    EXPECT_FALSE(page->Visible());
    // The expected text is "0/0" and not an empty label, with both buttons and their row hidden.
    EXPECT_EQ(ControlsShown(), (Controls{"0/0", false, false, false})) << "no pagination set";
    EXPECT_EQ(pages, std::vector<int>{0});

    // Each loaded page gets the script that turns off the long-press callout; none runs before.
    view->SetWebUrlContent("https://news.example/one");
    // No frame has run since the address was set, so the page has not loaded yet. The script has
    // to wait for the load, as running it earlier would act on a page that is about to be
    // replaced.
    EXPECT_TRUE(page->Scripts().empty());
    clock.AdvanceFrames(2);
    view->SetWebUrlContent("https://news.example/two");
    clock.AdvanceFrames(2);
    // Two pages were loaded, so the script is there twice, once for each load and not once for the
    // life of the view.
    EXPECT_EQ(page->Scripts(), (std::vector<std::string>(2, NewsPopUpView::PageLoadedScript)));
}

TEST_F(NewsPopUpViewTest, ThePageControlsFollowThePageIndex) {
    struct Case {
        int current, max;
        Controls shown;
    };
    // The pattern in the table: previous shows above page 1, next shows below the last page, and
    // the row shows with more than one page. For 1 of 3 that gives next and the row, and for 1 of
    // 1 nothing.
    const Case cases[] = {
        {1, 3, {"1/3", false, true, true}},
        {2, 3, {"2/3", true, true, true}},
        {3, 3, {"3/3", true, false, true}},
        {1, 1, {"1/1", false, false, false}},
        {0, 0, {"0/0", false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.max));
        view->SetPagination(c.current, c.max);
        EXPECT_EQ(ControlsShown(), c.shown);
    }

    // The buttons step the index; the pop-up does not clamp it, the hidden button does.
    view->SetPagination(1, 3);
    // Drops the report from setting 1 of 3. The presses then run: previous is hidden and does
    // nothing, next goes to 2, next goes to 3, and the last next is hidden again. That leaves 2
    // and 3 in the log.
    pages.clear();
    view->PressPrevButton();
    view->PressNextButton();
    EXPECT_EQ(ControlsShown(), (Controls{"2/3", true, true, true}));
    view->PressNextButton();
    view->PressNextButton();
    EXPECT_EQ(pages, (std::vector<int>{2, 3}));
    EXPECT_EQ(ControlsShown(), (Controls{"3/3", true, false, true}));
    view->PressPrevButton();
    EXPECT_EQ(view->CurrentPageIndexRp().Value(), 2);

    // Set again to the page shown: reported again, so the caller refills the item.
    pages.clear();
    // The index is already 2 from the press above, yet both calls report it. A property that drops
    // equal values would leave the log empty here.
    view->SetPagination(2, 3);
    view->SetPagination(2, 3);
    EXPECT_EQ(pages, (std::vector<int>{2, 2}));
    // Clearing the item leaves the page controls.
    view->Clear();
    EXPECT_EQ(ControlsShown(), (Controls{"2/3", true, true, true}));
}

// The page is visible only when two things hold, that it has loaded and that the pop-up is active.
// The steps make them true in either order, then check that a text item ends the watch on both.
TEST_F(NewsPopUpViewTest, TheWebPageShowsOnceLoadedAndOnlyWhileThePopUpIsActive) {
    ASSERT_NE(page, nullptr);
    // Slow network: hidden however long the page loads.
    page->HoldLoading(true);
    view->SetWebUrlContent("https://news.example/page");
    EXPECT_EQ(page->Url(), "https://news.example/page");
    // Thirty frames are far more than the four that showing takes, so a page still hidden here is
    // waiting for its load and not just for those frames.
    clock.AdvanceFrames(30);
    EXPECT_EQ(page->Progress(), 0);
    EXPECT_FALSE(page->Visible());
    page->HoldLoading(false);
    EXPECT_GE(FramesUntilVisible(), 4) << "two frames, the margins, two more";
    EXPECT_TRUE(page->Visible());

    // Covered by another screen, or hidden behind one: the native page must not draw over it.
    view->gameObject()->SetActive(false);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(page->Visible());
    view->gameObject()->SetActive(true);
    // Coming back goes through the full wait again, so the margins are set afresh before the page
    // is drawn.
    EXPECT_GE(FramesUntilVisible(), 4);
    EXPECT_TRUE(page->Visible());

    // Inactive when the load finishes: hidden until the pop-up comes back.
    view->gameObject()->SetActive(false);
    view->SetWebUrlContent("https://news.example/other");
    clock.AdvanceFrames(30);
    // The load did finish in the background, so the page is hidden only because the pop-up is
    // inactive.
    EXPECT_EQ(page->Progress(), 100);
    EXPECT_FALSE(page->Visible());
    view->gameObject()->SetActive(true);
    EXPECT_GE(FramesUntilVisible(), 4);
    EXPECT_TRUE(page->Visible());

    // A text item after it: the page's watch is gone with the item.
    view->Init(pb::NewsInfo::NEWS, "2026/1/1", "Text only");
    view->SetTextContent("Body");
    EXPECT_FALSE(page->Visible());
    // Switching the pop-up off and on is what would bring a web page back. Doing it with a text
    // item shows that nothing from the earlier page still listens.
    view->gameObject()->SetActive(false);
    clock.Advance();
    view->gameObject()->SetActive(true);
    clock.AdvanceFrames(30);
    EXPECT_FALSE(page->Visible());
    EXPECT_TRUE(Shown(view->textContentRoot));
}

TEST_F(NewsPopUpViewTest, OfQuickVisibilityRequestsTheLastWins) {
    ASSERT_NE(page, nullptr);
    // Shown after 2 + 2 frames, the margins set between.
    auto showing = view->SetWebViewVisibility(true);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(page->Visible());
    EXPECT_NE(page->FrameMargins(), PageView::Margins{}) << "the margins come before the page shows";
    clock.AdvanceFrames(2);
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(showing.IsCompleted());

    // Show, then hide at once: stays hidden.
    view->SetWebViewVisibility(false).Forget();
    auto shown = view->SetWebViewVisibility(true);
    auto hidden = view->SetWebViewVisibility(false);
    EXPECT_TRUE(hidden.IsCompleted()) << "hiding is at once";
    // Ten frames go well past the four a show needs, so a show that was not cancelled would have
    // appeared by now.
    clock.AdvanceFrames(10);
    EXPECT_FALSE(page->Visible());
    EXPECT_TRUE(shown.IsCompleted()) << "the cancelled show has ended";

    // Hide, then show: shown, four frames after the last call.
    view->SetWebViewVisibility(true).Forget();
    // Stops the first show one frame before it would finish. If its wait survived the hide, the
    // page would be visible within the three frames that follow.
    clock.AdvanceFrames(3);
    view->SetWebViewVisibility(false).Forget();
    view->SetWebViewVisibility(true).Forget();
    clock.AdvanceFrames(3);
    EXPECT_FALSE(page->Visible()) << "the earlier show's wait does not carry over";
    clock.AdvanceFrames(1);
    EXPECT_TRUE(page->Visible());

    // A show pending while the pop-up goes: nothing left to run.
    view->SetWebViewVisibility(false).Forget();
    // The waiting show has to end when its view is destroyed. Its task must complete, and the
    // frames run after that must not reach the page.
    auto orphan = view->SetWebViewVisibility(true);
    layers->Dispose();
    layers.reset();
    clock.AdvanceFrames(10);
    EXPECT_TRUE(orphan.IsCompleted());
}

// Places a rectangle at a known spot and compares the four margins, in the order left, top, right,
// bottom, each measured from its own screen edge.
TEST_F(NewsPopUpViewTest, TheMarginsAreWholePixelsOfTheWebRectangle) {
    ASSERT_NE(page, nullptr);
    Engine::GameObject* area = Engine::GameObject::CreateUI("Area", view->transform());
    auto* rect = static_cast<Engine::RectTransform*>(area->transform());
    // With anchors and pivot at the top left, the anchored position is the offset from that
    // corner. Its y is negative going down, so -20.2 means 20.2 below the top.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({300, 400});
    rect->SetAnchoredPosition({10.7f, -20.2f});
    view->webViewRect = Engine::ObjectRef<Engine::RectTransform>(rect);
    const Engine::Rect onScreen = Tamsine::RectTransformUtil::GetScreenRect(*rect);
    // These checks fix the assumptions behind the numbers below, the rectangle's place and the
    // screen size. If one changes, the test stops here and does not report a wrong margin.
    ASSERT_NEAR(onScreen.x(), 10.7f, 1e-3);
    ASSERT_NEAR(onScreen.y(), 20.2f, 1e-3);
    ASSERT_EQ(Engine::Screen::width(), 750);
    ASSERT_EQ(Engine::Screen::height(), 1334);
    view->UpdateWebViewMargin();
    // 750 - 310.7 and 1334 - 420.2, each cut to whole pixels.
    EXPECT_EQ(page->FrameMargins(), (PageView::Margins{10, 20, 439, 913}));

    // Hanging off the left and top edge: toward zero, not down.
    rect->SetAnchoredPosition({-10.7f, 20.2f});
    view->UpdateWebViewMargin();
    // The right margin is 750 - 289.3 = 460.7 and the bottom 1334 - 379.8 = 954.2, cut to 460 and
    // 954. Left and top become -10 and -20, where rounding down would give -11 and -21.
    EXPECT_EQ(page->FrameMargins(), (PageView::Margins{-10, -20, 460, 954}));
}

TEST_F(NewsPopUpViewTest, TheCommentCountShortensFromTenThousand) {
    Engine::Rx::ReactiveProperty<std::int64_t> count(0);
    view->SetCommentButton("n1", count);
    EXPECT_TRUE(Shown(view->commentRoot));
    // Up to 9999 the number stays as it is. From 10000 it is given in units of ten thousand with
    // at most one decimal: 12345 is 1.2345 units and shows 1.2, while an even 10000 shows no
    // decimal. The next unit starts at 100000000.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {9999, "9999"}, {10000, "1万"}, {12345, "1.2万"}, {100000000, "1億"},
    };
    for (const auto& [value, shown] : cases) {
        count.SetValue(value);
        EXPECT_EQ(TextOf(view->commentCountText), shown) << value;
    }
}

// The view is reused for further items, so Init has to drop the link, the comment id and the count
// subscription of the item before. Otherwise a press on the new item would report the old one.
TEST_F(NewsPopUpViewTest, ASecondItemDropsTheFirstItemsButtons) {
    std::vector<std::string> links, commented;
    subscriptions.Add(view->UrlButtonClickObservable().Subscribe([&](const std::string& url) { links.push_back(url); }));
    subscriptions.Add(
        view->CommentButtonClickObservable().Subscribe([&](const std::string& id) { commented.push_back(id); }));
    Engine::Rx::ReactiveProperty<std::int64_t> firstCount(5), secondCount(7);

    view->Init(pb::NewsInfo::EVENT, "2026/1/1", "First");
    view->SetUrlButton("Open", "https://news.example/first");
    view->SetCommentButton("first", firstCount);
    EXPECT_TRUE(view->categoryImage->color().Equals(EventBannerOfPopUp)) << "tinted from the colour table";
    EXPECT_EQ(TextOf(view->categoryText), "イベント");

    view->Init(pb::NewsInfo::NONE, "2026/1/2", "Second");
    EXPECT_TRUE(view->categoryImage->color().Equals(Engine::Color::white())) << "no entry for the category";
    EXPECT_FALSE(Shown(view->openUrlButton));
    EXPECT_FALSE(Shown(view->commentRoot));
    // Pressing without a new link or comment button must report nothing, even though the first
    // item had set both.
    view->PressUrlButton();
    view->PressCommentButton();
    EXPECT_TRUE(links.empty());
    EXPECT_TRUE(commented.empty());

    view->SetUrlButton("Go", "app:schedule");
    view->SetCommentButton("second", secondCount);
    // Changes the first item's count after the second has taken over. If the old subscription were
    // alive, the label would change from 7.
    firstCount.SetValue(123456);
    EXPECT_EQ(TextOf(view->commentCountText), "7") << "the first item's count no longer writes";
    view->PressUrlButton();
    view->PressCommentButton();
    EXPECT_EQ(links, std::vector<std::string>{"app:schedule"});
    EXPECT_EQ(commented, std::vector<std::string>{"second"});

    // A second button on the same item replaces the link, not adds to it.
    links.clear();
    view->SetUrlButton("Again", "https://news.example/again");
    view->PressUrlButton();
    EXPECT_EQ(links, std::vector<std::string>{"https://news.example/again"});
    EXPECT_EQ(TextOf(view->openUrlButtonText), "Again");
}

// Checks the address rules as a table, each address once with no host list and once with a list. A
// listed host has to match as a whole, regardless of case, and a valid port after it does not
// matter.
TEST(NewsWebHostsTest, OnlyWholeWebAddressesOnTheListedHosts) {
    struct Case {
        // The first flag is the result with an empty list, where any well-formed web address
        // passes. The second is the result with the two listed hosts, so it can be true only where
        // the first is.
        const char* url;
        bool anyHost, listed;
    };
    const Case cases[] = {
        {"https://news.example/page?m=1", true, true},
        {"http://NEWS.Example:8080/page", true, true},
        {"https://other.example", true, true},
        {"https://evil.example/", true, false},
        {"https://news.example.evil.example/", true, false},
        // Userinfo or a backslash makes the host shown differ from the one opened.
        {"https://user@news.example/", false, false},
        {"https://news.example@evil.example/", false, false},
        {"https://evil.example\\@news.example/", false, false},
        {"https://news.example\\evil.example/", false, false},
        {"https://news.example:99999/", false, false},
        {"https://evil.example/?next=https://news.example/", true, false},
        {"https://news%2Eexample/", false, false},
        {"https://news.example:port/", false, false},
        {"https:news.example", false, false},
        {"https://", false, false},
        {"https://news.example/a b", false, false},
        {"javascript:alert(1)//http://news.example", false, false},
        {"app:schedule", false, false},
        {"file:///etc/passwd", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Tamsine::UI::News::NewsWebHosts::Allows(c.url, ""), c.anyHost);
        // The spaces, the mixed case and the comma at the end belong to the test. Entries are
        // trimmed and compared without case, and the empty entry after the last comma must not
        // match every host.
        EXPECT_EQ(Tamsine::UI::News::NewsWebHosts::Allows(c.url, " news.example , Other.Example,"), c.listed);
    }
    // A list of nothing but blanks counts as no list, so it does not restrict the hosts.
    EXPECT_TRUE(Tamsine::UI::News::NewsWebHosts::Allows("https://evil.example/", " \t "));
}

TEST_F(NewsPopUpViewTest, TheNewsHostsSettingDecidesWhichPagesLoad) {
    ASSERT_NE(page, nullptr);
    {
        ConfigTest::ScopedEnvironment hosts("PLUMETTA_NEWSWEBHOSTS", "news.example");
        // The settings have to be read again for the changed variable to take effect. The same is
        // needed after the block, once the variable has gone back to its earlier value.
        Engine::Settings::Reload();
        EXPECT_TRUE(Tamsine::UI::News::NewsWebHosts::IsRestricted());
        Engine::Testing::LogCapture log;
        view->SetWebUrlContent("https://tracker.example/?mid=42");
        clock.AdvanceFrames(10);
        // No page was loaded before, so the empty address shows that the refused one was not
        // passed to the page at all. The warning below is the only trace it leaves.
        EXPECT_EQ(page->Url(), "") << "the ids never leave for another host";
        EXPECT_FALSE(page->Visible());
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "news hosts"));
        view->SetWebUrlContent("https://news.example/?mid=42");
        EXPECT_GE(FramesUntilVisible(), 4);
        EXPECT_EQ(page->Url(), "https://news.example/?mid=42");
    }
    Engine::Settings::Reload();
    EXPECT_FALSE(Tamsine::UI::News::NewsWebHosts::IsRestricted());
    view->SetWebUrlContent("https://tracker.example/page");
    EXPECT_EQ(page->Url(), "https://tracker.example/page") << "unset: any web address";
    // A refused address after a loaded one leaves the body empty, not the last page.
    view->SetWebViewVisibility(false).Forget();
    view->SetWebUrlContent("javascript:alert(1)");
    clock.AdvanceFrames(10);
    EXPECT_FALSE(page->Visible());
    // The page still holds its last address, because the refused one was not handed on. The body
    // is empty since the page is hidden, not because it was cleared.
    EXPECT_EQ(page->Url(), "https://tracker.example/page");
}

TEST_F(NewsPopUpViewTest, TheRichTextKeepsOnlyColourSizeAndBold) {
    // Each pair is the source and what the label should hold. In the nested case, taking out the
    // inner tag joins the rest into a new slant tag, so one pass is not enough and stripping has
    // to go on until none is left. Unknown tags and loose brackets stay as text.
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#ff0000>red</color> <size=40>big</size> <b>bold</b>", "<color=#ff0000>red</color> <size=40>big</size> <b>bold</b>"},
        {"<i>slanted</i> <I>Slanted</I>", "slanted Slanted"},
        {"<mark=#ffff0080>marked</mark> <MARK=yellow>too</Mark>", "marked too"},
        {"<<i>i>joined</i>", "joined"},
        {"<b><i>both</i></b>", "<b>both</b>"},
        {"a < b > c <script>x</script>", "a < b > c <script>x</script>"},
        {"", ""},
    };
    for (const auto& [source, kept] : cases) {
        SCOPED_TRACE(source);
        view->SetTextContent(source);
        EXPECT_EQ(TextOf(view->textContent), kept);
        ASSERT_TRUE(view->textContent->supportRichText());
        // As the engine draws it: nothing slanted, no band.
        const auto drawn = Engine::RichText::Parse(Engine::ToUtf16(kept), Engine::RichTextStyle());
        for (const Engine::RichTextSpan& span : drawn.spans()) {
            EXPECT_FALSE(span.style.italic);
            EXPECT_FALSE(span.style.marked);
        }
    }
    // The last case set an empty body, so setting text shows the text root even when there is
    // nothing in it.
    EXPECT_TRUE(Shown(view->textContentRoot));
}

class NewsPopUpViewPictureTest : public ScreenText::ViewPictures<PopUpViewFixture> {
protected:
    // The app's own colours: the banner as the category colour table has it.
    NewsPopUpViewPictureTest() : ViewPictures("newspopup_", 60) {
        // The base fixture has already made its one-colour palette active, so this replaces it by
        // name. The base destructor still puts back the palette from before the test. The banner
        // takes its colour at Init, so changing the palette after the view exists is in time.
        EXPECT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
    }
};

TEST_F(NewsPopUpViewPictureTest, ThePopUpShowsItsTextItemWithPageControls) {
    view->Init(pb::NewsInfo::EVENT, "2026/1/5 12:00", "春のコーデイベント");
    view->SetTextContent("<b>参加</b>して<color=#d03050>賞品</color>をもらおう");
    view->SetUrlButton("詳しく見る", "app:schedule");
    Engine::Rx::ReactiveProperty<std::int64_t> count(10000);
    view->SetCommentButton("n1", count);
    view->SetPagination(2, 3);
    // The styled body is asked for in pieces, since bold and coloured parts may be read back
    // separately. The count of 10000 has to appear in its short form.
    EXPECT_TRUE(ScreenText::Shows(Shot("text"), {"イベント", "2026/1/5 12:00", "春のコーデイベント", "参加", "賞品", "もらおう",
                                                 "詳しく見る", "コメント", "1万", "2/3", "閉じる"}));

    // Uses the same view for a web item, so this picture also shows the change from a text body
    // with buttons to a page body.
    view->Init(pb::NewsInfo::NEWS, "2026/1/6 09:00", "ページのお知らせ");
    view->SetWebUrlContent("https://news.example/page");
    view->SetPagination(1, 1);
    // The page's address appears in no label of the pop-up, so finding it in the picture means
    // that the page itself was drawn.
    EXPECT_TRUE(ScreenText::Shows(Shot("web"), {"ニュース", "ページのお知らせ", "news.example/page", "閉じる"}));
}

}  // namespace NewsPopUpTesting
