// The load's event wiring: which feed tutorials are set up for which user, the tutorial swipe
// counter, and what the scene does with the streams of the shop, the comments and the report
// flows.

#include <gtest/gtest.h>

#include "app/talklist/Presenter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/achievement/AchievementPresenter.h"
#include "app/challenge/Presenter.h"
#include "app/comment/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/trade/TradePresenter.h"
#include "app/itemshop/Presenter.h"
#include "app/notification/NewsInfoModel.h"
#include "app/ui/block/UserBlockDialog.h"
#include "engine/ui/PointerEventData.h"
#include "app/ui/news/NewsPopUpView.h"
#include "engine/scene/GameObject.h"
#include "app/nativechat/Presenter.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/report/Presenter.h"
#include "app/savedata/TutorialDataAccessor.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/ui/Text.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/popup/ShopDetailView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

// Takes the info by value, so the caller's object keeps its own count. The news test relies on
// this: the detail it opens has no count set, while the copy in the comment event carries 2.
static pb::NewsInfo NoticeWithComments(pb::NewsInfo info, std::int64_t count) {
    info.set_comment_count(count);
    return info;
}

// The presenters' own subjects, reached as their views would reach them. An explicit
// instantiation may name a private member; the friend hands the pointer out.
template <class Tag, auto Member>
struct StreamOf {
    // The friend gets its body and its deduced return type when StreamOf is instantiated for a
    // Tag, so each explicit instantiation has to stand before the first call of MemberOf with that
    // tag. The result is a pointer to member; applied to a presenter with the ->* or .* operator,
    // it yields that presenter's own subject.
    friend auto MemberOf(Tag) { return Member; }
};
// An empty type whose friend declaration lets argument-dependent lookup find MemberOf. Each
// subject needs a tag of its own: a second StreamOf with the same tag and another member would
// define the same function twice and fail to compile.
struct SpinConfirmTag {
    friend auto MemberOf(SpinConfirmTag);
};
struct ShopDetailViewTag {
    friend auto MemberOf(ShopDetailViewTag);
};
struct HashtagTag {
    friend auto MemberOf(HashtagTag);
};
struct ChallengeTag {
    friend auto MemberOf(ChallengeTag);
};
struct AchievementTag {
    friend auto MemberOf(AchievementTag);
};
struct TradeSearchTag {
    friend auto MemberOf(TradeSearchTag);
};
struct TradeHistoryTag {
    friend auto MemberOf(TradeHistoryTag);
};
struct NoticeProfileTag {
    friend auto MemberOf(NoticeProfileTag);
};
// The subjects are named here as real members, so renaming one in a presenter breaks the build at
// this point instead of failing a test at run time.
template struct StreamOf<ChallengeTag, &Tamsine::Notification::Presenter::openChallengeSubject>;
template struct StreamOf<AchievementTag, &Tamsine::Notification::Presenter::openAchievementSubject>;
template struct StreamOf<TradeSearchTag, &Tamsine::Notification::Presenter::openTradeSearchSubject>;
template struct StreamOf<TradeHistoryTag, &Tamsine::Notification::Presenter::openTradeHistorySubject>;
template struct StreamOf<NoticeProfileTag, &Tamsine::Notification::Presenter::openProfileSubject>;
struct NewsCommentTag {
    friend auto MemberOf(NewsCommentTag);
};
template struct StreamOf<NewsCommentTag, &Tamsine::Notification::Presenter::openNewsCommentSubject>;
template struct StreamOf<SpinConfirmTag, &Tamsine::ItemShop::Presenter::openSpinConfirmSubject>;
template struct StreamOf<ShopDetailViewTag, &Tamsine::ItemShop::Presenter::openShopDetailViewSubject>;
template struct StreamOf<HashtagTag, &Tamsine::Comment::Presenter::onTapHashtagSubject>;
struct TalkSelectTag {
    friend auto MemberOf(TalkSelectTag);
};
template struct StreamOf<TalkSelectTag, &Tamsine::TalkList::Presenter::selectUserSubject>;

using PostData = Tamsine::SaveData::TutorialData::PostData;
using Strings = std::vector<std::string>;

