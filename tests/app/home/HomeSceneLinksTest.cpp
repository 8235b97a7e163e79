// Links from news buttons and deep links, and taps on activity rows, over a loaded home: each row
// of the link table, the query as it is read (decoded, the last duplicate winning, bad pairs
// dropped, exact names), the account's placeholders for web and in-app links, addresses that only
// contain a web address, and the opener each kind of activity starts inside the loading scope.

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/Define.h"
#include "app/define/SceneType.h"
#include "app/home/HomeModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/scenes/AbstractScene.h"
#include "app/scenes/SceneTypeExtension.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/user/UserModel.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DeviceIdentity.h"
#include "engine/scene/SceneManager.h"
#include "localserver/FeedStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {
namespace {

using Tamsine::Home::UiEvent;
using Tamsine::Home::VisitType;
using LinkOpener = HomeScene::ViewerAction;
using Tamsine::UI::NewPostType;

// Drives a signed-in home scene through HandleAppScheme and TransitionByActivity and compares the
// outcome with three records: the openers announced, the events routed and the addresses the
// browser was given. Loaded() signs in, loads the scene and subscribes the recorders, so it has to
// come before the first link; Follow() then sends one link and runs frames for its work to land,
// and Forget() empties the records between table rows. The browser's record and the list of
// outfit-scene arguments are shared by the whole process, so SetUp clears both before each test.
// Hashtag links show in neither openers nor routes and are checked through the searches the server
// received.
constexpr const char* linkSearchPostPath = "/pb.PostService/SearchPost";
// The plus sign and the slash tell the two ways of filling a placeholder apart: a web query is
// expected to carry dev%2b1%2fx, an in-app link the text unchanged.
constexpr const char* linkDeviceId = "dev+1/x";

// A function-local static, because the scene objects are built by the engine and have no pointer
// to the test. It outlives each test, so SetUp has to clear it.
std::vector<Brivel::SceneManagement::SceneArgs>& LinkCoordLoads() {
    static std::vector<Brivel::SceneManagement::SceneArgs> loads;
    return loads;
}

// The outfit scene as the switcher loads it, noting its arguments.
class LinkCoordScene final : public Tamsine::AbstractScene {
protected:
    // The arguments are copied before the base load runs, so there is an entry for each load
    // started, however that load ends.
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
        LinkCoordLoads().push_back(args);
        return AbstractScene::Load(args);
    }
};

// Puts each argument in quotes after the name, as in PostComment 'p1' 'c1'. The quotes keep an
// empty argument visible: Profile '' is an opener with an empty value, not one without arguments.
std::string DescribeOpener(const LinkOpener& opener) {
    std::string text = opener.name;
    for (const auto& arg : opener.args) text += " '" + arg + "'";
    return text;
}

// The subscriptions made here write into this object's vectors through a captured this, so they
// are disposed before the base fixture is torn down.
class HomeSceneLinksTest : public HomeSceneFixture {
protected:
    // The base set-up has to run first: it adds the posts p1 to p3, and the hashtag below refers
    // to p2.
    void SetUp() override {
        HomeSceneFixture::SetUp();
        LinkCoordLoads().clear();
        // Under the outfit scene's name the scene manager now builds a root object with
        // LinkCoordScene, so a switch to that scene leaves its arguments in LinkCoordLoads().
        Engine::SceneManager::RegisterScene(Tamsine::SceneTypeExtension::ToName(Tamsine::SceneType::Coord), [] {
            Engine::GameObject::Create("scene")->AddComponent<LinkCoordScene>();
        });
        // One tag, the letter U+3042, with p2 as its only post. The encoded-tag test relies on a
        // list of exactly one.
        server->feeds().SetHashTags({{1, "\u3042", 1, {"p2"}}});
        auto& browser = Engine::Platform::Browser::Instance();
        browser.Reset();
        // Set after Reset(), here and in Forget(), so that it holds whatever Reset() does to the
        // setting.
        browser.SetLaunchesSystemBrowser(false);
    }
    // Takes back the process-wide changes first, so that the next test does not inherit a device
    // identifier or browsed addresses. Unsetting a variable that was never set does no harm, so
    // tests that leave it alone need nothing special.
    void TearDown() override {
        unsetenv("PLUMETTA_DEVICEID");
        Engine::Platform::Browser::Instance().Reset();
        homeSubscriptions.Dispose();
        HomeSceneFixture::TearDown();
    }

