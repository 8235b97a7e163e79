/*
 * Checks how item categories are sorted into groups and mapped to an item type. kCases holds the
 * expected answers by category number, Flags() asks the thirteen predicates and packs the answers
 * into a string of the same layout, and one test compares the two row by row. A second test pins
 * the lists of required categories, including their order. Changing a predicate means changing its
 * column here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/proto/ItemTypeExtension.h"

namespace {

using Tamsine::ItemTypeExtension;

// One row per category number: the answer of each predicate, in the column order below, and the
// editor tab.
struct CategoryCase {
    // Kept as an int so that numbers without a named category, such as 16 or -1, can be listed
    // too; the test casts it.
    int number;
    // Thirteen characters, '1' for yes, written as two adjacent literals of seven and six that the
    // compiler joins. For SKIN, "1000111" "000000" means yes to Fashion, FaceOrSkin, FaceZoom and
    // Tutorial, and no to the rest, Display included.
    const char* flags;
    pb::ItemType type;
};

//                     Fashion Accessory CustomFace Face FaceOrSkin FaceZoom Tutorial
//                     Room Place LayeringRoom SubCategory Theme Display
const CategoryCase kCases[] = {
    {0, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {10, "1000000" "000001", pb::AVATAR},      // DRESS
    {11, "1100010" "000001", pb::AVATAR},      // HAIR_ACC
    {12, "1100010" "000001", pb::AVATAR},      // FACE_ACC
    {13, "1100000" "000001", pb::AVATAR},      // BODY_ACC
    {14, "1100000" "000001", pb::AVATAR},      // FRONT_BODY
    {15, "1100000" "000001", pb::AVATAR},      // BACK_BODY
    {16, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {19, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {20, "1000000" "000001", pb::AVATAR},      // HAIR
    {21, "1011110" "000001", pb::FACE},        // EYE
    {22, "1011111" "000001", pb::FACE},        // EYEBROW
    {23, "1011111" "000001", pb::FACE},        // NOSE
    {24, "1011111" "000001", pb::FACE},        // LIP
    {25, "1000111" "000000", pb::AVATAR},      // SKIN
    {26, "1001101" "000000", pb::FACE},        // FACELINE
    {27, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {29, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {30, "0000000" "100001", pb::SCENE},       // SPACE
    {31, "0000000" "101001", pb::SCENE},       // TOP
    {32, "0000000" "101001", pb::SCENE},       // BOTTOM
    {33, "0000000" "110001", pb::SCENE},       // PLACE
    {34, "0000000" "110001", pb::SCENE},       // COUPLE_PLACE
    {35, "0000000" "100001", pb::SCENE},       // MUSIC
    {36, "0000000" "110001", pb::SCENE},       // TRIPLE_PLACE
    {37, "0000000" "110001", pb::SCENE},       // QUAD_PLACE
    {38, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {40, "0000000" "000001", pb::ITEM_TYPE_NONE},  // GIPHY
    {41, "0000000" "000001", pb::ITEM_TYPE_NONE},  // TEXT
    {42, "0000000" "000001", pb::ITEM_TYPE_NONE},  // HASH_TAG
    {43, "0000000" "000001", pb::ITEM_TYPE_NONE},  // BALLOON
    {50, "0000000" "000000", pb::ITEM_TYPE_NONE},  // POST_FILTER
    {100, "0000000" "000011", pb::ITEM_TYPE_NONE}, // THEME_AVATAR
    {101, "0000000" "000011", pb::ITEM_TYPE_NONE}, // THEME_SCENE
    {102, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {103, "0000000" "000011", pb::ITEM_TYPE_NONE}, // THEME_ALL
    {199, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {200, "0000000" "000101", pb::ITEM_TYPE_NONE}, // HAIR_BRIGHTNESS
    {205, "0000000" "000101", pb::ITEM_TYPE_NONE}, // EYEBROW_OPTION
    {210, "0000000" "000101", pb::ITEM_TYPE_NONE}, // EYE_COLOR_TINT
    {211, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {801, "0000000" "000001", pb::ITEM_TYPE_NONE}, // COIN
    {901, "0000000" "000001", pb::ITEM_TYPE_NONE}, // TICKET
    {999, "0000000" "000001", pb::ITEM_TYPE_NONE},
    {-1, "0000000" "000001", pb::ITEM_TYPE_NONE},
};

// The order of the calls has to match the column order above kCases. A new predicate needs a call
// here and one more character in each row, or the string lengths no longer agree.
std::string Flags(pb::ItemCategory c) {
    const bool answers[] = {
        ItemTypeExtension::IsFashionType(c),      ItemTypeExtension::IsAccessoryType(c),
        ItemTypeExtension::IsCustomFaceType(c),   ItemTypeExtension::IsFaceType(c),
        ItemTypeExtension::IsFaceOrSkinType(c),   ItemTypeExtension::IsFaceZoomType(c),
        ItemTypeExtension::IsTutorialRequired(c), ItemTypeExtension::IsRoomType(c),
        ItemTypeExtension::IsPlaceType(c),        ItemTypeExtension::IsLayeringRoomType(c),
        ItemTypeExtension::IsSubCategory(c),      ItemTypeExtension::IsThemeType(c),
        ItemTypeExtension::IsDisplayCategory(c),
    };
    std::string flags;
    for (const bool answer : answers) {
        flags.push_back(answer ? '1' : '0');
    }
    return flags;
}

// Numbers that belong to no group still count as display categories: 0, 999 and -1 all end in '1'.
// In the table only SKIN, FACELINE and POST_FILTER are not displayed. The gap at 102 shows that
// the theme group is not a plain range from 100 to 103.
TEST(ItemTypeExtensionTest, PredicatesAndItemTypeOfEveryRange) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.number);
        const auto category = static_cast<pb::ItemCategory>(c.number);
        EXPECT_EQ(Flags(category), c.flags);
        EXPECT_EQ(ItemTypeExtension::GetItemType(category), c.type);
    }
}

// Vector equality checks order as well as content, so LIP (24) must come before NOSE (23) against
// their numeric order. This list is separate from IsTutorialRequired: SKIN answers yes there but
// is missing here, while DRESS is here and answers no there.
TEST(ItemTypeExtensionTest, RequiredAvatarCategoriesPutLipsBeforeTheNoseAndLeaveSkinOut) {
    EXPECT_EQ(ItemTypeExtension::RequiredAvatarItemCategories(),
              (std::vector<pb::ItemCategory>{pb::DRESS, pb::HAIR, pb::EYE, pb::EYEBROW, pb::LIP, pb::NOSE,
                                             pb::FACELINE}));
    EXPECT_EQ(ItemTypeExtension::RequiredRoomItemCategories(), (std::vector<pb::ItemCategory>{pb::SPACE}));
    // One table, built once.
    EXPECT_EQ(&ItemTypeExtension::RequiredAvatarItemCategories(), &ItemTypeExtension::RequiredAvatarItemCategories());
}

}  // namespace
