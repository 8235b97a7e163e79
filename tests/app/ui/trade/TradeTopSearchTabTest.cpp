// The search tab against the local server: the view driven by the search model through its binder
// (switch, filter label, empty block, more-load at the list's end), the row cells (item, count,
// lister, deadline, can-trade and self-target marks, taps) and a recycled cell given a row without
// master data. Then the tab drawn and read back by OCR.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <utility>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/trade/TradeUiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchTabBinder.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/AsyncScrollListView/VerticalScroller.h"
#include "framework/ui/NativeText.h"
#include "tests/app/trade/search/TradeSearchFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeSearchTabTesting {
namespace {

using namespace TradeSearchTesting;
using Brivel::AsyncScrollListView::AsyncListCellView;
using Tamsine::UI::TradeTopSearchListItem;
using Tamsine::UI::TradeTopSearchTabBinder;
using Tamsine::UI::TradeTopSearchView;

constexpr std::int64_t HourMillis = 3600000;
constexpr std::int64_t DayMillis = 24 * HourMillis;

// Milliseconds since the epoch, the unit of the listings' expire times.
std::int64_t WallMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Fixture that joins the search view to the base's `model` through the binder. A test fills the
// server with `Serve`, and `Open` loads the first page and waits until paging has calmed down. The
// rows are then read from the list's live cells with `Cells` and `CellOf`. `now` is taken once,
// and the deadlines made by `Listing` are offsets from it.
class TradeSearchTabTest : public TradeSearchFixture {
protected:
    void SetUp() override {
        TradeSearchFixture::SetUp();
        // The server closes listings on the machine's clock, so the app's server time is that too.
        now = WallMillis();
        // Clears whatever time an earlier test left before the new server time is set; `TearDown`
        // resets it again for the tests that follow.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(now);
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        auto palette = std::make_shared<Engine::ColorPalette>("TradeSearch");
        palette->SetColor("Trade/RemainOverOneDay", {0.2f, 0.4f, 0.8f, 1});
        palette->SetColor("Trade/RemainUnderOneDay", {0.8f, 0.1f, 0.2f, 1});
        Engine::ColorPaletteStore::SetActivePalette(palette);
        using namespace Tamsine::UI::TemplatePlacement;
        // The size of the screen, not stretched over the 100 x 100 root.
        Engine::GameObject* host = Centered("TradeSearchHost", canvasRoot->transform(), {750, 1334});
        host->AddComponent<Engine::Canvas>();
        hostObject = host;
        view = TradeTopSearchView::Create(host->transform());
        ASSERT_NE(view, nullptr);
        // The binder gets plain pointers to the view and the model and owns neither, so it has to
        // be gone before they are.
        binder = std::make_unique<TradeTopSearchTabBinder>(view, model.get(), screenToken.Token());
        clock.Advance();
    }
    void TearDown() override {
        // Subscriptions and running loads are stopped first, then the binder is dropped while the
        // view and the model it points to still exist. The host follows, unless a test has already
        // destroyed it, and then the base that holds the model.
        subscriptions.Dispose();
        screenToken.Cancel();
        binder.reset();
        if (hostObject) Engine::Object::DestroyImmediate(hostObject.Get());
        clock.Advance();
        TradeSearchFixture::TearDown();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // A listing of "st" at `now` + `remain`.
    pb::TradeInfo Listing(std::int64_t id, const std::string& item, std::vector<std::string> wanted,
                          std::int64_t remain, pb::TradeOpenType::Enum audience = pb::TradeOpenType::PUBLIC) {
        pb::TradeInfo listing;
        listing.set_trade_id(id);
        listing.set_list_item_id(item);
        for (const auto& want : wanted) listing.add_trade_item_id_list(want);
        listing.set_open_type(audience);
        listing.mutable_listing_user()->set_mid("st");
        // A private listing needs a target, and here it is the user, which is what switches on the
        // row's self-target marks.
        if (audience == pb::TradeOpenType::PRIVATE) listing.mutable_target_user()->set_mid(Self);
        listing.set_expire_time(now + remain);
        return listing;
    }
    // Replaces the server's whole trade book, so listings from an earlier call are gone. A small
    // `pageSize` forces paging with few rows.
    void Serve(std::vector<pb::TradeInfo> listings, int pageSize = 20) {
        LocalServer::TradeFile file;
        file.pageSize = pageSize;
        file.listings = std::move(listings);
        server->trades().Set(file);
    }
    void Open() {
        auto opening = binder->Open(screenToken.Token());
        // A fatal assert in a helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(Settle([&] { return opening.IsCompleted(); }));
        // The opening covers its own load, but the end of a short list may be in view and ask for
        // further pages.
        Idle();
    }
    // Frames until no page is loading and the list has laid out what it holds.
    void Idle() {
        EXPECT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
        clock.AdvanceFrames(3);
        // Laying out the new rows can bring the list's end into view and start another page, so
        // the wait is repeated after the frames.
        EXPECT_TRUE(Settle([&] { return !model->IsLoading().Value(); }));
    }
    Brivel::AsyncScrollListView::AsyncScrollListView& List() const { return *view->listView; }
    // The shown cells top to bottom.
    std::vector<TradeTopSearchListItem*> Cells() const {
        std::vector<TradeTopSearchListItem*> cells;
        for (AsyncListCellView* cell : List().ActiveCells())
            if (auto* row = dynamic_cast<TradeTopSearchListItem*>(cell)) cells.push_back(row);
        // Cells are reused, so the order in which the list keeps them says nothing about their
        // place on screen; the row index does.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->currentIndex < b->currentIndex; });
        return cells;
    }
    TradeTopSearchListItem* CellOf(std::int64_t tradeId) const {
        // Covers the live cells alone: a row scrolled out of view gives null. A cell whose row has
        // no master data has no current data and is passed over.
        for (auto* cell : Cells())
            if (cell->CurrentData() && cell->CurrentData()->viewModel->tradeId == tradeId) return cell;
        return nullptr;
    }
    // Resolves the colour the way the app does, from the active palette, so the expected rich text
    // follows the colours set in `SetUp`.
    static std::string Code(const char* id) {
        Tamsine::PaletteColorProperty colour;
        colour.id = id;
        return colour.ColorCode();
    }
    static Engine::Color Palette(const char* id) {
        Tamsine::PaletteColorProperty colour;
        colour.id = id;
        return colour.Color();
    }
    static bool Shown(const Engine::GameObject* part) { return part && part->activeInHierarchy(); }
    void Tap(Engine::Button* button) {
        // As time does not run by itself between taps, half a second and a frame are added before
        // each click.
        clock.AdvanceRealTime(0.5);
        clock.Advance();
        UiKitTest::Click(button);
    }

    std::int64_t now = 0;
    Engine::CancellationTokenSource screenToken;
    Engine::ObjectRef<Engine::GameObject> hostObject;
    TradeTopSearchView* view = nullptr;
    std::unique_ptr<TradeTopSearchTabBinder> binder;
    std::shared_ptr<Engine::ColorPalette> formerPalette;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(TradeSearchTabTest, TheSwitchAndTheFilterLabelFollowTheModelAndTheSwitchReloads) {
    Serve({Listing(1, "dress", {"want_a"}, DayMillis * 3), Listing(2, "hat", {"want_b"}, DayMillis * 3)});
    Open();
    EXPECT_TRUE(view->IsFilterToggleOn());
    EXPECT_EQ(view->FilterLabel(), TradeTopSearchView::FilterText);
    // Only the listing whose wanted item the user owns twice.
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{1}));

