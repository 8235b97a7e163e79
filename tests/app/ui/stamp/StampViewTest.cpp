// The picker screen: its tabs and backgrounds, picks with and without the confirmation step,
// closing, and each tab list's search field, past words, paging signals and displays.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/stamp/GifItemGroup.h"
#include "app/ui/stamp/SearchHistoryItem.h"
#include "app/ui/stamp/StampViewTab.h"
#include "app/ui/stamp/StickerItemGroup.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/utility/graphics/RectTransformUtil.h"
#include "engine/input/AppLifecycle.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"
#include "framework/input/DefaultEditText.h"
#include "framework/input/DefaultEditTextComponent.h"
#include "framework/input/NativeEditText.h"
#include "tests/app/ui/stamp/StampUiFixture.h"

namespace StampUiTesting {
namespace {

using Brivel::AsyncScrollListView::AsyncScrollListView;
using Tamsine::UI::StampView::GifImage;
using Tamsine::UI::StampView::GifItemGroup;
using Tamsine::UI::StampView::SearchHistoryItem;
using Tamsine::UI::StampView::StickerItemGroup;
using Tamsine::UI::StampView::TabType;

// Tests open a picker, subscribe through Watch or WatchList, drive it by taps or raised field
// events, and compare the recorded vectors. Whole vectors are compared where a duplicate or extra
// report must fail the test.
class StampViewTest : public StampUiFixture {
protected:
    // Records what the picker reports.
    void Watch(StampView* view) {
        subscriptions.Add(view->SelectedGifObs().Subscribe([this](const std::string& url) { picked.push_back(url); }));
        // A full closing is recorded as true when it starts and false when it ends, so an empty
        // vector means the picker never began to close.
        subscriptions.Add(view->ClosingObservable().Subscribe([this](bool closing) { closings.push_back(closing); }));
    }
    void WatchList(StampScrollView* list) {
        subscriptions.Add(list->SearchObs().Subscribe([this](const std::string& word) { searches.push_back(word); }));
    }
    // Binds one sticker row and taps its first item.
    void PickFirstSticker(StampView* view, RowCollection& rows, const std::string& url) {
        // The rows come in by reference because the list keeps following the bound collection, so
        // it has to belong to the caller and outlive this helper.
        rows.Add(Stickers(1, {url}));
        view->StickerList()->ReloadData(rows);
        // Cells are made as frames pass, so CellsOf would find none straight after ReloadData.
        clock.AdvanceFrames(2);
        auto cells = CellsOf<StickerItemGroup>(view->StickerList()->ScrollListView());
        ASSERT_EQ(cells.size(), 1u);
        Tap(cells[0]->stickerItems.at(0)->button.Get());
    }
    static bool FieldShown(StampScrollView* list) {
        // The answer is false as well when the field has another implementation or its component
        // does not exist yet, so a test for hiding should first see it shown.
        auto* fallback = dynamic_cast<Brivel::Input::DefaultEditText*>(&list->InputField()->Implementation());
        return fallback && fallback->Component() && fallback->Component()->input->gameObject()->activeSelf();
    }

    // Runs before the vectors are destroyed and before the base fixture disposes the layers, so a
    // closing report sent during teardown cannot write into a vector that is gone.
    ~StampViewTest() override { subscriptions.Dispose(); }

    Engine::CompositeDisposable subscriptions;
    std::vector<std::string> picked;
    std::vector<bool> closings;
    std::vector<std::string> searches;
};

TEST_F(StampViewTest, OpensOnTheStickerTabAndTheTabButtonsSwitchTheLists) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->headerRoot.Get()));
    EXPECT_TRUE(Shown(view->normalBg.Get()));
    EXPECT_FALSE(Shown(view->shortBg.Get()));
    EXPECT_FALSE(Shown(view->ConfirmAreaRoot()));
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Sticker);
    EXPECT_TRUE(view->StickerTab()->isOn());
    EXPECT_FALSE(view->GifTab()->isOn());
    EXPECT_TRUE(view->StickerList()->gameObject()->activeSelf());
    EXPECT_FALSE(view->GifList()->gameObject()->activeSelf());

    // Tap releases the app-wide button lock first, so this tap and the one back to stickers both
    // count although no time passes between them.
    Tap(view->GifTab()->Button());
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Gif);
    EXPECT_TRUE(view->GifTab()->isOn());
    EXPECT_FALSE(view->StickerTab()->isOn());
    EXPECT_TRUE(view->GifList()->gameObject()->activeSelf());
    EXPECT_FALSE(view->StickerList()->gameObject()->activeSelf());

    Tap(view->StickerTab()->Button());
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Sticker);
    EXPECT_TRUE(view->StickerList()->gameObject()->activeSelf());
}

