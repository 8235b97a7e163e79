// What the home scene does with each request of a post viewer: every stream of every viewer runs
// its one action on the presenter the registry holds at that moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/comment/Presenter.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/likelist/Presenter.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/PostInfo.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/MixListPostThumbPresenter.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/present/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/report/ContentReportToggle.h"
#include "app/ui/report/ContentReportView.h"
#include "app/report/Presenter.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/post/PostView.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "proto/post.pb.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

using Tamsine::Home::UiEvent;
using Tamsine::Post::PostInfo;
using Tamsine::Post::PostPresenter;
using PostType = PostInfo::PostType;

// The viewer's output streams, reached as its own cells and dialogs reach them.
struct ViewerStreams : PostPresenter {
    // The member is named through the derived class, which is how C++ lets a derived class reach a
    // protected member on an object of its base type. The resulting pointer applies to any
    // PostPresenter, so each viewer can be passed in and no ViewerStreams object is ever made.
    static void Share(PostPresenter& p, PostInfoPtr post, std::int32_t index) {
        (p.*(&ViewerStreams::openPostSharingSubject)).OnNext({std::move(post), index});
    }
    static void HomeEvent(PostPresenter& p, UiEvent e) { (p.*(&ViewerStreams::myHomeEventSubject)).OnNext(e); }
    static void Profile(PostPresenter& p, const std::string& mid) { (p.*(&ViewerStreams::openProfileSubject)).OnNext(mid); }
    static void LikeList(PostPresenter& p, const std::string& postId, std::int64_t count) {
        (p.*(&ViewerStreams::openLikeListSubject)).OnNext({postId, count});
    }
    static void Comment(PostPresenter& p, PostInfoPtr post) { (p.*(&ViewerStreams::openCommentSubject)).OnNext(std::move(post)); }
    static void MixList(PostPresenter& p, const std::string& postId, PostType type) {
        (p.*(&ViewerStreams::openMixListSubject)).OnNext({postId, type});
    }
    static void HashTag(PostPresenter& p, const std::string& tag) { (p.*(&ViewerStreams::onTapHashTagSubject)).OnNext(tag); }
    static void Present(PostPresenter& p, PresentRequest ask) { (p.*(&ViewerStreams::openPresentSubject)).OnNext(std::move(ask)); }
    static void FanJoin(PostPresenter& p, FanJoinRequest ask) {
        (p.*(&ViewerStreams::openFanJoinDialogSubject)).OnNext(std::move(ask));
    }
    // The streams sent {} carry no arguments; the emission itself is the request, and the home
    // scene supplies whatever the action needs.
    static void Trend(PostPresenter& p) { (p.*(&ViewerStreams::openTrendListSubject)).OnNext({}); }
    static void Relation(PostPresenter& p) { (p.*(&ViewerStreams::openRelationListSubject)).OnNext({}); }
    static void Follow(PostPresenter& p) { (p.*(&ViewerStreams::openFollowListSubject)).OnNext({}); }
    static void NewArrival(PostPresenter& p) { (p.*(&ViewerStreams::openNewArrivalListSubject)).OnNext({}); }
    static void Shop(PostPresenter& p, const std::string& shopId) { (p.*(&ViewerStreams::gotoShopSubject)).OnNext(shopId); }
    static void Report(PostPresenter& p, ReportPostRequest report) {
        (p.*(&ViewerStreams::openOptionReportPostSubject)).OnNext(std::move(report));
    }
    // The avatar type decides what the action does first: the draft case expects one avatar picker
    // to appear.
    static void Draft(PostPresenter& p) {
        (p.*(&ViewerStreams::draftNewPostSubject))
            .OnNext({Tamsine::UI::NewPostType::Avatar, Tamsine::Coord::EditMode::AvatarOrRoom});
    }
    static void OnePost(PostPresenter& p, const std::string& postId) { (p.*(&ViewerStreams::openOnePostSubject)).OnNext(postId); }
};

// The keys under which the server's script records calls; CallsOf must be given exactly this path
// to find them.
const std::string collabPath = "/pb.PostService/GetCollabList";
const std::string searchPath = "/pb.PostService/SearchPost";

