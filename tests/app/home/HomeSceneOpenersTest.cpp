// The home scene's openers of one post, of the replies on a post, news item or schedule item, of a
// news pop-up and of the sharing screen, and the step after the load: forced news one after
// another, then the post toast.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/comment/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeSceneParam.h"
#include "app/ui/news/NewsPopUpView.h"
#include "app/notification/Presenter.h"
#include "app/notification/ScheduleModel.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/StampScrollView.h"
#include "app/ui/stamp/StampViewTab.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/user/UserModel.h"
#include "localserver/CommentStore.h"
#include "localserver/NewsStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/screen/ScreenText.h"
#include "engine/render/Screenshot.h"


namespace HomeSceneTests {

using Tamsine::Home::HomeModel;
using Tamsine::UI::News::NewsPopUpView;
using ViewerAction = HomeScene::ViewerAction;

// The tests count toasts by their exact text, so these three strings also tell apart the reasons
// an opener gave up: the post is gone, the news or schedule item is over, or the request itself
// failed.
const std::string postGone = "コーデが見つかりませんでした";
const std::string newsEnded = "対象のお知らせ掲載期間が終了しています";
const std::string infoFailed = "情報の取得に失敗しました";
const std::string schedulePath = "/pb.NewsService/GetSchedule";
const std::string newsDetailPath = "/pb.NewsService/GetNewsDetail";

// Marks its item as forced. A test that wants ordinary news has to switch that off on the copy it
// gets back.
pb::NewsInfo News(const std::string& id, const std::string& buttonUrl) {
    pb::NewsInfo info;
    info.set_id(id);
    info.set_title("title of " + id);
    info.set_is_force(true);
    info.set_button_text("open");
    info.set_button_url(buttonUrl);
    return info;
}

class HomeSceneOpenersTest : public HomeSceneFixture {
protected:
    // More than a toast's 1.5 s.
    static constexpr int ToastFrames = 120;
    // The subscription's callback captures this fixture and writes to openers, so it is dropped
    // before the base class takes the rest down.
    void TearDown() override {
        watches.Dispose();
        HomeSceneFixture::TearDown();
    }
    // Only for tests that need nothing between sign-in and load. Those that queue forced news
    // first call SignIn, LoadHome and Watched themselves. The subscription starts once LoadHome
    // has returned.
    HomeScene& Loaded(Brivel::SceneManagement::SceneArgs args = {}) {
        SignIn();
        return Watched(LoadHome(std::move(args)));
    }
    HomeScene& Watched(HomeScene& home) {
        watches.Add(home.OpenerObservable().Subscribe([this](const ViewerAction& a) { openers.push_back(a); }));
        return home;
    }
    // Runs a task of the scene to its end, then long enough for a toast it queued to come up.
    void Finish(Engine::Task<void> task) {
        // Gives the task at most 600 frames, so one that hangs fails the test instead of blocking
        // it. The ASSERT below leaves only this helper: the calling test goes on, and its later
        // checks then run against an unfinished opener.
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i) Run(1);
        ASSERT_TRUE(task.IsCompleted());
        Run(ToastFrames);
    }
    // Fills in just the target id that belongs to the kind; a kind other than these three would
    // leave the comment without a target. The writer's mid is fixed to "other", which the reply
    // test compares with later.
    void SeedComment(const std::string& id, pb::CommentTargetId::TargetCase kind, const std::string& target) {
        pb::Comment comment;
        comment.set_comment_id(id);
        if (kind == pb::CommentTargetId::kPostId) comment.mutable_target_id()->set_post_id(target);
        if (kind == pb::CommentTargetId::kNewsId) comment.mutable_target_id()->set_news_id(target);
        if (kind == pb::CommentTargetId::kScheduleId) comment.mutable_target_id()->set_schedule_id(target);
        comment.set_comment("text of " + id);
        comment.set_create_time(1767225600000);
        comment.mutable_writer_profile()->set_mid("other");
        comment.mutable_writer_profile()->set_name("other");
        // Seed answers with a problem text when it refuses the comment, and that text becomes the
        // failure message.
        const auto problem = server->comments().Seed(comment);
        ASSERT_FALSE(problem) << *problem;
    }
    Tamsine::Comment::CommentReplyView* ReplyView(HomeScene& home) { return home.CommentPresenter()->ReplyView(); }
    // The open pop-up, not one that is closing.
    NewsPopUpView* PopUp(HomeScene& home) {
        if (!home.NotificationPresenter()->IsNewsPopUpOpen()) return nullptr;
        return op->Layer()->GetFirst<NewsPopUpView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::NewsPopUpView);
    }
    // Gives an empty string when no pop-up is open or the presenter holds no id, so comparing with
    // an expected id fails plainly instead of dereferencing nothing.
    std::string PopUpNewsId(HomeScene& home) {
        const auto& id = home.NotificationPresenter()->NewsPopUpNewsId();
        return PopUp(home) && id ? *id : std::string();
    }
    // Counts from the start of the test and is not reset between steps, so the expectations are
    // running totals: 1, then 2, then 3 for three requests.
    std::size_t CallsOf(const std::string& path) { return server->rpcScript().CallsOf(path).size(); }
    // The ids come in the order of the calls and a repeated report stays in the list, so comparing
    // the whole vector checks order, duplicates and omissions at once.
    std::vector<std::string> ReadNewsIds() {
        std::vector<std::string> ids;
        for (const auto& call : server->rpcScript().CallsOf("/pb.NewsService/ReadNews"))
            if (auto* read = dynamic_cast<const pb::ReadNewsRequest*>(call.request.get())) ids.push_back(read->news_id());
        return ids;
    }
    // Scene arguments of a home scene entered right after a solo post was finished; with them the
    // toast about the finished post becomes due.
    static Brivel::SceneManagement::SceneArgs SoloArgs() {
        Tamsine::Home::SoloPostFinishedParam solo;
        auto post = std::make_shared<pb::PostInfo>(FeedPost("mine", "my new post"));
        // Relies on FeedPost having added an image: protobuf does not create element 0 on access.
        post->mutable_image_list(0)->set_thumb_url("http://localhost/thumb.png");
        solo.newPostInfo = post;
        // The record goes into the any by value and under its own type. A shared pointer to it
        // would not be found under this key.
        return {{Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey, std::any(solo)}};
    }

    // Opener announcements in the order they came. They pile up over a test, so one that checks a
    // single opener among several clears the list first.
    std::vector<ViewerAction> openers;
    Engine::CompositeDisposable watches;
};

