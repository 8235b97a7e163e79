// The home load's four ends and what each leaves behind, the hand-over flags, the reload after a
// long absence and the back key, over the real scene switcher and a local server.

#include <gtest/gtest.h>

#include <string>

#include "app/define/LocalSaveKey.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeSceneParam.h"
#include "app/itemshop/Presenter.h"
#include "app/ui/initialtrial/InitialShopView.h"
#include "proto/shop.pb.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/utility/time/TimeUtility.h"
#include "proto/avatar.pb.h"
#include "localserver/SeedFile.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace HomeSceneTests {

using Tamsine::TemporaryKey;
using Tamsine::Home::UiEvent;

// Runs whole home loads through the scene switcher and checks what each way of ending leaves
// behind: the splash, the header, the requests for the feed, the parked flags and the stored
// prompt data. A test first prepares the account, the flags and the scene arguments, because the
// load reads them, and then LoadHome() runs frames until a new end has been recorded and the
// switcher has settled. LastEnd() gives the newest end. Tests that load several times share one
// database and one set of flags, so their rows put back whatever the next row relies on.
class HomeSceneLoadTest : public HomeSceneFixture {
protected:
    // The load raises this count for a finished solo post: the toast table below expects 1 with
    // such a post and 0 without.
    std::int32_t PostCount() { return Db().PromptDataAccessor().GetReviewData()->PostCount; }
    // Builds the arguments of a return with a newly made post. FeedPost() already gives the post
    // one image, so index 0 exists; the address set on it provides the post picture that the
    // second-avatar tests need. The value must go into the any as exactly this parameter type,
    // since any_cast does not convert.
    static Brivel::SceneManagement::SceneArgs SoloArgs(const std::string& postId) {
        Tamsine::Home::SoloPostFinishedParam solo;
        auto post = std::make_shared<pb::PostInfo>(FeedPost(postId, "my new post"));
        post->mutable_image_list(0)->set_thumb_url("http://localhost/thumb.png");
        solo.newPostInfo = post;
        return {{Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey, std::any(solo)}};
    }
    // Bytes that parse back into the message, in contrast to the unreadable rows further down.
    static std::string AddAvatarBytes() {
        pb::AddAvatarInfo info;
        info.set_add_avatar_number(2);
        return info.SerializeAsString();
    }
};

// An ordinary load uses up the TitleToHome flag. The zero post count and the missing toast show
// that it is not taken for a return from posting.
TEST_F(HomeSceneLoadTest, ASignedInLoadEndsAtTheFeedWithTheHeaderOpenAndTheSplashGone) {
    SignIn();
    Temporary().Add(TemporaryKey::TitleToHome, true);
    // The splash has to be up beforehand, or its absence after the load would prove nothing.
    ASSERT_TRUE(SplashShown());
    HomeScene& home = LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_FALSE(SplashShown());
    ASSERT_NE(home.MyHomePresenter(), nullptr);
    EXPECT_TRUE(home.MyHomePresenter()->IsOpen());
    ASSERT_NE(home.MainPostPresenter(), nullptr);
    EXPECT_NE(home.MainPostPresenter()->PostView(), nullptr);
    // The three posts are p1, p2 and p3, which the base fixture put into the recommendation feed.
    EXPECT_EQ(home.MainPostPresenter()->PostModel().PostInfos().Count(), 3u);
    EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::TitleToHome));
    EXPECT_EQ(PostCount(), 0);
    EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), 0);
}

// Leaving out SignIn() is what makes the own profile missing. The main post presenter is still
// there but without its view, whereas the header's presenter is null. The flag stays, so a later
// load can still use it up.
TEST_F(HomeSceneLoadTest, WithoutTheOwnProfileTheLoadEndsFalseWithTheFeedGoneAndTheSplashKept) {
    Temporary().Add(TemporaryKey::TitleToHome, true);
    HomeScene& home = LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::False);
    EXPECT_TRUE(SplashShown());
    EXPECT_EQ(home.MyHomePresenter(), nullptr);
    ASSERT_NE(home.MainPostPresenter(), nullptr);
    EXPECT_EQ(home.MainPostPresenter()->PostView(), nullptr);
    EXPECT_TRUE(Temporary().ContainsKey(TemporaryKey::TitleToHome));
}

