// The filter screen bound to a filter: toggles follow the settings, the item slot shows only the
// first chosen item, the search button follows whether a search can start, and taps come out of
// the screen's streams. Then the screen drawn and read back by OCR.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/trade/TradeFilterViewModel.h"
#include "tests/app/ui/trade/TradeCellsFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace TradeCellsTesting {
namespace {

using Tamsine::Trade::TradeFilterItemList;
using Tamsine::Trade::TradeFilterType;
using Tamsine::Trade::TradeFilterViewModel;

// Keeps the order of the ids, which matters because the slot shows the first. With no ids it gives
// an empty list rather than a null pointer.
TradeFilterItemList ListOf(const Strings& ids) {
    auto list = std::make_shared<std::vector<Row>>();
    for (const auto& id : ids) list->push_back(MakeRow(id));
    return list;
}

class TradeFilterViewTest : public TradeCellsFixture {
protected:
    // Reads the toggle on the screen rather than the filter's value, so a binding that failed to
    // pass a change on is noticed.
    static bool On(const TradeFilterView::ToggleItem& item) { return item.toggle->isOn(); }
    // Tells whether the button can be pressed, which is separate from whether it is shown.
    static bool SearchEnabled(const TradeFilterView& view) { return view.searchButton->interactable(); }
};

// Walks one screen through a filter's changes without binding again, so each check after the first
// block depends on the live bindings. A default filter sorts newest first and takes all items,
// which is enough to start a search.
TEST_F(TradeFilterViewTest, TheTogglesAndTheSlotFollowTheFilter) {
    TradeFilterView* view = OpenFilter();
    ASSERT_NE(view, nullptr);
    TradeFilterViewModel filter;
    // The 50 passed here is the number that appears in the note text below.
    view->SetViewModel(filter, 50);
    EXPECT_TRUE(On(view->descToggleItem));
    EXPECT_FALSE(On(view->ascToggleItem));
    EXPECT_TRUE(On(view->allItemToggleItem));
    EXPECT_FALSE(Shown(view->itemRoot));
    EXPECT_TRUE(SearchEnabled(*view));
    EXPECT_EQ(view->noteText->text(),
              "※ 絞り込みをせず「トレードOKのみ表示」がONの場合は最新50件の出品が表示されます");

    filter.SetAsc(true);
    // Choosing by item opens the slot, but nothing is picked yet: the add button fills it and a
    // search can't start until an item is there.
    filter.SetFilterType(TradeFilterType::SelectedItem);
    EXPECT_TRUE(On(view->ascToggleItem));
    EXPECT_FALSE(On(view->descToggleItem));
    EXPECT_TRUE(On(view->itemSelectToggleItem));
    EXPECT_FALSE(On(view->allItemToggleItem));
    EXPECT_TRUE(Shown(view->itemRoot));
    EXPECT_TRUE(Shown(view->addItemButton));
    EXPECT_FALSE(Shown(view->itemObject));
    EXPECT_FALSE(SearchEnabled(*view));

    // One item is enough to enable the search. It takes the add button's place and carries the
    // delete option, so it can be removed from the slot.
    filter.SetSelectedItems(ListOf({"D1"}));
    EXPECT_TRUE(SearchEnabled(*view));
    EXPECT_EQ(view->itemObject->ItemId(), "D1");
    EXPECT_TRUE(view->itemObject->HasOption(Tamsine::ItemShow::Delete));
    EXPECT_FALSE(Shown(view->addItemButton));
    // A second pick goes behind: the slot still shows the first.
    filter.SetSelectedItems(ListOf({"D1", "D2"}));
    EXPECT_EQ(view->itemObject->ItemId(), "D1");

    // Emptying the list while the type stays SelectedItem brings back the add button and blocks
    // the search again.
    filter.SetSelectedItems(ListOf({}));
    EXPECT_FALSE(SearchEnabled(*view));
    EXPECT_TRUE(Shown(view->addItemButton));
    // The filter is a local and the screen may outlive it, so its streams are ended before it goes
    // out of scope.
    filter.Dispose();
}

TEST_F(TradeFilterViewTest, TapsComeOutAsSettingsAddsRemovalsClearAndSearch) {
    TradeFilterView* view = OpenFilter();
    ASSERT_NE(view, nullptr);
    // The filter starts with an item chosen because the taps on the slot's main and delete buttons
    // need a filled slot.
    TradeFilterViewModel filter(false, TradeFilterType::SelectedItem, ListOf({"D7"}));
    view->SetViewModel(filter, 20);
    // One shared list takes the events of six streams, so the final comparison checks their order
    // as well as their content.
    Strings events;
    view->OnAscToggleObservable().Subscribe([&](bool asc) { events.push_back(asc ? "asc" : "desc"); }).AddTo(subscriptions);
    // The type is logged as its number: tapping "all", "wish list only" and "choose an item" in
    // turn must give 0, 1 and 2.
    view->OnFilterTypeObservable()
        .Subscribe([&](TradeFilterType type) { events.push_back("type " + std::to_string(static_cast<int>(type))); })
        .AddTo(subscriptions);
    view->OnAddItemObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("add"); }).AddTo(subscriptions);
    view->OnUnselectItemObservable().Subscribe([&](const std::string& id) { events.push_back("remove " + id); }).AddTo(subscriptions);
    view->OnClearObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("clear"); }).AddTo(subscriptions);
    view->OnSearchObservable().Subscribe([&](Engine::Rx::Unit) { events.push_back("search"); }).AddTo(subscriptions);

    Tap(view->ascToggleItem.button.Get());
    Tap(view->descToggleItem.button.Get());
    Tap(view->allItemToggleItem.button.Get());
    Tap(view->wishOnlyToggleItem.button.Get());
    Tap(view->itemSelectToggleItem.button.Get());
    // Tapping the item already in the slot asks to add, just as the add button would, so a choice
    // can be replaced. The delete button on the same item reports its id instead.
    Tap(view->itemObject->btnMain.Get());
    Tap(view->itemObject->delete_.Get());
    Tap(view->clearButton.Get());
    Tap(view->searchButton.Get());
    // The match is exact, so a tap that reported twice or reached a second stream would fail too.
    // "desc" is expected although the filter was descending throughout, since taps are passed on
    // without comparing them with the current setting.
    EXPECT_EQ(events, (Strings{"asc", "desc", "type 0", "type 1", "type 2", "add", "remove D7", "clear", "search"}));
    // The screen only reports: the filter is the search model's to change.
    EXPECT_FALSE(filter.IsAsc().Value());
    // D7 is still chosen even after the delete and clear taps.
    EXPECT_EQ(filter.SelectedItems().Value()->size(), 1u);
    filter.Dispose();
}