// ---- one post and the replies on a post

struct GonePostCase {
    const char* name;
    // Starts the opener and hands back its task, so that one loop can drive both cases through
    // Finish.
    std::function<Engine::Task<void>(HomeScene&)> open;
    ViewerAction announced;
};

// Both cases run in the same scene, one after the other, so the toast count carries over: shown is
// 1 after the first case and 2 after the second. A case that toasted twice or not at all breaks
// the equality.
TEST_F(HomeSceneOpenersTest, ADeletedPostToastsAndOpensNoViewerFromEitherOpener) {
    const std::vector<GonePostCase> cases = {
        {"one post", [](HomeScene& h) { return h.OpenOnePost("gone"); }, {"OnePost", {"gone"}}},
        {"post comment", [](HomeScene& h) { return h.OpenPostComment("gone", "c1"); }, {"PostComment", {"gone", "c1"}}},
    };
    HomeScene& home = Loaded();
    int shown = 0;
    for (const GonePostCase& c : cases) {
        SCOPED_TRACE(c.name);
        openers.clear();
        Finish(c.open(home));
        EXPECT_EQ(ToastsSaying(postGone), ++shown);
        EXPECT_EQ(home.OnePostPresenter()->PostView(), nullptr);
        EXPECT_EQ(ReplyView(home), nullptr);
        // An opener announces itself once even if its post turns out to be gone. The ASSERT also
        // guards the index below.
        ASSERT_EQ(openers.size(), 1u);
        EXPECT_EQ(openers[0].name, c.announced.name);
        EXPECT_EQ(openers[0].args, c.announced.args);
    }
}

TEST_F(HomeSceneOpenersTest, APostCommentOpensTheRepliesOverTheOnePostViewer) {
    // The comment hangs on p2, the same post the opener is given below.
    SeedComment("c1", pb::CommentTargetId::kPostId, "p2");
    HomeScene& home = Loaded();
    Finish(home.OpenPostComment("p2", "c1"));
    Run(30);
    ASSERT_NE(home.OnePostPresenter()->PostView(), nullptr);
    EXPECT_EQ(home.OnePostPresenter()->GetSource(0)->postId, "p2");
    ASSERT_NE(ReplyView(home), nullptr);
    // "other" is the mid SeedComment gave the comment's writer, so the reply view has taken up the
    // seeded comment.
    const auto target = home.CommentPresenter()->CurrentPostUserMid();
    EXPECT_EQ(target, "other");
    EXPECT_EQ(ToastsSaying(postGone), 0);
}