// SetUp prepares only the server. Each test starts with Loaded(), which signs in, loads the home
// and begins recording routes; it then emits on a viewer's stream, runs frames and reads what the
// presenters, layers or recorded calls show.
class HomeSceneAtelierTest : public HomeSceneFixture {
public:
    // The readers are public because the checks call them through a HomeSceneAtelierTest
    // reference. Those lambdas belong to the class TEST_F derives, and a derived class may not
    // reach protected members through a reference to its base.
    Tamsine::UI::ContentReportView* ReportView() const {
        return op->Layer()->GetFirst<Tamsine::UI::ContentReportView>(Tamsine::LayerType::Middle,
                                                                     Tamsine::SubLayerType::ReportDialog);
    }
    // Counts from Loaded() on and is not reset between cases, so an expected 1 also means that no
    // earlier case sent the same event.
    int RoutesOf(UiEvent e) const { return static_cast<int>(std::count(routes.begin(), routes.end(), e)); }
    std::size_t AvatarPickers() const {
        return op->Layer()
            ->GetAll<Tamsine::UI::Avatar::AvatarSelectListView>(Tamsine::LayerType::Front,
                                                                Tamsine::SubLayerType::AvatarSelectView)
            .size();
    }
    // Returns copies of all recorded requests for the collab list, oldest call included, so a
    // test's expected size covers everything it has done so far.
    std::vector<pb::GetCollabListRequest> CollabRequests() {
        std::vector<pb::GetCollabListRequest> requests;
        for (const auto& call : server->rpcScript().CallsOf(collabPath))
            if (auto* r = dynamic_cast<const pb::GetCollabListRequest*>(call.request.get())) requests.push_back(*r);
        return requests;
    }

protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        // Gives p1 a collab list of two posts, so a mix or mash-up list opened for p1 has a page
        // to show.
        server->feeds().SetCollab("p1", {{"p2"}, {"p3"}});
    }
    void TearDown() override {
        // Ends the route subscription, whose callback writes to this fixture, before the base
        // fixture is torn down.
        watches.Dispose();
        HomeSceneFixture::TearDown();
    }
    HomeScene& Loaded() {
        SignIn();
        HomeScene& home = LoadHome();
        // Subscribed after the load, so the recorded routes begin with a home that is ready for
        // requests.
        watches.Add(home.RouteObservable().Subscribe([this](UiEvent e) { routes.push_back(e); }));
        return home;
    }
    // The feed's first post, as the main viewer shows it.
    static PostPresenter::PostInfoPtr FeedPost(HomeScene& home) { return home.MainPostPresenter()->GetSource(0); }
    static PostPresenter::BasicProfile OwnerOf(const PostPresenter::PostInfoPtr& post) {
        // Points at the basic part of the owner while sharing ownership of the whole owner object,
        // so the profile stays valid as long as it is held. The post must have an owner, since the
        // pointer is dereferenced here; ShopPost must not be passed.
        return PostPresenter::BasicProfile(post->ownerUserInfo, &post->ownerUserInfo->Basic());
    }
    // A post without an owner: a shop's.
    static PostPresenter::PostInfoPtr ShopPost() {
        // The 4 is the comment count that the comments test reads back, and the missing owner is
        // what leads to an empty ownerMid there.
        return std::make_shared<PostInfo>("shop-post", "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{}, 0, "",
                                          false, false, std::nullopt, nullptr, 0, 4, PostType::ShopSolo, nullptr,
                                          pb::PostLabelType::NONE, false, false, pb::MixMashUpPublishOption::NONE,
                                          pb::MixMashUpPublishOption::NONE, "");
    }
    std::vector<UiEvent> routes;
    Engine::CompositeDisposable watches;
};

// Each stream with what it is sent and what the action leaves behind.
struct StreamCase {
    // Used as the trace text, so a failure names the stream it belongs to.
    const char* name;
    // Receives the viewer to emit on and the home, from which some cases take the feed post or its
    // owner.
    std::function<void(PostPresenter&, HomeScene&)> emit;
    // Runs after the frames that follow emit. It gets the fixture as well, because routes, layers
    // and server calls are not visible from the home alone.
    std::function<void(HomeScene&, HomeSceneAtelierTest&)> check;
};

