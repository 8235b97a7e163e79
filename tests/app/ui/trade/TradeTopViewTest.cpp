// The trade top screen opened on the layer facade: which tab view shows for each tab, what the
// tab bar publishes (taps, normal and forced sets), the history count and the listing badge, the
// back key and the header's back button, the tabs' events out of the screen's streams and the
// setters reaching their tab. Then each tab drawn and read back by OCR.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeTopListingViewModel.h"
#include "app/trade/TradeUiEvent.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/TabItem.h"
#include "app/ui/parts/TradeTopTabSelector.h"
#include "app/ui/trade/TradeTargetContent.h"
#include "app/ui/trade/TradeTopHistoryListItem.h"
#include "app/ui/trade/TradeTopHistoryView.h"
#include "app/ui/trade/TradeTopListingItemView.h"
#include "app/ui/trade/TradeTopListingView.h"
#include "app/ui/trade/TradeTopSearchListItem.h"
#include "app/ui/trade/TradeTopSearchView.h"
#include "app/ui/trade/TradeTopView.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "tests/app/ui/trade/TradeDealScreensFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeCellsTesting {
namespace {

using Tamsine::Trade::TradeTopListingViewModel;
using Tamsine::Trade::TradeUiEvent;
using Tamsine::UI::TradeTopTabItem;
using Tamsine::UI::TradeTopView;
using TabType = TradeTopView::TabType;
using Filter = pb::GetTradeHistoryListRequest;

// Opens the screen through the layer facade and logs the tabs it publishes. The two counts are the
// fixture's own reactive properties, handed to the screen when it opens, so a test changes a tab's
// decoration with SetValue and reads the result from the view, with no presenter involved.
class TradeTopViewFixture : public TradeDealScreensFixture {
protected:
    // The template is registered here so that it is in place before a test can call OpenTop.
    TradeTopViewFixture() {
        TradeTopView::RegisterTemplate();
        // The tab labels' colours, as the app's palette has them.
        const auto palette = Engine::ColorPaletteStore::ActivePalette();
        palette->SetColor("Text/Primary", {0.2f, 0.2f, 0.2f, 1});
        palette->SetColor("Text/Secondary", {0.55f, 0.55f, 0.55f, 1});
    }

    // Returns null when the layer gives no view, so each test asserts the result before using it.
    // Otherwise the screen comes back with its log attached, its tab bar bound to the two counts
    // and three frames already run.
    TradeTopView* OpenTop() {
        TradeTopView* view =
            Keep(Await(layers->AddFirstAsync<TradeTopView>(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeTopView)));
        if (!view) return nullptr;
        // The log is attached before the tab bar is set up, so anything the setup publishes is
        // recorded as well. The first test relies on this when it expects exactly one Search entry
        // after opening.
        view->CurrentTabType()
            .Subscribe([this](TabType tab) { published.push_back(tab); })
            .AddTo(subscriptions);
        // The screen watches these two properties from here on; later SetValue calls in the tests
        // reach the tabs without another call on the view.
        view->InitTabSelector(historyCount, listingCount);
        // The tests read tab widths and positions straight after opening, so the layout needs
        // frames to settle first.
        clock.AdvanceFrames(3);
        return view;
    }
    // Which of the three tab views show, in the order listings, search, history.
    static std::vector<bool> ShownTabs(const TradeTopView& view) {
        // This is not the order of the bar, which has search first. Search showing alone reads as
        // {false, true, false} here, although its tab is at index 0 there.
        return {Shown(view.listingView), Shown(view.searchView), Shown(view.historyView)};
    }
    // Finds the bar's item for a tab by position: the index of the tab in the label table is also
    // its index in the bar. The result is null when no entry matches or when the item there is not
    // a TradeTopTabItem.
    static TradeTopTabItem* TabOf(const TradeTopView& view, TabType tab) {
        // The bar holds the tabs in the order of the label table.
        const auto& items = view.tabSelector->TabItems();
        // Both lengths bound the index, so a bar with fewer items than the table has labels ends
        // the search instead of being read past its end.
        for (std::size_t i = 0; i < TradeTopView::TabLabelDict.size() && i < items.size(); ++i)
            if (TradeTopView::TabLabelDict[i].first == tab) return dynamic_cast<TradeTopTabItem*>(items[i].Get());
        return nullptr;
    }
    // A card per trade id of the user's own listing of the dress, for "Naomi" alone.
    TradeTopView::Listings Cards(std::vector<std::int64_t> tradeIds) {
        // An empty id list still gives a list, only without cards, which is how the setter test
        // fills the listings tab with nothing.
        auto cards = std::make_shared<std::vector<std::shared_ptr<const TradeTopListingViewModel>>>();
        // The cards differ in their trade id alone, so an id that comes back in an event tells
        // which card was tapped.
        for (const auto id : tradeIds)
            cards->push_back(std::make_shared<const TradeTopListingViewModel>(
                id, MakeRow("D1", "春のワンピース"), TradeTopListingViewModel::WishItemList{}, pb::TradeOpenType::PRIVATE,
                Card("naomi", "Naomi"), T0 + 30 * HourMillis));
        return cards;
    }

