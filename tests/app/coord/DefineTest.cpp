/*
 * Checks the fixed tables of Define and its regex for blanks against literal values, so a change
 * to a table has to be repeated here. The tables are also held against each other: each category
 * in the tab order must have a name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/coord/Define.h"
#include "engine/core/Regex.h"

namespace CoordDefineTesting {

using Tamsine::Coord::Define;
using Tamsine::Coord::TextSize;

TEST(CoordDefineTest, FontSizesFollowTheTableAndFallBackToS) {
    EXPECT_EQ(Define::FontSize(TextSize::S), 24);
    EXPECT_EQ(Define::FontSize(TextSize::M), 36);
    EXPECT_EQ(Define::FontSize(TextSize::L), 48);
    EXPECT_EQ(Define::FontSize(TextSize::LL), 60);
    // 7 matches none of the sizes above, and such a number gets the size of S.
    EXPECT_EQ(Define::FontSize(static_cast<TextSize>(7)), 24);
}

TEST(CoordDefineTest, CategoryNamesCoverTheEditorsCategoriesOnce) {
    std::set<pb::ItemCategory> seen;
    for (const auto& [category, name] : Define::CategoryToName) {
        // insert reports false for a category already seen; a second row would make its name
        // depend on which one a search meets first.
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

TEST(CoordDefineTest, CategoryTabsKeepHairAndSkinUnderFace) {
    // Stops the test on a wrong size, since front and back must not be called on an empty table.
    ASSERT_EQ(Define::CategorySort.size(), 18u);
    EXPECT_EQ(Define::CategorySort.front(), std::make_pair(pb::THEME_AVATAR, pb::AVATAR));
    EXPECT_EQ(Define::CategorySort.back(), std::make_pair(pb::BOTTOM, pb::SCENE));
    for (const auto& [category, type] : Define::CategorySort) {
        if (category == pb::HAIR || category == pb::SKIN) {
            EXPECT_EQ(type, pb::FACE) << category;
        }
        // Every tab has a label.
        EXPECT_TRUE(Define::FindCategoryName(category)) << category;
    }
}

TEST(CoordDefineTest, OnlySpaceHasFirstSortedIds) {
    // Comparing vectors checks the order of the ids as well.
    EXPECT_EQ(Define::FilterFirstIds(pb::SPACE),
              (std::vector<std::string_view>{"T00086-S-001-space", "T00086-S-002-space", "T00086-S-003-space"}));
    EXPECT_TRUE(Define::FilterFirstIds(pb::TOP).empty());
}

TEST(CoordDefineTest, SingleLineRegexFoldsEveryKindOfBlank) {
    // U+3000, the ideographic space, is white space too.
    EXPECT_EQ(Define::SingleLineRegex().Replace("a \n\r\tb\u3000\u3000c  ", " "), "a b c ");
    // Both calls must hand out the same object, not a new regex each time.
    EXPECT_EQ(&Define::SingleLineRegex(), &Define::SingleLineRegex());
}

}  // namespace CoordDefineTesting