TEST_F(HomeSceneOpenersTest, AOnePostKeepsTheBarsLightWhileItsViewerExists) {
    HomeScene& home = Loaded();
    Finish(home.OpenOnePost("p3"));
    ASSERT_NE(home.OnePostPresenter()->PostView(), nullptr);
    EXPECT_TRUE(home.MyHomePresenter()->IsLightUi());
    // The light bars are tied to the viewer: once it is cleared, they must fall back within the
    // next 20 frames without any other call.
    home.OnePostPresenter()->Clear();
    Run(20);
    EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
}

// ---- news

TEST_F(HomeSceneOpenersTest, NewsThatIsNoLongerPublishedToastsAndOpensNothing) {
    // The comment exists while n-old is never added to the news store, so it is the news that
    // makes the opener give up, not a missing comment.
    SeedComment("nc1", pb::CommentTargetId::kNewsId, "n-old");
    HomeScene& home = Loaded();
    Finish(home.OpenNewsComment("n-old", "nc1"));
    EXPECT_EQ(ToastsSaying(newsEnded), 1);
    EXPECT_EQ(ReplyView(home), nullptr);
    Finish(home.OpenNewsDetail("n-old"));
    EXPECT_EQ(ToastsSaying(newsEnded), 2);
    EXPECT_EQ(PopUp(home), nullptr);
    // Two openers, two detail requests: each asked the server about the item, and the second did
    // not reuse the first refusal.
    EXPECT_EQ(CallsOf(newsDetailPath), 2u);
}

TEST_F(HomeSceneOpenersTest, LiveNewsRepliesSwitchToTheNewsTabAndClosingThemBringsThePopUpUnlessAProfileIsOpen) {
    LocalServer::NewsEntry live;
    live.info = News("n-live", "https://example.com/a");
    // News() marks its items as forced; this one has to be ordinary news.
    live.info.set_is_force(false);
    ASSERT_FALSE(server->news().AddNews(live));
    SeedComment("nc1", pb::CommentTargetId::kNewsId, "n-live");
    HomeScene& home = Loaded();
    Tamsine::Notification::Presenter* notices = home.NotificationPresenter();
    // Starting on the Activity tab is what gives the later check its meaning: finding the News tab
    // current proves that the opener switched.
    Finish(notices->OpenAsync({}, Tamsine::Notification::Presenter::TabType::Activity));

    Finish(home.OpenNewsComment("n-live", "nc1"));
    ASSERT_NE(ReplyView(home), nullptr);
    EXPECT_EQ(notices->CurrentTab(), Tamsine::Notification::Presenter::TabType::News);
    // While the replies are up there is no pop-up yet; it comes only after CloseReplyView.
    EXPECT_EQ(PopUp(home), nullptr);
    home.CommentPresenter()->CloseReplyView();
    Run(30);
    ASSERT_NE(PopUp(home), nullptr);
    EXPECT_EQ(PopUpNewsId(home), "n-live");
    // Closed so that the second round starts without a pop-up. One left over would spoil the check
    // that none appears.
    notices->CloseNewsPopUp();

    // With a profile in front the pop-up stays away.
    Finish(home.OpenNewsComment("n-live", "nc1"));
    // Without this the round would prove little: no pop-up could also mean that the replies had
    // never opened.
    ASSERT_NE(ReplyView(home), nullptr);
    Finish(home.OpenProfileAsync("other"));
    home.CommentPresenter()->CloseReplyView();
    Run(30);
    EXPECT_EQ(PopUp(home), nullptr);

    // Nothing here has closed the profile, yet the detail opener brings the pop-up. A profile in
    // front holds back only the one that follows closing the replies.
    Finish(home.OpenNewsDetail("n-live"));
    ASSERT_NE(PopUp(home), nullptr);
    EXPECT_EQ(ToastsSaying(newsEnded), 0);
}