    // Both counts start at zero, the value at which the history count and the listing badge are
    // hidden.
    Engine::Rx::ReactiveProperty<std::int32_t> historyCount{0};
    Engine::Rx::ReactiveProperty<std::int32_t> listingCount{0};
    // Tabs in the order they were published, repeats included. The log is not cleared between
    // opens, so a test that calls OpenTop twice has the entries of both screens in it.
    std::vector<TabType> published;
};

class TradeTopViewTest : public TradeTopViewFixture {};

TEST_F(TradeTopViewTest, ANewScreenStartsOnSearchWithItsHeaderAndExactlyOneTabShows) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentTabType().Value(), TabType::Search);
    // One entry, not two: subscribing to the current tab and binding the bar publish Search once
    // between them.
    EXPECT_EQ(published, std::vector<TabType>{TabType::Search});
    EXPECT_EQ(ShownTabs(*view), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(view->header->mainText->text(), "トレード");
    EXPECT_TRUE(view->header->backButton->gameObject()->activeSelf());
    // The selector bar sits under the first tab from the start.
    Engine::RectTransform* first = TabOf(*view, TabType::Search)->LayoutRect();
    // The two comparisons below mean something only once the layout has given the tab a real
    // width; with everything still at zero they would match by accident.
    EXPECT_GT(first->rect().width(), 200.0f) << "the three tabs share the row";
    // The bar takes both its position and its width from the tab's rect, so the values are
    // compared exactly.
    EXPECT_EQ(view->tabSelector->selector->anchoredPosition().x, first->anchoredPosition().x);
    EXPECT_EQ(view->tabSelector->selector->sizeDelta().x, first->rect().width());

    struct Case {
        TabType tab;
        std::vector<bool> shown;
    };
    // From Search the walk goes to Listing, History, Search, History and Listing. Each view is
    // therefore hidden again after it has shown, and History is entered from both of the other
    // tabs.
    const Case cases[] = {
        {TabType::Listing, {true, false, false}},
        {TabType::History, {false, false, true}},
        {TabType::Search, {false, true, false}},
        {TabType::History, {false, false, true}},
        {TabType::Listing, {true, false, false}},
    };
    for (const auto& c : cases) {
        // A normal set is enough here because each case names a different tab from the one showing
        // before it.
        view->SetTabType(c.tab, false);
        EXPECT_EQ(ShownTabs(*view), c.shown) << Engine::ToString(c.tab);
    }
}

TEST_F(TradeTopViewTest, ANormalSetOfTheShownTabPublishesNothingAndAForcedOnePublishesAgain) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    // Opening has logged Search. This set adds nothing, the next adds Listing, its repeat adds
    // nothing, the forced repeat adds Listing again and the forced History adds one entry, which
    // makes the four expected below.
    view->SetTabType(TabType::Search, false);
    view->SetTabType(TabType::Listing, false);
    view->SetTabType(TabType::Listing, false);
    view->SetTabType(TabType::Listing, true);
    // Forcing a tab that is not showing publishes it once, not once for the change and once more
    // for the force.
    view->SetTabType(TabType::History, true);
    EXPECT_EQ(published, (std::vector<TabType>{TabType::Search, TabType::Listing, TabType::Listing, TabType::History}));
    EXPECT_EQ(ShownTabs(*view), (std::vector<bool>{false, false, true}));
}

