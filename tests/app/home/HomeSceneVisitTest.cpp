// The feed visits over a loaded home: the main feed's two visits closing the talk list and coming
// back to the first post, the search opened on its hashtag tab, and the hashtag list with its
// title, its post count, its sort choices and one sort subscription however many tags were visited.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/post/HashTagPostModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/talklist/Presenter.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/ui/post/PostView.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localserver/HashTagStore.h"
#include "localserver/FeedStore.h"
#include "localserver/RpcScript.h"
#include "tests/app/application/SceneScreens.h"
#include "tests/app/home/HomeSceneFixture.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace HomeSceneTests {
namespace {

using Tamsine::Home::VisitType;

// The full method names under which the scripted server files its calls. The tests read the search
// requests by the first and queue failed or held answers for the second.
constexpr const char* searchPostPath = "/pb.PostService/SearchPost";
constexpr const char* tagInfoPath = "/pb.HashTagService/GetHashTagInfo";

// A template over the base, so that the plain tests and the picture tests share one set of data
// and helpers. Names from the base depend on the parameter, which is why they are reached through
// this->.
template <class Base>
class VisitFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->server->feeds().SetTimeline({"p3", "p2"});
        // Each row holds an id, the tag, its post count and its posts. For sun the count is 5 with
        // no posts at all, so a subtitle of 5 can't have been counted from the list.
        this->server->feeds().SetHashTags({{1, "summer", 2, {"p1", "p2"}}, {2, "winter", 1, {"p3"}}, {3, "sun", 5, {}}});
        // Counts come from the top page: summer in the history, sun recommended, winter on neither.
        this->server->hashTags().SetPicker(guestOfHome, {{1}, {3}, std::nullopt});
    }

    HomeScene& Loaded() {
        this->SignIn();
        HomeScene& home = this->LoadHome();
        EXPECT_EQ(this->LastEnd(), LoadEnd::Feed);
        return home;
    }
    // Feed and search visits need no tag and leave it empty. The frames afterwards let the count
    // and the first page arrive before the test reads the header.
    void Visit(HomeScene& home, VisitType type, const std::string& tag = {}) {
        home.InvokeVisit({type, tag});
        this->Run(40);
    }
    // A tag tapped in a caption of the hashtag list's viewer: the first post opened from the grid,
    // then the visit.
    void VisitFromViewer(HomeScene& home, const std::string& tag) {
        // Needs a hashtag list with at least one post, so the test has to visit a tag such as
        // summer first.
        home.HashTagPostPresenter()->OnSelect(0);
        this->Run(5);
        ASSERT_EQ(home.HashTagPostPresenter()->CurrentViewMode().Value(),
                  Tamsine::Post::PostThumbPresenter::ViewMode::Post);
        Visit(home, VisitType::HashTag, tag);
    }
    // Null when the presenter holds no view or a view of another kind; callers check for it before
    // reading the header.
    static Tamsine::UI::PostThumbListView* TagGrid(HomeScene& home) {
        return dynamic_cast<Tamsine::UI::PostThumbListView*>(home.HashTagPostPresenter()->ThumbListView());
    }
    static std::string TitleOf(HomeScene& home) {
        auto* grid = TagGrid(home);
        // "(no grid)" keeps a missing list apart from a list whose header is still empty, which
        // reads "".
        return grid ? grid->header->mainText->text() : "(no grid)";
    }
    static std::string SubTitleOf(HomeScene& home) {
        auto* grid = TagGrid(home);
        return grid ? grid->header->subText->text() : "(no grid)";
    }
    // The sort requests of the hashtag list since `from`, as "TAG SORT".
    std::vector<std::string> TagRequestsSince(std::size_t from) {
        // Starts at a call number taken earlier with TagRequests(), so requests of earlier visits
        // stay out. A result might be "winter REG_ASC", and a request sent twice appears twice.
        std::vector<std::string> seen;
        const auto calls = this->server->rpcScript().CallsOf(searchPostPath);
        for (std::size_t i = from; i < calls.size(); ++i) {
            const auto* request = dynamic_cast<const pb::SearchPostRequest*>(calls[i].request.get());
            if (request)
                seen.push_back(request->tag() + " " + pb::SearchPostRequest::SortType_Name(request->sort_type()));
        }
        return seen;
    }
    std::size_t TagRequests() { return this->server->rpcScript().CallsOf(searchPostPath).size(); }
    // Opens the grid's sort picker and switches on the option with that label.
    void ChooseSort(HomeScene& home, const std::string& label) {
        auto* grid = TagGrid(home);
        ASSERT_NE(grid, nullptr);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(grid->header->sortButton.Get());
        this->Run(15);
        Tamsine::UI::SortSelectView* picker = nullptr;
        // A picker that has been used may still be in the layer, so closed ones are passed over.
        // This matters for tests that choose a sort twice.
        for (auto* open : this->op->Layer()->template GetAll<Tamsine::UI::SortSelectView>(
                 Tamsine::LayerType::Middle, Tamsine::SubLayerType::SortSelectView))
            if (!open->Closed()) picker = open;
        ASSERT_NE(picker, nullptr) << "no sort picker";
        for (const auto& option : picker->Toggles()) {
            auto* text = option->gameObject()->template GetComponentInChildren<Engine::Text>();
            // The label must match exactly. After the first match the helper clicks and returns,
            // so FAIL below is reached only when no option carries the label.
            if (!text || text->text() != label) continue;
            Engine::PointerEventData data;
            data.SetButton(Engine::PointerEventData::InputButton::Left);
            option->OnPointerClick(data);
            this->Run(30);
            return;
        }
        FAIL() << "no sort option " << label;
    }
};

