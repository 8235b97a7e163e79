// The history tab against the local server: the view over the history model as the presenter
// drives it (reload on open and on a filter, marks following the filter, the empty block), the
// row cells (item, other party, marks, end time, taps) and a recycled cell given an entry without
// master data. Then the tab drawn and read back by OCR.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/trade/tabs/TradeTabsFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeHistoryTabTesting {
namespace {

using namespace TradeTabsTesting;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Tamsine::UI::TradeTopHistoryListItem;
using Tamsine::UI::TradeTopHistoryView;
using Status = pb::TradeHistoryStatus;

constexpr std::int64_t Noon = 1767355200000;  // 2026-01-02 12:00 UTC, 21:00 on the tests' clock (+09:00)
// In milliseconds, as Noon is: 60 * 60 * 1000. Noon - 1 * Hour is 11:00 UTC and so reads 20:00 on
// the tests' clock.
constexpr std::int64_t Hour = 3600000;

// Stands in for the presenter: the view and the history model don't know each other, and the
// subscriptions made in SetUp carry filters, taps and loading between them. Tests may destroy the
// host, so callbacks that reach for the view first check hostObject.
class TradeHistoryTabTest : public TradeTabsFixture {
protected:
    void SetUp() override {
        TradeTabsFixture::SetUp();
        using namespace Tamsine::UI::TemplatePlacement;
        // The size of the screen, not stretched over the 100 x 100 root.
        Engine::GameObject* host = Centered("TradeHistoryHost", canvasRoot->transform(), {750, 1334});
        host->AddComponent<Engine::Canvas>();
        hostObject = host;
        view = TradeTopHistoryView::Create(host->transform());
        // A fatal failure in SetUp skips the test body, so tests can use view without checking it.
        ASSERT_NE(view, nullptr);
        // As the presenter drives the tab.
        view->SetHistoryExpireText(10);
        history->FilterType()
            .Subscribe([this](TradeTopHistoryView::Filter type) {
                // The mark follows the model's filter and not the tap, so it is also right when
                // the filter changes by other means. With the host gone, view would dangle.
                if (hostObject) view->SetFilterSelected(type);
            })
            .AddTo(subscriptions);
        // The presenter's bindings end with the screen; these stand in for them.
        const auto empty = [this](auto&&) {
            // Takes any argument and ignores it, so one lambda serves both the loading flag and
            // the row count. It reads both afresh: zero rows count as empty only once loading has
            // ended, or the empty block would show during a load.
            if (hostObject) view->SetNoItem(!history->IsLoading().Value() && history->DataList().Count() == 0);
        };
        // Both streams are needed: a load that goes from zero rows to zero rows ends without
        // changing the count, and then only the loading flag tells that the empty block is due.
        history->IsLoading().Subscribe(empty).AddTo(subscriptions);
        history->DataList().ObserveCountChanged().Subscribe(empty).AddTo(subscriptions);
        view->FilterObservable()
            .Subscribe([this](TradeTopHistoryView::Filter type) {
                // The filter has to change before the load starts, because the request carries it.
                // The true asks for a reload from the first page.
                history->ChangeFilterType(type);
                history->LoadTradeHistoryAsync(true, screenToken.Token()).Forget();
            })
            .AddTo(subscriptions);
        view->OnMoreLoadObservable()
            .Subscribe([this](Engine::Rx::Unit) { history->LoadTradeHistoryAsync(false, screenToken.Token()).Forget(); })
            .AddTo(subscriptions);
        view->SelectObservable()
            .Subscribe([this](const TradeTopHistoryView::ViewModel& row) { tapped.push_back(row->tradeId); })
            .AddTo(subscriptions);
        clock.Advance();
    }
    // Undone from the outside in: the subscriptions go first so that nothing calls back during the
    // teardown, then running loads are cancelled, then the host goes unless the test has already
    // destroyed it. The base fixture comes last.
    void TearDown() override {
        subscriptions.Dispose();
        screenToken.Cancel();
        if (hostObject) Engine::Object::DestroyImmediate(hostObject.Get());
        clock.Advance();
        TradeTabsFixture::TearDown();
    }