// The first type in the list becomes the current tab, and the header with the normal background
// needs both tabs. With one tab the short background takes their place.
TEST_F(StampViewTest, ActiveTabsChooseTheHeaderTheBackgroundAndTheFirstTab) {
    struct Case {
        const char* name;
        std::vector<TabType> types;
        bool stickerTab, gifTab, header, shortBg;
        TabType current;
    };
    // The first case names Gif before Sticker on purpose: the picker opens on stickers, so ending
    // on Gif proves that the order of the list decides.
    const Case cases[] = {
        {"both", {TabType::Gif, TabType::Sticker}, true, true, true, false, TabType::Gif},
        {"gif only", {TabType::Gif}, false, true, false, true, TabType::Gif},
        {"sticker only", {TabType::Sticker}, true, false, false, true, TabType::Sticker},
    };
    for (const Case& c : cases) {
        StampView* view = OpenPicker();
        ASSERT_NE(view, nullptr) << c.name;
        view->SetActiveTabs(c.types);
        EXPECT_EQ(Shown(view->StickerTab()->gameObject()), c.stickerTab) << c.name;
        EXPECT_EQ(Shown(view->GifTab()->gameObject()), c.gifTab) << c.name;
        EXPECT_EQ(Shown(view->headerRoot.Get()), c.header) << c.name;
        EXPECT_EQ(Shown(view->normalBg.Get()), c.header) << c.name;
        EXPECT_EQ(Shown(view->shortBg.Get()), c.shortBg) << c.name;
        EXPECT_EQ(view->CurrentTabTypeRp().Value(), c.current) << c.name;
        // Every case starts from a newly opened picker, so this one is disposed and given two
        // frames to go before the next is added to the same layer.
        view->Dispose();
        clock.AdvanceFrames(2);
    }
}

TEST_F(StampViewTest, NoActiveTabsChangeNothingAndAHiddenOrUnknownTabCannotBeSelected) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    // An empty list is ignored rather than hiding both tabs, so the header and tabs stay as they
    // were at opening.
    view->SetActiveTabs({});
    EXPECT_TRUE(Shown(view->headerRoot.Get()));
    EXPECT_TRUE(Shown(view->GifTab()->gameObject()));

    view->SetActiveTabs({TabType::Sticker});
    view->SetSelectTab(TabType::Gif);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Sticker);
    // 7 is neither of the two tab types, so the selection must stay put just as it does for a
    // hidden tab.
    view->SetSelectTab(static_cast<TabType>(7));
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Sticker);

    // Sticker comes first here, so the change to Gif below can come only from SetSelectTab.
    view->SetActiveTabs({TabType::Sticker, TabType::Gif});
    view->SetSelectTab(TabType::Gif);
    EXPECT_EQ(view->CurrentTabTypeRp().Value(), TabType::Gif);
    EXPECT_TRUE(view->GifList()->gameObject()->activeSelf());
}

TEST_F(StampViewTest, APickWithoutConfirmationEmitsItsAddressAndClosesThePicker) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Watch(view);
    RowCollection rows;
    PickFirstSticker(view, rows, GifUrl("s1"));
    EXPECT_EQ(picked, std::vector<std::string>{GifUrl("s1")});
    // Closing takes several frames. The address is already out before them, while the end of
    // closing and the empty layer slot can be checked only after.
    clock.AdvanceFrames(30);
    EXPECT_EQ(closings, (std::vector<bool>{true, false}));
    EXPECT_EQ(layers->GetFirst<StampView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::StampView), nullptr);
}