TEST_F(HomeSceneOpenersTest, AListedScheduleOpensWithoutARequestAndAnUnlistedOneToasts) {
    LocalServer::ScheduleEntry schedule;
    schedule.info.set_schedule_id("s1");
    schedule.info.set_month(1);
    // Only s1 is published. The id s-other used below exists nowhere, which makes it the item that
    // is over.
    ASSERT_FALSE(server->news().AddSchedule(schedule));
    SeedComment("sc1", pb::CommentTargetId::kScheduleId, "s1");
    HomeScene& home = Loaded();

    // An empty tab: the list is fetched first; one that does not list it is over.
    Finish(home.OpenScheduleComment("s-other", "sc1"));
    // One request and the text for an ended item: the fetch worked, the id was just not in the
    // answer.
    EXPECT_EQ(CallsOf(schedulePath), 1u);
    EXPECT_EQ(ToastsSaying(newsEnded), 1);
    EXPECT_EQ(ReplyView(home), nullptr);
    Finish(home.OpenScheduleComment("s1", "sc1"));
    // The total goes from 1 to 2 although the first answer already covered s1. A list fetched by
    // an opener is not kept as the tab's list, so the next opener asks again.
    EXPECT_EQ(CallsOf(schedulePath), 2u);
    ASSERT_NE(ReplyView(home), nullptr);
    home.CommentPresenter()->CloseAllView();
    Run(30);

    // The tab lists it: no request.
    Finish(home.Model()->ScheduleModel().InitSchedule({}));
    // The third request is the tab's own InitSchedule. From here on the total has to stay at 3,
    // whichever schedule is opened.
    ASSERT_EQ(CallsOf(schedulePath), 3u);
    Finish(home.OpenScheduleComment("s1", "sc1"));
    EXPECT_EQ(CallsOf(schedulePath), 3u);
    EXPECT_NE(ReplyView(home), nullptr);
    home.CommentPresenter()->CloseAllView();
    Run(30);
    // With a filled tab the list alone decides: s-other is missing from it, so the toast comes
    // without asking the server, the second one in this test.
    Finish(home.OpenScheduleComment("s-other", "sc1"));
    EXPECT_EQ(CallsOf(schedulePath), 3u);
    EXPECT_EQ(ToastsSaying(newsEnded), 2);
    EXPECT_EQ(ToastsSaying(infoFailed), 0);
}

TEST_F(HomeSceneOpenersTest, AFailedScheduleRequestToastsThatTheInformationCouldNotBeFetched) {
    HomeScene& home = Loaded();
    // Has to be queued before the opener runs, as it is the answer its one request will get.
    server->rpcScript().Enqueue(schedulePath, {grpc::StatusCode::INTERNAL, "down"});
    Finish(home.OpenScheduleComment("s1", "sc1"));
    EXPECT_EQ(CallsOf(schedulePath), 1u);
    EXPECT_EQ(ToastsSaying(infoFailed), 1);
    EXPECT_EQ(ReplyView(home), nullptr);
    // The failed fetch leaves the tab's list empty, so a later opener would find nothing listed
    // and fetch again.
    EXPECT_TRUE(home.Model()->ScheduleModel().ScheduleDisplayList().Count() == 0);
    // The announcement goes out with both ids even when the request behind it fails.
    ASSERT_EQ(openers.size(), 1u);
    EXPECT_EQ(openers[0].args, (std::vector<std::string>{"s1", "sc1"}));
}