TEST_F(TradeTopViewTest, TheTabBarCarriesTheLabelsInOrderAndATapOfTheSelectedTabPublishesNothing) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    const auto& items = view->tabSelector->TabItems();
    // The loop below indexes the three labels by the bar's items, so a different count has to stop
    // the test here.
    ASSERT_EQ(items.size(), 3u);
    const char* labels[] = {"さがす", "出品", "履歴"};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(dynamic_cast<TradeTopTabItem*>(items[i].Get())->labelText->text(), labels[i]);

    // The first tap selects History and the second lands on the tab already selected, so the two
    // together add a single entry to the log.
    Tap(TabOf(*view, TabType::History)->button.Get());
    Tap(TabOf(*view, TabType::History)->button.Get());
    Tap(TabOf(*view, TabType::Listing)->button.Get());
    EXPECT_EQ(published, (std::vector<TabType>{TabType::Search, TabType::History, TabType::Listing}));
    EXPECT_EQ(ShownTabs(*view), (std::vector<bool>{true, false, false}));
}

TEST_F(TradeTopViewTest, TheHistoryCountShowsAboveZeroAndTheListingBadgeWhileAnyListingIsOpen) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    TradeTopTabItem* history = TabOf(*view, TabType::History);
    TradeTopTabItem* listing = TabOf(*view, TabType::Listing);
    // Both pointers are used without a check in every case below, so a missing tab has to end the
    // test here.
    ASSERT_TRUE(history && listing);
    struct Case {
        std::int32_t notReceived, listings;
        bool countShown;
        const char* count;
        bool badgeShown;
    };
    // The rows run on one screen and build on each other. -1 follows a shown 3 and must hide the
    // count just as zero does, INT32_MAX must appear with all its digits and no shortening, and
    // the final zeros must hide what the row before them showed.
    const Case cases[] = {
        {0, 0, false, nullptr, false},
        {3, 1, true, "3", true},
        {-1, -1, false, nullptr, false},
        {INT32_MAX, 2, true, "2147483647", true},
        {0, 0, false, nullptr, false},
    };
    for (const auto& c : cases) {
        historyCount.SetValue(c.notReceived);
        listingCount.SetValue(c.listings);
        EXPECT_EQ(history->countTextRoot->activeSelf(), c.countShown) << c.notReceived;
        // The text is compared only while the count shows; what a hidden label still holds is left
        // open.
        if (c.count) {
            EXPECT_EQ(history->countText->text(), c.count);
        }
        EXPECT_EQ(listing->badgeRoot->activeSelf(), c.badgeShown) << c.listings;
        // The count belongs to History and the badge to Listing. These four checks catch a value
        // that reaches the wrong tab or switches on the other kind of mark.
        EXPECT_FALSE(listing->countTextRoot->activeSelf());
        EXPECT_FALSE(history->badgeRoot->activeSelf());
        EXPECT_FALSE(TabOf(*view, TabType::Search)->countTextRoot->activeSelf());
        EXPECT_FALSE(TabOf(*view, TabType::Search)->badgeRoot->activeSelf());
    }
}

TEST_F(TradeTopViewTest, BackFromTheKeyAndTheHeaderOnlyPublishes) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    int backs = 0;
    view->OnBackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }).AddTo(subscriptions);
    clock.AdvanceSeconds(0.5);
    // The result tells that the key was taken by a screen, here by the one just opened.
    EXPECT_TRUE(layers->OnBack());
    Tap(view->header->backButton.Get());
    // A close started by either press would have time to finish in these frames, so the checks
    // below show that the screen really stays.
    clock.AdvanceFrames(10);
    // One from the key and one from the header, both through the same stream.
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(layers->Exists(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeTopView));
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "closing is the presenter's decision";
}