TEST_F(StampViewTest, APickDuringClosingIsDroppedAndACallerMayDisposeThePickerInsideItsHandler) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Watch(view);
    // Disposes the picker while it is still delivering the pick, so the code that emits must not
    // depend on the view staying open after its subscribers return.
    subscriptions.Add(view->SelectedGifObs().Subscribe([view](const std::string&) { view->Dispose(); }));
    RowCollection rows;
    PickFirstSticker(view, rows, GifUrl("s1"));
    // No frame has passed since the first pick, so the cells still exist and can be tapped. The
    // tap, the confirmation opened directly and its button are three further ways to pick, and
    // none may add to the single recorded address.
    auto cells = CellsOf<StickerItemGroup>(view->StickerList()->ScrollListView());
    ASSERT_EQ(cells.size(), 1u);
    Tap(cells[0]->stickerItems.at(0)->button.Get());
    view->OpenGifConfirm(GifUrl("s2"));
    Tap(view->ConfirmStampButton());
    clock.AdvanceFrames(30);
    EXPECT_EQ(picked, std::vector<std::string>{GifUrl("s1")});
    EXPECT_EQ(layers->GetFirst<StampView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::StampView), nullptr);
}

TEST_F(StampViewTest, WithConfirmationAPickShowsTheItemLargeAndOnlyTheConfirmButtonEmitsOnce) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Watch(view);
    // Set before the pick, since it decides whether a tapped item is emitted at once or opened in
    // the confirmation area.
    view->IsShowConfirm = true;
    RowCollection rows;
    // The address carries is_verified=true, which is what makes the official mark appear on the
    // large picture.
    PickFirstSticker(view, rows, GifUrl("s1", true));
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(Shown(view->ConfirmAreaRoot()));
    EXPECT_FALSE(Shown(view->mainRoot.Get()));
    // The confirmation shows the full file with its verified mark.
    EXPECT_EQ(gifs.requests.back(), GifUrl("s1", true));
    Engine::GameObject* mark = view->ConfirmGifImage()->animatedImage->officialMark();
    EXPECT_TRUE(Shown(mark));

    // The close button leaves the confirmation without emitting, and keeps the picker.
    Tap(view->LayerCloseButton());
    EXPECT_FALSE(Shown(view->ConfirmAreaRoot()));
    EXPECT_TRUE(Shown(view->mainRoot.Get()));
    // Gives a closing that had started by mistake time to report itself, so the empty vector below
    // means something.
    clock.AdvanceFrames(10);
    EXPECT_TRUE(closings.empty());

    view->OpenGifConfirm(GifUrl("s2"));
    Tap(view->ConfirmCloseButton());
    EXPECT_TRUE(Shown(view->mainRoot.Get()));
    // A confirmation left behind confirms nothing.
    Tap(view->ConfirmStampButton());
    EXPECT_TRUE(picked.empty());

    view->OpenGifConfirm(GifUrl("s3"));
    Tap(view->ConfirmStampButton());
    // Tap has released the button lock again, so this second press reaches the picker, and the
    // picker itself must drop it. Without that, s3 would be recorded twice.
    Tap(view->ConfirmStampButton());
    EXPECT_EQ(picked, std::vector<std::string>{GifUrl("s3")});
    clock.AdvanceFrames(30);
    EXPECT_EQ(closings, (std::vector<bool>{true, false}));
}

TEST_F(StampViewTest, TheCloseButtonClosesFromTheListsAndClosingHidesBothSearchFields) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Watch(view);
    // Confirms that the field can be read as shown, so the false after the tap means it was hidden
    // and not that it was missing.
    EXPECT_TRUE(FieldShown(view->StickerList()));
    Tap(view->LayerCloseButton());
    // Checked before any frame passes: the fields go at the start of closing, not when it ends.
    EXPECT_FALSE(FieldShown(view->StickerList()));
    EXPECT_FALSE(FieldShown(view->GifList()));
    clock.AdvanceFrames(30);
    EXPECT_EQ(closings, (std::vector<bool>{true, false}));
    EXPECT_TRUE(picked.empty());
}