    Tap(view->onlyCanTradeButton.Get());
    Idle();
    EXPECT_FALSE(view->IsFilterToggleOn());
    // With the switch off both listings come, the higher id first.
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{2, 1}));
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].only_can_trade());
    EXPECT_FALSE(requests[1].only_can_trade());
    // The switch starts the search again from the first page instead of continuing after the last
    // row.
    EXPECT_EQ(requests[1].offset_id(), "");
    EXPECT_EQ(Cells().size(), 2u) << "the reloaded rows show without a rebind";

    std::vector<Tamsine::Trade::TradeUiEvent> events;
    view->OnUiEventObservable().Subscribe([&](Tamsine::Trade::TradeUiEvent e) { events.push_back(e); }).AddTo(subscriptions);
    Tap(view->filterButton->button.Get());
    // The button only reports the wish to open the filter; the label and the rows do not change by
    // it.
    EXPECT_EQ(events, (std::vector<Tamsine::Trade::TradeUiEvent>{Tamsine::Trade::TradeUiEvent::OpenFilter}));

    // Filter edits go to a working copy and count once applied. An ascending order differs from
    // the default, so applying it changes the label. Clearing and applying again brings the plain
    // label back.
    model->InitTempFilterViewModel();
    model->SetTempAsc(true);
    model->ApplyTempFilterViewModel();
    EXPECT_EQ(view->FilterLabel(), TradeTopSearchView::FilterAppliedText);
    model->InitTempFilterViewModel();
    model->ClearTempAll();
    model->ApplyTempFilterViewModel();
    EXPECT_EQ(view->FilterLabel(), TradeTopSearchView::FilterText);
}