    // May be called again within a test: it signs in and loads anew, and moves the recorders from
    // the former scene to the new one. The closing Forget() drops whatever the load itself caused,
    // so the caller starts with empty records.
    HomeScene& Loaded() {
        SignIn();
        HomeScene& home = LoadHome();
        EXPECT_EQ(LastEnd(), LoadEnd::Feed);
        homeSubscriptions.Dispose();
        // A new composite is needed because, as usual in Rx, one that has been disposed would at
        // once dispose whatever is added to it.
        homeSubscriptions = Engine::CompositeDisposable();
        // The loading count is taken inside the callback, at the moment of the announcement; once
        // the dispatch has returned, its loading scope may already be closed.
        homeSubscriptions.Add(home.OpenerObservable().Subscribe([this](const LinkOpener& o) {
            openers.push_back(DescribeOpener(o));
            loadingAtOpeners.push_back(op->Layer()->LoadingCount());
        }));
        homeSubscriptions.Add(home.RouteObservable().Subscribe([this](UiEvent e) { routes.push_back(e); }));
        Forget();
        return home;
    }
    // Empties the records only. The subscriptions and the scene stay as they are, so an open
    // viewer carries over into the next row.
    void Forget() {
        openers.clear();
        loadingAtOpeners.clear();
        routes.clear();
        Engine::Platform::Browser::Instance().Reset();
        Engine::Platform::Browser::Instance().SetLaunchesSystemBrowser(false);
    }
    // The handler is called once and the frames follow, so work that the link starts
    // asynchronously has 30 frames to finish before the caller checks anything.
    void Follow(HomeScene& home, const std::string& link) {
        home.HandleAppScheme(link);
        Run(30);
    }
    const std::vector<std::string>& Browsed() { return Engine::Platform::Browser::Instance().Opened(); }
    std::string Mid() { return op->UserModel()->AccountEntity.Mid(); }
    std::string UserId() { return op->UserModel()->AccountEntity.UserId(); }
    // Needs a load that ended at the feed: after a load without the own profile MyHomePresenter()
    // is null.
    UiEvent Footer(HomeScene& home) { return home.MyHomePresenter()->FooterSelected().Value(); }
    // The tags of the hashtag searches since `from`.
    std::vector<std::string> TagSearchesSince(std::size_t from) {
        std::vector<std::string> tags;
        const auto calls = server->rpcScript().CallsOf(linkSearchPostPath);
        // The argument is an earlier result of TagSearches(), used as an index: with 2 calls
        // counted before, reading starts at the third. When nothing was added the list comes back
        // empty.
        for (std::size_t i = from; i < calls.size(); ++i)
            if (const auto* request = dynamic_cast<const pb::SearchPostRequest*>(calls[i].request.get()))
                tags.push_back(request->tag());
        return tags;
    }
    std::size_t TagSearches() { return server->rpcScript().CallsOf(linkSearchPostPath).size(); }
    // A missing presenter, view or first post counts as not shown, so the tests can ask at once
    // after a link. The id is read from the first place in the model, which is why the tests also
    // check that the model holds a single post.
    static bool OnePostShown(HomeScene& home, const std::string& postId) {
        Tamsine::Post::PostPresenter* one = home.OnePostPresenter();
        if (!one || !one->PostView()) return false;
        const auto post = home.Model()->OnePostModel().GetPostInfo(0);
        return post && post->postId == postId;
    }

    std::vector<std::string> openers;
    // Runs parallel to openers, one count for each announcement, and is cleared together with it.
    std::vector<std::int32_t> loadingAtOpeners;
    std::vector<UiEvent> routes;
    Engine::CompositeDisposable homeSubscriptions;
};