TEST_F(StampViewTest, TheKeyboardSwapsInThePastWordsAndEveryClosingSearchesTheFieldsText) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->StickerList();
    WatchList(list);
    EXPECT_FALSE(list->IsShowingSearchHistory());
    EXPECT_TRUE(list->ScrollListView()->gameObject()->activeSelf());

    Brivel::Input::NativeEditText* field = list->InputField();
    // The event is raised on the field itself, so the list's own subscriptions do the swap, as
    // they would for a real keyboard.
    field->onKeyboardOpen().Invoke("");
    EXPECT_TRUE(list->IsShowingSearchHistory());
    EXPECT_FALSE(list->ScrollListView()->gameObject()->activeSelf());
    // The text carried by the closing event is the word that gets searched. The field's own text
    // was never set in this test.
    field->onKeyboardClosed().Invoke("ねこ");
    EXPECT_FALSE(list->IsShowingSearchHistory());
    EXPECT_TRUE(list->ScrollListView()->gameObject()->activeSelf());
    // An unchanged word is reported again; the presenter decides.
    field->onKeyboardClosed().Invoke("ねこ");
    EXPECT_EQ(searches, (std::vector<std::string>{"ねこ", "ねこ"}));

    field->SetText("いぬ");
    // Clearing is a search too: it empties the field and reports an empty word, so a subscriber
    // has to expect one.
    Tap(list->ClearButton());
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(searches.back(), "");
}

TEST_F(StampViewTest, APastWordFillsTheFieldSearchesItAndBringsTheResultsBack) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->GifList();
    // The GIF list starts inactive, and being disabled also ends the history display, so the tab
    // is made current before the history is opened.
    Tap(view->GifTab()->Button());
    WatchList(list);
    RowCollection words;
    words.Add(Word(1, "うさぎ"));
    words.Add(Word(2, "くま"));
    list->ReloadSearchHistoryData(words);
    list->InputField()->onKeyboardOpen().Invoke("");
    // Two frames let the history list build its cells for the two words.
    clock.AdvanceFrames(2);
    auto cells = CellsOf<SearchHistoryItem>(list->SearchHistoryView());
    ASSERT_EQ(cells.size(), 2u);
    // Taps the second word, so a cell that always reported the first one would fail here.
    Tap(cells[1]->button.Get());
    EXPECT_EQ(list->InputField()->Text(), "くま");
    // Exactly one entry: filling the field and leaving the history must not report the word a
    // second time.
    EXPECT_EQ(searches, std::vector<std::string>{"くま"});
    EXPECT_FALSE(list->IsShowingSearchHistory());
}

TEST_F(StampViewTest, LosingFocusOrTheListBeingDisabledShowsTheResultsAgain) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->StickerList();
    list->ShowSearchHistory(true);
    Engine::AppLifecycle::SetFocus(false);
    // The focus change is acted on by the next frame, not inside SetFocus.
    clock.Advance();
    EXPECT_FALSE(list->IsShowingSearchHistory());
    // Focus is application-wide state, so it is given back before the second half and for whatever
    // runs next.
    Engine::AppLifecycle::SetFocus(true);
    clock.Advance();

    list->ShowSearchHistory(true);
    // Switching tabs deactivates the sticker list, and a list that is disabled drops its history
    // display, so it comes back showing results.
    Tap(view->GifTab()->Button());
    EXPECT_FALSE(list->IsShowingSearchHistory());
}

