/*
 * Tests a scrolling grid of post thumbnails: its layout, empty mark, hiding, header, closing, and
 * the way its cells are bound and reused. OpenOver makes posts when the test has none, opens the
 * view, sets it up over the source that reads `posts`, and lets the frames settle. The tests then
 * change the count, the source or the scroll position, or call UpdateData on a cell directly, and
 * look at which post and picture it shows. Picture requests are collected in `loads` with their
 * cancellation tokens and answered by hand, so late answers can be played out. The last fixture
 * checks the texts in rendered pictures.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PostViewFixture.h"
#include "app/ui/control/ExButton.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/screen/ScreenText.h"

namespace PostViewTesting {
namespace {

using Tamsine::SubLayerType;
using Tamsine::UI::PostThumbListView;

class PostThumbListViewTest : public PostGridFixture {
protected:
    // Over `count` posts: those the test made, else p0, p1, ...
    PostThumbListView* OpenOver(int count, bool emphasizeSelf = false) {
        // Posts the test prepared are kept, and `count` is then just what the grid is told. A test
        // that opens twice has to clear `posts` first if it wants new ones.
        if (posts.empty()) MakePosts(count);
        view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
        if (!view) return nullptr;
        view->Setup(count, Source(), emphasizeSelf);
        view->UpdateCount(count);
        Settle();
        return view;
    }

    // A plain pointer that this fixture does not own. Each open replaces it.
    PostThumbListView* view = nullptr;
};

TEST_F(PostThumbListViewTest, TheGridLaysItsPostsOutThreeARowAndLoadsEachFirstPicture) {
    // The first post gets three pictures so that its badge can be checked. The five made next
    // continue as p1 to p5, giving the six the grid is opened over.
    posts.push_back(GridPost("p0", 3));
    MakePosts(5);
    ASSERT_NE(OpenOver(6), nullptr);
    const auto cells = Cells(*view);
    ASSERT_EQ(cells.size(), 6u);
    for (const auto& [index, item] : cells) EXPECT_EQ(item->CurrentId(), posts[static_cast<std::size_t>(index)]->postId);
    auto y = [](Item* item) { return item->RectTransform()->anchoredPosition().y; };
    auto x = [](Item* item) { return item->RectTransform()->anchoredPosition().x; };
    // Indices 0 to 2 share a row and 3 starts the next one, straight below index 0. The y axis
    // points up, so a lower row has the smaller y.
    EXPECT_EQ(y(cells.at(0)), y(cells.at(2)));
    EXPECT_LT(x(cells.at(0)), x(cells.at(1)));
    EXPECT_LT(x(cells.at(1)), x(cells.at(2)));
    EXPECT_LT(y(cells.at(3)), y(cells.at(2)));
    EXPECT_EQ(x(cells.at(3)), x(cells.at(0)));
    // Each post's first picture is the one load left running for its cell.
    std::vector<std::string> urls;
    // Cells can be bound more than once while the grid opens, and the replaced loads remain in the
    // list as cancelled. Leaving them out should give one load per cell, in index order.
    for (const auto& load : loads)
        if (!load.token.IsCancellationRequested()) urls.push_back(load.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"url/p0/0", "url/p1/0", "url/p2/0", "url/p3/0", "url/p4/0", "url/p5/0"}));
    EXPECT_FALSE(view->IsEmptyShown());
    EXPECT_TRUE(cells.at(0)->multiBadge->activeSelf());
    // The prefab is the template for the cells and has to stay inactive, or it would appear as an
    // extra thumbnail.
    EXPECT_FALSE(view->itemPrefab->gameObject()->activeSelf());
}

TEST_F(PostThumbListViewTest, TheEmptyMarkShowsExactlyForCountsBelowOne) {
    ASSERT_NE(OpenOver(4), nullptr);
    struct Case {
        std::int32_t count;
        bool empty;
        std::size_t cells;
    };
    // One post is enough to hide the empty mark in this grid. The mixed order makes the grid
    // shrink and grow again, and INT_MIN checks that the extreme negative count is treated like 0.
    for (const Case& c : {Case{0, true, 0}, Case{1, false, 1}, Case{4, false, 4}, Case{-3, true, 0}, Case{INT_MIN, true, 0},
                          Case{2, false, 2}}) {
        view->UpdateCount(c.count);
        Settle();
        EXPECT_EQ(view->IsEmptyShown(), c.empty) << c.count;
        EXPECT_EQ(Cells(*view).size(), c.cells) << c.count;
    }
}

TEST_F(PostThumbListViewTest, TemporaryShowBringsBackOnlyAHiddenGridAndOnlyOnce) {
    ASSERT_NE(OpenOver(3), nullptr);
    // The return value says whether the call brought the grid back, so it is false for a grid that
    // was not hidden.
    EXPECT_FALSE(view->TemporaryShow());
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_FALSE(view->IsHidden());

    const auto before = Cells(*view);
    // Hiding switches the game object off but does not close the view: ViewGameObject still
    // returns the same object and the cells are kept.
    view->TemporaryHidden();
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(view->ViewGameObject(), view->gameObject());
    clock.AdvanceFrames(3);
    EXPECT_TRUE(view->TemporaryShow());
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_FALSE(view->TemporaryShow());
    // Still on its layer, with the same cells on the same posts.
    EXPECT_FALSE(view->Closed());
    // The maps hold cell pointers by index, so equality means the same cell objects at the same
    // places, not just equal posts.
    EXPECT_EQ(Cells(*view), before);
}

TEST_F(PostThumbListViewTest, TheHeaderShowsTheSortButtonOnlyWhenAskedAndPassesItsPresses) {
    ASSERT_NE(OpenOver(1), nullptr);
    int sorts = 0;
    subscriptions.Add(view->HeaderSortObservable().Subscribe([&](Engine::Rx::Unit) { ++sorts; }));
    // The loop returns to false at the end, which would catch a button left visible by the set-up
    // before it.
    for (bool useSort : {false, true, false}) {
        view->SetupHeaderOption("新着", "サブ", useSort, true);
        EXPECT_EQ(view->header->sortButton->gameObject()->activeSelf(), useSort);
        EXPECT_TRUE(view->header->backButton->gameObject()->activeSelf());
    }
    view->SetupHeaderOption("新着", "", true, false);
    UiKitTest::Click(view->header->sortButton.Get());
    EXPECT_EQ(sorts, 1);
}

TEST_F(PostThumbListViewTest, TheHeaderBackOnlyReportsWhileTheBackKeyReportsAndCloses) {
    ASSERT_NE(OpenOver(2), nullptr);
    int backs = 0;
    subscriptions.Add(view->BackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }));
    UiKitTest::Click(view->header->backButton.Get());
    clock.AdvanceFrames(5);
    // The header's button sends one report and leaves closing to the listener.
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(view->Closed());

    // The back key adds a second report and also closes the view, and OnBack returns true because
    // something handled it.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceFrames(10);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(view->Closed());
}

TEST_F(PostThumbListViewTest, ABackKeyWhoseListenerClosesTheGridClosesItOnce) {
    // Both ways of closing are covered: a forced close within the callback, and one that is still
    // running when the back key's own close follows.
    for (bool force : {true, false}) {
        // OpenOver makes posts only when the list is empty, so the second round starts from a
        // clean list as well.
        posts.clear();
        ASSERT_NE(OpenOver(2), nullptr);
        PostThumbListView* grid = view;
        int backs = 0, closings = 0;
        Engine::CompositeDisposable watch;
        watch.Add(grid->BackObservable().Subscribe([&](Engine::Rx::Unit) {
            ++backs;
            grid->Close(force);
        }));
        // The stream carries a flag, and just the values that mark a start are counted. A second
        // close of the same grid would raise the number to 2.
        watch.Add(grid->ClosingObservable().Subscribe([&](bool starting) { closings += starting ? 1 : 0; }));
        EXPECT_TRUE(layers->OnBack()) << force;
        clock.AdvanceFrames(10);
        EXPECT_EQ(backs, 1) << force;
        EXPECT_EQ(closings, 1) << force;
        EXPECT_TRUE(grid->Closed()) << force;
        // Nothing of it is left for the next back key.
        EXPECT_FALSE(layers->OnBack()) << force;
        // The subscriptions belong to this round's grid, so they end before the next round opens
        // another.
        watch.Dispose();
    }
}

TEST_F(PostThumbListViewTest, ATappedCellReportsTheIndexItShowsNow) {
    ASSERT_NE(OpenOver(5), nullptr);
    std::vector<std::int32_t> selected;
    subscriptions.Add(view->SelectObservable().Subscribe([&](std::int32_t index) { selected.push_back(index); }));
    Item* item = Cells(*view).at(1);
    UiKitTest::Click(item->button.Get());
    // Bound to another element, the same cell reports that one alone.
    ASSERT_TRUE(item->UpdateData(4));
    // The flag is static, so it is cleared to keep the first click from affecting the second.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(item->button.Get());
    EXPECT_EQ(selected, (std::vector<std::int32_t>{1, 4}));
}

TEST_F(PostThumbListViewTest, ACellBeyondTheListsEndShowsNothing) {
    MakePosts(4);
    view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
    ASSERT_NE(view, nullptr);
    // The list says five, its source has four.
    view->Setup(5, Source(), false);
    Settle();
    const auto cells = Cells(*view);
    // Index 4 has no post behind it, so it gets neither a visible cell nor a picture request.
    EXPECT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.count(4), 0u);
    EXPECT_EQ(loads.size(), 4u);

    Item* item = cells.at(0);
    // A cached picture shows as soon as the cell is bound, which gives the next step something to
    // clear.
    cached["url/p0/0"] = ScreenText::NumberedPicture(1);
    ASSERT_TRUE(item->UpdateData(0));
    ASSERT_NE(ShownPicture(*item), nullptr);
    // Binding beyond the end returns false and empties the cell: the picture and the id both go,
    // so the old post cannot be mistaken for the new element.
    EXPECT_FALSE(item->UpdateData(9));
    EXPECT_EQ(ShownPicture(*item), nullptr);
    EXPECT_EQ(item->CurrentId(), "");
    // Two missing things do not count as equal: the cell shows nothing and the source has nothing
    // at 9, yet the answer is false.
    EXPECT_FALSE(item->DataEquals(9));
    EXPECT_FALSE(item->UpdateData(-1));
}

TEST_F(PostThumbListViewTest, AReusedCellNeverShowsTheEarlierPostsLatePicture) {
    MakePosts(3);
    // This post without pictures lands at index 3, which one of the cases below binds to.
    posts.push_back(GridPost("bare", 0));
    view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
    ASSERT_NE(view, nullptr);
    view->Setup(4, Source(), false);
    Settle();
    Item* item = Cells(*view).at(0);
    const auto late = ScreenText::NumberedPicture(1);
    const auto current = ScreenText::NumberedPicture(2);

    struct Case {
        const char* name;
        // Moves the cell off p0 while its picture is on the way; true when it shows something.
        std::function<bool(Item&)> leave;
        bool picture;
    };
    // Each case leaves p0 in a different way: to p1 at index 1, to the bare post at index 3, to
    // index 7 past the four posts, or by Release.
    const Case cases[] = {
        {"another post", [](Item& cell) { return cell.UpdateData(1); }, true},
        {"a post without pictures", [](Item& cell) { return cell.UpdateData(3); }, false},
        {"beyond the end", [](Item& cell) { return cell.UpdateData(7); }, false},
        {"released", [](Item& cell) { cell.Release(); return true; }, false},
    };
    for (const Case& c : cases) {
        // After clearing, loads[0] is the request that the next UpdateData makes for p0. In the
        // first round the cell is already on p0, so binding the same index again has to start a
        // new load too.
        loads.clear();
        ASSERT_TRUE(item->UpdateData(0)) << c.name;
        ASSERT_EQ(loads.size(), 1u) << c.name;
        const Engine::CancellationToken earlier = loads[0].token;
        c.leave(*item);
        EXPECT_TRUE(earlier.IsCancellationRequested()) << c.name;
        // The right picture arrives first and the outdated one second, the order in which a late
        // answer could overwrite it.
        if (c.picture) Answer("url/p1/0", current);
        Answer("url/p0/0", late);
        EXPECT_EQ(ShownPicture(*item), c.picture ? current.get() : nullptr) << c.name;
        if (c.picture) {
            EXPECT_EQ(item->CurrentId(), "p1") << c.name;
        }
    }
}

TEST_F(PostThumbListViewTest, TheBadgesMarkOwnPostsOnlyWhenEmphasisedAndPostsOfSeveralPictures) {
    struct Case {
        bool emphasizeSelf;
        bool isSelf;
        int pictures;
        bool selfBadge;
        bool multiBadge;
    };
    // The self badge needs both the flag and an own post, and does not depend on pictures: the
    // last case has none and still shows it. The multi badge needs more than one picture, whoever
    // owns the post.
    for (const Case& c : {Case{false, true, 1, false, false}, Case{true, true, 1, true, false},
                          Case{true, false, 2, false, true}, Case{false, false, 3, false, true},
                          Case{true, true, 0, true, false}}) {
        posts = {GridPost("p", c.pictures, c.isSelf)};
        view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
        ASSERT_NE(view, nullptr);
        view->Setup(1, Source(), c.emphasizeSelf);
        Settle();
        const auto cells = Cells(*view);
        ASSERT_EQ(cells.size(), 1u);
        Item* item = cells.at(0);
        EXPECT_EQ(item->selfBadge->activeSelf(), c.selfBadge) << c.emphasizeSelf << c.isSelf << c.pictures;
        EXPECT_EQ(item->multiBadge->activeSelf(), c.multiBadge) << c.emphasizeSelf << c.isSelf << c.pictures;
        // The grid is closed at once and given a few frames to leave, since the next case opens
        // another on the same layer.
        view->Close(true);
        clock.AdvanceFrames(3);
    }
}

TEST_F(PostThumbListViewTest, ACountChangeRefillsEveryCellFromTheSourceAsItIsNow) {
    ASSERT_NE(OpenOver(4), nullptr);
    Item* item = Cells(*view).at(0);
    EXPECT_TRUE(item->DataEquals(0));
    EXPECT_FALSE(item->DataEquals(1));
    // The first post removed: every element shows its new post.
    posts.erase(posts.begin());
    // DataEquals compares with what the source returns now. The cell still shows p0 while index 0
    // has become p1, so it no longer matches.
    EXPECT_FALSE(item->DataEquals(0));
    // The count goes from 4 to 3, and the cells for indices 0 to 2 have to show p1 to p3. Dropping
    // the last cell alone would leave the old posts in place.
    view->UpdateCount(3);
    Settle();
    const auto cells = Cells(*view);
    ASSERT_EQ(cells.size(), 3u);
    for (const auto& [index, cell] : cells) EXPECT_EQ(cell->CurrentId(), posts[static_cast<std::size_t>(index)]->postId);
}

TEST_F(PostThumbListViewTest, ASecondSetUpRebindsTheCellsToTheNewSourceAndFlag) {
    ASSERT_NE(OpenOver(3), nullptr);
    std::vector<std::shared_ptr<PostInfo>> others = {GridPost("own", 1, true), GridPost("q1")};
    // The new source checks its own range and returns null outside it. Setup is called without
    // UpdateCount, so it has to bring the grid from 3 cells to 2 by itself.
    view->Setup(2, [&](std::int32_t i) { return i >= 0 && i < 2 ? others[static_cast<std::size_t>(i)] : nullptr; }, true);
    Settle();
    const auto cells = Cells(*view);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at(0)->CurrentId(), "own");
    EXPECT_TRUE(cells.at(0)->selfBadge->activeSelf());
    EXPECT_EQ(cells.at(1)->CurrentId(), "q1");
}

TEST_F(PostThumbListViewTest, ResettingTheScrollGoesBackToTheTopKeepingTheSidewaysPosition) {
    ASSERT_NE(OpenOver(30), nullptr);
    Engine::RectTransform* content = view->scrollGroup->ScrollRect()->content();
    // The sideways value 7 is arbitrary and differs from 0, so that a reset of both axes would be
    // noticed.
    content->SetAnchoredPosition({7, 900});
    view->ResetScrollPosition();
    EXPECT_EQ(content->anchoredPosition().y, 0);
    EXPECT_EQ(content->anchoredPosition().x, 7);
}

TEST_F(PostThumbListViewTest, ScrollingTheGridBindsTheCellsThatComeIntoView) {
    ASSERT_NE(OpenOver(60), nullptr);
    const auto top = Cells(*view);
    ASSERT_FALSE(top.empty());
    // The cells are ordered by index, so the last one tells how far the grid is filled. Staying
    // under 30 of 60 shows that cells are made for the visible part and not for the whole list.
    EXPECT_LT(top.rbegin()->first, 30);
    Engine::RectTransform* content = view->scrollGroup->ScrollRect()->content();
    // Sixty posts at three a row make 20 rows. At this offset the last post has to be in view, and
    // nothing before index 45, the start of the sixteenth row, may still be bound.
    content->SetAnchoredPosition({0, 6000});
    Settle();
    const auto lower = Cells(*view);
    ASSERT_FALSE(lower.empty());
    EXPECT_GE(lower.begin()->first, 45);
    EXPECT_EQ(lower.rbegin()->first, 59);
    for (const auto& [index, cell] : lower) EXPECT_EQ(cell->CurrentId(), "p" + std::to_string(index));
}

TEST_F(PostThumbListViewTest, ClosingTheGridCancelsItsCellsLoads) {
    ASSERT_NE(OpenOver(3), nullptr);
    ASSERT_FALSE(loads.empty());
    view->Close(true);
    clock.AdvanceFrames(3);
    // Every load counts here, including any that were replaced while the grid opened.
    for (const auto& load : loads) EXPECT_TRUE(load.token.IsCancellationRequested()) << load.url;
    // A late answer finds nothing to land on.
    Answer("url/p0/0", ScreenText::NumberedPicture(1));
}

class PostThumbListPictureTest : public ScreenText::ViewPictures<PostGridFixture> {
protected:
    PostThumbListPictureTest() : ViewPictures("post_grid_") {}

    HeaderPictureColours colours{"PostGridPicture"};
};

TEST_F(PostThumbListPictureTest, AGridShowsItsTitleOverTheThumbnails) {
    for (int i = 0; i < 7; ++i) {
        // The number of pictures alternates between one and two, so p1, p3 and p5 show the badge
        // for several pictures in the shot.
        posts.push_back(GridPost("p" + std::to_string(i), 1 + i % 2));
        // The pictures are cached before the grid is set up, so the thumbnails are there without
        // answering loads by hand.
        cached["url/p" + std::to_string(i) + "/0"] = ScreenText::NumberedPicture(i);
    }
    auto* view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
    ASSERT_NE(view, nullptr);
    view->SetupHeaderOption("お気に入り", "", true, false);
    view->Setup(7, Source(), false);
    view->UpdateCount(7);
    Settle();
    EXPECT_EQ(Cells(*view).size(), 7u);
    EXPECT_TRUE(ScreenText::Shows(Shot("grid"), {"戻る", "お気に入り", "並び替え"}));
}

TEST_F(PostThumbListPictureTest, AnEmptyGridShowsItsText) {
    auto* view = OpenGrid<PostThumbListView>(SubLayerType::PostThumbView);
    ASSERT_NE(view, nullptr);
    view->SetupHeaderOption("#夏コーデ", "", false, true);
    view->Setup(0, Source(), false);
    // The text is set before the count goes to 0, so it is already in place when the empty mark is
    // checked and drawn.
    view->SetEmptyText("該当するコーデがありません");
    view->UpdateCount(0);
    ASSERT_TRUE(view->IsEmptyShown());
    EXPECT_TRUE(ScreenText::Shows(Shot("empty"), {"夏コーデ", "該当するコーデがありません"}));
}

}  // namespace
}  // namespace PostViewTesting
