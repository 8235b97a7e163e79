/*
 * Walks the reflected layers beside a table of expected values and sorting orders, and shows that
 * the two numbers are separate: Middle has the value 11 but the order 15. A value outside the enum
 * must throw rather than yield an order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/LayerTypeExtension.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine {
namespace {

TEST(LayerTypeTest, EachLayerCarriesItsSortingOrderWhichIsNotItsValue) {
    struct Row {
        LayerType layer;
        std::int32_t value;
        std::int32_t order;
    };
    const Row rows[] = {{LayerType::Scene, 0, 0},    {LayerType::Back, 10, 10},    {LayerType::Middle, 11, 15},
                        {LayerType::Front, 12, 20},  {LayerType::Curtain, 13, 25}, {LayerType::System, 14, 30},
                        {LayerType::Debug, 100, 50}};
    const auto members = Engine::Enums::Members<LayerType>();
    // The loop indexes rows by member position, so a longer enum would read past the table.
    ASSERT_EQ(members.size(), std::size(rows));
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(std::string(members[i].name));
        EXPECT_EQ(members[i].value, rows[i].layer);
        EXPECT_EQ(static_cast<std::int32_t>(rows[i].layer), rows[i].value);
        EXPECT_EQ(LayerTypeExtension::ToOrder(rows[i].layer), rows[i].order);
    }
    EXPECT_EQ(Engine::Enums::ToString(LayerType::Front), "Front");
}

TEST(LayerTypeTest, AValueWithoutALayerHasNoOrder) {
    // 15 follows System (14) but belongs to no layer.
    EXPECT_THROW(LayerTypeExtension::ToOrder(static_cast<LayerType>(15)), Engine::KeyNotFoundException);
}

}  // namespace
}  // namespace Tamsine