TEST_F(StampViewTest, TheHistoryListFitsAboveTheKeyboardAndTheSafeAreasBottom) {
    // The 34 is the safe area's bottom inset, which each expected height below subtracts. It is
    // set before opening so that the picker is laid out with it.
    Tamsine::AbstractSubLayer::SetStaticMethod(nullptr, Brivel::UI::SafeAreaSize(0, 34, 0, 0));
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->StickerList();
    Engine::RectTransform* rect = list->searchHistoryListRect.Get();
    ASSERT_NE(rect, nullptr);
    // The list's top edge stays fixed while its height changes, so it is read once. The expected
    // height is the screen's 1334 less this top, the keyboard and the inset: a top of 200 with a
    // keyboard of 400 would leave 700.
    const float top = Tamsine::RectTransformUtil::GetScreenRect(*rect).y();

    list->AdjustSearchHistoryListRect(400);
    EXPECT_NEAR(rect->rect().height(), 1334 - top - 400 - 34, 0.5f);
    EXPECT_EQ(list->CurrentKeyboardHeight(), 400);

    // The same height again leaves the list alone.
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 123);
    // 123 is a marker no calculation here would give. It survives because a repeated height is not
    // laid out again, which shows that a size changed from outside stays until the keyboard's
    // height really changes.
    list->AdjustSearchHistoryListRect(400);
    EXPECT_NEAR(rect->rect().height(), 123, 0.01f);

    // Reported through the field, as the keyboard does.
    list->InputField()->onKeyboardHeightChanged().Invoke(500);
    EXPECT_NEAR(rect->rect().height(), 1334 - top - 500 - 34, 0.5f);
    // A keyboard taller than the screen leaves an empty list.
    list->AdjustSearchHistoryListRect(5000);
    // 1334 less 5000 is far below zero, so the height is held at zero instead of going negative.
    EXPECT_EQ(rect->rect().height(), 0);
    // A negative report counts as no keyboard, the extremes included.
    list->AdjustSearchHistoryListRect(std::numeric_limits<int>::min());
    // Counted as a height of zero, so just the top and the inset are taken off. The smallest int
    // has no positive counterpart in int, so flipping its sign would not work.
    EXPECT_NEAR(rect->rect().height(), 1334 - top - 34, 0.5f);
    // Adding the inset of 34 to this value in int arithmetic would overflow, yet the result must
    // still be an empty list.
    list->AdjustSearchHistoryListRect(std::numeric_limits<int>::max());
    EXPECT_EQ(rect->rect().height(), 0);
}

TEST_F(StampViewTest, PagingSignalsFollowTheLastVisibleRow) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->StickerList();
    int moreLoads = 0;
    std::vector<int> firstRows;
    subscriptions.Add(list->MoreLoadObs().Subscribe([&](Engine::Rx::Unit) { ++moreLoads; }));
    subscriptions.Add(list->DisplayIndexObs().Subscribe([&](int first) { firstRows.push_back(first); }));

    RowCollection rows;
    rows.Add(Label(1, "トレンド"));
    // With the label at index 0 the sticker rows take indices 1 to 30 and ids 2 to 31, so no two
    // rows share an id and the list is far longer than the screen.
    for (std::uint64_t i = 0; i < 30; ++i) rows.Add(Stickers(2 + i, {GifUrl("s" + std::to_string(i))}));
    list->ReloadData(rows);
    clock.AdvanceFrames(2);
    EXPECT_FALSE(list->IsScrollBottom());
    EXPECT_EQ(moreLoads, 0);
    ASSERT_FALSE(firstRows.empty());
    // The reported number is the index of the first visible row, which is the label until the list
    // scrolls.
    EXPECT_EQ(firstRows.back(), 0);

    // 30 is the index of the last of the 31 rows, so this brings the end of the list into view.
    list->ScrollTo(30);
    clock.AdvanceFrames(2);
    EXPECT_TRUE(list->IsScrollBottom());
    // At least one, not exactly one: the signal may come again while the last row stays in view,
    // so a subscriber should not count on a single call.
    EXPECT_GE(moreLoads, 1);
    EXPECT_GT(firstRows.back(), 0);

    RowCollection few;
    few.Add(Stickers(100, {GifUrl("a")}));
    list->ReloadData(few);
    clock.AdvanceFrames(2);
    // One row fits on the screen, so the list is at its bottom without any scrolling.
    EXPECT_TRUE(list->IsScrollBottom());
}