TEST_F(TradeSearchTabTest, TheEmptyBlockHidesWhileLoadingAndShowsOnlyForAnEmptyList) {
    Serve({});
    LocalServer::RpcOutcome held;
    held.hold = true;
    // Holding the reply keeps the model in the state of interest: loading, with no rows. A block
    // driven by the row count alone would flash up here on each opening.
    server->rpcScript().Enqueue(ListMethod, held);
    auto opening = binder->Open(screenToken.Token());
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListMethod) > 0; }));
    EXPECT_TRUE(model->IsLoading().Value());
    EXPECT_EQ(model->DataList().Count(), 0);
    EXPECT_FALSE(view->IsNoItemShown()) << "hidden while the page loads, even with no rows";
    server->rpcScript().Release(ListMethod);
    ASSERT_TRUE(Settle([&] { return opening.IsCompleted(); }));
    Idle();
    EXPECT_TRUE(view->IsNoItemShown());

    // A reload that finds a listing: hidden while it runs and after.
    Serve({Listing(1, "dress", {"want_a"}, DayMillis * 3)});
    // The outcome applies to the next call, so it is queued again before the tap that causes the
    // reload.
    server->rpcScript().Enqueue(ListMethod, held);
    Tap(view->onlyCanTradeButton.Get());
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListMethod) > 0; }));
    EXPECT_FALSE(view->IsNoItemShown());
    server->rpcScript().Release(ListMethod);
    Idle();
    EXPECT_EQ(model->DataList().Count(), 1);
    EXPECT_FALSE(view->IsNoItemShown());
}

TEST_F(TradeSearchTabTest, TheListsEndLoadsTheNextPageUntilTheLast) {
    std::vector<pb::TradeInfo> listings;
    // The ids arrive from 12 down, two to a page: 12 and 11, then 10 and 9, and so on.
    for (int id = 1; id <= 12; ++id) listings.push_back(Listing(id, "dress", {"want_a"}, DayMillis * 3));
    Serve(listings, 2);
    Open();
    // Pages come while the end is in view, then stop with rows still to come.
    const int firstCount = model->DataList().Count();
    // Two rows do not fill the screen, so at least a second page follows without a scroll. Once
    // the rows reach past the lower edge, loading stops short of 12.
    EXPECT_GE(firstCount, 4);
    EXPECT_LT(firstCount, 12);
    auto requests = Requests();
    ASSERT_GE(requests.size(), 2u);
    // The offset is the id of the last row received, 11 after the first page.
    EXPECT_EQ(requests[1].offset_id(), "11");
    clock.AdvanceFrames(5);
    EXPECT_EQ(model->DataList().Count(), firstCount) << "no page while the end is out of view";

    // The bound of 20 jumps ends the loop if paging ever stalls, so the test fails on the count
    // below instead of hanging.
    for (int i = 0; i < 20 && model->DataList().Count() < 12; ++i) {
        List().ToBottom();
        Idle();
    }
    EXPECT_EQ(TradeIds().front(), 12);
    EXPECT_EQ(TradeIds().back(), 1);
    EXPECT_EQ(model->DataList().Count(), 12);
    const auto sent = Requests().size();
    // 12 rows at 2 a page make 6 requests. The sixth reply must already tell the model that
    // nothing follows, as a seventh, empty page would be counted here.
    EXPECT_EQ(sent, 6u);
    // At the end of the last page a more-load sends nothing.
    List().ToTop();
    // Leaving the end and coming back makes it enter the view anew, which is what would ask for a
    // page.
    Idle();
    List().ToBottom();
    Idle();
    EXPECT_EQ(Requests().size(), sent);
}