// All cases run on one home in table order with nothing reset between them, so a new case has to
// check something that no earlier case has already left behind.
TEST_F(HomeSceneAtelierTest, EachStreamOfTheMainViewerRunsItsActionWithItsArguments) {
    HomeScene& home = Loaded();
    ASSERT_NE(FeedPost(home), nullptr);
    // The shop a feed post names: its detail opens when the server has it.
    ASSERT_NO_THROW(LocalServer::ApplySeedText(*server, R"({"shops":[{"detail":{"shopId":"shop-1","shopName":"Rental","modelPostList":[{"postId":"model-shop-1","imageList":[{"imageId":"i1","shopSoloV2":{}}]}]}}]})"));
    // Read here so the follow list case can capture it by value; that stream carries no user of
    // its own.
    const std::string ownMid = user().AccountEntity.Mid();
    const std::vector<StreamCase> cases = {
        {"sharing", [](PostPresenter& p, HomeScene& h) { ViewerStreams::Share(p, FeedPost(h), 0); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             // ASSERT returns from this lambda only: a null view skips the rest of this check, and
             // the loop goes on to the next stream.
             ASSERT_NE(h.MainPostPresenter()->PostView(), nullptr);
             // Picture 0 exists, so sharing goes ahead and the viewer's swipe stays locked; an
             // index without a picture is covered in a later test.
             EXPECT_TRUE(h.MainPostPresenter()->PostView()->IsSwipeLocking());
         }},
        {"home event", [](PostPresenter& p, HomeScene&) { ViewerStreams::HomeEvent(p, UiEvent::OpenFanList); },
         [](HomeScene&, HomeSceneAtelierTest& t) { EXPECT_EQ(t.RoutesOf(UiEvent::OpenFanList), 1); }},
        {"profile", [](PostPresenter& p, HomeScene&) { ViewerStreams::Profile(p, "other"); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             EXPECT_EQ(h.ProfilePresenter()->ProfileModel().CurrentMid(), "other");
         }},
        {"like list", [](PostPresenter& p, HomeScene&) { ViewerStreams::LikeList(p, "p1", 7); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             // The post id and the count both come from the emission, so 7 shows that the count is
             // passed through and not taken from the feed post.
             EXPECT_TRUE(h.LikeListPresenter()->IsOpen());
             EXPECT_EQ(h.LikeListPresenter()->PostId(), "p1");
             EXPECT_EQ(h.LikeListPresenter()->LikeCount(), 7);
         }},
        {"comments", [](PostPresenter& p, HomeScene& h) { ViewerStreams::Comment(p, FeedPost(h)); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             const auto& target = h.CommentPresenter()->CurrentTarget();
             EXPECT_EQ(target.targetType, pb::CommentTargetId::kPostId);
             EXPECT_EQ(target.targetId, "p1");
             EXPECT_EQ(target.ownerMid, "other");
             // Compares pointers: the comment screen holds the very post the viewer shows, not a
             // copy of it.
             EXPECT_EQ(h.CommentPresenter()->CurrentPost(), FeedPost(h));
         }},
        {"hashtag", [](PostPresenter& p, HomeScene&) { ViewerStreams::HashTag(p, "#summer"); },
         [](HomeScene& h, HomeSceneAtelierTest&) { EXPECT_EQ(h.Model()->HashTagPostModel().CurrentTag(), "summer"); }},
        {"present", [](PostPresenter& p, HomeScene& h) { ViewerStreams::Present(p, {OwnerOf(FeedPost(h)), true, true}); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             // Asserted first because the lines below read through the optional.
             ASSERT_TRUE(h.PresentPresenter()->Opened().has_value());
             EXPECT_EQ(h.PresentPresenter()->Opened()->mid, "other");
             EXPECT_TRUE(h.PresentPresenter()->Opened()->isDirectBuy);
         }},
        {"fan join", [](PostPresenter& p, HomeScene& h) { ViewerStreams::FanJoin(p, {OwnerOf(FeedPost(h)), true}); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             ASSERT_NE(h.FanPresenter()->JoinTarget(), nullptr);
             EXPECT_EQ(h.FanPresenter()->JoinTarget()->Mid(), "other");
             EXPECT_TRUE(h.FanPresenter()->JoinWithFollow());
         }},
        {"trend", [](PostPresenter& p, HomeScene&) { ViewerStreams::Trend(p); },
         [](HomeScene&, HomeSceneAtelierTest& t) { EXPECT_EQ(t.RoutesOf(UiEvent::OpenTrend), 1); }},
        {"new arrivals", [](PostPresenter& p, HomeScene&) { ViewerStreams::NewArrival(p); },
         [](HomeScene&, HomeSceneAtelierTest& t) { EXPECT_EQ(t.RoutesOf(UiEvent::OpenNewArrivalList), 1); }},
        {"relation", [](PostPresenter& p, HomeScene&) { ViewerStreams::Relation(p); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             EXPECT_TRUE(h.UserSearchPresenter()->IsOpen());
             EXPECT_EQ(h.UserSearchPresenter()->CurrentTab(), Tamsine::UserSearch::UserSearchPresenter::TabType::User);
         }},
        {"follow list", [](PostPresenter& p, HomeScene&) { ViewerStreams::Follow(p); },
         [ownMid](HomeScene& h, HomeSceneAtelierTest&) {
             // The request names nobody, so the home has to fill in the signed-in user and start
             // on the Following tab.
             EXPECT_TRUE(h.FollowListPresenter()->IsOpen());
             EXPECT_EQ(h.Model()->FollowListModel().Mid(), ownMid);
             EXPECT_EQ(h.FollowListPresenter()->CurrentTabStatus(), Tamsine::FollowList::Presenter::TabStatus::Following);
         }},
        {"mix list", [](PostPresenter& p, HomeScene&) { ViewerStreams::MixList(p, "p1", PostType::Mix); },
         [](HomeScene& h, HomeSceneAtelierTest& t) {
             const auto requests = t.CollabRequests();
             // No other case asks for a collab list, so exactly one request means that one
             // emission loads the list once.
             ASSERT_EQ(requests.size(), 1u);
             EXPECT_EQ(requests[0].parent_post_id(), "p1");
             EXPECT_EQ(requests[0].filter_type(), pb::GetCollabListRequest::MIX_ONLY);
             ASSERT_NE(h.MixListPostPresenter()->PostView(), nullptr);
             EXPECT_EQ(h.MixListPostPresenter()->PostView()->header->mainText->text(), "mix");
         }},
        {"shop", [](PostPresenter& p, HomeScene&) { ViewerStreams::Shop(p, "shop-1"); },
         [](HomeScene& h, HomeSceneAtelierTest&) { EXPECT_EQ(h.ItemShopPresenter()->OpenedDetailShopId(), "shop-1"); }},
        {"report", [](PostPresenter& p, HomeScene&) { ViewerStreams::Report(p, {"p1", "other", "Other Name"}); },
         [](HomeScene&, HomeSceneAtelierTest& t) {
             Tamsine::UI::ContentReportView* view = t.ReportView();
             ASSERT_NE(view, nullptr);
             EXPECT_TRUE(view->toggles.back()->gameObject()->activeSelf()) << "the stamp reason is for posts";
             // Closes the dialog so that it does not stay on its layer during the cases that
             // follow.
             view->Close(true);
         }},
        {"draft", [](PostPresenter& p, HomeScene&) { ViewerStreams::Draft(p); },
         [](HomeScene&, HomeSceneAtelierTest& t) {
             // Straight to the entry: an avatar post asks for its avatar, without the router.
             EXPECT_EQ(t.RoutesOf(UiEvent::NewPost), 0);
             EXPECT_EQ(t.AvatarPickers(), 1u);
         }},
        {"one post", [](PostPresenter& p, HomeScene&) { ViewerStreams::OnePost(p, "p2"); },
         [](HomeScene& h, HomeSceneAtelierTest&) {
             // The view must exist before the source is read: it shows that a viewer was really
             // opened and not only that a model was filled.
             ASSERT_NE(h.OnePostPresenter()->PostView(), nullptr);
             EXPECT_EQ(h.OnePostPresenter()->GetSource(0)->postId, "p2");
         }},
    };
    // One row for each of the 17 functions of ViewerStreams; a new stream needs a function, a row
    // and a new number here.
    ASSERT_EQ(cases.size(), 17u);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.emit(*home.MainPostPresenter(), home);
        // Some actions show their result only after the server has answered, so the check waits 20
        // frames and not one.
        Run(20);
        c.check(home, *this);
    }
}