    // Waits for the first page before giving the list to the view, so the cells are built from
    // complete data.
    void Open() {
        auto opening = history->LoadTradeHistoryAsync(true, screenToken.Token());
        ASSERT_TRUE(Settle([&] { return opening.IsCompleted(); }));
        view->Reload(history->DataList());
        Idle();
    }
    // Waits twice because the frames in between let the list lay itself out, and the list may then
    // ask for more rows and start another load.
    void Idle() {
        EXPECT_TRUE(Settle([&] { return !history->IsLoading().Value(); }));
        clock.AdvanceFrames(3);
        EXPECT_TRUE(Settle([&] { return !history->IsLoading().Value(); }));
    }
    // Sorted by row index, so the result doesn't depend on the order in which the list keeps its
    // active cells. Cells of another type are left out.
    std::vector<TradeTopHistoryListItem*> Cells() const {
        std::vector<TradeTopHistoryListItem*> cells;
        for (AsyncListCellView* cell : view->listView->ActiveCells())
            if (auto* row = dynamic_cast<TradeTopHistoryListItem*>(cell)) cells.push_back(row);
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->currentIndex < b->currentIndex; });
        return cells;
    }
    // Null when the entry has no active cell. A blanked cell holds no data, hence the check before
    // its view model is read.
    TradeTopHistoryListItem* CellOf(std::int64_t tradeId) const {
        for (auto* cell : Cells())
            if (cell->CurrentData() && cell->CurrentData()->viewModel->tradeId == tradeId) return cell;
        return nullptr;
    }
    // Looks through the parents as well, so a part inside a hidden block counts as hidden; so does
    // a part that is null.
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    // Joins the names of the marks that show, each with a space after it. "completed " therefore
    // means exactly that one; two marks would read "completed expired ".
    static std::string StatusShown(const TradeTopHistoryListItem& cell) {
        std::string shown;
        for (const auto& item : cell.tradeStatusItems)
            if (Shown(item.object.Get())) shown += item.object->name() + " ";
        return shown;
    }
    // Half a second of real time and a frame pass before the click, so taps that follow each other
    // in a test are never closer than that.
    void Tap(Engine::Button* button) {
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }

    // Handed to the loads the bindings and Open start, so one Cancel ends what the screen has
    // running.
    Engine::CancellationTokenSource screenToken;
    // Becomes false once the host is destroyed, which makes it the test for whether view may still
    // be used.
    Engine::ObjectRef<Engine::GameObject> hostObject;
    // A plain pointer to a component under the host, valid only as long as the host lives.
    TradeTopHistoryView* view = nullptr;
    Engine::CompositeDisposable subscriptions;
    std::vector<std::int64_t> tapped;
};

// Four entries an hour apart, newest first: 11 and 12 still wait to be received, 13 is someone
// else's listing that the user took, and 14 was offered to one named user and cancelled. Tests
// call this before Install.
void SeedRows(LocalServer::TradeFile& file) {
    file.history[Self] = {
        Entry(11, Status::COMPLETED, Self, "st", Noon - 1 * Hour, true),
        Entry(12, Status::EXPIRED, Self, "", Noon - 2 * Hour, true, "hat"),
        Entry(13, Status::COMPLETED, "st", Self, Noon - 3 * Hour, false, "shoe"),
        Entry(14, Status::CANCELED, Self, "", Noon - 4 * Hour, false, "gift", pb::TradeOpenType::PRIVATE, "fr"),
    };
}