TEST_F(TradeSearchTabTest, AReloadToAShortFirstPagePagesOnWhileItsEndIsInView) {
    // 1..3 can be traded (the user owns two of "want_a"), the rest cannot.
    std::vector<pb::TradeInfo> listings;
    for (int id = 1; id <= 12; ++id) listings.push_back(Listing(id, "dress", {id <= 3 ? "want_a" : "want_b"}, DayMillis * 3));
    Serve(listings, 2);
    // The switch starts on, so this turns it off and the first load brings tradable and other rows
    // alike.
    model->ChangeOnlyCanTrade();
    Open();
    ASSERT_GT(model->DataList().Count(), 3);
    // The reload leaves 3 and 2 in place of a longer list. The end is in view at once, without any
    // scroll to announce it, and the list must still ask for the page after 2, which holds 1.
    Tap(view->onlyCanTradeButton.Get());
    Idle();
    clock.AdvanceFrames(3);
    Idle();
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_EQ(Requests().back().offset_id(), "2");
}

TEST_F(TradeSearchTabTest, ACellShowsTheListingAsTheUserSeesIt) {
    // Turns the switch off; otherwise the listing that wants "want_b" would not come at all.
    model->ChangeOnlyCanTrade();
    // The remaining time is shown rounded down to its largest unit: 3 days and 1 hour reads as 3
    // days, 20 hours 30 minutes as 20 hours. The spare hour and half hour keep the text from
    // dropping by one while the test runs. The two rows also lie on either side of one day, which
    // decides the colour.
    Serve({Listing(1, "hat", {"want_b"}, DayMillis * 3 + HourMillis),
           Listing(2, "dress", {"want_b", "want_a"}, 20 * HourMillis + 30 * 60000, pb::TradeOpenType::PRIVATE)});
    Open();
    TradeTopSearchListItem* aimed = CellOf(2);
    TradeTopSearchListItem* open = CellOf(1);
    ASSERT_TRUE(aimed && open);

    struct Case {
        const char* name;
        TradeTopSearchListItem* cell;
        const char* item;
        std::string deadline;
        bool canTrade;
        bool self;
    };
    const std::vector<Case> cases = {
        // Not owned (-1 in the inventory) shows as 0; "want_a" is owned twice.
        {"aimed at the user", aimed, "dress", "<color=#" + Code("Trade/RemainUnderOneDay") + ">あと20時間</color>", true,
         true},
        // Owned 0 shows 0 too; nobody owns "want_b".
        {"open to all", open, "hat", "<color=#" + Code("Trade/RemainOverOneDay") + ">あと3日</color>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cell->itemObject->ItemId(), c.item);
        EXPECT_EQ(c.cell->itemObject->count->text(), "x0");
        EXPECT_TRUE(Shown(c.cell->itemObject->count->gameObject()));
        EXPECT_EQ(c.cell->expireAtText->text(), c.deadline);
        EXPECT_EQ(Shown(c.cell->canTradeIcon.Get()), c.canTrade);
        // Several objects make up the self-target mark, and they have to switch together.
        for (const auto& mark : c.cell->selfTargetObjects) EXPECT_EQ(Shown(mark.Get()), c.self);
        EXPECT_TRUE(Shown(c.cell->userInfoItem->gameObject()));
        EXPECT_EQ(c.cell->userInfoItem->userInfoItem->userNameText->text(), "Stranger");
    }
    // The icon takes the deadline's colour.
    EXPECT_EQ(aimed->expireAtIcon->color(), Palette("Trade/RemainUnderOneDay"));
    EXPECT_EQ(open->expireAtIcon->color(), Palette("Trade/RemainOverOneDay"));

    // The owned counts drive the count and the can-trade mark while the row is shown.
    inventory.Own("want_b", 3);
    // The row is not bound again: the cell listens to the owned counts itself, and three of
    // "want_b" make listing 1 tradable.
    EXPECT_TRUE(Shown(open->canTradeIcon.Get()));
    inventory.Own("hat", 4);
    EXPECT_EQ(open->itemObject->count->text(), "x4");
    // The aimed listing accepts either item, so both counts are lowered. One copy of each is not
    // enough for the mark, while the two of "want_a" were.
    inventory.Own("want_b", 1);
    inventory.Own("want_a", 1);
    EXPECT_FALSE(Shown(aimed->canTradeIcon.Get()));

    // A tap gives the row's view model.
    std::vector<std::int64_t> tapped;
    view->SelectObservable()
        .Subscribe([&](const TradeTopSearchView::ViewModel& row) { tapped.push_back(row ? row->tradeId : -1); })
        .AddTo(subscriptions);
    Tap(aimed->selectButton.Get());
    Tap(open->selectButton.Get());
    EXPECT_EQ(tapped, (std::vector<std::int64_t>{2, 1}));
}

TEST_F(TradeSearchTabTest, ARecycledCellGivenARowWithoutMasterDataShowsNothingOfTheLastListing) {
    model->ChangeOnlyCanTrade();
    // Private and tradable on purpose: the can-trade icon and the self-target marks are both on,
    // so there is something that could be left behind.
    Serve({Listing(1, "dress", {"want_a"}, DayMillis * 3, pb::TradeOpenType::PRIVATE)});
    Open();
    ASSERT_EQ(Cells().size(), 1u);
    ASSERT_NE(Cells()[0]->CurrentData(), nullptr);
    // Kept by value, because the reloads below replace the list and this row is needed again
    // further down.
    const auto shownRow = model->DataList()[0];
    // The next search finds a listing whose item the master does not know: the list hands its
    // cell over to it.
    auto reply = std::make_shared<pb::GetTradeListResponse>();
    *reply->add_trade_list() = Listing(7, "ghost", {"want_a"}, DayMillis * 3, pb::TradeOpenType::PRIVATE);
    // The reply is scripted, so the row reaches the model just as written, unknown item included.
    server->rpcScript().ForceNextReply(ListMethod, reply);
    model->LoadSearchAsync(true, {}).Forget();
    Idle();
    ASSERT_EQ(model->DataList().Count(), 1);
    ASSERT_EQ(Cells().size(), 1u);
    // The row still counts in the model and still has a cell; the cell just holds no data and has
    // no height.
    EXPECT_EQ(Cells()[0]->CurrentData(), nullptr);
    EXPECT_FALSE(Shown(Cells()[0]->itemObject->gameObject()));
    EXPECT_EQ(Cells()[0]->RectTransform()->rect().height(), 0);
    const auto ghostRow = model->DataList()[0];
    reply = std::make_shared<pb::GetTradeListResponse>();
    *reply->add_trade_list() = Listing(8, "", {"want_a"}, DayMillis * 3, pb::TradeOpenType::PRIVATE);
    server->rpcScript().ForceNextReply(ListMethod, reply);
    model->LoadSearchAsync(true, {}).Forget();
    Idle();
    ASSERT_EQ(model->DataList().Count(), 1);
    // A second kind of row without master data, kept for the same walk through one cell below.
    const auto emptyIdRow = model->DataList()[0];

    // One cell through the rows by hand: shown, then each row without master data.
    auto* cell = Engine::Template<TradeTopSearchListItem>::Load(TradeTopSearchListItem::TemplatePath)
                     .Instantiate(hostObject->transform());
    ASSERT_NE(cell, nullptr);
    // No list manages this cell, so the test makes the call itself before the first `UpdateData`.
    // Working on one instance ensures that it really is the same cell that shows one row after the
    // other.
    cell->OnCreate();
    std::vector<std::int64_t> tapped;
    cell->SelectObservable()
        .Subscribe([&](const TradeTopSearchView::ViewModel& row) { tapped.push_back(row->tradeId); })
        .AddTo(subscriptions);
    for (const auto& [name, row] : {std::pair{"unknown item", ghostRow}, std::pair{"empty item id", emptyIdRow}}) {
        SCOPED_TRACE(name);
        // Each pass starts from the filled cell, so the second bad row is also tested against
        // leftovers and not against a cell that is already blank. The completed task shows that
        // the update finishes within the call.
        EXPECT_TRUE(cell->UpdateData(shownRow).IsCompleted());
        ASSERT_TRUE(Shown(cell->canTradeIcon.Get()));
        ASSERT_TRUE(Shown(cell->selfTargetObjects[0].Get()));
        EXPECT_TRUE(cell->UpdateData(row).IsCompleted());
        EXPECT_EQ(cell->CurrentData(), nullptr);
        // The cell's own object stays active; just its parts are hidden and its height is taken
        // away.
        EXPECT_TRUE(Shown(cell->gameObject()));
        for (Engine::GameObject* part : {cell->itemObject->gameObject(), cell->canTradeIcon.Get(),
                                         cell->selfTargetObjects[0].Get(), cell->expireAtText->gameObject(),
                                         cell->userInfoItem->gameObject(), cell->selectButton->gameObject()})
            EXPECT_FALSE(Shown(part)) << part->name();
        EXPECT_EQ(cell->expireAtText->text(), "");
        EXPECT_EQ(cell->RectTransform()->rect().height(), 0) << "no gap in the list";
        // The old listing's bindings are gone: its counts no longer reach the cell.
        inventory.Own("want_a", 5);
        EXPECT_FALSE(Shown(cell->canTradeIcon.Get()));
        inventory.Own("want_a", 2);
        // The click is sent although the button is hidden, which tests that the cell itself has
        // nothing to report.
        Tap(cell->selectButton.Get());
        EXPECT_TRUE(tapped.empty()) << "a hidden row opens nothing";
    }

    // Shown again for a proper row.
    EXPECT_TRUE(cell->UpdateData(shownRow).IsCompleted());
    EXPECT_TRUE(Shown(cell->itemObject->gameObject()));
    // The height has to be restored along with the parts, or the row would keep the zero it was
    // given for the bad one.
    EXPECT_EQ(cell->RectTransform()->rect().height(), TradeTopSearchListItem::RowHeight);
    Tap(cell->selectButton.Get());
    // Just this last tap is in the record; the earlier ones on the blank cell left nothing.
    EXPECT_EQ(tapped, (std::vector<std::int64_t>{1}));
}

TEST_F(TradeSearchTabTest, AListRowWithoutMasterDataTakesNoRoom) {
    auto reply = std::make_shared<pb::GetTradeListResponse>();
    *reply->add_trade_list() = Listing(3, "dress", {"want_a"}, DayMillis * 3);
    *reply->add_trade_list() = Listing(2, "ghost", {"want_a"}, DayMillis * 3);
    *reply->add_trade_list() = Listing(1, "hat", {"want_a"}, DayMillis * 3);
    server->rpcScript().ForceNextReply(ListMethod, reply);
    Open();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1]->CurrentData(), nullptr);
    const float first = cells[0]->RectTransform()->anchoredPosition().y;
    const float third = cells[2]->RectTransform()->anchoredPosition().y;
    // Positions fall towards the bottom, so the difference is positive: the first row's height, a
    // gap, the empty row's zero height and another gap. An empty row that kept its height would
    // add a second `RowHeight`.
    EXPECT_FLOAT_EQ(first - third, TradeTopSearchListItem::RowHeight + 2 * List().cellSpace);
}