// The account's facts are set before SignIn() so that the sign-in already meets them. The three
// flags are ones that a load ending at the feed drops; finding them kept, with no feed request
// sent, shows that the load ended before that part.
TEST_F(HomeSceneLoadTest, TheFirstUseShopEndsTheLoadWithoutFeedOrHeaderAndLeavesTheFlagsForLater) {
    server->accounts().SetSignInFacts(guestOfHome, 0, true);
    SignIn();
    Temporary().Add(TemporaryKey::TitleToHome, true);
    Temporary().Add(TemporaryKey::FromSecondTrialPost, true);
    op->LocalData()->SetBool(Tamsine::LocalSaveKey::IsSignedUp, true);
    HomeScene& home = LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::Shop);
    EXPECT_FALSE(SplashShown());
    EXPECT_EQ(FeedRequests(), 0u);
    EXPECT_TRUE(Temporary().ContainsKey(TemporaryKey::TitleToHome));
    EXPECT_TRUE(Temporary().ContainsKey(TemporaryKey::FromSecondTrialPost));
    EXPECT_TRUE(op->LocalData()->GetBool(Tamsine::LocalSaveKey::IsSignedUp, false));
    (void)home;
    // No trial shop is seeded: the list asked for the trial's shops opens empty all the same.
    const auto lists = server->rpcScript().CallsOf("/pb.ShopService/GetShopList");
    // The size and the pointer are asserted because the next check dereferences the first call.
    // Its cast to a reference throws if the request has another type.
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_NE(lists[0].request, nullptr);
    EXPECT_EQ(dynamic_cast<const pb::GetShopListRequest&>(*lists[0].request).shop_mode(), pb::INITIAL_TRIAL);
    const auto shown = op->Layer()->GetAll<Tamsine::UI::InitialTrial::InitialShopView>(
        Tamsine::LayerType::Back, Tamsine::SubLayerType::IntroThumbListView);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0]->Closed());
}

// Needs both the parked bytes and a post with a picture in the arguments; the next test has the
// bytes alone and ends at the feed. The bytes are removed once used, so a later load does not
// start the introduction again.
TEST_F(HomeSceneLoadTest, TheSecondAvatarIntroductionTakesTheParkedDataWhenAPostPictureIsFound) {
    SignIn();
    Temporary().Add(TemporaryKey::SecondTrialPostData, AddAvatarBytes());
    LoadHome(SoloArgs("mine"));
    EXPECT_EQ(LastEnd(), LoadEnd::SecondTrial);
    EXPECT_FALSE(SplashShown());
    EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::SecondTrialPostData));
    EXPECT_EQ(FeedRequests(), 0u);
}

// The bytes are kept because nothing has used them: a later load that brings a post picture can
// still take them.
TEST_F(HomeSceneLoadTest, WithoutAPostPictureTheFeedShowsAndTheDataStaysParked) {
    SignIn();
    Temporary().Add(TemporaryKey::SecondTrialPostData, AddAvatarBytes());
    LoadHome();
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_TRUE(Temporary().ContainsKey(TemporaryKey::SecondTrialPostData));
}

// Each row passes a solo post with a picture, so the parked data is the only thing that can keep
// the introduction from starting.
TEST_F(HomeSceneLoadTest, ParkedDataThatCannotBeReadIsDroppedWithAWarningAndTheFeedShows) {
    struct Case {
        const char* name;
        std::function<void(Tamsine::TemporaryData&)> park;
    };
    // Three FF bytes each announce a further byte that never comes, so parsing fails. The second
    // row holds 65,537 bytes, one more than 64 KiB, and the third an int where a string is
    // expected.
    const std::vector<Case> cases = {
        {"bytes that do not parse", [](Tamsine::TemporaryData& t) { t.Add(TemporaryKey::SecondTrialPostData, std::string("\xff\xff\xff", 3)); }},
        {"more than 64 KiB", [](Tamsine::TemporaryData& t) { t.Add(TemporaryKey::SecondTrialPostData, std::string(64 * 1024 + 1, '\x08')); }},
        {"a value of another type", [](Tamsine::TemporaryData& t) { t.Add(TemporaryKey::SecondTrialPostData, 7); }},
    };
    SignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, made before the load, so that the warning of one row cannot
        // satisfy the next.
        Engine::Testing::LogCapture log;
        c.park(Temporary());
        LoadHome(SoloArgs("mine"));
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::SecondTrialPostData));
        bool warned = false;
        for (const auto& entry : log.Entries()) warned |= entry.message.find("second-avatar data") != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