// Both records are compared in each row, so a link that routes an event must start no opener, and
// the reverse. The hashtag row expects both to be empty although the link is valid.
TEST_F(HomeSceneLinksTest, TheScreenRowsRouteTheirEventAndTheOthersStartTheirOpener) {
    struct Case {
        std::string link;
        std::vector<UiEvent> routes;
        std::vector<std::string> openers;
    };
    const std::vector<Case> cases = {
        {"app:challenge", {UiEvent::OpenChallenge}, {}},
        {"app:trend", {UiEvent::OpenTrend}, {}},
        {"app:new_arrival", {UiEvent::OpenNewArrivalList}, {}},
        {"app:recommend", {UiEvent::OpenRecommend}, {}},
        {"app:shop", {UiEvent::Shop}, {}},
        {"app:achievement", {UiEvent::OpenAchievement}, {}},
        {"app:gift_box?unused=1", {UiEvent::OpenGiftBox}, {}},
        {"app:profile?mid=other", {}, {"Profile 'other'"}},
        {"app:post?post_id=p2", {}, {"OnePost 'p2'"}},
        {"app:shop/detail?shop_id=s1", {}, {"ShopDetail 's1'"}},
        {"app:post/hashtag?tag_name=summer", {}, {}},
    };
    HomeScene& home = Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The rows share one scene, so without this the trend row would still hold the event of
        // the challenge row.
        Forget();
        Follow(home, c.link);
        EXPECT_EQ(routes, c.routes);
        EXPECT_EQ(openers, c.openers);
        EXPECT_TRUE(Browsed().empty());
    }
}

// The second link meets a viewer that is already open on p2. The count of one then tells replacing
// from adding: had p2 been kept beside p3, the model would hold two posts.
TEST_F(HomeSceneLinksTest, APostLinkShowsThatPostAloneInTheOnePostViewer) {
    HomeScene& home = Loaded();
    Follow(home, "app:post?post_id=p2");
    EXPECT_TRUE(OnePostShown(home, "p2"));
    Follow(home, "app:post?post_id=p3");
    EXPECT_TRUE(OnePostShown(home, "p3"));
    EXPECT_EQ(home.Model()->OnePostModel().PostInfos().Count(), 1);
    // Tapped again before the first has landed: the later post is the one shown.
    home.HandleAppScheme("app:post?post_id=p1");
    home.HandleAppScheme("app:post?post_id=p2");
    Run(30);
    EXPECT_TRUE(OnePostShown(home, "p2"));
    EXPECT_EQ(home.Model()->OnePostModel().PostInfos().Count(), 1);
}

// The footer is compared with its own value from before the link, so the test does not depend on
// which tab the load selected. The plain app:shop link routes a Shop event; the detail link must
// route nothing.
TEST_F(HomeSceneLinksTest, AShopDetailLinkLeavesTheFooterWhereTheCallerPutIt) {
    HomeScene& home = Loaded();
    const UiEvent before = Footer(home);
    Follow(home, "app:shop/detail?shop_id=s1");
    EXPECT_EQ(openers, std::vector<std::string>{"ShopDetail 's1'"});
    EXPECT_EQ(Footer(home), before);
    EXPECT_TRUE(routes.empty());
}

// Looks at the view itself, as the announcement of an opener alone does not tell that a profile
// came up. The base fixture registers the user "other" on the server for this.
TEST_F(HomeSceneLinksTest, AProfileLinkOpensThatProfile) {
    HomeScene& home = Loaded();
    Follow(home, "app:profile?mid=other");
    EXPECT_TRUE(home.ProfilePresenter()->HasProfileView());
}

// A missing or dropped value does not stop a known path: the Profile opener still starts, with an
// empty argument. An unknown path, or one that differs in case, a slash or a space, starts nothing
// at all.
TEST_F(HomeSceneLinksTest, QueryValuesAreDecodedOnceAndReadByExactName) {
    struct Case {
        std::string link;
        std::vector<std::string> openers;
    };
    // In mid=%2541 one decoding turns %25 into a percent sign and leaves %41; a second one would
    // give A. In mid=a&mid=b=c the second pair has two equals signs and is dropped, so a stays; in
    // mid=a=b the only pair is dropped and the value is empty.
    const std::vector<Case> cases = {
        {"app:profile?mid=a%20b%2Fc", {"Profile 'a b/c'"}},
        {"app:profile?mid=%2541", {"Profile '%41'"}},  // decoded once, not twice
        {"app:profile?mid=%FF%E3%81", {"Profile '%FF%E3%81'"}},  // not UTF-8: kept as written
        {"app:profile?mid=\xff\xfe", {"Profile '\xff\xfe'"}},
        {"app:profile?m%69d=x", {"Profile 'x'"}},      // the key is decoded too
        {"app:profile?mid=a&mid=b", {"Profile 'b'"}},
        {"app:profile?mid=a&mid=b=c", {"Profile 'a'"}},  // the bad later pair is dropped
        {"app:profile?mid=a=b", {"Profile ''"}},
        {"app:profile?mid", {"Profile ''"}},
        {"app:profile?Mid=x", {"Profile ''"}},
        {"app:profile", {"Profile ''"}},
        {"app:post?post_id=p1&&x", {"OnePost 'p1'"}},
        {"app:Profile?mid=x", {}},
        {"app:PROFILE?mid=x", {}},
        {"app:profile/?mid=x", {}},
        {"app: profile?mid=x", {}},
        {"app:unknown?mid=x", {}},
        {"app:shop/Detail?shop_id=s1", {}},
        {"App:profile?mid=x", {}},
        {"apps:profile?mid=x", {}},
        {"profile?mid=x", {}},
        {"", {}},
    };
    HomeScene& home = Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Forget();
        Follow(home, c.link);
        EXPECT_EQ(openers, c.openers);
        EXPECT_TRUE(routes.empty());
        EXPECT_TRUE(Browsed().empty());
    }
}