// Covers the filter ending before the screen does. The inner scope destroys the filter as well as
// disposing it, so a binding that still reached into it would be touching a dead object.
TEST_F(TradeFilterViewTest, AFilterDroppedWhileTheScreenIsOpenLeavesTheScreenAsItWas) {
    TradeFilterView* view = OpenFilter();
    ASSERT_NE(view, nullptr);
    {
        // Ascending is not the default, so finding that toggle still on shows that the last state
        // was kept rather than reset. The item list is null here, not empty.
        TradeFilterViewModel filter(true, TradeFilterType::All, nullptr);
        view->SetViewModel(filter, 20);
        filter.Dispose();
    }
    EXPECT_TRUE(On(view->ascToggleItem));
    // Closing with its bindings gone is quiet as well.
    view->Dispose();
    // Gives work put off to later frames a chance to run after the close, while the test is still
    // watching.
    clock.AdvanceFrames(3);
}

// Wraps the cells fixture, so the picture tests can use its OpenFilter and Make together with
// Shot.
class TradeFilterPictureTest : public ScreenText::ViewPictures<TradeCellsFixture> {
protected:
    TradeFilterPictureTest() : ViewPictures("trade_", 30) {}
};

TEST_F(TradeFilterPictureTest, TheFilterScreenShowsItsSettingsTheNoteAndItsButtons) {
    TradeFilterView* view = OpenFilter();
    ASSERT_NE(view, nullptr);
    TradeFilterViewModel filter(false, TradeFilterType::SelectedItem, ListOf({"D1"}));
    view->SetViewModel(filter, 50);
    // The expected texts include only the tail of the note, with its count of 50. On failure the
    // message prints what was read, which tells a missing label from a misread one.
    const auto png = Shot("filter");
    EXPECT_TRUE(ScreenText::Shows(png, {"絞り込み", "並び順", "新しい順", "古い順", "すべて", "ウィッシュリストのみ",
                                        "アイテムを指定", "トレードOKのみ表示", "最新50件の出品が表示されます",
                                        "クリア", "検索"}))
        << ScreenText::Read(png);
    filter.Dispose();
}

// Draws three cells in one picture without a screen around them. They share a left edge and start
// at 40, 460 and 900, one below another, so their texts can be read apart.
TEST_F(TradeFilterPictureTest, TheListedItemAndTheWantedItemsShowTheirTexts) {
    auto* listed = Make<TradeListedItemContent>(TradeListedItemContent::TemplatePath, 40, 40);
    listed->SetTitle("出品アイテム");
    listed->SetItem(MakeRow("D1", "春のワンピース"), false);
    listed->SetOption(true, true);
    // Five hours and one second after T0 must read as five hours left: the odd second is not
    // rounded up to a sixth hour.
    listed->SetExpireTime(T0 + 5 * HourMillis + 1000);
    listed->SetUserInfo("Alice", {}, false, false, false, false);
    listed->SetMyListing(true);
    auto* wanted = Make<TradeWishItemContent>(TradeWishItemContent::TemplatePath, 40, 460);
    wanted->SetTitle("欲しいアイテム");
    wanted->SetBody("この中から1つ", "");
    wanted->SetupItemList({Wanted("D2", 2), Wanted("D3", 1)}, ItemShow::Count, true);
    wanted->SetShow(true, false);
    auto* target = Make<TradeTargetContent>(TradeTargetContent::TemplatePath, 40, 900);
    // FRIEND is what should produce the mutual follow label expected at the end of the list.
    target->SetupListingMode(pb::TradeOpenType::FRIEND);
    const auto png = Shot("cells");
    EXPECT_TRUE(ScreenText::Shows(png, {"出品アイテム", "春のワンピース", "あと5時間", "Alice", "自分の出品",
                                        "欲しいアイテム", "この中から1つ", "トレードできるユーザー", "相互フォロー"}))
        << ScreenText::Read(png);
}

}  // namespace
}  // namespace TradeCellsTesting