TEST_F(TradeSearchTabTest, DeadlinesAtTheInt64ExtremesStillDrawARow) {
    auto reply = std::make_shared<pb::GetTradeListResponse>();
    *reply->add_trade_list() = Listing(2, "dress", {"want_a"}, 0);
    // The deadline given to `Listing` is a filler; the extreme values are written over it, as
    // adding them to `now` could overflow.
    reply->mutable_trade_list(0)->set_expire_time(INT64_MAX);
    *reply->add_trade_list() = Listing(1, "hat", {"want_a"}, 0);
    reply->mutable_trade_list(1)->set_expire_time(INT64_MIN);
    server->rpcScript().ForceNextReply(ListMethod, reply);
    Open();
    ASSERT_TRUE(CellOf(1) && CellOf(2));
    // A time outside the calendar reads as now.
    for (std::int64_t id : {1, 2}) {
        // Both extremes give the same text, so even INT64_MAX, though far ahead as a number, takes
        // the colour for under one day.
        EXPECT_EQ(CellOf(id)->expireAtText->text(), "<color=#" + Code("Trade/RemainUnderOneDay") + ">あと1分未満</color>");
        EXPECT_TRUE(Shown(CellOf(id)->itemObject->gameObject()));
    }
}

TEST_F(TradeSearchTabTest, ATapThatClosesTheScreenIsSafe) {
    Serve({Listing(1, "dress", {"want_a"}, DayMillis * 3)});
    Open();
    ASSERT_NE(CellOf(1), nullptr);
    std::vector<std::int64_t> tapped;
    view->SelectObservable()
        .Subscribe([&](const TradeTopSearchView::ViewModel& row) {
            // The id is read before the host is destroyed, since `row` is a reference that may
            // belong to the cell that goes with it.
            tapped.push_back(row->tradeId);
            // The trading flow replaces the top screen.
            Engine::Object::DestroyImmediate(hostObject.Get());
        })
        .AddTo(subscriptions);
    Tap(CellOf(1)->selectButton.Get());
    EXPECT_EQ(tapped, (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(hostObject);
    // The model goes on without the screen.
    model->LoadSearchAsync(true, {}).Forget();
    Idle();
    EXPECT_EQ(TradeIds(), (std::vector<std::int64_t>{1}));
}

TEST_F(TradeSearchTabTest, ClosingTheScreenDuringAPageLeavesNothingBehind) {
    Serve({Listing(1, "dress", {"want_a"}, DayMillis * 3)});
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(ListMethod, held);
    auto opening = binder->Open(screenToken.Token());
    ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListMethod) > 0; }));
    // The screen goes first, then its token is cancelled, and the reply comes last, so the load
    // ends with neither a view nor a live token.
    Engine::Object::DestroyImmediate(hostObject.Get());
    screenToken.Cancel();
    server->rpcScript().Release(ListMethod);
    EXPECT_TRUE(Settle([&] { return opening.IsCompleted(); }));
    // The loading flag has to fall on the cancelled path too, and the opening task has to finish
    // instead of hanging.
    EXPECT_FALSE(model->IsLoading().Value());
    // Dropped after the view it points to, the reverse of the order in `TearDown`. The frames that
    // follow give a late callback the chance to run.
    binder.reset();
    clock.AdvanceFrames(3);
}