// The time is taken before the load, so a stamp set during it is equal or later, while one left
// from before falls short.
TEST_F(HomeSceneLoadTest, AfterSignUpThePromptClocksStartAndTheFlagIsDropped) {
    SignIn();
    Temporary().Add(TemporaryKey::FromCreateAccount, true);
    const std::int64_t now = Tamsine::TimeUtility::GetCurrentUnixTimestampMillis();
    LoadHome();
    EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::FromCreateAccount));
    Db().PromptDataAccessor().Dispose();
    EXPECT_GE(Db().PromptDataAccessor().GetReviewData()->BaseTimeStampMillis, now);
    EXPECT_GE(Db().PromptDataAccessor().GetLinkageData()->BaseTimeStampMillis, now);
}

TEST_F(HomeSceneLoadTest, ThePostToastIsShownAtMostOnceOnEachPostLoadBranch) {
    struct Case {
        const char* name;
        bool signedUp;
        bool fromSecondTrial;
        bool solo;
        int toasts;
        int postCount;
    };
    // The first row has two grounds, the sign-up flag and a solo post, and still expects a single
    // toast; the flag alone gives none. The second-avatar post shows the toast but leaves the post
    // count at 0.
    const std::vector<Case> cases = {
        {"signed up, solo post", true, false, true, 1, 1},
        {"signed up, no post", true, false, false, 0, 0},
        {"after the second-avatar post", false, true, false, 1, 0},
        {"a solo post", false, false, true, 1, 1},
        {"nothing", false, false, false, 0, 0},
    };
    SignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored between loads, so without this the later solo row would read 2
        // instead of 1.
        Db().PromptDataAccessor().GetReviewData()->PostCount = 0;
        Db().PromptDataAccessor().Save();
        op->LocalData()->SetBool(Tamsine::LocalSaveKey::IsSignedUp, c.signedUp);
        if (c.fromSecondTrial) Temporary().Add(TemporaryKey::FromSecondTrialPost, true);
        // Only the texts are cleared. The ids in seenToasts stay, so a toast still on screen from
        // the row before is not counted again.
        toasts.clear();
        LoadHome(c.solo ? SoloArgs("mine") : Brivel::SceneManagement::SceneArgs{});
        // A second toast would come up some frames after the load, so the count is taken only once
        // it has had time to appear.
        Run(200);
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        EXPECT_EQ(ToastsSaying(HomeScene::PostDoneToastMessage), c.toasts);
        EXPECT_EQ(PostCount(), c.postCount);
        // Both flags must be gone in each row, also where they were set, so none reaches the next
        // load.
        EXPECT_FALSE(op->LocalData()->GetBool(Tamsine::LocalSaveKey::IsSignedUp, false));
        EXPECT_FALSE(Temporary().ContainsKey(TemporaryKey::FromSecondTrialPost));
    }
}

// Calls LoadScene() directly, because LoadHome() runs on past the end of the load and would miss
// the first frame without the splash.
TEST_F(HomeSceneLoadTest, ARentalShopToReopenSelectsTheShopTabAndOpensItsDetailBeforeTheSplashGoes) {
    ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, R"({"shops":[{"detail":{"shopId":"shop-7","shopName":"Rental","modelPostList":[{"postId":"model-shop-7","imageList":[{"imageId":"i1","shopSoloV2":{}}]}]}}]})"));
    SignIn();
    Tamsine::Home::ReturnFromCoordParam back;
    back.rentalShopId = "shop-7";
    op->SceneEntity().LoadScene(Tamsine::SceneType::Home,
                                {{Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey, std::any(back)}});
    // The first frame without the splash finds the shop open on its tab.
    bool openWhenSplashWent = false;
    // One frame at a time, so that the state is read on the very frame the splash goes.
    for (int i = 0; i < 3000 && SplashShown(); ++i) Run(1);
    ASSERT_FALSE(SplashShown());
    // Without a home scene or one of its presenters the result stays false, and the test fails at
    // the check instead of on a null pointer.
    if (HomeScene* home = Home()) {
        auto* shop = home->ItemShopPresenter();
        openWhenSplashWent = shop && shop->OpenedDetailShopId() == "shop-7" && home->MyHomePresenter() &&
                             home->MyHomePresenter()->FooterSelected().Value() == UiEvent::Shop;
    }
    EXPECT_TRUE(openWhenSplashWent);
    // The end is read after some more frames, as it may be recorded later than the splash goes.
    Run(30);
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
}