TEST_F(HomeSceneAtelierTest, OneLeadingHashIsRemovedAndTheTagIsBoundedText) {
    HomeScene& home = Loaded();
    struct TagCase {
        std::string shown;
        std::string visited;
    };
    // Longer than the limit of 100. In its row the hash goes first and the cut comes after, so "#"
    // plus 150 letters leaves 100 letters, not 99.
    const std::string longTag(150, 'a');
    // 120 three-byte code points: cut after the 100th, never inside one.
    std::string wide;
    // 120 characters are 360 bytes in UTF-8, and the expected cut is 300 bytes. A limit counted in
    // bytes would stop at 100, which is 33 whole characters and one stray byte of the next.
    for (int i = 0; i < 120; ++i) wide += "夏";
    std::string wideCut;
    for (int i = 0; i < 100; ++i) wideCut += "夏";
    // Only one hash is removed, so "##summer" keeps its second. Path-like text is passed on
    // unchanged as a tag. That row must stay last, because the checks after the loop expect its
    // tag to be still in place.
    const std::vector<TagCase> cases = {
        {"summer", "summer"},        {"#summer", "summer"},          {"##summer", "#summer"},
        {"#" + longTag, longTag.substr(0, 100)}, {wide, wideCut},   {"../../etc", "../../etc"},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.shown.substr(0, 20));
        ViewerStreams::HashTag(*home.MainPostPresenter(), c.shown);
        Run(5);
        EXPECT_EQ(home.Model()->HashTagPostModel().CurrentTag(), c.visited);
    }
    // Nothing, and a lone "#", visit nothing.
    const std::size_t before = server->rpcScript().CallsOf(searchPath).size();
    // The search count is compared with the one taken just before, because the visits above may
    // have searched already.
    ViewerStreams::HashTag(*home.MainPostPresenter(), "");
    ViewerStreams::HashTag(*home.MainPostPresenter(), "#");
    Run(5);
    // The tag of the last row is still current, so neither request replaced it with an empty one.
    EXPECT_EQ(home.Model()->HashTagPostModel().CurrentTag(), "../../etc");
    EXPECT_EQ(server->rpcScript().CallsOf(searchPath).size(), before);
}