TEST_F(TradeHistoryTabTest, EachCellShowsItsEntryAsTheUserTookPartInIt) {
    SeedRows(file);
    Install();
    Open();
    struct Case {
        std::int64_t tradeId;
        const char* item;
        const char* user;  // null: no user row
        bool mine;
        bool waiting;
        const char* status;
        const char* end;
    };
    // Entry 12 ran out with no partner, so its user row is hidden. Entry 14 had no partner either,
    // but was private, so the user it was meant for is shown. The times are the seeded ones plus
    // nine hours: 12 ended at 10:00 UTC and reads 19:00.
    const Case cases[] = {
        {11, "Item want_a", "Stranger", true, true, "completed ", "2026/1/2 20:00"},
        {12, "Item hat", nullptr, true, true, "expired ", "2026/1/2 19:00"},
        {13, "Item shoe", "Stranger", false, false, "completed ", "2026/1/2 18:00"},
        {14, "Item gift", "Friend", true, false, "canceled ", "2026/1/2 17:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeId);
        TradeTopHistoryListItem* cell = CellOf(c.tradeId);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->itemInfoContent->itemNameText->text(), c.item);
        // The row's visibility is checked for each entry, its name only where a user is expected.
        EXPECT_EQ(Shown(cell->userInfoItem->gameObject()), c.user != nullptr);
        if (c.user) {
            EXPECT_EQ(cell->userInfoItem->userInfoItem->CurrentUserName(), c.user);
        }
        EXPECT_EQ(Shown(cell->myListingTradeIcon.Get()), c.mine);
        EXPECT_EQ(Shown(cell->notReceivedIcon.Get()), c.waiting);
        // The two receipt marks must be opposites, so a cell never shows both or neither.
        EXPECT_EQ(Shown(cell->hasReceivedIcon.Get()), !c.waiting);
        EXPECT_EQ(StatusShown(*cell), c.status);
        EXPECT_EQ(cell->tradeEndAtText->text(), c.end);
    }
    Tap(CellOf(13)->selectButton.Get());
    EXPECT_EQ(tapped, std::vector<std::int64_t>{13});
}

