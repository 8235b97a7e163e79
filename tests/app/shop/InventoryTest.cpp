#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/inventory/Model.h"
#include "app/user/UserInventoryModel.h"
#include "tests/support/RowItemMaster.h"

namespace {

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
};

TEST_F(InventoryTest, TheOwnedListHoldsWhatTheUserHoldsNow) {
    model.LoadOwnedItems();
    EXPECT_EQ(model.OwnedItemIds(), (Strings{"item-a", "item-b"}));
    model.LoadOwnedItems({"item-b", "not-there"});
    EXPECT_EQ(model.OwnedItemIds(), (Strings{"item-a"}));
}

TEST_F(InventoryTest, DisposeEmptiesTheLists) {
    model.LoadOwnedItems();
    EXPECT_FALSE(model.OwnedItemIds().empty());
    model.ResetWishItems("mid-1");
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

// The presenter's opening, closing and disposal are tested over a layer facade with its screen
// (tests/app/ui/inventory).

}  // namespace
