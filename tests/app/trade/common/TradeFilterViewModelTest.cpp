// The search filter's settings: defaults, the three ways to make one, when a search can start,
// the changed flag and clearing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/network/proto/ItemMasterRow.h"
#include "app/trade/TradeFilterViewModel.h"
#include "engine/rx/Disposable.h"

namespace TradeFilterViewModelTest {
namespace {

using Tamsine::Trade::TradeFilterItemList;
using Tamsine::Trade::TradeFilterType;
using Tamsine::Trade::TradeFilterViewModel;

// Sets nothing but the id, so the other columns of the row keep their protobuf defaults.
std::shared_ptr<const Tamsine::Proto::IItemMasterData> Row(const std::string& id) {
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    return Tamsine::Proto::ItemMasterRow::Create(std::move(data));
}

// Makes a new list object on each call. That matters wherever lists are compared by pointer: two
// calls with the same ids give two different lists.
TradeFilterItemList ListOf(std::vector<std::string> ids) {
    auto list = std::make_shared<std::vector<std::shared_ptr<const Tamsine::Proto::IItemMasterData>>>();
    for (const auto& id : ids) list->push_back(Row(id));
    return list;
}

// The filters are locals of the test bodies and are gone before this fixture is destroyed, so a
// subscription kept here can outlive its source. The callbacks of Watch write to the changes
// member, so they are disposed before it goes away.
class TradeFilterViewModelTest : public ::testing::Test {
protected:
    ~TradeFilterViewModelTest() override { subscriptions.Dispose(); }

    // Every value the changed flag sends, from its first.
    std::vector<bool>& Watch(const TradeFilterViewModel& filter) {
        // The flag sends its current value on subscribing, so the first entry is the state at the
        // time of the call. The returned reference keeps growing as the filter changes. Call it
        // once per test, as a second call would write into the same vector.
        filter.IsChangedFromDefaultValue().Subscribe([this](bool changed) { changes.push_back(changed); }).AddTo(subscriptions);
        return changes;
    }

