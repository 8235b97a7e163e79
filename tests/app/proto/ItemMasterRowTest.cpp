/*
 * Checks that a row built from one pb::ItemMaster::Data answers the IItemMasterData getters
 * straight from that message. FullRow() supplies a filled message; the tests wrap it with Create()
 * or the constructor and read it back through the interface. They also cover unset fields, numbers
 * without a name, and a row that outlives its place in a table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/network/proto/ItemMasterRow.h"

namespace {

using Tamsine::Proto::IItemMasterData;
using Tamsine::Proto::ItemMasterRow;

// Values that could be confused differ on purpose: started 1000 against created 500, and true
// against false for the two flags, so a getter reading its neighbour's field fails. Only the first
// theme gets an order.
pb::ItemMaster::Data FullRow() {
    pb::ItemMaster::Data row;
    row.set_item_id("A00010-D-001-dress");
    row.set_name("Dress");
    row.set_type(pb::AVATAR);
    row.set_category(pb::DRESS);
    row.set_rarity(pb::ItemRarity::SR);
    row.set_started_time(1000);
    row.set_created_time(500);
    auto* primary = row.add_theme_infos();
    primary->set_theme_id("t1");
    primary->set_theme_order(3);
    row.add_theme_infos()->set_theme_id("t2");
    row.set_can_present(true);
    row.set_is_init_item(false);
    return row;
}

TEST(ItemMasterRowTest, EveryMemberIsTheRowsOwnField) {
    const auto row = ItemMasterRow::Create(FullRow());
    const IItemMasterData& view = *row;

    EXPECT_EQ(view.ItemId(), "A00010-D-001-dress");
    EXPECT_EQ(view.Name(), "Dress");
    EXPECT_EQ(view.Type(), pb::AVATAR);
    EXPECT_EQ(view.Category(), pb::DRESS);
    EXPECT_EQ(view.Rarity(), pb::ItemRarity::SR);
    EXPECT_EQ(view.StartedTime(), 1000);
    EXPECT_EQ(view.CreatedTime(), 500);
    EXPECT_TRUE(view.CanPresent());
    EXPECT_FALSE(view.IsInitItem());
    ASSERT_EQ(view.ThemeInfos().size(), 2);
    EXPECT_EQ(view.ThemeInfos()[0].theme_id(), "t1");
    EXPECT_EQ(view.ThemeInfos()[0].theme_order(), 3);
    EXPECT_EQ(view.ThemeInfos()[1].theme_id(), "t2");
}

// Compares addresses, since a copy with equal content would pass a value check. The references
// therefore point into the row and must not be used after it is gone.
TEST(ItemMasterRowTest, ThemeListIsTheRowsOwnListNotACopy) {
    const auto row = ItemMasterRow::Create(FullRow());
    const IItemMasterData& view = *row;
    EXPECT_EQ(&view.ThemeInfos(), &row->Row().theme_infos());
    EXPECT_EQ(&view.ItemId(), &row->Row().item_id());
}

TEST(ItemMasterRowTest, UnsetRowReadsAsEmptyTextsAndAnEmptyList) {
    const ItemMasterRow row{pb::ItemMaster::Data()};
    EXPECT_EQ(row.ItemId(), "");
    EXPECT_EQ(row.Name(), "");
    EXPECT_TRUE(row.ThemeInfos().empty());
    EXPECT_EQ(row.Type(), pb::ITEM_TYPE_NONE);
    EXPECT_EQ(row.Category(), pb::ITEM_CATEGORY_NONE);
    EXPECT_EQ(row.Rarity(), pb::ItemRarity::NONE);
    EXPECT_FALSE(row.CanPresent());
    EXPECT_FALSE(row.IsInitItem());
}

// The enum fields keep a number that has no named member, so 102 and 9 must come back unchanged
// and not collapse to NONE.
TEST(ItemMasterRowTest, NumbersNoMemberNamesPassThrough) {
    pb::ItemMaster::Data data;
    data.set_category(static_cast<pb::ItemCategory>(102));
    data.set_rarity(static_cast<pb::ItemRarity::Enum>(9));
    const ItemMasterRow row(std::move(data));
    EXPECT_EQ(static_cast<int>(row.Category()), 102);
    EXPECT_EQ(static_cast<int>(row.Rarity()), 9);
}

TEST(ItemMasterRowTest, HolderKeepsTheOldValuesAfterTheTableIsReplaced) {
    // A table as the item master keeps it: id -> shared row.
    std::shared_ptr<const IItemMasterData> table = ItemMasterRow::Create(FullRow());
    // The second shared_ptr keeps the old row alive when table is reassigned below; the
    // replacement is a separate row, so neither sees the other's values.
    const std::shared_ptr<const IItemMasterData> held = table;

    auto newer = FullRow();
    newer.set_name("Renamed");
    newer.clear_theme_infos();
    table = ItemMasterRow::Create(std::move(newer));

    EXPECT_EQ(held->Name(), "Dress");
    EXPECT_EQ(held->ThemeInfos().size(), 2);
    EXPECT_EQ(table->Name(), "Renamed");
    EXPECT_TRUE(table->ThemeInfos().empty());
}

}  // namespace
