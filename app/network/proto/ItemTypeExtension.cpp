/*
 * Sorts item categories into overlapping groups by comparing their numbers, and derives the tab of
 * a category from such groups. The ranges rest on the numbering in the enum: a category inserted
 * between two bounds joins each range that spans it without a change here. The two required lists
 * are function-local statics handed out by reference.
 */
#include "app/network/proto/ItemTypeExtension.h"

namespace Tamsine {

namespace {

// Both bounds are inclusive, and comparing as int lets a number without a named member be tested
// too.
constexpr bool InRange(pb::ItemCategory category, int first, int last) {
    const int number = static_cast<int>(category);
    return number >= first && number <= last;
}

constexpr bool Is(pb::ItemCategory category, pb::ItemCategory member) { return category == member; }

}  // namespace

bool ItemTypeExtension::IsFashionType(pb::ItemCategory category) {
    // Two ranges, because 16 to 19 lie between them and are not fashion.
    return InRange(category, pb::DRESS, pb::BACK_BODY) || InRange(category, pb::HAIR, pb::FACELINE);
}

bool ItemTypeExtension::IsAccessoryType(pb::ItemCategory category) {
    return InRange(category, pb::HAIR_ACC, pb::BACK_BODY);
}

bool ItemTypeExtension::IsCustomFaceType(pb::ItemCategory category) {
    return InRange(category, pb::EYE, pb::LIP);
}

bool ItemTypeExtension::IsFaceType(pb::ItemCategory category) {
    // Skin, 25, sits between lip, 24, and face line, 26, so face line is added by itself; one
    // range from eye to face line would let skin in.
    return InRange(category, pb::EYE, pb::LIP) || Is(category, pb::FACELINE);
}

bool ItemTypeExtension::IsFaceOrSkinType(pb::ItemCategory category) {
    return InRange(category, pb::EYE, pb::FACELINE);
}

bool ItemTypeExtension::IsFaceZoomType(pb::ItemCategory category) {
    return InRange(category, pb::HAIR_ACC, pb::FACE_ACC) || InRange(category, pb::EYE, pb::SKIN);
}

bool ItemTypeExtension::IsTutorialRequired(pb::ItemCategory category) {
    return InRange(category, pb::EYEBROW, pb::FACELINE);
}

bool ItemTypeExtension::IsRoomType(pb::ItemCategory category) {
    return InRange(category, pb::SPACE, pb::QUAD_PLACE);
}

bool ItemTypeExtension::IsPlaceType(pb::ItemCategory category) {
    // Leaves out 35, which IsRoomType accepts, by stopping at 34 and resuming at 36.
    return InRange(category, pb::PLACE, pb::COUPLE_PLACE) || InRange(category, pb::TRIPLE_PLACE, pb::QUAD_PLACE);
}

bool ItemTypeExtension::IsLayeringRoomType(pb::ItemCategory category) {
    return InRange(category, pb::TOP, pb::BOTTOM);
}

bool ItemTypeExtension::IsSubCategory(pb::ItemCategory category) {
    return InRange(category, pb::HAIR_BRIGHTNESS, pb::EYE_COLOR_TINT);
}

bool ItemTypeExtension::IsThemeType(pb::ItemCategory category) {
    return Is(category, pb::THEME_AVATAR) || Is(category, pb::THEME_SCENE) || Is(category, pb::THEME_ALL);
}

bool ItemTypeExtension::IsDisplayCategory(pb::ItemCategory category) {
    // Written as an exclusion, so sub-categories, themes and unnamed numbers count as displayable.
    return !(Is(category, pb::SKIN) || Is(category, pb::FACELINE) || Is(category, pb::POST_FILTER));
}

// For example 25 gives AVATAR, 26 gives FACE and 35 gives SCENE, while theme 100 and sub-category
// 200 fall through to ITEM_TYPE_NONE.
pb::ItemType ItemTypeExtension::GetItemType(pb::ItemCategory category) {
    // Hair and skin belong to the avatar tab, not the face tab.
    if (InRange(category, pb::DRESS, pb::BACK_BODY) || Is(category, pb::HAIR) || Is(category, pb::SKIN)) {
        return pb::AVATAR;
    }
    if (IsFaceType(category)) {
        return pb::FACE;
    }
    if (IsRoomType(category)) {
        return pb::SCENE;
    }
    return pb::ITEM_TYPE_NONE;
}

const std::vector<pb::ItemCategory>& ItemTypeExtension::RequiredAvatarItemCategories() {
    static const std::vector<pb::ItemCategory> categories{pb::DRESS, pb::HAIR, pb::EYE,     pb::EYEBROW,
                                                          pb::LIP,   pb::NOSE, pb::FACELINE};
    return categories;
}

const std::vector<pb::ItemCategory>& ItemTypeExtension::RequiredRoomItemCategories() {
    static const std::vector<pb::ItemCategory> categories{pb::SPACE};
    return categories;
}

}  // namespace Tamsine