// The bytes E3 81 82 are the UTF-8 form of U+3042, the tag that SetUp gave the server, so the
// search has to carry that letter and its one post fills the list.
TEST_F(HomeSceneLinksTest, AnEncodedTagVisitsTheHashtagListOfTheDecodedTag) {
    HomeScene& home = Loaded();
    const std::size_t before = TagSearches();
    Follow(home, "app:post/hashtag?tag_name=%E3%81%82");
    EXPECT_EQ(TagSearchesSince(before), std::vector<std::string>{"\u3042"});
    EXPECT_EQ(home.HashTagPostPresenter()->PostModel().PostInfos().Count(), 1);
    // Wrongly cased, the path leads nowhere.
    const std::size_t after = TagSearches();
    Follow(home, "app:post/HashTag?tag_name=%E3%81%82");
    Follow(home, "app:Post/hashtag?tag_name=%E3%81%82");
    // The number of searches is the evidence here, since a hashtag link leaves openers and routes
    // empty even when it works.
    EXPECT_EQ(TagSearches(), after);
}

// The Room link leads away from home to the outfit scene. The first HomeScene reference is
// therefore kept inside its own block, and home is loaded again for the second link.
TEST_F(HomeSceneLinksTest, ACreateLinkStartsItsKindAndWithoutOneAnAvatarPost) {
    {
        HomeScene& home = Loaded();
        Follow(home, "app:post/create?type=Room");
        // The scene switch may take longer than the 30 frames of Follow(), so up to 300 more are
        // run, stopping as soon as a load has been recorded.
        for (int i = 0; i < 300 && LinkCoordLoads().empty(); ++i) Run(1);
        ASSERT_EQ(LinkCoordLoads().size(), 1u);
        // Will point into the recorded arguments, so the list must not be cleared before the value
        // has been read.
        const std::any* value = nullptr;
        for (const auto& [key, v] : LinkCoordLoads().front())
            if (key == "newPostParam") value = &v;
        ASSERT_NE(value, nullptr);
        // any_cast throws when the value has another type, so this line checks the type of the
        // parameter as well as its kind.
        EXPECT_EQ(std::any_cast<Tamsine::Coord::Define::CoordSceneParam>(*value).postType, NewPostType::Room);
    }
    // Without this the entry of the Room link would still be there when the last check asks for an
    // empty list.
    LinkCoordLoads().clear();
    HomeScene& home = LoadHome();
    Follow(home, "app:post/create");
    // An avatar post starts by asking which avatar.
    EXPECT_EQ(op->Layer()
                  ->GetAll<Tamsine::UI::Avatar::AvatarSelectListView>(Tamsine::LayerType::Front,
                                                                      Tamsine::SubLayerType::AvatarSelectView)
                  .size(),
              1u);
    // No avatar has been chosen yet, so the outfit scene must not have been loaded.
    EXPECT_TRUE(LinkCoordLoads().empty());
}