    std::vector<bool> changes;
    Engine::CompositeDisposable subscriptions;
};

// The item list of a new filter is an empty list and not null, so readers can look into it without
// a check.
TEST_F(TradeFilterViewModelTest, ANewFilterIsDescendingUnrestrictedEmptyAndUnchanged) {
    TradeFilterViewModel filter;
    EXPECT_FALSE(filter.IsAsc().Value());
    EXPECT_EQ(filter.FilterType().Value(), TradeFilterType::All);
    ASSERT_NE(filter.SelectedItems().Value(), nullptr);
    EXPECT_TRUE(filter.SelectedItems().Value()->empty());
    EXPECT_TRUE(filter.CanSearch());
    EXPECT_EQ(Watch(filter), (std::vector<bool>{false}));
}

// Seven entries are expected: the first false, then a true and a false for each of the three
// settings. The last step passes a new empty list object, so being unchanged depends on the list
// having no items and not on it being the original object.
TEST_F(TradeFilterViewModelTest, EachSettingAloneCountsAsAChangeAndGoingBackClearsIt) {
    TradeFilterViewModel filter;
    auto& seen = Watch(filter);
    filter.SetAsc(true);
    filter.SetAsc(false);
    filter.SetFilterType(TradeFilterType::OnlyExistWishList);
    filter.SetFilterType(TradeFilterType::All);
    filter.SetSelectedItems(ListOf({"D1"}));
    filter.SetSelectedItems(ListOf({}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false}));
}

// The changed flag looks at the items even when the type does not use them. Here the order and the
// type are both back at their defaults, and the one item left over is enough to keep the filter
// changed.
TEST_F(TradeFilterViewModelTest, ChosenItemsKeptUnderAllStillCountAsAChange) {
    TradeFilterViewModel filter(false, TradeFilterType::SelectedItem, ListOf({"D1"}));
    filter.SetFilterType(TradeFilterType::All);
    EXPECT_TRUE(filter.IsChanged());
    EXPECT_EQ(filter.SelectedItems().Value()->size(), 1u);
}

// The type and the items are judged together: just SelectedItem with zero items refuses. Items
// left over under All neither help nor block.
TEST_F(TradeFilterViewModelTest, OnlyChosenItemsWithoutAnyItemBlockTheSearch) {
    struct Case {
        TradeFilterType type;
        std::vector<std::string> items;
        bool canSearch;
    };
    // The constructor takes the values directly, so each case starts from a finished state without
    // passing through the setters.
    for (const Case& c : std::vector<Case>{{TradeFilterType::All, {}, true},
                                           {TradeFilterType::OnlyExistWishList, {}, true},
                                           {TradeFilterType::SelectedItem, {}, false},
                                           {TradeFilterType::SelectedItem, {"D1"}, true},
                                           {TradeFilterType::All, {"D1"}, true}}) {
        TradeFilterViewModel filter(false, c.type, ListOf(c.items));
        // The enum is cast to int so that it can be printed next to the number of items when a
        // case fails.
        EXPECT_EQ(filter.CanSearch(), c.canSearch) << static_cast<int>(c.type) << " with " << c.items.size();
    }
    // A null list reads as empty rather than crashing the check.
    TradeFilterViewModel nullList(false, TradeFilterType::SelectedItem, nullptr);
    EXPECT_FALSE(nullList.CanSearch());
}

// The copy takes over the values, and its list is the very same object, as comparing the pointers
// shows. ClearAll must put another list into the copy and leave the shared one alone: applied
// still has its 2 items afterwards.
TEST_F(TradeFilterViewModelTest, ACopySharesTheListButChangesApart) {
    TradeFilterViewModel applied(true, TradeFilterType::SelectedItem, ListOf({"D1", "D2"}));
    TradeFilterViewModel copy(applied);
    EXPECT_TRUE(copy.IsAsc().Value());
    EXPECT_EQ(copy.FilterType().Value(), TradeFilterType::SelectedItem);
    EXPECT_EQ(copy.SelectedItems().Value(), applied.SelectedItems().Value());

    copy.ClearAll();
    EXPECT_FALSE(copy.IsChanged());
    EXPECT_TRUE(applied.IsAsc().Value());
    EXPECT_EQ(applied.SelectedItems().Value()->size(), 2u);
}

// The list setting compares objects and not contents. Subscribing counts 1, the first set 2,
// setting the same pointer again sends nothing, and a new list with the same id makes 3.
TEST_F(TradeFilterViewModelTest, ANewListObjectPublishesEvenWithTheSameItems) {
    TradeFilterViewModel filter;
    int lists = 0;
    filter.SelectedItems().Subscribe([&](const TradeFilterItemList&) { ++lists; }).AddTo(subscriptions);
    const auto same = ListOf({"D1"});
    filter.SetSelectedItems(same);
    filter.SetSelectedItems(same);
    filter.SetSelectedItems(ListOf({"D1"}));
    EXPECT_EQ(lists, 3);  // the current one, then two new objects
}

// Completion is the third callback, so empty handlers for values and errors fill the first two
// places. Each of the three subscriptions must complete exactly once, which gives 3.
TEST_F(TradeFilterViewModelTest, DisposeCompletesTheSubscribersOfEverySetting) {
    TradeFilterViewModel filter;
    int completed = 0;
    filter.IsAsc().Subscribe([](bool) {}, [](std::exception_ptr) {}, [&] { ++completed; }).AddTo(subscriptions);
    filter.FilterType()
        .Subscribe([](TradeFilterType) {}, [](std::exception_ptr) {}, [&] { ++completed; })
        .AddTo(subscriptions);
    filter.IsChangedFromDefaultValue()
        .Subscribe([](bool) {}, [](std::exception_ptr) {}, [&] { ++completed; })
        .AddTo(subscriptions);
    filter.Dispose();
    EXPECT_EQ(completed, 3);
}

}  // namespace
}  // namespace TradeFilterViewModelTest
