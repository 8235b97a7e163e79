/*
 * Drives the thumbnail grid presenters and the viewer through the modes Full, List and Post and
 * checks which of the two is open, hidden or in front. ChangeView and OnBackHeader move between
 * the modes, a tap on a cell leads from List to Post, and Clear drops the grid and returns to
 * Full. Grids load over several frames, so the tests advance the clock after a request, and some
 * end the presenter while a load is still running. The favourites tests hold back the server's
 * answer to look at the list between emptying and refilling. The last test draws the opened grid
 * and reads its title back from the picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/post/FavoritePostModel.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostPresenterTesting {
namespace {

using Tamsine::Post::FavoritePostThumbPresenter;
using Tamsine::Post::PostThumbPresenter;

class PostThumbPresenterTest : public GridPresenterFixture<PostThumbPresenter> {
protected:
    static std::string TitleOf(Grid& grid) { return grid.header->mainText->text(); }
    static bool SortShown(Grid& grid) { return grid.header->sortButton->gameObject()->activeSelf(); }
    static void Press(Engine::Button* button) {
        // The flag is shared by the buttons and an accepted click locks them for a moment. It is
        // dropped first so that a press soon after another one still counts.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    // A new layer facade, so the next grid's template loads again rather than from the cache.
    void FreshLayers() {
        // The grid presenter goes before the layers in which it opened its grids are disposed and
        // replaced.
        grids.reset();
        layers->Dispose();
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
    }
    std::vector<Tamsine::UI::SortSelectView*> Pickers() const {
        std::vector<Tamsine::UI::SortSelectView*> open;
        // A closed picker can stay in the hierarchy for some frames, so being found there is not
        // enough to count as open.
        for (auto* picker : canvasRoot->GetComponentsInChildren<Tamsine::UI::SortSelectView>())
            if (!picker->Closed()) open.push_back(picker);
        return open;
    }
};

TEST_F(PostThumbPresenterTest, TheGridShowsTheListAndATapBringsTheViewerToThatPostInFront) {
    MakeOverNewArrivals(7);
    EXPECT_EQ(CurrentMode(), Mode::Full);
    Grid* grid = OpenGridAndViewer();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(CurrentMode(), Mode::List);
    ASSERT_EQ(Cells(*grid).size(), 7u);
    EXPECT_EQ(Cells(*grid).at(4)->CurrentId(), "n4");
    EXPECT_FALSE(ViewerInFront(*grid));

    // Cells count from 0 as the list does, so cell 4 shows n4 and the viewer has to land on index
    // 4.
    Tap(*grid, 4);
    clock.AdvanceFrames(3);
    EXPECT_EQ(CurrentMode(), Mode::Post);
    EXPECT_EQ(Viewer()->CurrentIndex().Value(), 4);
    EXPECT_TRUE(grid->IsHidden());
    EXPECT_TRUE(ViewerInFront(*grid));
    EXPECT_FALSE(grid->Closed()) << "kept behind the viewer";

    // Back on the viewer shows the same grid again, the viewer behind it.
    Run(grids->ChangeView());
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_EQ(OpenGrid(), grid);
    EXPECT_FALSE(grid->IsHidden());
    EXPECT_FALSE(ViewerInFront(*grid));
    // A second grid here would mean that ChangeView had opened a new one and left the hidden one
    // behind.
    EXPECT_EQ(LiveGrids().size(), 1u);

    // The grid follows the list's count.
    list->Clear();
    clock.AdvanceFrames(6);
    EXPECT_TRUE(Cells(*grid).empty());
    EXPECT_TRUE(grid->IsEmptyShown());
}

TEST_F(PostThumbPresenterTest, BackActsOnTheModeAndRequestsWithinTwoFramesCountOnce) {
    MakeOverNewArrivals(5);
    Grid* grid = OpenGridAndViewer();
    ASSERT_NE(grid, nullptr);
    Tap(*grid, 2);
    clock.AdvanceFrames(3);
    ASSERT_EQ(CurrentMode(), Mode::Post);

    // Post with a kept grid: the grid again. The second request of the frame would close it all.
    grids->OnBackHeader();
    grids->OnBackHeader();
    ASSERT_EQ(CurrentMode(), Mode::List);
    EXPECT_FALSE(grid->IsHidden());
    clock.AdvanceFrames(1);
    // One frame after the accepted request, so it is dropped. Had it been taken, List mode would
    // have closed the grid, which the checks below would notice.
    grids->OnBackHeader();
    clock.AdvanceFrames(3);
    ASSERT_EQ(CurrentMode(), Mode::List) << "still inside the two frames";
    EXPECT_FALSE(grid->Closed());

    // List: the grid and the viewer close; the grid's closing notice sets Full.
    clock.AdvanceFrames(1);
    // Five frames after the accepted request and four after the dropped one, so this one is taken.
    grids->OnBackHeader();
    // Closing runs over several frames. The mode turns to Full only through the grid's closing
    // notice, so it is read after the closing has ended.
    clock.AdvanceFrames(30);
    EXPECT_EQ(CurrentMode(), Mode::Full);
    EXPECT_EQ(grids->ThumbListView(), nullptr);
    EXPECT_TRUE(LiveGrids().empty());
    EXPECT_EQ(Viewer(), nullptr);

    // Full: a new grid.
    grids->OnBackHeader();
    // Nothing is awaited here, unlike with ChangeView, so the new grid gets ten frames to load.
    clock.AdvanceFrames(10);
    EXPECT_EQ(CurrentMode(), Mode::List);
    ASSERT_NE(OpenGrid(), nullptr);
    EXPECT_EQ(LiveGrids().size(), 1u);
}

TEST_F(PostThumbPresenterTest, BackInPostModeWithoutAGridDoesNothing) {
    MakeOverNewArrivals(4);
    Grid* grid = OpenGridAndViewer();
    ASSERT_NE(grid, nullptr);
    Tap(*grid, 1);
    clock.AdvanceFrames(3);
    ASSERT_EQ(CurrentMode(), Mode::Post);
    // The grid goes without a closing notice.
    Engine::Object::Destroy(grid->gameObject());
    clock.AdvanceFrames(2);
    ASSERT_EQ(grids->ThumbListView(), nullptr);
    // With a kept grid this request would show it again, as in the test above. Without one it must
    // neither open a new grid nor close the viewer, which stays on post 1.
    grids->OnBackHeader();
    clock.AdvanceFrames(10);
    EXPECT_EQ(CurrentMode(), Mode::Post);
    EXPECT_TRUE(LiveGrids().empty());
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_FALSE(Viewer()->Closed());
    EXPECT_EQ(Viewer()->CurrentIndex().Value(), 1);
}

TEST_F(PostThumbPresenterTest, ATapWhileTheViewerIsClosedChangesNothing) {
    MakeOverNewArrivals(4);
    // Opens the grid alone. OpenGridAndViewer would also bring up a viewer, and the tap would then
    // have somewhere to go.
    Run(grids->ChangeView());
    clock.AdvanceFrames(6);
    Grid* grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    Tap(*grid, 3);
    clock.AdvanceFrames(3);
    EXPECT_EQ(CurrentMode(), Mode::List);
    EXPECT_FALSE(grid->IsHidden());
    EXPECT_EQ(Viewer(), nullptr);
}

TEST_F(PostThumbPresenterTest, TheHeaderGivenBeforeTheGridIsAppliedOnOpeningAndForgottenByClear) {
    MakeOverNewArrivals(30);
    // Starts at 1, the second of the two names, so the picker has to open with its second toggle
    // on and choosing the first is a real change.
    Engine::Rx::ReactiveProperty<std::int32_t> sortIndex{1};
    grids->SetupHeader(true, "新着", "みんなの投稿", sortIndex, {"新しい順", "人気順"});
    Grid* grid = OpenGridAndViewer();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(TitleOf(*grid), "新着");
    EXPECT_EQ(grid->header->subText->text(), "みんなの投稿");
    EXPECT_TRUE(SortShown(*grid));
    // Given again with the viewer open: the viewer's header shows the titles and never sorts.
    grids->SetupHeader(true, "新着", "みんなの投稿", sortIndex, {"新しい順", "人気順"});
    EXPECT_FALSE(Viewer()->header->sortButton->gameObject()->activeSelf());
    EXPECT_EQ(Viewer()->header->mainText->text(), "新着");
    EXPECT_TRUE(SortShown(*grid));

    // Scrolled down, a new sort brings the grid back to its top.
    Engine::RectTransform* content = grid->scrollGroup->ScrollRect()->content();
    content->SetAnchoredPosition({content->anchoredPosition().x, 600});
    clock.AdvanceFrames(2);
    // Guards the check for 0 further down: if the list were too short to scroll, the content would
    // already be back at its top and the new sort would prove nothing.
    ASSERT_GT(content->anchoredPosition().y, 100.0f);
    Press(grid->header->sortButton.Get());
    clock.AdvanceFrames(15);
    // The header was given twice to the same grid. If the first button handler were still
    // attached, one press would open two pickers.
    ASSERT_EQ(Pickers().size(), 1u) << "one picker however often the header was given";
    Tamsine::UI::SortSelectView* picker = Pickers()[0];
    ASSERT_EQ(picker->Toggles().size(), 2u);
    EXPECT_TRUE(picker->Toggles()[1]->isOn()) << "on the current sort";
    // A left click sent to the toggle takes the same way as a real tap. Setting isOn directly
    // would skip the toggle's own click handling.
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    picker->Toggles()[0]->OnPointerClick(data);
    clock.AdvanceFrames(30);
    EXPECT_TRUE(Pickers().empty());
    EXPECT_EQ(content->anchoredPosition().y, 0.0f);

    // The header's back goes through the presenter: in List it closes the grid and the viewer.
    Press(grid->header->backButton.Get());
    clock.AdvanceFrames(30);
    EXPECT_EQ(CurrentMode(), Mode::Full);
    EXPECT_EQ(Viewer(), nullptr);

    // Clear closes the grid and also drops the stored header, so the next grid opens with a title
    // other than the one given above.
    grids->Clear();
    Run(grids->ChangeView());
    clock.AdvanceFrames(6);
    Grid* after = OpenGrid();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(TitleOf(*after), "新着") << "not applied after Clear";
}

TEST_F(PostThumbPresenterTest, TheSortButtonShowsOnlyWithNamesAndOpensThePickerOnlyWithAnIndex) {
    struct Case {
        const char* name;
        bool withIndex;
        std::vector<std::string> names;
        bool sortShown;
        std::size_t pickers;
    };
    // The two inputs act separately: the names decide whether the button shows, the index whether
    // a press opens a picker. The last row therefore has a visible button that opens nothing.
    const std::vector<Case> cases = {
        {"index and names", true, {"新しい順", "人気順"}, true, 1},
        {"no names", true, {}, false, 0},
        {"no index", false, {"新しい順", "人気順"}, true, 0},
    };
    MakeOverNewArrivals(3);
    Engine::Rx::ReactiveProperty<std::int32_t> sortIndex{0};
    for (const Case& c : cases) {
        Run(grids->ChangeView());
        clock.AdvanceFrames(6);
        Grid* grid = OpenGrid();
        ASSERT_NE(grid, nullptr) << c.name;
        // Here the header is given to a grid that is already open, the opposite order to the test
        // above.
        grids->SetupHeader(false, "トレンド", "", c.withIndex ? std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>>(sortIndex) : std::nullopt,
                           c.names);
        EXPECT_EQ(SortShown(*grid), c.sortShown) << c.name;
        // Pressed in the row with the hidden button as well, so that the picker count means the
        // same in each row.
        Press(grid->header->sortButton.Get());
        clock.AdvanceFrames(15);
        EXPECT_EQ(Pickers().size(), c.pickers) << c.name;
        // Closed so that the next row starts its count at zero.
        for (auto* picker : Pickers()) picker->Close(true);
        // Brings the mode back to Full, from which the next round's ChangeView opens a new grid.
        grids->Clear();
        clock.AdvanceFrames(3);
        EXPECT_TRUE(LiveGrids().empty()) << c.name << ": Clear closes the grid at once";
        EXPECT_EQ(CurrentMode(), Mode::Full) << c.name;
    }
}

TEST_F(PostThumbPresenterTest, AGridArrivingAfterItsPresenterWentOrWasClearedIsClosed) {
    // Three ways to end a presenter during a load. Only "destroy" leaves grids null, so the checks
    // on the presenter itself are guarded by a test for that.
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"dispose", [this] { grids->Dispose(); }},
        {"destroy", [this] { grids.reset(); }},
        {"clear", [this] { grids->Clear(); }},
    };
    SeedFeed(3, 10);
    MakePresenter();
    // The viewer's presenter is not needed here and goes before FreshLayers disposes the layers.
    presenter.reset();
    for (const auto& [name, end] : ends) {
        FreshLayers();
        MakeGridPresenter(*list);
        Engine::Task<void> opening = grids->ChangeView();
        // A second request while the first loads opens no second grid.
        Engine::Task<void> again = grids->OpenThumbList();
        // Makes sure that the load is really under way. With a template from the cache the grid
        // could be there at once, and the end below would come too late to test anything.
        ASSERT_FALSE(opening.IsCompleted()) << name << ": the grid loads without waiting";
        end();
        // Lets the load finish after its presenter has ended; the grid arriving now has to be
        // closed again.
        clock.AdvanceFrames(10);
        EXPECT_TRUE(LiveGrids().empty()) << name;
        if (grids) {
            EXPECT_EQ(grids->ThumbListView(), nullptr) << name;
            EXPECT_EQ(CurrentMode(), Mode::Full) << name;
        }
    }
    FreshLayers();
    MakeGridPresenter(*list);
    Engine::Task<void> first = grids->OpenThumbList();
    Engine::Task<void> second = grids->OpenThumbList();
    // Both tasks have to complete, including the second, which opens no grid of its own.
    Run(std::move(first));
    Run(std::move(second));
    clock.AdvanceFrames(5);
    EXPECT_EQ(LiveGrids().size(), 1u);
}

class FavoriteGridTest : public GridPresenterFixture<FavoritePostThumbPresenter> {
protected:
    // The call that the test scripts, used both to hold the first page back and to let it go.
    static constexpr const char* FavoriteList = "/pb.PostService/GetFavoritePostList";
};

TEST_F(FavoriteGridTest, TheGridEmptiesTheListFirstAndExplainsOnlyOnceLoadedEmpty) {
    server->feeds().SetLimits(LocalServer::FeedLimits{10, 10});
    struct Case {
        const char* name;
        std::vector<std::string> favourites;
    };
    // Both rows start from the same three favourites on the server, so the list has three posts to
    // lose even in the row that ends empty.
    for (const Case& c : {Case{"three favourites", {"p5", "p1", "p3"}}, Case{"none", {}}}) {
        SCOPED_TRACE(c.name);
        auto& favourites = MakeFeed<Tamsine::Post::FavoritePostModel>();
        Await(favourites.Init());
        ASSERT_EQ(favourites.PostInfos().Count(), 3u) << "listed before the grid opens";
        // The server's favourites change after the model has loaded, so the model still lists the
        // old three until it asks again.
        for (const auto* id : {"p3", "p1", "p5"}) server->social().Unfavorite(self, id);
        for (const auto& id : c.favourites) server->social().Favorite(self, id);
        MakeGridPresenter(favourites);

        // The answer is queued before the grid opens and is kept back until Release, which holds
        // the presenter in its loading state for the checks below.
        server->rpcScript().Enqueue(FavoriteList, {grpc::StatusCode::OK, "", {}, {}, true});
        Run(grids->ChangeView());
        clock.AdvanceFrames(6);
        Grid* grid = OpenGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(favourites.PostInfos().Count(), 0u) << "emptied before the first page";
        EXPECT_TRUE(favourites.IsLoading().Value());
        EXPECT_TRUE(grid->IsEmptyShown());
        EXPECT_EQ(grid->emptyText->text(), "") << "blank while loading";

        server->rpcScript().Release(FavoriteList);
        // At most 100 frames, ending early once the loading flag falls. The frames after the loop
        // let the grid take up the new count.
        for (int i = 0; i < 100 && favourites.IsLoading().Value(); ++i) {
            clock.Advance();
            clock.PumpUntil([&] { return !favourites.IsLoading().Value(); }, 0.01);
        }
        clock.AdvanceFrames(6);
        EXPECT_EQ(IdsOfList(favourites).size(), c.favourites.size());
        EXPECT_EQ(Cells(*grid).size(), c.favourites.size());
        EXPECT_EQ(grid->IsEmptyShown(), c.favourites.empty());
        // The text is set in both rows. With three favourites the empty notice is hidden, so it is
        // not seen there.
        EXPECT_EQ(grid->emptyText->text(), FavoritePostThumbPresenter::EmptyText);
        // The presenter goes before the next round makes a new model and changes the server's
        // favourites.
        grids.reset();
        clock.AdvanceFrames(3);
        // Puts p3, p1 and p5 back in the order they were removed in, so that the next round's Init
        // finds three posts again.
        for (const auto& id : c.favourites) server->social().Unfavorite(self, id);
        for (const auto* id : {"p3", "p1", "p5"}) server->social().Favorite(self, id);
    }
}

// The grid the presenter opened, drawn headless and its title read back.
class PostThumbPresenterPictureTest : public PostThumbPresenterTest {
protected:
    void SetUp() override {
        // The skip returns before the base SetUp has run, so pictures stays empty and TearDown has
        // to leave the base alone too.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        PostThumbPresenterTest::SetUp();
        pictures.emplace();
        // Dark ink on a white header.
        previousPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("PostThumbPresenterPicture");
        const Engine::Color paper{1, 1, 1, 1}, ink{0.2f, 0.2f, 0.22f, 1};
        // The light and dark entries get the same colour, so the contrast does not depend on which
        // of them the header uses.
        for (const char* id : {"Header/BgLight", "Header/BgDark"}) palette->SetColor(id, paper);
        for (const char* id : {"Header/IconLight", "Header/TextLight", "Header/SubTextLight", "Header/IconDark",
                               "Header/TextDark", "Header/SubTextDark"})
            palette->SetColor(id, ink);
        Engine::ColorPaletteStore::SetActivePalette(palette);
    }
    void TearDown() override {
        // An empty value means that SetUp was skipped and there is nothing to undo.
        if (!pictures) return;
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
        pictures.reset();
        PostThumbPresenterTest::TearDown();
    }
    std::optional<ScreenText::NativeTextPictures> pictures;
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

TEST_F(PostThumbPresenterPictureTest, TheOpenedGridShowsItsHeaderTitle) {
    MakeOverNewArrivals(8);
    // Neither an index nor names are given, so no sort button stands beside the title that is to
    // be read.
    grids->SetupHeader(true, "新着コーデ", "", std::nullopt, {});
    Run(grids->ChangeView());
    // Long enough for the opening to come to rest, so that the title is not caught halfway.
    clock.AdvanceFrames(60);
    ASSERT_NE(OpenGrid(), nullptr);
    const auto file = ScreenText::NativeTextPictures::Shot("post_thumb_presenter_grid");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(ScreenText::Shows(file, {"新着コーデ"}));
}

}  // namespace
}  // namespace PostPresenterTesting
