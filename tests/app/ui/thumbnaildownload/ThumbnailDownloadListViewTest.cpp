/*
 * Drives the opened screen with taps, row changes and back keys, and checks that it reports what
 * the user asked for without acting on it. Selecting a row, closing the screen and starting a
 * download are left to whoever listens, so the tests play that part by changing the rows or
 * calling the view themselves. Cells are also followed through reuse, release and closing by
 * watching which picture loads are still running. Subscriptions made through the fixture need an
 * open screen, so OpenOver comes before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ThumbnailDownloadFixture.h"
#include "app/post/rendering/CanvasCaptureCreator.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/profile/ProfilePostFilterItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace ThumbnailDownloadTesting {
namespace {

using FilterType = pb::GetPostListRequest_FilterType;

class ThumbnailDownloadListViewTest : public ThumbnailDownloadFixture {
protected:
    // Clears the guard shared by the buttons first, so that taps made without moving the clock all
    // get through.
    void TapCell(ThumbnailDownloadListItem& item) {
        // Taps of the test are far apart: no double-tap guard in between.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(item.selectButton.Get());
    }
    // Records the row indices the screen reports in `selected`.
    void Selections() {
        // Needs the view, so call it after OpenOver. The fixture ends the subscription before it
        // takes the layers down.
        subscriptions.Add(view->SelectItemObservable().Subscribe([this](std::int32_t index) { selected.push_back(index); }));
    }
    std::vector<std::int32_t> selected;
};

TEST_F(ThumbnailDownloadListViewTest, TheCounterColoursOnlyTheNumberFromTheMaximumOn) {
    ASSERT_NE(OpenOver(), nullptr);
    // Built from the fixture's constant, so the expected markup follows the palette's accent
    // colour.
    const std::string caution = std::string("<color=#") + Caution + ">";
    struct Case {
        std::int32_t count, maxCount;
        std::string shown;
    };
    // The colour starts when the count reaches the maximum: 99/100 is plain, while 100/100 and
    // 101/100 wrap the number before the slash and nothing else. The pairs 4/5 and 5/5 show that
    // the limit is the one passed in and not a fixed 100.
    for (const Case& c : {Case{0, 100, "コーデ選択  0/100"}, Case{99, 100, "コーデ選択  99/100"},
                          Case{100, 100, "コーデ選択  " + caution + "100</color>/100"},
                          Case{101, 100, "コーデ選択  " + caution + "101</color>/100"},
                          Case{5, 5, "コーデ選択  " + caution + "5</color>/5"}, Case{4, 5, "コーデ選択  4/5"}}) {
        view->UpdateSelectedCount(c.count, c.maxCount);
        EXPECT_EQ(view->countText->text(), c.shown) << c.count << "/" << c.maxCount;
    }
}

TEST_F(ThumbnailDownloadListViewTest, EachCellLoadsItsPostsFirstPictureAndMarksPostsWithSeveral) {
    rows = {Row("one", 1), Row("two", 2), Row("five", 5)};
    ASSERT_NE(OpenOver(), nullptr);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    // The prefab the cells are made from must stay hidden, or it would appear as one more cell.
    EXPECT_FALSE(view->listItemPrefab->gameObject()->activeSelf());
    const std::vector<std::pair<std::string, bool>> expected{{"one", false}, {"two", true}, {"five", true}};
    for (const auto& [index, item] : cells) {
        // The element index is also the row's index, so it picks the expected id and icon state.
        const auto& [id, several] = expected.at(static_cast<std::size_t>(index));
        EXPECT_EQ(item->CurrentPostId(), id);
        EXPECT_EQ(item->multiIconImage->gameObject()->activeSelf(), several) << id;
        // One load for the first picture and none for the second, even for posts that have
        // several.
        EXPECT_EQ(Running("url/" + id + "/0"), 1) << id;
        EXPECT_EQ(Running("url/" + id + "/1"), 0) << id;
    }
}

TEST_F(ThumbnailDownloadListViewTest, ARowWithoutAFirstPictureAddressStaysLoadingAndStillReportsTaps) {
    rows = {Row("nourl", 2, First::NoUrl), Row("null", 2, First::Null), Row("none", 0, First::None)};
    ASSERT_NE(OpenOver(), nullptr);
    Selections();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    for (const auto& [index, item] : cells) {
        // No address means no load that could finish, so the picture keeps its loading look, with
        // the child that draws it.
        EXPECT_TRUE(item->thumbnailImage->IsLoadingTexture()) << index;
        EXPECT_NE(item->thumbnailImage->LoadingChild(), nullptr) << index;
        TapCell(*item);
    }
    // The second picture of a row is never the cell's.
    EXPECT_EQ(Running("url/nourl/1"), 0);
    EXPECT_EQ(Running("url/null/1"), 0);
    // Reporting a tap does not depend on the picture; the index alone is sent, in the order the
    // cells were tapped.
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(ThumbnailDownloadListViewTest, TheToggleFollowsTheRowAndATapOnlyAsks) {
    MakeRows(3);
    // Set before the screen opens, so the cell has to pick up the row's present state when it
    // binds and not just later changes.
    rows[1]->SetIsSelected(true);
    ASSERT_NE(OpenOver(), nullptr);
    Selections();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(cells.at(0)->selectToggle->isOn());
    EXPECT_TRUE(cells.at(1)->selectToggle->isOn());

    int toggleEvents = 0;
    // Listens on the toggle itself, to tell a value written by the cell from one that raises the
    // toggle's event.
    cells.at(0)->selectToggle->onValueChanged().AddListener([&](bool) { ++toggleEvents; });
    TapCell(*cells.at(0));
    EXPECT_EQ(selected, (std::vector<std::int32_t>{0}));
    // Only the presenter selects.
    EXPECT_FALSE(rows[0]->IsSelected().Value());
    EXPECT_FALSE(cells.at(0)->selectToggle->isOn());

    // Now the test acts as the presenter: changing the row moves the toggle at once, without a
    // clock step.
    rows[0]->SetIsSelected(true);
    EXPECT_TRUE(cells.at(0)->selectToggle->isOn());
    rows[1]->SetIsSelected(false);
    EXPECT_FALSE(cells.at(1)->selectToggle->isOn());
    // Following the row raises none of the toggle's own events.
    EXPECT_EQ(toggleEvents, 0);
}

TEST_F(ThumbnailDownloadListViewTest, AReusedCellLeavesTheEarlierRowsPictureSelectionAndTaps) {
    MakeRows(4);
    ASSERT_NE(OpenOver(), nullptr);
    Selections();
    ThumbnailDownloadListItem* item = Cells().at(0);
    ASSERT_TRUE(item->UpdateData(3));
    EXPECT_EQ(item->CurrentPostId(), "p3");
    EXPECT_EQ(Running("url/p0/0"), 0);
    // Cell 3 has been loading row 3 since the screen opened and the reused cell 0 now loads it
    // too, which makes 2. Row 0's load was cancelled by the switch.
    EXPECT_EQ(Running("url/p3/0"), 2);

    // The earlier row's selection no longer moves this cell.
    rows[0]->SetIsSelected(true);
    EXPECT_FALSE(item->selectToggle->isOn());
    rows[3]->SetIsSelected(true);
    EXPECT_TRUE(item->selectToggle->isOn());
    TapCell(*item);
    // The tap gives the new index 3 once and no 0, so the earlier row's tap subscription is gone.
    EXPECT_EQ(selected, (std::vector<std::int32_t>{3}));
    // False even though the cell shows row 3, so a comparison by index does not let the grid skip
    // an update.
    EXPECT_FALSE(item->DataEquals(3));

    // A row the getter does not have hides the cell and ends the earlier one.
    EXPECT_FALSE(item->UpdateData(9));
    // Down from 2 to 1: the reused cell gave its load up, and cell 3 keeps its own.
    EXPECT_EQ(Running("url/p3/0"), 1);
    rows[3]->SetIsSelected(false);
    // The row was just deselected, so a toggle that is still on proves that the cell no longer
    // listens to it.
    EXPECT_TRUE(item->selectToggle->isOn());
}

TEST_F(ThumbnailDownloadListViewTest, ReleaseAndDestructionEndTheRowsLoadAndSubscriptions) {
    MakeRows(3);
    ASSERT_NE(OpenOver(), nullptr);
    ThumbnailDownloadListItem* item = Cells().at(1);
    item->Release();
    EXPECT_EQ(Running("url/p1/0"), 0);
    rows[1]->SetIsSelected(true);
    // The released cell keeps its last look and ignores the row's change.
    EXPECT_FALSE(item->selectToggle->isOn());
    // Released a second time, since a cell may be released again after it has already let go of
    // its row.
    item->Release();

    EXPECT_EQ(Running("url/p0/0"), 1);
    // Row 1's load ended with the release above, so the loads of rows 0 and 2 are the ones the
    // closing screen still has to cancel.
    view->Dispose();
    clock.AdvanceFrames(2);
    EXPECT_EQ(Running("url/p0/0"), 0);
    EXPECT_EQ(Running("url/p2/0"), 0);
    // Rows outliving the screen are safe to change.
    for (const auto& row : rows) row->SetIsSelected(!row->IsSelected().Value());
}

TEST_F(ThumbnailDownloadListViewTest, UpdateCountRebuildsEveryShownCellFromTheRowsAsTheyAreNow) {
    MakeRows(4);
    ASSERT_NE(OpenOver(), nullptr);
    std::reverse(rows.begin(), rows.end());
    // The count is the same as before and only the order of the rows has changed, so the cells
    // must be rebuilt even when the number stays at 4.
    view->UpdateCount(4);
    Settle();
    std::vector<std::string> shown;
    for (const auto& [index, item] : Cells()) shown.push_back(item->CurrentPostId());
    EXPECT_EQ(shown, (std::vector<std::string>{"p3", "p2", "p1", "p0"}));

    // Negative counts are treated as 0, down to INT_MIN. The final 3 shows that the list fills
    // again after it has been empty.
    for (std::int32_t count : {2, 0, -5, INT_MIN, 3}) {
        view->UpdateCount(count);
        Settle();
        EXPECT_EQ(Cells().size(), static_cast<std::size_t>(std::max(count, 0))) << count;
    }
}

TEST_F(ThumbnailDownloadListViewTest, BackKeyAndHeaderBackOnlyAsk) {
    MakeRows(1);
    ASSERT_NE(OpenOver(), nullptr);
    clock.AdvanceSeconds(0.5);
    int backs = 0;
    subscriptions.Add(view->BackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }));
    EXPECT_TRUE(view->header->backButton->gameObject()->activeSelf());
    EXPECT_FALSE(view->header->sortButton->gameObject()->activeSelf());
    UiKitTest::Click(view->header->backButton.Get());
    clock.AdvanceFrames(5);
    layers->OnBack();
    clock.AdvanceFrames(10);
    // One from the header's button and one from the back key: both ways feed the same stream, and
    // neither closes the screen by itself.
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(view->Closed());
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
}

// The presenter closes the screen from inside the back stream when nothing is selected.
TEST_F(ThumbnailDownloadListViewTest, ABackWhoseListenerClosesTheScreenClosesItOnce) {
    MakeRows(2);
    for (bool byKey : {true, false})
        for (bool force : {true, false}) {
            // A new screen for each of the four combinations, over the same two rows.
            ASSERT_NE(OpenOver(), nullptr);
            clock.AdvanceSeconds(0.5);
            // The callback below holds this pass's screen in its own variable, as the fixture's
            // pointer moves on with the next opening.
            ThumbnailDownloadListView* screen = view;
            int backs = 0, closings = 0;
            Engine::CompositeDisposable watch;
            watch.Add(screen->BackObservable().Subscribe([&](Engine::Rx::Unit) {
                ++backs;
                screen->Close(force);
            }));
            // Only the start of a closing is counted, so a Close that ran twice from inside the
            // stream would show as 2.
            watch.Add(screen->ClosingObservable().Subscribe([&](bool starting) { closings += starting ? 1 : 0; }));
            if (byKey)
                EXPECT_TRUE(layers->OnBack());
            else
                UiKitTest::Click(screen->header->backButton.Get());
            clock.AdvanceFrames(10);
            EXPECT_EQ(backs, 1) << byKey << force;
            EXPECT_EQ(closings, 1) << byKey << force;
            // A forced close may already have destroyed the view, so it is asked whether it is
            // closed only while it is alive.
            EXPECT_TRUE(!screen->IsAlive() || screen->Closed()) << byKey << force;
            // Nothing of it is left for the next back key, and its cells' loads have ended.
            EXPECT_FALSE(layers->OnBack()) << byKey << force;
            // The list of loads is not emptied between passes, so a 0 here also covers the screens
            // closed in earlier passes.
            EXPECT_EQ(Running("url/p0/0"), 0) << byKey << force;
            // The callbacks refer to this pass's locals, so they end before those do.
            watch.Dispose();
        }
}

TEST_F(ThumbnailDownloadListViewTest, TheSortAndDownloadButtonsReportTheirClicksAndShowTheirState) {
    ASSERT_NE(OpenOver(), nullptr);
    int sorts = 0, downloads = 0;
    subscriptions.Add(view->SortButtonObs().Subscribe([&](Engine::Rx::Unit) { ++sorts; }));
    subscriptions.Add(view->DownloadButtonObs().Subscribe([&](Engine::Rx::Unit) { ++downloads; }));
    EXPECT_TRUE(view->sortButton->gameObject()->activeSelf());
    UiKitTest::Click(view->sortButton.Get());
    // The first click set the shared guard; without clearing it the second click could be taken
    // for a double tap.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(view->downloadButton.Get());
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(downloads, 1);

    // The repeated false checks that setting the same direction twice does not flip the arrows,
    // and one of the two icons is shown at any step.
    for (bool up : {true, false, false, true}) {
        view->SetArrowUp(up);
        EXPECT_EQ(view->upArrowIcon->gameObject()->activeSelf(), up);
        EXPECT_EQ(view->downArrowIcon->gameObject()->activeSelf(), !up);
    }
    for (bool active : {false, true, false}) {
        view->SetActiveDownLoadButton(active);
        EXPECT_EQ(view->downloadButton->interactable(), active);
    }
}

TEST_F(ThumbnailDownloadListViewTest, TheFilterTogglesOfferAllSoloMixAndMashUpAndReportTheChosenOne) {
    // Opened on a filter that is not the first toggle, so the starting choice must come from
    // Setup.
    ASSERT_NE(OpenOver(pb::GetPostListRequest_FilterType_MIX), nullptr);
    Tamsine::UI::Profile::ProfilePostFilterItem& filters = *view->postFilterItem;
    std::vector<FilterType> offered;
    for (const auto& entry : filters.toggles) offered.push_back(entry.postType);
    // The order matters as well, because the taps below pick toggles by position: 0 is all, 1
    // solo, 2 mix and 3 mash-up.
    EXPECT_EQ(offered, (std::vector<FilterType>{pb::GetPostListRequest_FilterType_ALL, pb::GetPostListRequest_FilterType_SOLO,
                                                pb::GetPostListRequest_FilterType_MIX,
                                                pb::GetPostListRequest_FilterType_MASH_UP}));
    // Compares each toggle with whether it carries the type, so a second toggle left on fails just
    // like the right one being off.
    auto onOnly = [&](FilterType type) {
        for (const auto& entry : filters.toggles)
            if (entry.toggle->isOn() != (entry.postType == type)) return false;
        return true;
    };
    EXPECT_EQ(view->PostTypeRp().Value(), pb::GetPostListRequest_FilterType_MIX);
    EXPECT_TRUE(onOnly(pb::GetPostListRequest_FilterType_MIX));

    std::vector<FilterType> reported;
    // The property hands its current value to a new subscriber, so the first one, MIX, is skipped
    // and the list holds only later choices.
    subscriptions.Add(view->PostTypeRp().Skip(1).Subscribe([&](FilterType type) { reported.push_back(type); }));
    auto tap = [&](std::size_t index) {
        // Time passes before each click, so two taps on the same toggle are not taken for one
        // double tap.
        clock.AdvanceSeconds(0.3);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        filters.toggles.at(index).toggle->OnPointerClick(data);
    };
    tap(3);
    EXPECT_TRUE(onOnly(pb::GetPostListRequest_FilterType_MASH_UP));
    // The chosen one tapped again stays chosen and reports nothing.
    tap(3);
    EXPECT_TRUE(onOnly(pb::GetPostListRequest_FilterType_MASH_UP));
    tap(1);
    tap(0);
    EXPECT_TRUE(onOnly(pb::GetPostListRequest_FilterType_ALL));
    // Four taps, on 3, 3, 1 and 0, leave three reports, since the repeated one changed nothing.
    EXPECT_EQ(reported, (std::vector<FilterType>{pb::GetPostListRequest_FilterType_MASH_UP,
                                                 pb::GetPostListRequest_FilterType_SOLO, pb::GetPostListRequest_FilterType_ALL}));

    // A filter no toggle carries changes nothing.
    filters.SelectToggle(pb::GetPostListRequest_FilterType_LOG);
    EXPECT_EQ(view->PostTypeRp().Value(), pb::GetPostListRequest_FilterType_ALL);
    EXPECT_TRUE(onOnly(pb::GetPostListRequest_FilterType_ALL));
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(ThumbnailDownloadListViewTest, TheWatermarkAndTheRentalLabelAreMadeOnceUnderTheFirstParent) {
    ASSERT_NE(OpenOver(), nullptr);
    // Read before the watermark exists, and compared again afterwards: the size must not depend on
    // whether it has been made.
    const Engine::Vector2 size = view->WatermarkSize();
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
    // The canvas takes whole pixels, so any fraction of the size is dropped.
    Tamsine::CanvasCapture::CanvasCaptureCreator footer(Engine::Vector2Int(static_cast<int>(size.x), static_cast<int>(size.y)));
    Tamsine::CanvasCapture::CanvasCaptureCreator header(Engine::Vector2Int(static_cast<int>(size.x), static_cast<int>(size.y)));

    Tamsine::UI::PostSharingWatermark* watermark = view->SetupWatermark(footer.CanvasRoot());
    ASSERT_NE(watermark, nullptr);
    // A second call with another root returns the same object, and the next check shows that it
    // was not moved there.
    EXPECT_EQ(view->SetupWatermark(header.CanvasRoot()), watermark);
    EXPECT_EQ(watermark->transform()->parent(), footer.CanvasRoot());
    EXPECT_EQ(view->WatermarkSize(), size);

    // The roots are used in the opposite order here, so the label must remember its own first
    // parent and not share the watermark's.
    Engine::GameObject* tag = view->SetupRentalPostTag(header.CanvasRoot());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(view->SetupRentalPostTag(footer.CanvasRoot()), tag);
    EXPECT_EQ(tag->transform()->parent(), header.CanvasRoot());
    header.Dispose();
    footer.Dispose();
}

}  // namespace
}  // namespace ThumbnailDownloadTesting