TEST_F(HomeSceneOpenersTest, LeavingTheSceneWhileAnOpenerWaitsForTheServerOpensNothingAfterwards) {
    SeedComment("nc1", pb::CommentTargetId::kNewsId, "n-late");
    LocalServer::NewsEntry late;
    late.info = News("n-late", "");
    late.info.set_is_force(false);
    ASSERT_FALSE(server->news().AddNews(late));
    HomeScene& home = Loaded();
    // The trailing true holds the answer back until Release is called for its path. The status is
    // OK, so nothing but the scene change can stop the openers.
    server->rpcScript().Enqueue(newsDetailPath, {grpc::StatusCode::OK, "", {}, {}, true});
    server->rpcScript().Enqueue("/pb.PostService/GetPost", {grpc::StatusCode::OK, "", {}, {}, true});
    Engine::Task<void> news = home.OpenNewsComment("n-late", "nc1");
    Engine::Task<void> post = home.OpenOnePost("p1");
    // The calls go one after the other: the first is held, the second waits behind it.
    for (int i = 0; i < 300 && server->rpcScript().HeldCount() < 1; ++i) Run(1);
    ASSERT_EQ(server->rpcScript().HeldCount(), 1u);
    // The home scene is left while both tasks are pending. From here on home is no longer used,
    // which is why the last check looks for a reply view through the layer and not through
    // ReplyView.
    op->SceneEntity().LoadScene(Tamsine::SceneType::Title, {});
    for (int i = 0; i < 600 && op->SceneEntity().TransitionRunning(); ++i) Run(1);
    // Both paths are released so that neither task stays stuck. The openers must run to their end,
    // not merely stay silent because they are still waiting.
    server->rpcScript().Release(newsDetailPath);
    server->rpcScript().Release("/pb.PostService/GetPost");
    for (int i = 0; i < 300 && !(news.IsCompleted() && post.IsCompleted()); ++i) Run(1);
    Run(ToastFrames);
    EXPECT_TRUE(news.IsCompleted());
    EXPECT_TRUE(post.IsCompleted());
    // Counts cannot be negative, so a sum of 0 means that neither toast came up.
    EXPECT_EQ(ToastsSaying(newsEnded) + ToastsSaying(postGone), 0);
    EXPECT_EQ(op->Layer()->GetFirst<Tamsine::Comment::CommentReplyView>(Tamsine::SubLayerType::CommentReplyView), nullptr);
}

// ---- the step after the load

TEST_F(HomeSceneOpenersTest, ForcedNewsPopUpOneAfterTheOtherAndThenThePostToast) {
    // Loaded would be too early here: the forced news must be queued after sign-in but before the
    // load, since the step after the load takes it from that queue.
    SignIn();
    user().NewsEntity.RegisterForcePopNews({News("f1", "https://example.com/one"), News("f2", "")});
    HomeScene& home = Watched(LoadHome(SoloArgs()));
    ASSERT_EQ(LastEnd(), LoadEnd::Feed);
    ASSERT_NE(PopUp(home), nullptr);
    EXPECT_EQ(PopUpNewsId(home), "f1");
    // A web link leaves the pop-up open and the step going.
    PopUp(home)->PressUrlButton();
    // Time for the pop-up to close or for f2 to follow, had the link ended anything. Still finding
    // f1 shows that only the close button moves the queue on.
    Run(30);
    ASSERT_NE(PopUp(home), nullptr);
    EXPECT_EQ(PopUpNewsId(home), "f1");
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);

    PopUp(home)->PressCloseButton();
    Run(30);
    ASSERT_NE(PopUp(home), nullptr);
    EXPECT_EQ(PopUpNewsId(home), "f2");
    // The post toast waits for the last forced item, not just for the first.
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);
    PopUp(home)->PressCloseButton();
    Run(30);
    Run(ToastFrames);
    EXPECT_EQ(PopUp(home), nullptr);
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 1);
    // Each item is reported read once, in the order shown.
    EXPECT_EQ(ReadNewsIds(), (std::vector<std::string>{"f1", "f2"}));
}

TEST_F(HomeSceneOpenersTest, AnInAppLinkFromAForcedNewsEndsTheStep) {
    SignIn();
    user().NewsEntity.RegisterForcePopNews(
        {News("f1", "app:post/hashtag?tag_name=summer"), News("f2", "https://example.com/two")});
    HomeScene& home = Watched(LoadHome(SoloArgs()));
    ASSERT_NE(PopUp(home), nullptr);
    // Unlike a web link, this one closes the pop-up and ends the whole step: f2 does not follow,
    // and the post toast stays out although SoloArgs made it due.
    PopUp(home)->PressUrlButton();
    Run(30);
    EXPECT_EQ(PopUp(home), nullptr);
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);
    // The second stays queued for later.
    pb::NewsInfo next;
    // f1 left the queue when it was shown, so the front item must now be f2. The call also removes
    // it.
    ASSERT_TRUE(user().NewsEntity.TryDequeueForcePopNews(next));
    EXPECT_EQ(next.id(), "f2");
}

TEST_F(HomeSceneOpenersTest, WithoutAPostThereIsNoPostToastAfterTheForcedNews) {
    SignIn();
    user().NewsEntity.RegisterForcePopNews({News("f1", "")});
    // Loaded without SoloArgs, the one difference that keeps the toast away after the last pop-up
    // closes.
    HomeScene& home = Watched(LoadHome());
    ASSERT_NE(PopUp(home), nullptr);
    PopUp(home)->PressCloseButton();
    Run(30);
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);
}