TEST_F(TradeHistoryTabTest, TheFilterButtonsCarryTheirLabelsReloadAndMarkOnlyTheChosenOne) {
    SeedRows(file);
    Install();
    Open();
    ASSERT_EQ(view->filterItems.size(), 4u);
    const char* labels[] = {"すべて", "あなたの出品", "トレード", "未受取"};
    // The bound of 4 is safe for the items because their number was asserted above.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(view->filterItems[i].labels[0]->text(), labels[i]);
    EXPECT_EQ(view->SelectedFilter(), pb::GetTradeHistoryListRequest::ALL);
    EXPECT_EQ(view->HistoryExpireText(), "過去10日分の履歴が表示されます");

    Tap(view->filterItems[3].button.Get());
    Idle();
    const auto last = Requests<pb::GetTradeHistoryListRequest>(HistoryMethod).back();
    EXPECT_EQ(last.filter_type(), pb::GetTradeHistoryListRequest::NOT_RECEIVED);
    // An empty offset shows that choosing a filter starts again at the first page instead of
    // continuing the old list.
    EXPECT_EQ(last.offset_id(), "");
    // Counted over the four items, because SelectedFilter by itself wouldn't reveal a second mark
    // left on.
    int marked = 0;
    for (const auto& item : view->filterItems) marked += Shown(item.toggle.Get()) ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(view->SelectedFilter(), pb::GetTradeHistoryListRequest::NOT_RECEIVED);
    EXPECT_EQ(HistoryIds(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(Cells().size(), 2u);
    EXPECT_FALSE(view->IsNoItemShown());

    // Nothing bought yet from others' listings that waits: the empty block.
    file.history[Self] = {Entry(13, Status::COMPLETED, "st", Self, Noon, false, "shoe")};
    Install();
    // The same filter as before is tapped again, and that still has to reload. The one entry left
    // isn't waiting to be received, so the filter leaves nothing.
    Tap(view->filterItems[3].button.Get());
    Idle();
    EXPECT_TRUE(view->IsNoItemShown());
    EXPECT_TRUE(Cells().empty());
}

TEST_F(TradeHistoryTabTest, ARecycledCellGivenAnEntryWithoutMasterDataShowsNothingOfTheLastOne) {
    SeedRows(file);
    Install();
    Open();
    // Made by hand outside the list, so the test decides which data follows which in the same
    // cell. Without a list to do it, OnCreate is called here too.
    auto* cell = Engine::Template<TradeTopHistoryListItem>::Load(TradeTopHistoryListItem::TemplatePath)
                     .Instantiate(hostObject->transform());
    ASSERT_NE(cell, nullptr);
    cell->OnCreate();
    std::vector<std::int64_t> cellTaps;
    cell->SelectObservable()
        .Subscribe([&](const TradeTopHistoryView::ViewModel& row) { cellTaps.push_back(row->tradeId); })
        .AddTo(subscriptions);
    // Entry 11, the newest, which has a user, an end time and a mark of its own, so leftovers in a
    // blanked cell would be noticed.
    const auto shownRow = history->DataList()[0];
    const auto rowOf = [&](pb::TradeHistoryInfo entry) {
        return std::make_shared<TradeTopHistoryListItem::Data>(99, history->ConvertViewModel(entry));
    };
    struct Case {
        const char* name;
        std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> row;
    };
    // Three ways for a row to lack something to show: no item id, an id that isn't in the master
    // data, and no view model.
    const Case cases[] = {
        {"an empty listed item id", rowOf(Entry(21, Status::EXPIRED, Self, "", Noon, true, ""))},
        {"a listed item the master lacks", rowOf(Entry(22, Status::CANCELED, "st", Self, Noon, false, "ghost"))},
        {"no view model", std::make_shared<TradeTopHistoryListItem::Data>(98, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first fills the cell with a complete row, and the two assertions below make
        // sure it shows. Otherwise the blank parts could be left from the case before.
        EXPECT_TRUE(cell->UpdateData(shownRow).IsCompleted());
        ASSERT_TRUE(Shown(cell->userInfoItem->gameObject()));
        ASSERT_NE(cell->tradeEndAtText->text(), "");
        EXPECT_TRUE(cell->UpdateData(c.row).IsCompleted());
        EXPECT_EQ(cell->CurrentData(), nullptr);
        for (Engine::GameObject* part :
             {cell->itemObject->gameObject(), cell->userInfoItem->gameObject(), cell->myListingTradeIcon.Get(),
              cell->notReceivedIcon.Get(), cell->tradeEndAtText->gameObject(), cell->selectButton->gameObject(),
              cell->tradeStatusItems[0].object.Get()})
            EXPECT_FALSE(Shown(part)) << part->name();
        // Hiding the label isn't enough: its old text has to go as well.
        EXPECT_EQ(cell->tradeEndAtText->text(), "");
        // The cell stays in the list, so its height must drop to zero for the neighbouring rows to
        // close up.
        EXPECT_EQ(cell->RectTransform()->rect().height(), 0) << "no gap in the list";
        Tap(cell->selectButton.Get());
        EXPECT_TRUE(cellTaps.empty()) << "a hidden row opens nothing";
    }
    // The same cell must recover when it is given a complete row again, with its full height and a
    // button that reports entry 11.
    EXPECT_TRUE(cell->UpdateData(shownRow).IsCompleted());
    EXPECT_EQ(cell->RectTransform()->rect().height(), TradeTopHistoryListItem::RowHeight);
    Tap(cell->selectButton.Get());
    EXPECT_EQ(cellTaps, std::vector<std::int64_t>{11});
}

TEST_F(TradeHistoryTabTest, EndTimesAtTheInt64ExtremesStillDrawARow) {
    // The largest and smallest values there are: adding the nine hours of the tests' clock to
    // INT64_MAX, for example, goes beyond the type.
    file.history[Self] = {Entry(11, Status::COMPLETED, Self, "st", INT64_MAX), Entry(12, Status::EXPIRED, Self, "", INT64_MIN, true)};
    auto reply = std::make_shared<pb::GetTradeHistoryListResponse>();
    *reply->add_trade_history_list() = file.history[Self][0];
    *reply->add_trade_history_list() = file.history[Self][1];
    // The reply is handed over directly as the next answer, so the two times reach the model as
    // they stand.
    server->rpcScript().ForceNextReply(HistoryMethod, reply);
    Open();
    ASSERT_EQ(Cells().size(), 2u);
    // Asks just for some text in each row; what an extreme time reads like is left open.
    for (auto* cell : Cells()) EXPECT_FALSE(cell->tradeEndAtText->text().empty());
}

TEST_F(TradeHistoryTabTest, ATapThatClosesTheScreenIsSafe) {
    SeedRows(file);
    Install();
    Open();
    ASSERT_NE(CellOf(12), nullptr);
    // A second subscriber beside the one from SetUp that records the tap. It destroys the host
    // while the click is still being delivered, so the cell, its button and the list go away under
    // their own callback.
    view->SelectObservable()
        .Subscribe([&](const TradeTopHistoryView::ViewModel&) {
            // The receipt screen replaces the top screen.
            Engine::Object::DestroyImmediate(hostObject.Get());
        })
        .AddTo(subscriptions);
    Tap(CellOf(12)->selectButton.Get());
    EXPECT_EQ(tapped, std::vector<std::int64_t>{12});
    EXPECT_FALSE(hostObject);
    // The model outlives the screen and can load again. The bindings from SetUp still run during
    // this load and must leave the destroyed view alone.
    LoadHistory(true);
    EXPECT_EQ(HistoryIds().size(), 4u);
}

TEST_F(TradeHistoryTabTest, ClosingTheScreenDuringAPageLeavesNothingBehind) {
    SeedRows(file);
    Install();
    Open();
    // Keeps the server's reply back, so the screen can be closed at a moment when the page is
    // certainly under way.
    Hold(HistoryMethod);
    Tap(view->filterItems[1].button.Get());
    // Without this wait the request might not have reached the server yet, and the test would
    // close the screen before any page was pending.
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(HistoryMethod) > 0; }));
    screenToken.Cancel();
    Engine::Object::DestroyImmediate(hostObject.Get());
    // Lets the reply arrive after the cancel and after the host is gone. Loading must still come
    // to an end, or the model would stay busy for the next screen.
    server->rpcScript().Release(HistoryMethod);
    EXPECT_TRUE(Settle([&] { return !history->IsLoading().Value(); }));
    clock.AdvanceFrames(2);
}

class TradeHistoryTabPictureTest : public TradeHistoryTabTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so on a machine without the text recognition neither the
        // pictures nor the screen are built.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        // Set up before the screen, so its texts are made with picture drawing in place; TearDown
        // ends it after the screen in turn.
        pictures.emplace();
        TradeHistoryTabTest::SetUp();
    }
    void TearDown() override {
        TradeHistoryTabTest::TearDown();
        pictures.reset();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Gives the list and its cells time to settle before the picture is taken.
        clock.AdvanceFrames(30);
        const auto file = ScreenText::NativeTextPictures::Shot(name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    // Optional, so that it can be made in SetUp after the check for text recognition and ended at
    // a chosen point in TearDown.
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(TradeHistoryTabPictureTest, TheTabShowsItsFiltersNoteRowsAndMarks) {
    SeedRows(file);
    Install();
    Open();
    const auto png = Shot("trade_history_tab");
    EXPECT_TRUE(ScreenText::Shows(png, {"すべて", "あなたの出品", "未受取", "過去10日分の履歴が表示されます",
                                        "Item want_a", "Item hat", "Item shoe", "Stranger", "トレード成立",
                                        "出品期限切れ", "出品キャンセル", "受取済み", "自分の出品", "2026/1/2 20:00"}))
        << ScreenText::Read(png);
    // With rows on screen the note for an empty list must not be readable anywhere.
    EXPECT_EQ(ScreenText::Read(png).find(TradeTopHistoryView::NoItemText), std::string::npos);

    Tap(view->filterItems[2].button.Get());
    file.history[Self].clear();
    Install();
    // This tap loads the history emptied above, so the second picture shows the chosen filter's
    // label together with the empty note.
    Tap(view->filterItems[1].button.Get());
    Idle();
    const auto empty = Shot("trade_history_tab_empty");
    EXPECT_TRUE(ScreenText::Shows(empty, {"あなたの出品", TradeTopHistoryView::NoItemText})) << ScreenText::Read(empty);
}

}  // namespace
}  // namespace TradeHistoryTabTesting