// The three placeholders stand for the account's mid, its user id and the device identifier. The
// first two are read from the signed-in account, the last is fixed through the environment so that
// it holds characters which need encoding.
TEST_F(HomeSceneLinksTest, PlaceholdersAreFilledEncodedIntoAWebQueryAndAsTheyAreIntoAnInAppLink) {
    HomeScene& home = Loaded();
    setenv("PLUMETTA_DEVICEID", linkDeviceId, 1);
    // Makes sure the variable is really used before the expectations below build on it.
    ASSERT_EQ(Engine::Platform::DeviceIdentity::Instance().DeviceUniqueIdentifier(), linkDeviceId);
    const std::string mid = Mid();
    const std::string pid = UserId();
    // With an empty mid, filling the placeholder could not be told from merely removing it.
    ASSERT_FALSE(mid.empty());

    // There is no Forget() between the links, so the four addresses gather in the order sent and
    // are compared as one list.
    Follow(home, "https://a.example/x?m=[@mid]");
    Follow(home, "https://a.example/x?p=[@pid]&d=[@did]#[@mid]");
    // Only the query takes the account's values: the path stays as sent.
    Follow(home, "https://a.example/[@did]?d=[@did]");
    Follow(home, "https://a.example/[@mid]");
    // In dev+1/x the plus becomes %2b and the slash %2f, with lower-case hex digits, while the
    // part after the # stays as sent. The mid and the user id are expected unchanged, so they must
    // hold only characters that need no encoding.
    EXPECT_EQ(Browsed(), (std::vector<std::string>{
                             "https://a.example/x?m=" + mid,
                             "https://a.example/x?p=" + pid + "&d=dev%2b1%2fx#[@mid]",
                             "https://a.example/[@did]?d=dev%2b1%2fx",
                             "https://a.example/[@mid]",
                         }));
    EXPECT_TRUE(openers.empty());
    // A placeholder in the host makes no web address at all.
    Follow(home, "https://[@mid].a.example/x");
    EXPECT_EQ(Browsed().size(), 4u);

    Follow(home, "app:profile?mid=[@mid]");
    Follow(home, "app:profile?mid=[@pid]");
    Follow(home, "app:shop/detail?shop_id=[@did]");
    // The web links left openers empty, so exactly these three entries remain. The second one
    // shows that a placeholder is not tied to the parameter's name: mid= takes the user id when
    // [@pid] is written there.
    EXPECT_EQ(openers, (std::vector<std::string>{"Profile '" + mid + "'", "Profile '" + pid + "'",
                                                 std::string("ShopDetail '") + linkDeviceId + "'"}));
    EXPECT_EQ(Browsed().size(), 4u);
}

// The variable is unset explicitly, as the environment the test runs in may already carry one.
TEST_F(HomeSceneLinksTest, TheDeviceIdentifierIsTheInstallsOwnRandomId) {
    HomeScene& home = Loaded();
    unsetenv("PLUMETTA_DEVICEID");
    const std::string id = Engine::Platform::DeviceIdentity::Instance().DeviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The link reads the identifier again, so this also requires two reads to give the same value.
    Follow(home, "app:shop/detail?shop_id=[@did]");
    EXPECT_EQ(openers, std::vector<std::string>{"ShopDetail '" + id + "'"});
}

// Some rows put another scheme in front, one of them even before a complete in-app link; others
// have a leading space, upper-case letters or bytes that are not UTF-8, such as a lone C3, which
// begins a two-byte character that never ends.
TEST_F(HomeSceneLinksTest, AddressesThatOnlyContainAWebAddressAreNeitherBrowsedNorFollowed) {
    HomeScene& home = Loaded();
    // A link followed to a hashtag list would show only as a search, so the count is taken before
    // the first row.
    const std::size_t searches = TagSearches();
    for (const std::string link : {
             "javascript:alert('http://a.b')",
             "file:///x?u=http://a.b",
             "intent://scan#Intent;S.browser_fallback_url=http%3A%2F%2Fa.b;end",
             "intent:app:profile?mid=x&u=http://a.b",
             " https://a.example/x",
             "HTTPS://a.example/x",
             "http://localhost/x",
             "data:text/html,<a href='https://a.b'>",
             "\xff\xfehttps://a.b",
             "\xc3",
         }) {
        SCOPED_TRACE(link);
        Follow(home, link);
    }
    // Nothing is cleared between the rows, so one check after the loop covers them all.
    EXPECT_TRUE(Browsed().empty());
    EXPECT_TRUE(openers.empty());
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(TagSearches(), searches);
    // An in-app link that carries an address in its query is still an in-app link.
    Follow(home, "app:profile?mid=x&u=https://a.b");
    EXPECT_EQ(openers, std::vector<std::string>{"Profile 'x'"});
    EXPECT_TRUE(Browsed().empty());
}