TEST_F(HomeSceneOpenersTest, LeavingTheSceneWhileAForcedNewsIsUpEndsTheStep) {
    SignIn();
    user().NewsEntity.RegisterForcePopNews({News("f1", ""), News("f2", "")});
    HomeScene& home = Watched(LoadHome(SoloArgs()));
    ASSERT_NE(PopUp(home), nullptr);
    // The pop-up is still up and nobody pressed close, so the step is waiting at f1 when its scene
    // goes. It must neither move on to f2 nor show the toast in the title scene.
    op->SceneEntity().LoadScene(Tamsine::SceneType::Title, {});
    for (int i = 0; i < 600 && op->SceneEntity().TransitionRunning(); ++i) Run(1);
    Run(ToastFrames);
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);
    // Only the item shown was taken (and reported read).
    EXPECT_EQ(ReadNewsIds(), (std::vector<std::string>{"f1"}));
}

// ---- sharing

TEST_F(HomeSceneOpenersTest, SharingLocksTheViewerUntilTheSharingScreenStartsClosing) {
    HomeScene& home = Loaded();
    Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
    // Sharing starts from the main viewer, so that viewer has to exist; its swipe lock is what the
    // checks below read.
    ASSERT_NE(main->PostView(), nullptr);
    home.OpenPostSharing(*main, main->GetSource(0), 0);
    Run(30);
    auto* sharing = op->Layer()->GetFirst<Tamsine::UI::PostSharing::PostSharingView>(
        Tamsine::LayerType::Back, Tamsine::SubLayerType::PostSharingView);
    ASSERT_NE(sharing, nullptr);
    EXPECT_TRUE(main->PostView()->IsSwipeLocking());
    EXPECT_TRUE(home.MyHomePresenter()->ForceUiDisable().Value());
    // Asked again meanwhile: the screen up stays the one, and so do the lock and the hidden bars.
    home.OpenPostSharing(*main, main->GetSource(0), 0);
    Run(30);
    // Compares addresses: the second call must leave the very view found before, not put up
    // another of the same type.
    EXPECT_EQ(op->Layer()->GetFirst<Tamsine::UI::PostSharing::PostSharingView>(Tamsine::LayerType::Back,
                                                                                Tamsine::SubLayerType::PostSharingView),
              sharing);
    EXPECT_TRUE(main->PostView()->IsSwipeLocking());
    EXPECT_TRUE(home.MyHomePresenter()->ForceUiDisable().Value());
    sharing->Close(false);
    Run(1);
    // One frame after Close the viewer can be swiped again, long before the sharing screen's
    // closing time is over.
    EXPECT_FALSE(main->PostView()->IsSwipeLocking());
    Run(60);
    EXPECT_FALSE(main->PostView()->IsSwipeLocking());
    // The bars are checked only after the 60 frames, so they may come back later than the swipe
    // does.
    EXPECT_FALSE(home.MyHomePresenter()->ForceUiDisable().Value());
}

// ---- the toast as drawn

class HomeSceneOpenersPictureTest : public OperatorTests::SceneScreens<HomeSceneFixture> {
protected:
    // The screen as it stands: a toast lasts only 1.5 s, shorter than Shot's fade-in wait.
    std::filesystem::path ShotNow(const std::string& name) {
        const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
        // A failed write is recorded but does not stop the helper; the caller still gets the path,
        // and its own picture check comes next.
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
        return file;
    }
};

TEST_F(HomeSceneOpenersPictureTest, TheEndedNewsToastIsDrawnAtTheTop) {
    SignIn();
    HomeScene& home = LoadHome();
    Run(90);
    Engine::Task<void> opening = home.OpenNewsDetail("n-old");
    // Finish would not do here: it runs another 120 frames after the task, and the toast would be
    // gone before the picture. Stepping frame by frame stops as soon as the toast is there.
    for (int i = 0; i < 600 && ToastsSaying(newsEnded) == 0; ++i) Run(1);
    ASSERT_EQ(ToastsSaying(newsEnded), 1);
    // Lets the toast get properly on screen while staying well within its short life.
    Run(20);
    EXPECT_TRUE(ScreenText::Shows(ShotNow("home_news_ended_toast"), {"対象のお知らせ掲載期間が終了しています"}));
    EXPECT_TRUE(opening.IsCompleted());
}

}  // namespace HomeSceneTests