TEST_F(HomeSceneAtelierTest, OnlyMixAndMashUpListsLoadWithTheirFilterAndTitle) {
    HomeScene& home = Loaded();
    // Each refused type gets ten frames, so that a request sent by mistake has time to be recorded
    // before the checks after the loop.
    for (PostType other : {PostType::Solo, PostType::ShopSolo, PostType::ShopMix, PostType::None}) {
        ViewerStreams::MixList(*home.MainPostPresenter(), "p1", other);
        Run(10);
    }
    EXPECT_TRUE(CollabRequests().empty());
    EXPECT_EQ(home.MixListPostPresenter()->PostView(), nullptr);

    ViewerStreams::MixList(*home.MainPostPresenter(), "p1", PostType::Mashup);
    // The list opens after its first page answers: wait for its title, not a fixed few frames.
    RunUntilDone([&] {
        // The view is null until the list opens, so it is tested before its header is read. The
        // result of the wait is not asserted; if the title does not come, the checks below fail
        // and show what was found.
        auto* view = home.MixListPostPresenter()->PostView();
        return view && view->header->mainText->text() == "switch";
    });
    const auto requests = CollabRequests();
    // Counts the whole test: one request for Mashup and none from the four types before it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter_type(), pb::GetCollabListRequest::MASH_UP_ONLY);
    EXPECT_EQ(home.Model()->MixListPostModel().CurrentFilterType(), pb::GetCollabListRequest::MASH_UP_ONLY);
    ASSERT_NE(home.MixListPostPresenter()->PostView(), nullptr);
    EXPECT_EQ(home.MixListPostPresenter()->PostView()->header->mainText->text(), "switch");
}

TEST_F(HomeSceneAtelierTest, CommentsOfAPostWithoutOwnerAndPresentsNotAllowed) {
    HomeScene& home = Loaded();
    const auto shop = ShopPost();
    ViewerStreams::Comment(*home.MainPostPresenter(), shop);
    Run(5);
    const auto& target = home.CommentPresenter()->CurrentTarget();
    EXPECT_EQ(target.targetId, "shop-post");
    // A missing owner becomes an empty mid, and the comments still open for the post.
    EXPECT_EQ(target.ownerMid, "");
    EXPECT_EQ(target.commentCount, 4);

    // Not allowed: the rules dialog for that user, no present screen.
    const auto owner = OwnerOf(FeedPost(home));
    // The same kind of request as in the stream table, but with both flags false, so it must end
    // in the dialog and not in the screen.
    ViewerStreams::Present(*home.MainPostPresenter(), {owner, false, false});
    Run(5);
    EXPECT_EQ(home.PresentPresenter()->InfoDialogProfile(), owner);
    EXPECT_FALSE(home.PresentPresenter()->IsOpen());
}

