/*
 * Checks how many copies of an item a user owns, how many the avatars wear, and what follows for
 * taking one more. The inventory and present models are built over the same master, inventory and
 * avatars, and one table is run against both through their common interface, so the two must
 * agree. A last test builds a model with no parts at all and expects zeros instead of a crash.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/inventory/Model.h"
#include "app/present/Model.h"
#include "app/user/AvatarData.h"
#include "app/user/UserInventoryModel.h"
#include "tests/support/RowItemMaster.h"

namespace {

// Two avatars: both wear "dress", one wears "hat"; the room's "sofa" is no worn item.
class AvatarInventoryTest : public ::testing::Test {
protected:
    AvatarInventoryTest() {
        for (const auto& [id, init] : {std::pair{"dress", false}, {"hat", false}, {"sofa", false}, {"basic-tee", true},
                                       {"never-owned", false}}) {
            pb::ItemMaster::Data row;
            row.set_item_id(id);
            row.set_category(pb::TOP);
            row.set_is_init_item(init);
            master.Put(row);
        }
        // The owned counts are set against the worn ones: both dresses are worn, while one of
        // three hats is.
        inventory.Upsert("dress", 2);
        inventory.Upsert("hat", 3);
        inventory.Upsert("sofa", 1);
        for (std::int64_t avatarId : {1, 2}) {
            pb::UserAvatarInfo avatar;
            avatar.set_avatar_id(avatarId);
            avatar.add_fashion_list()->set_id("dress");
            if (avatarId == 1) avatar.add_fashion_list()->set_id("hat");
            avatars.RegisterAvatarFashion(avatar);
        }
        // Registered with the room and not in a fashion list, so it must add nothing to the worn
        // count.
        pb::EquippedItem sofa;
        sofa.set_id("sofa");
        avatars.UpdateRoom({sofa});
    }

    // Declared before the inventory, whose look-up function reads it, so it is also destroyed
    // after it.
    TestSupport::RowItemMaster master;
    Tamsine::UserInventoryModel inventory{{}, [this](const std::string& id) { return master.GetOrDefault(id); }};
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
};

TEST_F(AvatarInventoryTest, AnItemIsInUseWhenEveryOwnedCopyIsWorn) {
    Tamsine::Inventory::Model inventoryModel{{}, &master, &inventory, nullptr, &avatars};
    Tamsine::Present::Model presentModel{{}, &master, nullptr, &inventory, nullptr, &avatars};
    // The last two columns are not simply opposites. "dress" has 2 - 2 = 0 copies free and is in
    // use, "hat" has 3 - 1 = 2 free, but an item with nothing owned and nothing worn is neither in
    // use nor available.
    struct Case {
        const char* itemId;
        std::int32_t owned;
        std::int32_t worn;
        bool inUse;
        bool oneFree;
    };
    const Case cases[] = {
        {"dress", 2, 2, true, false},
        {"hat", 3, 1, false, true},
        {"sofa", 1, 0, false, true},
        {"never-owned", 0, 0, false, false},
        {"unknown-id", 0, 0, false, false},
        {"", 0, 0, false, false},
        // An initial item is always there to wear, owned or not.
        {"basic-tee", 0, 0, false, true},
    };
    using Counts = const Tamsine::IAvatarInventory*;
    // The cast to the shared interface lets one loop hold two unrelated model types.
    for (Counts model : {static_cast<Counts>(&inventoryModel), static_cast<Counts>(&presentModel)})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.itemId);
            EXPECT_EQ(model->GetInventoryItemCount(c.itemId), c.owned);
            EXPECT_EQ(model->GetAvatarEquippedCount(c.itemId), c.worn);
            EXPECT_EQ(model->IsAvatarInUse(c.itemId), c.inUse);
            EXPECT_EQ(model->HasEnoughItems(c.itemId, 1), c.oneFree);
        }
}

TEST_F(AvatarInventoryTest, WithoutTheUsersPartsNothingIsOwnedOrWorn) {
    Tamsine::Inventory::Model bare{{}, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(bare.GetInventoryItemCount("dress"), 0);
    EXPECT_EQ(bare.GetAvatarEquippedCount("dress"), 0);
    EXPECT_FALSE(bare.IsInitItem("basic-tee"));
    EXPECT_FALSE(bare.IsAvatarInUse("dress"));
}

}  // namespace