using HomeSceneVisitTest = VisitFixture<HomeSceneFixture>;

TEST_F(HomeSceneVisitTest, TheFeedVisitsCloseTheTalkListAndShowTheNewFeedFromItsFirstPost) {
    HomeScene& home = Loaded();
    for (VisitType type : {VisitType::Timeline, VisitType::Recommend}) {
        SCOPED_TRACE(static_cast<int>(type));
        Tamsine::Post::PostThumbPresenter* main = home.MainPostPresenter();
        ASSERT_NE(main->PostView(), nullptr);
        // Moved to the second post, and below with the talk list open, so that both effects of the
        // visit can be seen in either round.
        main->PostView()->SetIndex(1, 0, true, true);
        Run(5);
        ASSERT_EQ(main->GetCurrentIndex(), 1);
        home.TalkListPresenter()->Open({}).Forget();
        ASSERT_TRUE(home.TalkListPresenter()->IsOpen());

        Visit(home, type);
        EXPECT_FALSE(home.TalkListPresenter()->IsOpen());
        EXPECT_EQ(main->GetCurrentIndex(), 0);
        const auto& feed = home.Model()->HomePostModel();
        ASSERT_NE(feed.GetPostInfo(0), nullptr);
        // The order is fixed only for the timeline, which the set-up starts with p3. For the
        // recommended feed it is enough that a first post exists.
        if (type == VisitType::Timeline) {
            EXPECT_EQ(feed.GetPostInfo(0)->postId, "p3");
        }
    }
}

TEST_F(HomeSceneVisitTest, AFreeWordVisitOpensTheSearchOnItsHashtagTab) {
    HomeScene& home = Loaded();
    Visit(home, VisitType::FreeWord);
    EXPECT_TRUE(home.UserSearchPresenter()->IsOpen());
    EXPECT_EQ(home.UserSearchPresenter()->CurrentTab(), Tamsine::UserSearch::UserSearchPresenter::TabType::HashTag);
}

