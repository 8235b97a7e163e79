/*
 * Opens the thumbnail grid of a collab list against a local server and checks its cells, its count
 * text, its header buttons and the switch between grid and viewer. The fixture stores one origin
 * with four mixes, and OpenCollabs loads them into a feed, builds the presenter on it and starts
 * the grid, with or without the viewer behind. The tests act on the grid it returns and advance
 * the clock where an outcome needs frames to arrive. Two tests take these steps themselves, to
 * vary the list type or to drop the presenter halfway.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CollabFixture.h"
#include "app/post/MixListPostModel.h"
#include "app/post/presenter/MixListPostThumbPresenter.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/widget/ExTmpText.h"

namespace PostPresenterTesting {
namespace {

using Tamsine::Post::MixListPostThumbPresenter;
using MixGrid = Tamsine::UI::PostMixListView;

// The collab list of "origin" by "host": the origin first, then the mixes x1 .. x4 by others.
class MixListPostThumbPresenterTest : public GridPresenterFixture<MixListPostThumbPresenter, CollabFixture> {
protected:
    void SetUp() override {
        GridPresenterFixture::SetUp();
        // Mixing is limited to followers while mash-up is open to all, so one origin serves both
        // outcomes of the collab button test.
        AddWirePost(Solo("origin", Profile("host"), Option::FOLLOWER, Option::ALL));
        std::vector<std::string> mixes;
        for (int i = 1; i <= 4; ++i) {
            // The numbers pair up, x1 with guest1 up to x4 with guest4, so deleting by user guest4
            // takes away exactly x4.
            mixes.push_back("x" + std::to_string(i));
            AddWirePost(MixOf(mixes.back(), Profile("guest" + std::to_string(i)), "origin", Profile("host")));
        }
        server->feeds().SetCollab("origin", {mixes, {}});
        // Both limits lie above the five posts, so the first load already brings the complete
        // list.
        server->feeds().SetLimits(LocalServer::FeedLimits{10, 10});
    }

    // The grid opened as the hub does: the first page, InitThumbList, then the viewer behind.
    MixGrid* OpenCollabs(bool withViewer = true) {
        feed = &MakeFeed<Tamsine::Post::MixListPostModel>();
        Await(feed->LoadAsync("origin", pb::GetCollabListRequest::MIX_ONLY, true));
        MakeGridPresenter(*feed);
        Run(grids->InitThumbList(PostInfo::PostType::Mix));
        if (withViewer) {
            Run(grids->OpenListAsync(false, false));
            clock.AdvanceFrames(2);
            // The viewer was opened after the grid, so the grid is moved forward again; the tests
            // start from list mode with the grid showing.
            if (Grid* grid = OpenGrid()) grid->MoveFront();
        }
        clock.AdvanceFrames(8);
        return grids->MixListView();
    }
    std::string CountText(MixGrid& grid) const { return grid.postCountText->text(); }

    Tamsine::Post::MixListPostModel* feed = nullptr;
};

// The origin is post zero and has no cell, so cell n stands for viewer index n + 1: tapping cell
// 3, which is x4, must land on index 4.
TEST_F(MixListPostThumbPresenterTest, GridCellsAreTheListAfterTheOriginAndTheOriginButtonShowsPostZero) {
    MixGrid* grid = OpenCollabs();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(IdsOfList(*feed), (Ids{"origin", "x1", "x2", "x3", "x4"}));
    EXPECT_EQ(grid, OpenGrid());
    EXPECT_EQ(grids->PostListType(), PostInfo::PostType::Mix);
    const auto cells = Cells(*grid);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.at(0)->CurrentId(), "x1");
    EXPECT_EQ(cells.at(3)->CurrentId(), "x4");
    EXPECT_TRUE(Shown(grid->userRootObj.Get()));

    struct Case {
        const char* name;
        std::function<void()> select;
        std::int32_t viewerAt;
    };
    // Out-of-range indexes are limited to the list: INT_MAX ends on the last post, 4, and -9 on
    // the origin, 0. INT_MAX would also overflow if one were added to it before the limiting.
    const std::vector<Case> cases = {
        {"the last cell", [&] { Tap(*grid, 3); }, 4},
        {"the first cell", [&] { Tap(*grid, 0); }, 1},
        {"the origin button", [&] { Press(grid->thumbBtn.Get()); }, 0},
        {"an index past the end", [&] { grids->OnSelect(INT_MAX); }, 4},
        {"a negative index", [&] { grids->OnSelect(-9); }, 0},
    };
    for (const Case& c : cases) {
        // The cases share one grid and run in sequence, so the back step of one case is what puts
        // the next into list mode.
        ASSERT_EQ(CurrentMode(), Mode::List) << c.name;
        c.select();
        clock.AdvanceFrames(3);
        EXPECT_EQ(CurrentMode(), Mode::Post) << c.name;
        EXPECT_EQ(Viewer()->CurrentIndex().Value(), c.viewerAt) << c.name;
        // Selecting hides the grid without destroying it, which is why the same pointer is
        // expected again after going back.
        EXPECT_TRUE(grid->IsHidden()) << c.name;
        EXPECT_TRUE(ViewerInFront(*grid)) << c.name;
        // Back shows the same grid again.
        grids->OnBackHeader();
        clock.AdvanceFrames(3);
        EXPECT_EQ(OpenGrid(), grid) << c.name;
        EXPECT_FALSE(grid->IsHidden()) << c.name;
        EXPECT_FALSE(ViewerInFront(*grid)) << c.name;
    }
}

// Selecting needs an open viewer to show the post in. Without one, neither a cell nor the origin
// button may hide the grid, or nothing would be left on screen to select from.
TEST_F(MixListPostThumbPresenterTest, TapsAndTheOriginButtonWhileTheViewerIsClosedChangeNothing) {
    MixGrid* grid = OpenCollabs(false);
    ASSERT_NE(grid, nullptr);
    Tap(*grid, 1);
    Press(grid->thumbBtn.Get());
    clock.AdvanceFrames(3);
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_FALSE(grid->IsHidden());
}

// The origin is not counted, so five posts read as 4. Deleting x2 by its id leaves 3, and deleting
// all posts of guest4 removes x4 and leaves 2. The cells are then x1 and x3, which puts x3 at
// index 1.
TEST_F(MixListPostThumbPresenterTest, TheCountFollowsTheCollabTotalThroughRemovals) {
    MixGrid* grid = OpenCollabs();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(CountText(*grid), "4件");
    events.OnNext({Tamsine::Post::Model::PostEvent::OneOfCase::DeleteByPostId, "x2", {}, std::nullopt});
    clock.AdvanceFrames(6);
    EXPECT_EQ(CountText(*grid), "3件");
    EXPECT_EQ(Cells(*grid).size(), 3u);
    events.OnNext({Tamsine::Post::Model::PostEvent::OneOfCase::DeleteByUserMid, {}, "guest4", std::nullopt});
    clock.AdvanceFrames(6);
    EXPECT_EQ(CountText(*grid), "2件");
    EXPECT_EQ(Cells(*grid).size(), 2u);
    EXPECT_EQ(Cells(*grid).at(1)->CurrentId(), "x3");
}

TEST_F(MixListPostThumbPresenterTest, TheHeaderOpensTheOwnersProfileAndFollowsThem) {
    MixGrid* grid = OpenCollabs();
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> profiles;
    // The callback holds a reference to the local vector, so the subscription is disposed before
    // the test returns.
    auto subscription = grids->OpenProfileObservable().Subscribe([&](const std::string& mid) { profiles.push_back(mid); });
    Press(grid->profileBtn.Get());
    EXPECT_EQ(profiles, (std::vector<std::string>{"host"}));

    ASSERT_TRUE(Shown(grid->followBtn.Get()));
    ASSERT_FALSE(grid->mixIconOn->activeSelf()) << "the owner asks for followers";
    Press(grid->followBtn->button);
    Frames(40);
    ASSERT_EQ(RequestsOf(Follow).size(), 1u);
    EXPECT_NE(RequestsOf(Follow).front().find("host"), std::string::npos) << RequestsOf(Follow).front();
    subscription.Dispose();
}

TEST_F(MixListPostThumbPresenterTest, TheCollabButtonConfirmsWhenAllowedAndExplainsTheConditionOtherwise) {
    struct Case {
        const char* name;
        PostInfo::PostType listType;
        bool confirms;
    };
    // The origin lets everybody mash up but only followers mix.
    for (const Case& c : {Case{"mix for followers", PostInfo::PostType::Mix, false},
                          Case{"mash-up for all", PostInfo::PostType::Mashup, true}}) {
        SCOPED_TRACE(c.name);
        feed = &MakeFeed<Tamsine::Post::MixListPostModel>();
        // Both passes load the feed with MIX_ONLY; the list type given to InitThumbList is what
        // differs.
        Await(feed->LoadAsync("origin", pb::GetCollabListRequest::MIX_ONLY, true));
        MakeGridPresenter(*feed);
        Run(grids->InitThumbList(c.listType));
        Frames(10);
        MixGrid* grid = grids->MixListView();
        ASSERT_NE(grid, nullptr);
        const bool mix = c.listType == PostInfo::PostType::Mix;
        // The viewer does not follow the host, so the mix button must explain the condition while
        // the mash-up button may ask for confirmation. Exactly one of the two dialogs is expected
        // per pass.
        Press((mix ? grid->mixBtn : grid->mashupBtn).Get());
        Frames(60);
        EXPECT_EQ(OpenOf<Confirm>().size(), c.confirms ? 1u : 0u);
        EXPECT_EQ(OpenOf<Info>().size(), c.confirms ? 0u : 1u);
        if (Confirm* confirm = c.confirms ? OneConfirm() : nullptr) {
            EXPECT_EQ(confirm->IsMix(), mix);
        }
        for (auto* open : OpenOf<Confirm>()) open->Close(true);
        for (auto* open : OpenOf<Info>()) open->Close(true);
        // The presenter goes before the next pass builds its own, so the dialogs and the grid
        // counted there belong to that pass.
        grids.reset();
        Frames(5);
    }
}

TEST_F(MixListPostThumbPresenterTest, AGridArrivingAfterThePresenterWentIsClosed) {
    feed = &MakeFeed<Tamsine::Post::MixListPostModel>();
    Await(feed->LoadAsync("origin", pb::GetCollabListRequest::MIX_ONLY, true));
    MakeGridPresenter(*feed);
    Engine::Task<void> init = grids->InitThumbList(PostInfo::PostType::Mix);
    // The test means something only if the grid is still on its way here; a finished task would
    // merely show an ordinary close. The frames after the reset give the late grid time to arrive.
    ASSERT_FALSE(init.IsCompleted());
    grids.reset();
    clock.AdvanceFrames(10);
    EXPECT_TRUE(LiveGrids<MixGrid>().empty());
}

}  // namespace
}  // namespace PostPresenterTesting