TEST_F(StampViewTest, TheEmptyDisplayShowsWhileNoRowHoldsItemsAndLoadingLastsItsScope) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->GifList();
    // Before any rows are bound the empty display stays hidden, so a picker still waiting for its
    // first result does not claim there is none.
    EXPECT_FALSE(Shown(list->noneObject.Get()));
    RowCollection rows;
    rows.Add(Label(1, "検索"));
    list->ReloadData(rows);
    EXPECT_TRUE(Shown(list->noneObject.Get()));
    // Added straight to the bound collection with no second ReloadData: the list watches the
    // collection and updates the display at once.
    rows.Add(Gifs(2, {GifUrl("g1")}));
    EXPECT_FALSE(Shown(list->noneObject.Get()));
    // A label giving way to a GIF row in place counts as well.
    RowCollection replaced;
    replaced.Add(Label(3, "検索"));
    list->ReloadData(replaced);
    EXPECT_TRUE(Shown(list->noneObject.Get()));
    // Replaces the row at index 0 and leaves the count at one, so a display driven by the number
    // of rows alone would miss it.
    replaced.Set(0, Gifs(4, {GifUrl("g2")}));
    EXPECT_FALSE(Shown(list->noneObject.Get()));
    replaced.Clear();
    EXPECT_TRUE(Shown(list->noneObject.Get()));
    // The earlier collection no longer drives it.
    rows.Clear();
    rows.Add(Gifs(5, {GifUrl("g3")}));
    EXPECT_TRUE(Shown(list->noneObject.Get()));

    EXPECT_FALSE(Shown(list->loadingObject.Get()));
    // The loading display lasts as long as this handle: it shows when the handle is made and goes
    // when it is disposed.
    Engine::Disposable scope = list->LoadingScope();
    EXPECT_TRUE(Shown(list->loadingObject.Get()));
    scope.Dispose();
    EXPECT_FALSE(Shown(list->loadingObject.Get()));
    // This handle outlives the view, as one held by a running request can. Disposing it after the
    // view has gone must do nothing harmful.
    Engine::Disposable late = list->LoadingScope();
    view->Dispose();
    clock.AdvanceFrames(3);
    late.Dispose();
}

TEST_F(StampViewTest, RowsBoundBeforeTheOpeningStillForwardTheirPicksOnce) {
    // Instantiated straight from the template, not through the layers, so OnOpen has not run when
    // the rows are bound and first tapped.
    StampView* view = Engine::Template<StampView>::Load("UI/Stamp/StampView").Instantiate(canvasRoot->transform());
    ASSERT_NE(view, nullptr);
    StampScrollView* list = view->StickerList();
    std::vector<std::string> picks;
    subscriptions.Add(list->SelectObs().Subscribe([&](const std::string& url) { picks.push_back(url); }));
    RowCollection rows;
    rows.Add(Stickers(1, {GifUrl("early")}));
    list->ReloadData(rows);
    clock.AdvanceFrames(2);
    auto cells = CellsOf<StickerItemGroup>(list->ScrollListView());
    ASSERT_EQ(cells.size(), 1u);
    Tap(cells[0]->stickerItems.at(0)->button.Get());
    list->OnOpen(0, 0, 0, 0);
    // The second call must not subscribe again to cells that are already forwarded, or the next
    // tap would be reported twice.
    list->OnOpen(0, 0, 0, 0);
    Tap(cells[0]->stickerItems.at(0)->button.Get());
    // One address for the tap before OnOpen and one for the tap after the two calls.
    EXPECT_EQ(picks, (std::vector<std::string>{GifUrl("early"), GifUrl("early")}));
    // No layer owns this view, so the test destroys it, and the frame after lets the destruction
    // finish.
    Engine::Object::Destroy(view->gameObject());
    clock.Advance();
}

TEST_F(StampViewTest, PicksFromTheGifListReachThePickerAndTheSearchWordFillsTheField) {
    StampView* view = OpenPicker();
    ASSERT_NE(view, nullptr);
    Watch(view);
    Tap(view->GifTab()->Button());
    view->GifList()->SetSearchWord("ぱんだ");
    EXPECT_EQ(view->GifList()->InputField()->Text(), "ぱんだ");
    RowCollection rows;
    rows.Add(Gifs(1, {GifUrl("g1"), GifUrl("g2")}));
    view->GifList()->ReloadData(rows);
    clock.AdvanceFrames(2);
    auto cells = CellsOf<GifItemGroup>(view->GifList()->ScrollListView());
    ASSERT_EQ(cells.size(), 1u);
    // The second item of the row is tapped, so the address has to come from the item and not from
    // the row's first entry.
    Tap(cells[0]->gifItems.at(1)->button.Get());
    EXPECT_EQ(picked, std::vector<std::string>{GifUrl("g2")});
}

}  // namespace
}  // namespace StampUiTesting
