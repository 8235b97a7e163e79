#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/coord/Define.h"

namespace CoordDefineTesting {

using Tamsine::Coord::Define;
using Tamsine::Coord::TextSize;

TEST(CoordDefineTest, FontSizesFollowTheTableAndFallBackToS) {
    EXPECT_EQ(Define::FontSize(TextSize::S), 24);
    EXPECT_EQ(Define::FontSize(TextSize::M), 36);
    EXPECT_EQ(Define::FontSize(TextSize::L), 48);
    EXPECT_EQ(Define::FontSize(TextSize::LL), 60);
    EXPECT_EQ(Define::FontSize(static_cast<TextSize>(7)), 24);
}

TEST(CoordDefineTest, CategoryNamesCoverTheEditorsCategoriesOnce) {
    std::set<pb::ItemCategory> seen;
    for (const auto& [category, name] : Define::CategoryToName) {
        EXPECT_TRUE(seen.insert(category).second) << "twice: " << category;
        EXPECT_FALSE(name.empty());
    }
    EXPECT_EQ(Define::FindCategoryName(pb::DRESS), "ドレス");
    EXPECT_EQ(Define::FindCategoryName(pb::THEME_SCENE), "テーマ");
    EXPECT_EQ(Define::FindCategoryName(pb::EYE_COLOR_TINT), "瞳の色合い");
    // Decorations and currencies have no name in the editor.
    EXPECT_EQ(Define::FindCategoryName(pb::BALLOON), std::nullopt);
    EXPECT_EQ(Define::FindCategoryName(pb::COIN), std::nullopt);
}

}  // namespace CoordDefineTesting