// Each test loads the home scene with a chosen tutorial record, then swipes the feed or pushes
// values into the presenters' subjects. Effects that take frames show up after Run, so the order
// of push, Run and check matters.
class HomeSceneWiringTest : public HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        // The server comes from the base SetUp, so the tags can be set only after it. The second
        // name holds a sign of its own, which gives the hashtag test a tag that still starts with
        // one after a leading sign is dropped.
        server->feeds().SetHashTags({{1, "summer", 2, {"p1", "p2"}}, {2, "#winter", 1, {"p3"}}});
    }
    // Signs in and writes the tutorial record before the load reads it.
    HomeScene& LoadWithTutorial(const std::function<void(PostData&, bool& createClicked)>& edit) {
        // Tests that load once per case come through here repeatedly but sign in the first time
        // only. GoogleTest builds a new fixture object for each test, so the flag starts out false
        // in every one.
        if (!signedIn) SignIn();
        signedIn = true;
        auto& tutorials = Db().TutorialDataAccessor();
        // The create flag lives in a different record from the post data, so it travels through a
        // local and is written back after the edit. The edit receives the record as it stands, not
        // a blank one: a case that needs a certain value has to set it.
        bool createClicked = tutorials.GetPostCreationData()->IsClickCreateButtonPostOnce;
        edit(*tutorials.GetPostData(), createClicked);
        tutorials.GetPostCreationData()->IsClickCreateButtonPostOnce = createClicked;
        tutorials.Save();
        HomeScene& home = LoadHome();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        return home;
    }
    // Has the signature of an edit, so it can be passed to LoadWithTutorial directly or called
    // first inside another edit that then reopens single steps. The swipe count of 3 is also the
    // figure that must stay put when a finished user swipes.
    static void FinishAll(PostData& data, bool& createClicked) {
        data.PostSwipeCountUntilOpenSharingView = 3;
        data.IsRewardActivitySelected = true;
        data.LikeCount = 1;
        data.IsOpenProfileView = true;
        data.IsOpenSharingView = true;
        data.IsOpenSubMenu = true;
        createClicked = true;
    }
    void Swipe(HomeScene& home) {
        Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
        // The target index is chosen to differ from the current one, 0 to 1 and anything else to
        // 0, so each call is a real move and repeated swipes go back and forth between two posts.
        main->UpdateMain(main->VIndexRp().Value() == 0 ? 1 : 0, 0);
        Run(2);
    }
    bool signedIn = false;
    // Reads through the accessor on each call, so it returns what the scene has written to the
    // record since the last look.
    int SwipeCount() { return Db().TutorialDataAccessor().GetPostData()->PostSwipeCountUntilOpenSharingView; }
};