// Counts without overlap, since the search resumes after the whole match: "aa" is found twice in
// "aaaa". `word` must not be empty, as the search would then stay in place for ever.
int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

class TradeSearchTabPictureTest : public TradeSearchTabTest {
protected:
    void SetUp() override {
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        // Made before the view and released after it, so the texts are drawn as pictures for as
        // long as they exist.
        pictures.emplace();
        TradeSearchTabTest::SetUp();
    }
    void TearDown() override {
        TradeSearchTabTest::TearDown();
        pictures.reset();
    }
    std::filesystem::path Shot(const std::string& name) {
        // Lets the rows and texts settle before the capture.
        clock.AdvanceFrames(30);
        const auto file = ScreenText::NativeTextPictures::Shot(name);
        EXPECT_FALSE(file.empty());
        return file;
    }

    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(TradeSearchTabPictureTest, TheTabShowsItsBarRowsAndMarks) {
    // With the switch off both rows are on the picture: the hat, which cannot be traded, and the
    // dress, which can and is aimed at the user.
    model->ChangeOnlyCanTrade();
    Serve({Listing(1, "hat", {"want_b"}, DayMillis * 3 + HourMillis),
           Listing(2, "dress", {"want_a"}, 20 * HourMillis + 30 * 60000, pb::TradeOpenType::PRIVATE)});
    Open();
    // The working copy is changed before the first picture but not applied, so that picture also
    // proves that edits alone leave the label and the rows as they were.
    model->InitTempFilterViewModel();
    model->SetTempAsc(false);
    model->ChangeTempFilterType(Tamsine::Trade::TradeFilterType::OnlyExistWishList);
    const auto png = Shot("trade_search_tab");
    // The working copy is not applied yet: the label stays.
    EXPECT_TRUE(ScreenText::Shows(png, {"絞り込み", "トレードOKのみ表示", "Item dress", "Item hat", "Stranger",
                                        "あと20時間", "あと3日", "あなた限定"}))
        << ScreenText::Read(png);
    const auto text = ScreenText::Read(png);
    // The switch's label and the one row's can-trade mark.
    EXPECT_GE(Occurrences(text, "トレードOK"), 2) << text;
    EXPECT_EQ(text.find("絞り込み-ON"), std::string::npos) << text;
    EXPECT_EQ(text.find("出品がありません"), std::string::npos) << text;

    model->ApplyTempFilterViewModel();
    // Applying changes the label but the rows come from a search, so a new one is started before
    // the second picture.
    model->LoadSearchAsync(true, screenToken.Token()).Forget();
    Idle();
    const auto applied = Shot("trade_search_tab_filtered");
    // Nothing on the wish list: the empty block.
    EXPECT_TRUE(ScreenText::Shows(applied, {"絞り込み-ON", "トレードOKのみ表示", "出品がありません"}))
        << ScreenText::Read(applied);
}

}  // namespace
}  // namespace TradeSearchTabTesting