// Both links are sent without a frame in between, so their work is still open when LoadHome()
// replaces the scene. From then on home refers to the unloaded scene and must not be used; the
// checks go through the new one.
TEST_F(HomeSceneLinksTest, LinksDuringOrAfterTheUnloadLeadNowhere) {
    HomeScene& home = Loaded();
    home.HandleAppScheme("app:post?post_id=p2");
    home.HandleAppScheme("app:post/hashtag?tag_name=summer");
    // A second load unloads the scene while the post's fetch is under way.
    HomeScene& again = LoadHome();
    // Gives a late answer time to arrive. A check made at once could pass merely because nothing
    // had come back yet.
    Run(30);
    EXPECT_FALSE(again.OnePostPresenter()->PostView());
}

// The scene is destroyed while HandleAppScheme() is still running, so after the announcement the
// handler must not touch the scene again. Each round needs a load of its own, since the round
// before destroyed its scene.
TEST_F(HomeSceneLinksTest, ASceneDestroyedByAWatcherOfTheOpenerStartsNothingMore) {
    for (const std::string link : {"app:post?post_id=p1", "app:shop/detail?shop_id=s1", "app:profile?mid=other"}) {
        SCOPED_TRACE(link);
        HomeScene& home = Loaded();
        // Fetched beforehand and captured by value, so the callback can destroy the object without
        // going through home.
        Engine::GameObject* root = home.gameObject();
        const Engine::Disposable watch = home.OpenerObservable().Subscribe(
            [root](const LinkOpener&) { Engine::Object::DestroyImmediate(root); });
        home.HandleAppScheme(link);
        watch.Dispose();
        Run(10);
        // Home() looks the scene up afresh; the reference from above is no longer usable here.
        EXPECT_EQ(Home(), nullptr);
    }
}

// ---- activities

pb::CommentTargetId ActivityTarget(pb::CommentTargetId::TargetCase kind, const std::string& id) {
    // The ids share one oneof, so a target names a single thing. Any other kind leaves it unset,
    // like the default-built target in the rows without one.
    pb::CommentTargetId target;
    if (kind == pb::CommentTargetId::kPostId) target.set_post_id(id);
    if (kind == pb::CommentTargetId::kNewsId) target.set_news_id(id);
    if (kind == pb::CommentTargetId::kScheduleId) target.set_schedule_id(id);
    return target;
}

// Calling the mutable accessor is what selects the activity's kind. Both kinds use the same
// message type, so one pointer fills either.
pb::Activity CommentActivity(bool reply, pb::CommentTargetId target, const std::string& commentId) {
    pb::Activity activity;
    auto* comment = reply ? activity.mutable_comment_reply() : activity.mutable_comment();
    *comment->mutable_target_id() = std::move(target);
    comment->set_comment_id(commentId);
    return activity;
}

// Sets the liked post's id and the comment target for both kinds, so a row can give them different
// ids and show which one the opener reads.
pb::Activity LikeActivity(bool ofComment, const std::string& postId, pb::CommentTargetId target,
                          const std::string& commentId) {
    pb::Activity activity;
    auto* like = ofComment ? activity.mutable_like_comment() : activity.mutable_like_post();
    like->set_liked_post_id(postId);
    *like->mutable_comment_target_id() = std::move(target);
    like->set_comment_id(commentId);
    return activity;
}