TEST_F(TradeTopViewTest, EachTabsTapsComeOutOfTheScreensStreams) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    // All seven streams write into one log with a prefix for each. A tap that fires the wrong
    // stream, fires twice or arrives out of order changes the list compared at the end.
    std::vector<std::string> events;
    view->OnUiEventObservable()
        .Subscribe([&](TradeUiEvent e) { events.push_back("ui " + Engine::ToString(e)); })
        .AddTo(subscriptions);
    view->OnCancelListingObservable()
        .Subscribe([&](std::int64_t id) { events.push_back("cancel " + std::to_string(id)); })
        .AddTo(subscriptions);
    view->OpenProfileObservable()
        .Subscribe([&](int index) { events.push_back("profile " + std::to_string(index)); })
        .AddTo(subscriptions);
    // The row's trade id is logged, so the expected "search 7" shows that the stream hands over
    // the row's own data and not the 1 given to Data beside it. The history stream's 9 works the
    // same way.
    view->OnSelectSearchItemObservable()
        .Subscribe([&](const TradeTopView::SearchViewModel& row) { events.push_back("search " + std::to_string(row->tradeId)); })
        .AddTo(subscriptions);
    view->OnSelectHistoryItemObservable()
        .Subscribe([&](const TradeTopView::HistoryViewModel& row) { events.push_back("history " + std::to_string(row->tradeId)); })
        .AddTo(subscriptions);
    view->OnChangeOnlyCanTradeObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("onlycantrade"); }).AddTo(subscriptions);
    view->OnChangeHistoryFilterObservable()
        .Subscribe([&](Filter::FilterType f) { events.push_back("filter " + std::to_string(f)); })
        .AddTo(subscriptions);

    // The search tab: a row, the pull-down and the switch.
    TradeTopView::Rows searchRows;
    searchRows.Add(std::make_shared<Tamsine::UI::TradeTopSearchListItem::Data>(1, SearchRow(), false));
    view->ReloadSearchView(searchRows);
    // The list needs frames to build its cells from the new rows; the tap below goes to a cell,
    // not to the row data.
    clock.AdvanceFrames(5);
    // front() on an empty list is undefined, so the test has to stop here when no cell was built.
    ASSERT_FALSE(view->searchView->listView->ActiveCells().empty());
    Tap(dynamic_cast<Tamsine::UI::TradeTopSearchListItem*>(view->searchView->listView->ActiveCells().front())->selectButton.Get());
    Tap(view->searchView->filterButton->button.Get());
    Tap(view->searchView->onlyCanTradeButton.Get());

    // The listings tab: the second card's cancel and its named user, and the start button.
    view->SetTabType(TabType::Listing, false);
    view->SetListingViewModel(Cards({41, 42}), true, 0, 3);
    clock.AdvanceFrames(3);
    const auto cards = view->listingView->ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    // The second card is used so that neither its id, 42, nor its index, 1, can be mistaken for
    // the first card's 41 and 0. Cancel reports the trade id, while the profile tap reports the
    // zero-based position of the card.
    Tap(cards[1]->cancelButton.Get());
    Tap(cards[1]->targetContent->userInfoItemButton.Get());
    Tap(view->listingView->startListingMultiButton.Get());

    // The history tab: a row and a filter button.
    view->SetTabType(TabType::History, false);
    TradeTopView::Rows historyRows;
    historyRows.Add(std::make_shared<Tamsine::UI::TradeTopHistoryListItem::Data>(
        1, HistoryRow(HistoryStatus::COMPLETED, false, false, pb::TradeOpenType::PUBLIC)));
    view->ReloadHistoryView(historyRows);
    clock.AdvanceFrames(5);
    ASSERT_FALSE(view->historyView->listView->ActiveCells().empty());
    Tap(dynamic_cast<Tamsine::UI::TradeTopHistoryListItem*>(view->historyView->listView->ActiveCells().front())->selectButton.Get());
    // The button is picked by its filter type, so the test does not depend on the order of the
    // buttons. If none matched, no tap would happen and the last expected entry would be missing.
    for (const auto& item : view->historyView->filterItems)
        if (item.filterType == Filter::NOT_RECEIVED) Tap(item.button.Get());

    // Eight taps give exactly eight entries, in tap order. The two tab switches in between leave
    // no trace in these streams.
    EXPECT_EQ(events, (std::vector<std::string>{"search 7", "ui OpenFilter", "onlycantrade", "cancel 42", "profile 1",
                                                "ui OpenListing", "history 9",
                                                "filter " + std::to_string(Filter::NOT_RECEIVED)}));
}

// The screen stays on Search throughout, so the history and listing setters act on tabs that are
// hidden at that moment and must keep what they are given.
TEST_F(TradeTopViewTest, TheSettersReachTheirTab) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    view->SetSearchNoItem(true);
    view->SetSearchFilterApplied(true);
    view->SetSearchFilterToggle(true);
    view->SetHistoryNoItem(true);
    view->SetHistoryExpireText(90);
    view->SetHistoryFilterSelected(Filter::TRADE);
    view->SetListingViewModel(Cards({}), true, 0, 2);
    view->SetCanStartListing(false);
    EXPECT_TRUE(view->searchView->IsNoItemShown());
    EXPECT_EQ(view->searchView->FilterLabel(), Tamsine::UI::TradeTopSearchView::FilterAppliedText);
    EXPECT_TRUE(view->searchView->IsFilterToggleOn());
    EXPECT_TRUE(view->historyView->IsNoItemShown());
    EXPECT_EQ(view->historyView->HistoryExpireText(), "過去90日分の履歴が表示されます");
    EXPECT_EQ(view->historyView->SelectedFilter(), Filter::TRADE);
    EXPECT_FALSE(view->listingView->startListingButton->interactable());
    // The button and both empty notices are checked in both states, so a setter that did nothing
    // would fail one of the two whatever the starting state is.
    view->SetCanStartListing(true);
    EXPECT_TRUE(view->listingView->startListingButton->interactable());
    view->SetSearchNoItem(false);
    view->SetHistoryNoItem(false);
    EXPECT_FALSE(view->searchView->IsNoItemShown());
    EXPECT_FALSE(view->historyView->IsNoItemShown());
}

