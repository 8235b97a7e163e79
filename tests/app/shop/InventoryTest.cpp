#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/inventory/Model.h"
#include "app/inventory/Presenter.h"
#include "app/user/UserInventoryModel.h"
#include "tests/app/shop/StreamRecord.h"
#include "tests/support/RowItemMaster.h"

namespace {

using InventoryPresenter = Tamsine::Inventory::Presenter;
using Strings = std::vector<std::string>;

class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() {
        for (const char* id : {"item-a", "item-used-up", "item-b", "item-never-owned"}) {
            pb::ItemMaster::Data row;
            row.set_item_id(id);
            row.set_category(pb::TOP);
            master.Put(row);
        }
        inventory.Upsert("item-a", 2);
        inventory.Upsert("item-used-up", 0);
        inventory.Upsert("item-b", 1);
        // A look-up of an id the user never had leaves a placeholder in the inventory.
        inventory.GetOrDefault("item-never-owned");
    }

    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::Inventory::Model model{{}, nullptr, &inventory, nullptr, nullptr};
    InventoryPresenter presenter{Engine::Guid::NewGuid(), nullptr, model, nullptr, nullptr};
    Engine::CompositeDisposable subscriptions;
};

TEST_F(InventoryTest, TheOwnedListHoldsWhatTheUserHoldsNow) {
    model.LoadOwnedItems();
    EXPECT_EQ(model.OwnedItemIds(), (Strings{"item-a", "item-b"}));
    model.LoadOwnedItems({"item-b", "not-there"});
    EXPECT_EQ(model.OwnedItemIds(), (Strings{"item-a"}));
}

TEST_F(InventoryTest, DisposeEmptiesTheLists) {
    presenter.OpenInventory({}, false, false, "", "", {}, false);
    EXPECT_FALSE(model.OwnedItemIds().empty());
    auto wish = presenter.OpenWishListAsync("mid-1", {}, true, {}, {});
    EXPECT_EQ(model.WishListMid(), "mid-1");

    model.Dispose();
    EXPECT_TRUE(model.OwnedItemIds().empty());
    EXPECT_TRUE(model.WishItemIds().empty());
    EXPECT_TRUE(model.WishListMid().empty());

    // A model without an inventory has nothing to list.
    Tamsine::Inventory::Model bare{{}, nullptr, nullptr, nullptr, nullptr};
    bare.LoadOwnedItems();
    EXPECT_TRUE(bare.OwnedItemIds().empty());
}

TEST_F(InventoryTest, TheTitleDefaultsWhenEmpty) {
    struct Case {
        std::string given;
        std::string shown;
    };
    for (const Case& c : {Case{"", "インベントリー"}, Case{"ほしいもの", "ほしいもの"}, Case{" ", " "}}) {
        presenter.OpenInventory({}, true, false, c.given, "sub", {}, true);
        EXPECT_EQ(presenter.Opened().title, c.shown) << "given '" << c.given << "'";
        EXPECT_EQ(presenter.Opened().subTitle, "sub");
        EXPECT_TRUE(presenter.Opened().canPresentFilter);
        EXPECT_TRUE(presenter.Opened().isShowAvatarInUseLabel);
    }
}

TEST_F(InventoryTest, CloseRunsTheCloseActionAndClearDoesNot) {
    auto closed = ShopTesting::Record(presenter.ClosedObservable(), subscriptions);
    Strings heard;
    presenter.OpenInventory([&](const std::string& id) { heard.push_back("select " + id); }, false, false, "", "",
                            [&] { heard.push_back("close inventory"); }, false);
    EXPECT_TRUE(presenter.Select("item-a"));

    // Opening the wish list closes the inventory as the user would.
    auto wish = presenter.OpenWishListAsync("mid-2", [&](const std::string& id) { heard.push_back("wish " + id); },
                                            false, {"x"}, [&] { heard.push_back("close wish"); });
    EXPECT_TRUE(wish.IsCompleted());
    EXPECT_EQ(presenter.Opened().kind, InventoryPresenter::ListKind::WishList);
    EXPECT_EQ(presenter.Opened().excludeIds, Strings{"x"});
    EXPECT_TRUE(presenter.Select("item-b"));

    // The forced close of a main-screen change: the state ends, the caller's close action does not run.
    presenter.Clear();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_FALSE(presenter.Select("item-c"));
    EXPECT_EQ(heard, (Strings{"select item-a", "close inventory", "wish item-b"}));
    EXPECT_EQ(closed->values.size(), 2u);

    presenter.OpenInventory({}, false, false, "", "", [&] { heard.push_back("close again"); }, false);
    presenter.Close();
    presenter.Close();
    EXPECT_EQ(heard.back(), "close again");
    EXPECT_EQ(closed->values.size(), 3u);
}

TEST_F(InventoryTest, ASelectActionMayCloseTheList) {
    Strings heard;
    presenter.OpenInventory(
        [&](const std::string& id) {
            heard.push_back("select " + id);
            presenter.Close();
        },
        false, false, "", "", [&] { heard.push_back("closed"); }, false);
    EXPECT_TRUE(presenter.Select("item-a"));
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(heard, (Strings{"select item-a", "closed"}));
}

TEST(InventoryPresenterTest, DisposeClosesTheOpenListAndEndsTheStream) {
    Tamsine::Inventory::Model model{{}, nullptr, nullptr, nullptr, nullptr};
    auto presenter = std::make_unique<InventoryPresenter>(Engine::Guid::NewGuid(), nullptr, model, nullptr, nullptr);
    Engine::CompositeDisposable subscriptions;
    auto closed = ShopTesting::Record(presenter->ClosedObservable(), subscriptions);
    bool closeActionRan = false;
    presenter->OpenInventory({}, false, false, "", "", [&] { closeActionRan = true; }, false);
    presenter.reset();
    EXPECT_EQ(closed->values.size(), 1u);
    EXPECT_TRUE(closed->completed);
    EXPECT_FALSE(closeActionRan);
}

}  // namespace

namespace {

TEST(InventoryPresenterTest, TheListBeforeMayEndThePresenterInItsCloseAction) {
    Tamsine::Inventory::Model model{{}, nullptr, nullptr, nullptr, nullptr};
    auto presenter = std::make_unique<InventoryPresenter>(Engine::Guid::NewGuid(), nullptr, model, nullptr, nullptr);
    presenter->OpenInventory({}, false, false, "", "", [&] { presenter.reset(); }, false);
    // Opening the wish list closes the inventory, whose close action destroys the presenter
    // (ASan watches for any use afterwards).
    auto opening = presenter->OpenWishListAsync("mid", {}, false, {}, {});
    EXPECT_EQ(presenter, nullptr);
}

}  // namespace