TEST_F(HomeSceneAtelierTest, AOnePostThatIsGoneToastsAndOpensNoViewer) {
    HomeScene& home = Loaded();
    ViewerStreams::OnePost(*home.MainPostPresenter(), "gone");
    // The answer comes over the loopback server: wait for it, then a little more for a second toast.
    ASSERT_TRUE(RunUntilDone([&] { return ToastsSaying("コーデが見つかりませんでした") > 0; }));
    Run(10);
    // The wait above ends at the first toast; the exact count after ten more frames shows that no
    // second one followed.
    EXPECT_EQ(ToastsSaying("コーデが見つかりませんでした"), 1);
    EXPECT_EQ(home.OnePostPresenter()->PostView(), nullptr);
    // A failed opening must not leave a light scope behind, or the bars would keep their light
    // colours with no viewer to end them.
    EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
}

TEST_F(HomeSceneAtelierTest, AOnePostReplacesTheOneShownAndTheBarsAreLightWhileItsViewerExists) {
    HomeScene& home = Loaded();
    ViewerStreams::OnePost(*home.MainPostPresenter(), "p2");
    // Waits for both conditions together, since the view and the light bars need not appear in the
    // same frame.
    ASSERT_TRUE(RunUntilDone(
        [&] { return home.OnePostPresenter()->PostView() != nullptr && home.MyHomePresenter()->IsLightUi(); }));
    // Asked again from the one-post viewer itself: the first viewer goes, its scope with it.
    ViewerStreams::OnePost(*home.OnePostPresenter(), "p3");
    ASSERT_TRUE(RunUntilDone([&] {
        auto* presenter = home.OnePostPresenter();
        // During the change the source may be missing or may still be p2, so the wait tests the
        // pointer and then the id; a view alone would not prove that the new post is shown.
        return presenter->PostView() != nullptr && presenter->GetSource(0) && presenter->GetSource(0)->postId == "p3" &&
               home.MyHomePresenter()->IsLightUi();
    }));
    home.OnePostPresenter()->Clear();
    Run(20);
    // Two viewers were opened and one was cleared. If the scope of p2 had not ended when p3
    // replaced it, the bars would still be light here.
    EXPECT_FALSE(home.MyHomePresenter()->IsLightUi());
}

TEST_F(HomeSceneAtelierTest, SharingAPictureThatIsNotThereGivesTheBarsAndTheSwipeBack) {
    HomeScene& home = Loaded();
    Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
    ASSERT_NE(main->PostView(), nullptr);
    // Index 9 is beyond the post's pictures, so sharing cannot go on, and both the swipe lock and
    // the disable flag must be off afterwards.
    ViewerStreams::Share(*main, FeedPost(home), 9);
    Run(20);
    EXPECT_FALSE(main->PostView()->IsSwipeLocking());
    EXPECT_FALSE(home.MyHomePresenter()->ForceUiDisable().Value());

    // The same viewer and post with a picture that exists: the failed attempt does not block a
    // later one, and this time both locks stay on.
    ViewerStreams::Share(*main, FeedPost(home), 0);
    Run(20);
    EXPECT_TRUE(main->PostView()->IsSwipeLocking());
    EXPECT_TRUE(home.MyHomePresenter()->ForceUiDisable().Value());
}

TEST_F(HomeSceneAtelierTest, EveryViewerIsWiredOnceAndEachRunsTheActionForItself) {
    HomeScene& home = Loaded();
    // Getters and not pointers, so that the loop can ask for each presenter twice and compare the
    // results. The common return type lets viewers of different kinds go through the same steps.
    const std::vector<std::function<PostPresenter*()>> viewers = {
        [&home] { return home.MainPostPresenter(); },       [&home] { return home.HashTagPostPresenter(); },
        [&home] { return home.TrendPostPresenter(); },      [&home] { return home.NewArrivalPostPresenter(); },
        [&home] { return home.MixListPostPresenter(); },    [&home] { return home.FavoritePostPresenter(); },
        [&home] { return home.OnePostPresenter(); },        [&home] { return home.ProfilePresenter(); },
    };
    int expected = 0;
    for (std::size_t i = 0; i < viewers.size(); ++i) {
        SCOPED_TRACE(i);
        PostPresenter* viewer = viewers[i]();
        ASSERT_NE(viewer, nullptr);
        // A second get hands back the same presenter, wired no second time.
        ASSERT_EQ(viewers[i](), viewer);
        // The trend stream needs no arguments and leaves a route that can be counted, so it works
        // the same for every viewer.
        ViewerStreams::Trend(*viewer);
        Run(2);
        // The running total should grow by exactly one per viewer: after the third it is 3. A
        // viewer that is not wired would add nothing, and one wired twice would add two.
        EXPECT_EQ(RoutesOf(UiEvent::OpenTrend), ++expected);
    }
}

}  // namespace HomeSceneTests