// The shown hints and the recorded setup calls are compared as whole lists, so a tutorial set up
// without need fails the test just as a missing one does.
TEST_F(HomeSceneWiringTest, EachFeedTutorialIsSetUpOnlyWhileItsStepIsOpenAtLoad) {
    struct Case {
        const char* name;
        std::function<void(PostData&, bool&)> edit;
        Strings hints;
        Strings createCalls;
    };
    // The new user stands first because its edit changes nothing and so depends on an untouched
    // record. The later cases set the fields they rely on.
    const std::vector<Case> cases{
        {"new user", [](PostData&, bool&) {}, {Tamsine::Tutorial::PostViewTutorialPresenter::SwipeText}, {"SetupPostCreateTutorial"}},
        {"every step done", FinishAll, {}, {}},
        {"only the like and sharing steps open",
         [](PostData& data, bool& created) {
             // Starts from a finished user and takes back two steps, so the like and the sharing
             // view are what is left open. The create flag stays true, which is why no creation
             // tutorial is expected.
             FinishAll(data, created);
             data.LikeCount = 0;
             data.IsOpenSharingView = false;
         },
         // The like hint waits for the post viewer's current post.
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeScene& home = LoadWithTutorial(c.edit);
        Run(3);
        // The hints each user sees over the feed right after the load.
        Strings shown;
        // Closed overlays are filtered out, so a hint that has already been dismissed is not taken
        // for one the user sees. Text parts without words are skipped, which leaves the hint's
        // wording alone in the list.
        for (auto* overlay : op->Layer()->GetAll<Tamsine::UI::Tutorial::TutorialOverlayPopup>(
                 Tamsine::LayerType::Back, Tamsine::SubLayerType::TutorialOverlayPopup))
            if (!overlay->Closed())
                for (auto* text : overlay->GetComponentsInChildren<Engine::Text>(false))
                    if (!text->text().empty()) shown.push_back(text->text());
        EXPECT_EQ(shown, c.hints);
        EXPECT_EQ(home.PostCreateTutorialPresenter()->Calls(), c.createCalls);
    }
}

// The count starts at 3 from FinishAll. Two counted swipes would raise it, so an unchanged 3 shows
// that the counter was not running for this user.
TEST_F(HomeSceneWiringTest, AUserWhoFinishedEveryTutorialHasNoSwipesCounted) {
    HomeScene& home = LoadWithTutorial(FinishAll);
    Swipe(home);
    Swipe(home);
    EXPECT_EQ(SwipeCount(), 3);
}

TEST_F(HomeSceneWiringTest, TheSwipeCounterSkipsTheFirstIndexAndStopsForGoodAfterTheSideMenuStep) {
    // The like and the create tap are given up front, because without them the counter holds back
    // after the first swipe and the expected 2 would not be reached.
    HomeScene& home = LoadWithTutorial([](PostData& data, bool& created) {
        data.LikeCount = 1;
        created = true;
    });
    EXPECT_EQ(SwipeCount(), 0);  // the index delivered on subscription is no swipe
    Swipe(home);
    Swipe(home);
    EXPECT_EQ(SwipeCount(), 2);

    auto& tutorials = Db().TutorialDataAccessor();
    // This swipe happens with the side menu step done. It must leave the count at 2, and it is
    // also the one that ends the counting.
    tutorials.GetPostData()->IsOpenSubMenu = true;
    tutorials.Save();
    Swipe(home);
    EXPECT_EQ(SwipeCount(), 2);
    // The flag is taken back to tell two behaviours apart: a counter that merely checked the flag
    // at each swipe would go on to 3 here, while one that has ended stays at 2.
    tutorials.GetPostData()->IsOpenSubMenu = false;
    tutorials.Save();
    Swipe(home);
    EXPECT_EQ(SwipeCount(), 2);
}

TEST_F(HomeSceneWiringTest, AfterTheFirstSwipeTheCounterWaitsForTheCreateButtonAndAFirstLike) {
    struct Case {
        const char* name;
        bool createClicked;
        int likes;
        int counted;
    };
    // Without a tap, the second swipe dismisses the create button's bubble, which counts as one.
    for (const Case& c : {Case{"neither", false, 0, 1}, Case{"no create tap", false, 1, 2},
                          Case{"no like", true, 0, 1}, Case{"both", true, 1, 3}}) {
        SCOPED_TRACE(c.name);
        HomeScene& home = LoadWithTutorial([&c](PostData& data, bool& created) {
            // Set explicitly so that the count left by the preceding case is not carried into this
            // one.
            data.PostSwipeCountUntilOpenSharingView = 0;
            data.LikeCount = c.likes;
            created = c.createClicked;
        });
        for (int i = 0; i < 3; ++i) Swipe(home);
        EXPECT_EQ(SwipeCount(), c.counted);
    }
}

TEST_F(HomeSceneWiringTest, OnlyTheFirstSpinQuestionOfTheVisitGetsTheShopTutorial) {
    HomeScene& home = LoadWithTutorial(FinishAll);
    Tamsine::ItemShop::Presenter* shop = home.ItemShopPresenter();
    ASSERT_NE(shop, nullptr);
    // Bound as references, so OnNext goes to the subjects the scene subscribed to during the load.
    auto& spins = shop->*MemberOf(SpinConfirmTag{});
    auto& details = shop->*MemberOf(ShopDetailViewTag{});
    Tamsine::UI::ShopSpinConfirmView::RegisterTemplate();
    // Opening takes frames, so the task is polled for up to 10 of them. A view that is not ready
    // by then comes back as null, and the callers stop on that with ASSERT_NE.
    auto openQuestion = [&] {
        auto opening = op->Layer()->AddOverlappingAsync<Tamsine::UI::ShopSpinConfirmView>(
            Tamsine::LayerType::Middle, Tamsine::SubLayerType::ShopSpinConfirmView);
        for (int i = 0; i < 10 && !opening.IsCompleted(); ++i) Run(1);
        return opening.IsCompleted() ? opening.Result() : nullptr;
    };
    // Counts overlays on the Middle layer, where the shop's hint appears, not on Back, where the
    // feed's hints are. Closed ones are not filtered here, so frames have to pass after a close
    // before 0 can be expected.
    auto hints = [&] {
        return op->Layer()
            ->GetAll<Tamsine::UI::Tutorial::TutorialOverlayPopup>(Tamsine::LayerType::Middle,
                                                                  Tamsine::SubLayerType::TutorialOverlayPopup)
            .size();
    };
    auto& tutorials = Db().TutorialDataAccessor();
    Tamsine::UI::ShopSpinConfirmView* first = openQuestion();
    ASSERT_NE(first, nullptr);
    spins.OnNext({first, nullptr});
    Run(3);
    EXPECT_EQ(hints(), 1u);
    // Showing the hint marks it as seen in the record. That alone would keep a second hint away,
    // which is why the flag is cleared below before the second question is sent.
    EXPECT_TRUE(tutorials.GetShopData()->IsOpenShopConfirmViewFirst);
    first->Close(true);
    Run(3);
    EXPECT_EQ(hints(), 0u);

    // Even with the record forgotten, a later question of the same visit is not wired.
    tutorials.GetShopData()->IsOpenShopConfirmViewFirst = false;
    tutorials.Save();
    Tamsine::UI::ShopSpinConfirmView* second = openQuestion();
    ASSERT_NE(second, nullptr);
    spins.OnNext({second, nullptr});
    Run(3);
    EXPECT_EQ(hints(), 0u);
    // A detail stream without a screen is ignored.
    details.OnNext(nullptr);
    Run(3);
    EXPECT_EQ(hints(), 0u);
    second->Close(true);
    Run(2);
}

TEST_F(HomeSceneWiringTest, ATappedCommentHashtagOpensItsTagWithOneLeadingSignDropped) {
    // In this order: the list's tag stays from one visit to the next.
    struct Case {
        std::string tapped;
        std::string opened;
    };
    HomeScene& home = LoadWithTutorial(FinishAll);
    // The two cases with no name come while no tag has been opened, so an empty result is still
    // possible. "##winter" loses one sign and gives "#winter". It also stands between the two
    // cases that end in "summer", so the last one has to change the tag to pass.
    for (const Case& c : {Case{"", ""}, Case{"#", ""}, Case{"#summer", "summer"}, Case{"##winter", "#winter"}, Case{"summer", "summer"}}) {
        SCOPED_TRACE(c.tapped);
        Tamsine::Comment::Presenter* comments = home.CommentPresenter();
        ASSERT_NE(comments, nullptr);
        (comments->*MemberOf(HashtagTag{})).OnNext(c.tapped);
        Run(40);
        EXPECT_EQ(home.Model()->HashTagPostModel().CurrentTag(), c.opened);
    }
}

// The direct-message event opens the talk list; a tapped talk opens the chat on the talk list's
// own stream, and closing that chat loads the talk list again.
TEST_F(HomeSceneWiringTest, ATappedTalkOpensTheChatOnTheTalkListsStream) {
    HomeScene& home = LoadWithTutorial(FinishAll);
    home.InvokeUiEvent(Tamsine::Home::UiEvent::DirectMessage, true).Forget();
    Run(60);
    Tamsine::TalkList::Presenter* talks = home.TalkListPresenter();
    ASSERT_TRUE(talks->IsOpen());
    ASSERT_NE(talks->View(), nullptr);
    // The stream is set up over several frames, so it is waited for. The chat can share it only
    // once it exists, and the comparison below would be empty if both sides were null.
    for (int i = 0; i < 300 && !talks->ChatClient(); ++i) Run(1);
    ASSERT_NE(talks->ChatClient(), nullptr);
    // A base figure taken after the list has opened, so that the final check sees just the loads
    // that follow the chat.
    const std::size_t loads = server->rpcScript().CallsOf("/pb.ChatService/GetTalkList").size();

    auto subject = (*talks).*MemberOf(TalkSelectTag{});
    subject.OnNext({"other", ""});
    Tamsine::NativeChat::Presenter* chat = home.NativeChatPresenter();
    // No frame runs between the tapped talk and this check: the chat has to take over the stream
    // while OnNext is still being handled.
    EXPECT_EQ(chat->ChatClient(), talks->ChatClient()) << "the chat shares the talk list's stream";
    // A room that cannot start (these users share none) closes its chat by itself.
    for (int i = 0; i < 300 && chat->ChatClient(); ++i) Run(1);
    chat->CloseView();
    Run(30);
    EXPECT_GT(server->rpcScript().CallsOf("/pb.ChatService/GetTalkList").size(), loads);
}

// The thread belongs to a post of "other" in both cases. Blocking "someone-else" leaves it open
// and blocking "other" closes it, while the chat has to close both times.
TEST_F(HomeSceneWiringTest, ABlockClosesTheCommentsOnlyOfThatUsersPostButAlwaysTheChat) {
    struct Case {
        std::string blocked;
        bool commentsStay;
    };
    HomeScene& home = LoadWithTutorial(FinishAll);
    server->social().AddUser("someone-else");
    for (const Case& c : {Case{"someone-else", true}, Case{"other", false}}) {
        SCOPED_TRACE(c.blocked);
        Tamsine::Comment::Presenter* comments = home.CommentPresenter();
        auto count = std::make_shared<Engine::Rx::ReactiveProperty<std::int64_t>>(0);
        comments->OpenThreadTop(pb::CommentTargetId::kPostId, "p1", "other", count, nullptr).Forget();
        Run(30);
        ASSERT_EQ(comments->CurrentPostUserMid(), "other");
        Tamsine::NativeChat::Presenter* chat = home.NativeChatPresenter();
        // A chat screen without a room: these users share none on the server, and a room that
        // cannot start closes its chat by itself. A block closes whichever chat is open.
        chat->Open("", "", {}, nullptr);
        Run(5);
        // Fatal on purpose: if the chat had not opened, the later check that it is closed would
        // pass without proving anything.
        ASSERT_TRUE(chat->IsOpen());

        Tamsine::Report::Presenter* report = home.ReportPresenter();
        report->OpenBlockDialog(c.blocked, "name", false, {}).Forget();
        Run(10);
        auto* dialog = op->Layer()->GetFirst<Tamsine::UI::Block::UserBlockDialog>(Tamsine::LayerType::Middle,
                                                                                  Tamsine::SubLayerType::BlockDialog);
        ASSERT_NE(dialog, nullptr);
        // The block goes through the dialog's own button with a left click, so the path from the
        // tap to the scene's reaction is covered, not just the last step.
        Engine::PointerEventData tap;
        tap.SetButton(Engine::PointerEventData::InputButton::Left);
        dialog->blockButton->OnPointerClick(tap);
        for (int i = 0; i < 300 && chat->IsOpen(); ++i) Run(1);
        // The chat's closing ends the wait above, but the comments may need longer. The extra
        // frames also give a wrongly closed thread time to vanish, so the case that keeps it
        // cannot pass too early.
        Run(30);
        EXPECT_EQ(comments->ThreadView() != nullptr, c.commentsStay);
        EXPECT_FALSE(chat->IsOpen());
        // The first case leaves its thread open, so it is closed here before the next case opens
        // its own.
        comments->CloseAllView();
        Run(30);
    }
}

TEST_F(HomeSceneWiringTest, TheNoticeLinksToChallengesAchievementsAndTradesRefreshTheActivitiesWhenThoseClose) {
    using Notices = Tamsine::Notification::Presenter;
    // One row per link: tap sends the event into the notices' subject, opened tells whether the
    // right screen and tab came up, and close shuts that screen again.
    struct Case {
        const char* name;
        std::function<void(Notices&)> tap;
        std::function<bool(HomeScene&)> opened;
        std::function<void(HomeScene&)> close;
    };
    const std::vector<Case> cases{
        {"challenge", [](Notices& n) { (n.*MemberOf(ChallengeTag{})).OnNext(Tamsine::Challenge::ChallengeTab::Login); },
         [](HomeScene& h) {
             return h.ChallengePresenter()->IsOpen() &&
                    h.ChallengePresenter()->CurrentTab() == Tamsine::Challenge::ChallengeTab::Login;
         },
         [](HomeScene& h) { h.ChallengePresenter()->Close(); }},
        {"achievement", [](Notices& n) { (n.*MemberOf(AchievementTag{})).OnNext({}); },
         [](HomeScene& h) {
             return h.AchievementAchievementPresenter()->OpenView() ==
                    Tamsine::Achievement::AchievementPresenter::View::Progress;
         },
         [](HomeScene& h) { h.AchievementAchievementPresenter()->Close(); }},
        {"trade search", [](Notices& n) { (n.*MemberOf(TradeSearchTag{})).OnNext({}); },
         [](HomeScene& h) { return h.TradePresenter()->OpenedTab() == Tamsine::UI::TradeTopView::TabType::Search; },
         [](HomeScene& h) { h.TradePresenter()->Close(); }},
        {"trade history", [](Notices& n) { (n.*MemberOf(TradeHistoryTag{})).OnNext({}); },
         [](HomeScene& h) { return h.TradePresenter()->OpenedTab() == Tamsine::UI::TradeTopView::TabType::History; },
         [](HomeScene& h) { h.TradePresenter()->Close(); }},
    };
    HomeScene& home = LoadWithTutorial(FinishAll);
    OpenNotices(home);
    int firstPages = 0;
    // Counts the first pages that the activity list delivers. That is how a refresh becomes
    // visible without looking at the list itself.
    auto watch = home.Model()->ActivityModel().FirstPageObservable().Subscribe(
        [&firstPages](pb::ActivityFilterType::Enum) { ++firstPages; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstPages = 0;
        c.tap(*home.NotificationPresenter());
        Run(20);
        ASSERT_TRUE(c.opened(home));
        // Opening the linked screen must not refresh the activities. The counter is not reset
        // after this line, so the 1 expected at the end covers the wait and the close together,
        // and an extra refresh in either would show.
        EXPECT_EQ(firstPages, 0);
        WaitForActivityLoad(home);
        c.close(home);
        Run(10);
        EXPECT_EQ(firstPages, 1);
    }
    // The subscription writes to a local variable, so it is ended before the test body returns and
    // the scene is torn down.
    watch.Dispose();
}

TEST_F(HomeSceneWiringTest, AProfileTappedInTheNoticesReplacesTheOneShown) {
    HomeScene& home = LoadWithTutorial(FinishAll);
    server->social().AddUser("someone");
    // Another profile is opened first, so the final check proves a replacement and not just a
    // first opening.
    home.OpenProfile("other");
    Run(20);
    (home.NotificationPresenter()->*MemberOf(NoticeProfileTag{})).OnNext(std::string("someone"));
    Run(20);
    ASSERT_TRUE(home.ProfilePresenter()->HasProfileView());
    EXPECT_EQ(home.ProfilePresenter()->ProfileModel().CurrentMid(), "someone");
}

TEST_F(HomeSceneWiringTest, TheNewsPopUpHidesBehindItsCommentsAndComesBackUnlessTheyLedToAProfile) {
    struct Case {
        const char* name;
        bool openProfile;
        bool popUpShownAfter;
    };
    HomeScene& home = LoadWithTutorial(FinishAll);
    for (const Case& c : {Case{"closed", false, true}, Case{"profile", true, false}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* go = Engine::GameObject::CreateUI("NewsPopUp");
        auto* popUp = go->AddComponent<Tamsine::UI::News::NewsPopUpView>();
        pb::NewsInfo info;
        info.set_id("n1");
        Tamsine::Notification::Presenter* notices = home.NotificationPresenter();
        // The detail is opened with the info that has no count, and the event that follows carries
        // a model with 2. The comment count checked below can therefore only have come from the
        // event.
        notices->OpenNewsDetail(info).Forget();
        (notices->*MemberOf(NewsCommentTag{}))
            .OnNext({std::make_shared<Tamsine::Notification::NewsInfoModel>(NoticeWithComments(info, 2)), popUp});
        Run(30);
        Tamsine::Comment::Presenter* comments = home.CommentPresenter();
        ASSERT_NE(comments->ThreadView(), nullptr);
        EXPECT_EQ(comments->CurrentTarget().targetId, "n1");
        EXPECT_EQ(comments->CurrentTarget().commentCount, 2);
        EXPECT_FALSE(go->activeSelf());

        // The profile is opened while the comments are still up. When those close afterwards, the
        // pop-up has to stay hidden and the notices must no longer report it as open.
        if (c.openProfile) {
            home.OpenProfile("other");
            Run(20);
        }
        comments->CloseAllView();
        Run(40);
        EXPECT_EQ(go->activeSelf(), c.popUpShownAfter);
        EXPECT_EQ(notices->IsNewsPopUpOpen(), c.popUpShownAfter);
        // The next case needs a clean start: the profile is cleared, and the pop-up object is
        // destroyed here because the test created it itself.
        home.ProfilePresenter()->Clear();
        Engine::Object::Destroy(go);
        Run(5);
    }
}

}  // namespace HomeSceneTests