// Each row starts with the viewer open on p3, so finding it closed is the effect of the activity,
// also in the rows that start no opener.
TEST_F(HomeSceneLinksTest, EachActivityKindClosesTheOnePostViewerAndStartsItsOpenerInALoadingScope) {
    using TC = pb::CommentTargetId;
    struct Case {
        std::string name;
        pb::Activity activity;
        std::vector<std::string> openers;
    };
    // The id p9 is a decoy. The liked post has p2 with p9 in its target and must open p2; the
    // liked comment has p9 as its post with p1 in its target and must open the comments of p1.
    std::vector<Case> cases = {
        {"comment", CommentActivity(false, ActivityTarget(TC::kPostId, "p1"), "c1"), {"PostComment 'p1' 'c1'"}},
        {"reply on a post", CommentActivity(true, ActivityTarget(TC::kPostId, "p1"), "c2"), {"PostComment 'p1' 'c2'"}},
        {"reply on news", CommentActivity(true, ActivityTarget(TC::kNewsId, "n1"), "c3"), {"NewsComment 'n1' 'c3'"}},
        {"reply on a schedule", CommentActivity(true, ActivityTarget(TC::kScheduleId, "s1"), "c4"), {"ScheduleComment 's1' 'c4'"}},
        {"reply without a target", CommentActivity(true, TC(), "c5"), {}},
        {"liked post", LikeActivity(false, "p2", ActivityTarget(TC::kPostId, "p9"), "c6"), {"OnePost 'p2'"}},
        {"liked comment on a post", LikeActivity(true, "p9", ActivityTarget(TC::kPostId, "p1"), "c7"), {"PostComment 'p1' 'c7'"}},
        {"liked comment on news", LikeActivity(true, "p9", ActivityTarget(TC::kNewsId, "n2"), "c8"), {"NewsComment 'n2' 'c8'"}},
        {"liked comment on a schedule", LikeActivity(true, "", ActivityTarget(TC::kScheduleId, "s2"), "c9"),
         {"ScheduleComment 's2' 'c9'"}},
        {"liked comment without a target", LikeActivity(true, "p9", TC(), "c10"), {}},
    };
    {
        pb::Activity mix, mashUp, remashUp;
        mix.mutable_mix()->set_post_id("p1");
        mashUp.mutable_mash_up()->set_post_id("p2");
        remashUp.mutable_remash_up()->set_post_id("p3");
        cases.push_back({"mix", mix, {"OnePost 'p1'"}});
        cases.push_back({"mash-up", mashUp, {"OnePost 'p2'"}});
        cases.push_back({"remash-up", remashUp, {"OnePost 'p3'"}});
        pb::Activity follow, fan, friends, none;
        // Calling the accessor is enough to select the kind, with no field set; the activity named
        // none keeps no kind at all.
        follow.mutable_follow();
        fan.mutable_accept_join_fanclub();
        friends.mutable_friend_follow();
        cases.push_back({"follow", follow, {}});
        cases.push_back({"fan club", fan, {}});
        cases.push_back({"friend follow", friends, {}});
        cases.push_back({"no event", none, {}});
    }
    HomeScene& home = Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Follow(home, "app:post?post_id=p3");
        ASSERT_TRUE(OnePostShown(home, "p3"));
        // Opening p3 announced an opener of its own, which would otherwise stand before the
        // expected one.
        Forget();
        const std::int32_t loadingBefore = op->Layer()->LoadingCount();
        home.TransitionByActivity(c.activity);
        // No frame has run since the call, so closing the viewer and announcing the opener must
        // both happen within the dispatch itself.
        EXPECT_FALSE(home.OnePostPresenter()->PostView()) << "the one-post viewer is closed";
        EXPECT_EQ(openers, c.openers);
        // One above the count from before means the dispatch held exactly one scope when it
        // announced the opener. In rows without an opener the list is empty and the loop checks
        // nothing.
        for (std::int32_t loading : loadingAtOpeners) EXPECT_EQ(loading, loadingBefore + 1);
        // An opener's own fetch may hold the indicator a while longer; the dispatch's scope is gone.
        for (int frame = 0; frame < 300 && op->Layer()->LoadingCount() != loadingBefore; ++frame) Run(1);
        EXPECT_EQ(op->Layer()->LoadingCount(), loadingBefore) << "the scope ends with the dispatch";
        Run(10);
    }
}

// The first dispatch gets no frame before the next load unloads its scene, so its hold on the
// indicator must be released even though its work was cut short. The second dispatch runs on the
// live scene, and the count has to return to its start after both.
TEST_F(HomeSceneLinksTest, AnActivityAfterTheUnloadHoldsNoLoadingIndicator) {
    HomeScene& home = Loaded();
    const std::int32_t loading = op->Layer()->LoadingCount();
    pb::Activity like;
    like.mutable_like_post()->set_liked_post_id("p1");
    home.TransitionByActivity(like);
    HomeScene& again = LoadHome();
    again.TransitionByActivity(like);
    // A hold that is never released uses up the 300 frames and fails the check below.
    for (int frame = 0; frame < 300 && op->Layer()->LoadingCount() != loading; ++frame) Run(1);
    EXPECT_EQ(op->Layer()->LoadingCount(), loading);
}

}  // namespace
}  // namespace HomeSceneTests