// Closes the screen from inside its own streams, first on a tab change and then on the back key.
// The rest of the event's handling then continues on a screen that is already being closed.
TEST_F(TradeTopViewTest, AScreenClosedByItsOwnTabOrBackListenerEndsQuietly) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    // The reference turns false once the screen is gone, while the raw pointer would dangle. It is
    // therefore used both in the listener and for the check after the close.
    Engine::ObjectRef<TradeTopView> ref(view);
    view->CurrentTabType()
        .Subscribe([ref](TabType tab) {
            // The listener also runs for the tab that is current when it subscribes. That is
            // Search, so the screen stays open until the History tap.
            if (tab == TabType::History && ref) ref->Dispose();
        })
        .AddTo(subscriptions);
    Tap(TabOf(*view, TabType::History)->button.Get());
    // The closing gets a few frames to complete before the reference and the layer are asked
    // whether the screen is gone.
    clock.AdvanceFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(layers->Exists(Tamsine::LayerType::Back, Tamsine::SubLayerType::TradeTopView));

    // Opening again also shows that the first close left the layer able to take a new screen of
    // the same kind.
    TradeTopView* again = OpenTop();
    ASSERT_NE(again, nullptr);
    Engine::ObjectRef<TradeTopView> second(again);
    again->OnBackObservable()
        .Subscribe([second](Engine::Rx::Unit) {
            if (second) second->Dispose();
        })
        .AddTo(subscriptions);
    clock.AdvanceSeconds(0.5);
    // Only the outcome counts here: the listener disposes the screen while the key press is still
    // being handled.
    layers->OnBack();
    clock.AdvanceFrames(3);
    EXPECT_FALSE(second);
}

class TradeTopPictureTest : public ScreenText::ViewPictures<TradeTopViewFixture> {
protected:
    TradeTopPictureTest() : ViewPictures("trade_", 30) {}
};

TEST_F(TradeTopPictureTest, EachTabShowsUnderTheHeaderAndTheTabBar) {
    TradeTopView* view = OpenTop();
    ASSERT_NE(view, nullptr);
    // Both counts are above zero, so the picture has the bar with its count and its badge.
    historyCount.SetValue(3);
    listingCount.SetValue(1);
    TradeTopView::Rows searchRows;
    searchRows.Add(std::make_shared<Tamsine::UI::TradeTopSearchListItem::Data>(1, SearchRow(), false));
    view->ReloadSearchView(searchRows);
    auto png = Shot("top_search");
    // On a failure the message holds everything the OCR read, which tells a missing text from a
    // misread one.
    EXPECT_TRUE(ScreenText::Shows(png, {"トレード", "さがす", "出品", "履歴", "春のワンピース", "Alice"}))
        << ScreenText::Read(png);
    // The count's digit is drawn too small for the OCR; its text is checked on the tab.
    EXPECT_TRUE(TabOf(*view, TabType::History)->countTextRoot->activeInHierarchy());
    EXPECT_EQ(TabOf(*view, TabType::History)->countText->text(), "3");

    view->SetTabType(TabType::Listing, false);
    // The last argument, 3, is the number expected in the picture as 出品可能数：3.
    view->SetListingViewModel(Cards({41}), true, 0, 3);
    png = Shot("top_listing");
    EXPECT_TRUE(ScreenText::Shows(png, {"トレード", "さがす", "履歴", "出品中のアイテム", "春のワンピース", "出品可能数：3"}))
        << ScreenText::Read(png);

    view->SetTabType(TabType::History, false);
    view->SetHistoryExpireText(90);
    // The empty notice is switched on by this call; the test gives the history tab no rows at all.
    view->SetHistoryNoItem(true);
    png = Shot("top_history");
    EXPECT_TRUE(ScreenText::Shows(png, {"トレード", "さがす", "出品", "過去90日分の履歴が表示されます", "履歴がありません"}))
        << ScreenText::Read(png);
}

}  // namespace
}  // namespace TradeCellsTesting