// The limit itself does not count as long: 30 minutes are 1800 seconds and must not reload, 1801
// must. Home is loaded once, and each row measures its own absence on it.
TEST_F(HomeSceneLoadTest, AReturnAfterMoreThanThirtyMinutesAwayReloadsTheFeed) {
    struct Case {
        const char* name;
        double secondsAway;
        bool reloads;
    };
    SignIn();
    LoadHome();
    for (const Case& c : {Case{"29 minutes", 29 * 60.0, false}, Case{"exactly 30 minutes", 30 * 60.0, false},
                          Case{"30 minutes and a second", 30 * 60.0 + 1, true}, Case{"31 minutes", 31 * 60.0, true}}) {
        SCOPED_TRACE(c.name);
        // Lets requests from the load or from the row before go out first, so that they are not
        // taken for a reload of this row.
        Run(60);
        const std::size_t before = FeedRequests();
        // No frame runs between: the time away is the clock jump alone.
        op->ApplicationFocus(false);
        clock.AdvanceRealTime(c.secondsAway);
        op->ApplicationFocus(true);
        // A reload is waited for; its absence can only be watched for a while.
        if (c.reloads) {
            EXPECT_TRUE(RunUntilDone([&] { return FeedRequests() > before; }));
        } else {
            Run(60);
            EXPECT_EQ(FeedRequests(), before);
        }
    }
}

// With no unfocus before it there is no time away to measure, and the focus is expected to reload
// as after a long absence.
TEST_F(HomeSceneLoadTest, AFocusBeforeAnyUnfocusReloads) {
    SignIn();
    LoadHome();
    const std::size_t before = FeedRequests();
    op->ApplicationFocus(true);
    EXPECT_TRUE(RunUntilDone([&] { return FeedRequests() > before; }));
}

// Three presses in turn: one on another tab, which only changes the tab, one whose question is
// cancelled and one whose question is confirmed.
TEST_F(HomeSceneLoadTest, TheBackKeyGoesHomeFromAnotherTabAndAsksBeforeQuittingOnHome) {
    SignIn();
    HomeScene& home = LoadHome();
    int quits = 0;
    sceneSubscriptions.Add(op->ApplicationQuitObservable().Subscribe([&](Engine::Rx::Unit) { ++quits; }));
    home.MyHomePresenter()->SetFooterSelectedWithoutNotify(UiEvent::Notice);
    op->SceneEntity().OnBack();
    Run(30);
    EXPECT_EQ(home.MyHomePresenter()->FooterSelected().Value(), UiEvent::Home);
    EXPECT_TRUE(Dialogs().empty());

    op->SceneEntity().OnBack();
    Run(60);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0], "Front |アプリケーションを終了します|OK,キャンセル");
    // The buttons count from 0 in the order of the trace, so 1 is the cancel button and 0 is OK.
    // Cancelling must close the dialog without a quit.
    ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 1));
    Run(30);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(Dialogs().empty());

    op->SceneEntity().OnBack();
    Run(60);
    ASSERT_TRUE(Tamsine::DialogTrace::Press(*TopDialog(), 0));
    Run(30);
    EXPECT_EQ(quits, 1);
}

TEST_F(HomeSceneLoadTest, AReloadAskedWhileTheFeedStillLoadsEndsAtTheFeedOnce) {
    SignIn();
    LoadHome();
    // The first load has already recorded an end at the feed, so the loop below waits for the list
    // to grow rather than for a matching value.
    const std::size_t before = ends.size();
    op->SceneEntity().LoadScene(Tamsine::SceneType::Home);
    Run(1);
    // Only one frame has passed since the first request, so this one comes while that load is
    // still under way. The loop then waits for a new end and for the switcher to settle.
    op->SceneEntity().LoadScene(Tamsine::SceneType::Home);
    for (int i = 0; i < 3000 && (ends.size() == before || op->SceneEntity().TransitionRunning()); ++i) Run(1);
    Run(60);
    EXPECT_EQ(LastEnd(), LoadEnd::Feed);
    EXPECT_FALSE(SplashShown());
    ASSERT_NE(Home(), nullptr);
    EXPECT_TRUE(Home()->MyHomePresenter()->IsOpen());
}

}  // namespace HomeSceneTests