TEST_F(HomeSceneVisitTest, TheHashtagListIsTitledWithOneHashAndCountsThePostsOfTheTag) {
    HomeScene& home = Loaded();
    // sun is given with and without the hash and must show one hash both times. autumn isn't among
    // the server's tags and reads 0.
    const struct {
        std::string tag;
        std::string title;
        std::string subTitle;
    } cases[] = {
        {"sun", "#sun", "5 件"},
        {"#sun", "#sun", "5 件"},
        {"summer", "#summer", "2 件"},
        {"autumn", "#autumn", "0 件"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        Visit(home, VisitType::HashTag, row.tag);
        EXPECT_EQ(TitleOf(home), row.title);
        EXPECT_EQ(SubTitleOf(home), row.subTitle);
    }
    // summer was visited in the loop already, yet a new visit must ask for the first page again,
    // with exactly one request and the TREND order.
    const auto before = TagRequests();
    Visit(home, VisitType::HashTag, "summer");
    EXPECT_EQ(TagRequestsSince(before), std::vector<std::string>{"summer TREND"}) << "the first page, by trend";
    ASSERT_EQ(home.HashTagPostPresenter()->PostModel().PostInfos().Count(), 2);

    // A tag on none of the top page's lists, and a count whose load fails, read 0.
    Visit(home, VisitType::HashTag, "winter");
    EXPECT_EQ(TitleOf(home), "#winter");
    EXPECT_EQ(SubTitleOf(home), "0 件");
    // Queued before the visit, so the next count request fails. sun was learnt as 5 in the loop
    // and keeps it, while autumn has nothing to fall back on but 0; the failure is queued again
    // for that second visit.
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    server->rpcScript().Enqueue(tagInfoPath, failure);
    Visit(home, VisitType::HashTag, "sun");
    EXPECT_EQ(TitleOf(home), "#sun");
    EXPECT_EQ(SubTitleOf(home), "5 件") << "a count learnt before stays";
    server->rpcScript().Enqueue(tagInfoPath, failure);
    Visit(home, VisitType::HashTag, "autumn");
    EXPECT_EQ(TitleOf(home), "#autumn");
    EXPECT_EQ(SubTitleOf(home), "0 件");
}

TEST_F(HomeSceneVisitTest, AfterTwoHashtagVisitsASortReloadsOnlyTheLatestTagFromItsFirstPage) {
    HomeScene& home = Loaded();
    Visit(home, VisitType::HashTag, "summer");
    // The second visit starts from the viewer of the first, so the presenter is reused while it
    // shows a post and must come back with the grid of the new tag.
    VisitFromViewer(home, "winter");
    ASSERT_EQ(TitleOf(home), "#winter");
    ASSERT_FALSE(TagGrid(home)->IsHidden());

    std::size_t before = TagRequests();
    ChooseSort(home, "古い順");
    // Exactly one request, and for winter. A sort subscription left from the summer visit would
    // add a second entry to this list.
    EXPECT_EQ(TagRequestsSince(before), std::vector<std::string>{"winter REG_ASC"});
    EXPECT_EQ(home.Model()->HashTagPostModel().CurrentSortType().Value(), pb::SearchPostRequest::REG_ASC);

    // Marked again, so the REG_ASC request of the first choice isn't counted with the second.
    before = TagRequests();
    ChooseSort(home, "新着");
    EXPECT_EQ(TagRequestsSince(before), std::vector<std::string>{"winter REG_DESC"});
}

TEST_F(HomeSceneVisitTest, AHashtagVisitOvertakenByAnotherLeavesOnlyTheLaterOne) {
    HomeScene& home = Loaded();
    // The first visit's count waits while the second visit runs to its end.
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(tagInfoPath, held);
    // Called directly, since Visit() also runs forty frames; here the two visits have to overlap.
    home.InvokeVisit({VisitType::HashTag, "summer"});
    Run(20);
    // Makes sure the first count is really being held, as otherwise no visit would be overtaken.
    ASSERT_GT(server->rpcScript().HeldCount(tagInfoPath), 0u);
    home.InvokeVisit({VisitType::HashTag, "winter"});
    Run(20);
    EXPECT_EQ(TitleOf(home), "") << "no header while the counts are on the way";
    // The first count comes first; its visit has been overtaken and stops there.
    server->rpcScript().Release(tagInfoPath);
    Run(40);
    // Had the summer visit gone on after its count came in, it could have put its own title here.
    EXPECT_EQ(TitleOf(home), "#winter");

    // The second visit's view change put the viewer in front of the grid; back to the grid.
    ASSERT_TRUE(TagGrid(home)->TemporaryShow());
    Run(5);
    const std::size_t before = TagRequests();
    ChooseSort(home, "古い順");
    // One request for winter shows that the overtaken visit left no sort subscription behind
    // either.
    EXPECT_EQ(TagRequestsSince(before), std::vector<std::string>{"winter REG_ASC"});
}

// The same visits over the base that can take pictures, with the palette set for the shot.
class HomeSceneVisitPictureTest : public VisitFixture<OperatorTests::SceneScreens<HomeSceneFixture>> {
protected:
    void SetUp() override {
        VisitFixture::SetUp();
        // The app's own colours: the header's ink and paper come from them.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        ASSERT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
    }
    void TearDown() override {
        // The active palette lives in a store outside this fixture, so the earlier one is put back
        // for the tests that follow. It may be null, and then there is nothing to restore.
        if (previousPalette) Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        VisitFixture::TearDown();
    }
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(HomeSceneVisitPictureTest, TheHashtagListCarriesItsTitleAndShowsItsPostCount) {
    HomeScene& home = Loaded();
    Visit(home, VisitType::HashTag, "summer");
    ASSERT_EQ(TitleOf(home), "#summer");
    EXPECT_EQ(SubTitleOf(home), "2 件");
    // The header texts were checked on the objects above; the shot checks that they also show on
    // the screen in the app's colours.
    EXPECT_TRUE(ScreenText::Shows(Shot("home_hashtag_list"), {"#summer", "2 件"}));
}

}  // namespace
}  // namespace HomeSceneTests
