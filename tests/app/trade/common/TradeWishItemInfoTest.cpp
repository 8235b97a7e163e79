// A wanted item's answers about the user's copies: tradeable from two owned, worn when every owned
// copy is worn, and nothing owned without a count.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/network/proto/ItemMasterRow.h"
#include "app/trade/TradeWishItemInfo.h"
#include "engine/rx/ReactiveProperty.h"

namespace TradeWishItemInfoTest {
namespace {

using Tamsine::Trade::TradeWishItemInfo;

// The flag marks the row as an initial item; it is off unless a test asks for it, so the counting
// cases run on an ordinary row.
std::shared_ptr<const Tamsine::Proto::IItemMasterData> Row(bool init = false) {
    pb::ItemMaster::Data data;
    data.set_item_id("D1");
    data.set_is_init_item(init);
    return Tamsine::Proto::ItemMasterRow::Create(std::move(data));
}

// Trading needs two owned copies, whatever is worn: 2 owned and 2 worn is still tradeable. In use
// needs at least one owned copy and a worn count that reaches the owned one, so 0 and 0 is not in
// use, while 1 owned and Max worn is.
TEST(TradeWishItemInfoTest, OwnedAndWornCountsDecideTradeableAndInUse) {
    struct Case {
        std::optional<std::int32_t> owned;
        std::int32_t worn;
        bool canTrade;
        bool inUse;
    };
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    // No count and a count of 0 must give the same answers, as must the negative count.
    for (const Case& c : std::vector<Case>{{std::nullopt, 0, false, false},
                                           {0, 0, false, false},
                                           {1, 0, false, false},
                                           {1, 1, false, true},
                                           {2, 1, true, false},
                                           {2, 2, true, true},
                                           {-3, 0, false, false},
                                           // Server counts at the extremes do not wrap.
                                           {Max, Min, true, false},
                                           {1, Max, false, true}}) {
        // The property assigned below is a temporary, so the read-only view has to keep the value
        // alive by itself. The info still reads it after the temporary is gone.
        std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::int32_t>> count;
        if (c.owned) count = Engine::Rx::ReactiveProperty<std::int32_t>(*c.owned);
        const TradeWishItemInfo info(Row(), count, c.worn);
        // The number -999 in a failure message stands for a case without a count, which keeps it
        // apart from a real 0.
        const auto label = ::testing::Message() << "owned " << c.owned.value_or(-999) << " worn " << c.worn;
        EXPECT_EQ(info.CanTrade(), c.canTrade) << label;
        EXPECT_EQ(info.IsAvatarInUse(), c.inUse) << label;
        // The id argument has no effect: the info answers for its own item even when asked about
        // another id.
        EXPECT_EQ(info.GetInventoryItemCount("any other id"), c.owned.value_or(0)) << label;
        EXPECT_EQ(info.GetAvatarEquippedCount("x"), c.worn) << label;
    }
}

// The info reads the inventory's count each time it is asked. Raising it from 1 to 2 makes the
// existing object tradeable without building a new one.
TEST(TradeWishItemInfoTest, TheCountFollowsTheInventoryAndTheInitialFlagTheRow) {
    Engine::Rx::ReactiveProperty<std::int32_t> owned(1);
    const TradeWishItemInfo info(Row(true), owned, 0);
    EXPECT_FALSE(info.CanTrade());
    owned.SetValue(2);
    EXPECT_TRUE(info.CanTrade());
    EXPECT_TRUE(info.IsInitItem("x"));
    // The empty "add" slot has no row.
    EXPECT_FALSE(TradeWishItemInfo(nullptr, std::nullopt, 0).IsInitItem("x"));
}

}  // namespace
}  // namespace TradeWishItemInfoTest
