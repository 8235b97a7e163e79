/*
 * Checks the table from layer types to layer names, then that registering the layers makes those
 * names known to the engine's layer mask, and last how a name attribute is built from an enum. The
 * mask lookups depend on RegisterLayers having run earlier in the same test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/define/ElementEnumNameAttribute.h"
#include "app/define/LayerDefine.h"
#include "engine/core/TestClock.h"
#include "engine/scene/LayerMask.h"

namespace Tamsine {
namespace {

// Rare and Legacy share the value 2, which gives the attribute test a collision to resolve.
enum class Rarity { Normal = 1, Rare = 2, SuperRare = 3, Legacy = 2 };
ENGINE_ENUM(Rarity, Normal, Rare, SuperRare, Legacy)

TEST(LayerDefineTest, NamesEveryLayerTypeAndNothingElse) {
    using L = LayerDefine::LayerType;
    EXPECT_EQ(LayerDefine::GetLayerName(L::Default), "Default");
    EXPECT_EQ(LayerDefine::GetLayerName(L::RoomBack), "RoomBack");
    EXPECT_EQ(LayerDefine::GetLayerName(L::RoomFront), "RoomFront");
    EXPECT_EQ(LayerDefine::GetLayerName(L::UI), "UI");
    EXPECT_EQ(LayerDefine::GetLayerName(static_cast<L>(4)), "");
    EXPECT_EQ(LayerDefine::GetLayerName(static_cast<L>(-1)), "");
    EXPECT_EQ(LayerDefine::LayerTypeToNameDict().size(), 4u);
}

TEST(LayerDefineTest, TheNamesAreLayersOfTheEngine) {
    Engine::TestClock clock;
    LayerDefine::RegisterLayers();
    for (const auto& [type, name] : LayerDefine::LayerTypeToNameDict()) {
        const int layer = Engine::LayerMask::NameToLayer(name);
        // Ends the test at an unknown name, before its negative index reaches LayerToName.
        ASSERT_GE(layer, 0) << name;
        EXPECT_EQ(Engine::LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(Engine::LayerMask::GetMask("RoomBack", "RoomFront"), (1 << 8) | (1 << 9));
    EXPECT_EQ(Engine::LayerMask::NameToLayer("AvatarTap"), LayerDefine::AvatarTapLayer);
}

TEST(EditorAttributeTest, EnumNamesByValueWithTheLaterOfRepeatedValues) {
    const auto attribute = ElementEnumNameAttribute::Of<Rarity>("rarities");
    EXPECT_EQ(attribute.propertyName, "rarities");
    // Four members give three entries, because the map is keyed by value and Legacy replaces Rare
    // at 2.
    EXPECT_EQ(attribute.enumNames, (std::map<int, std::string>{{1, "Normal"}, {2, "Legacy"}, {3, "SuperRare"}}));
}

}  // namespace
}  // namespace Tamsine
