#pragma once

#include <vector>

#include "proto/item_enum.pb.h"

namespace Tamsine {

// Groupings of item categories. Every test is on the category number, so a number no member
// names gets the answer of the range it falls in.
class ItemTypeExtension {
public:
    ItemTypeExtension() = delete;

    // 10-15 and 20-26: what an avatar wears.
    static bool IsFashionType(pb::ItemCategory category);
    // 11-15: categories an avatar may wear several of.
    static bool IsAccessoryType(pb::ItemCategory category);
    // 21-24: face parts bound to their face-part anchors.
    static bool IsCustomFaceType(pb::ItemCategory category);
    // 21-24 and 26 (not skin): parts with adjust controls.
    static bool IsFaceType(pb::ItemCategory category);
    // 21-26.
    static bool IsFaceOrSkinType(pb::ItemCategory category);
    // 11, 12 and 21-25: the editor zooms onto the face (not hair, not face line).
    static bool IsFaceZoomType(pb::ItemCategory category);
    // 22-26.
    static bool IsTutorialRequired(pb::ItemCategory category);
    // 30-37.
    static bool IsRoomType(pb::ItemCategory category);
    // 33, 34, 36, 37 (music is a room item but not placed).
    static bool IsPlaceType(pb::ItemCategory category);
    // 31-32.
    static bool IsLayeringRoomType(pb::ItemCategory category);
    // 200-210: face options.
    static bool IsSubCategory(pb::ItemCategory category);
    // 100, 101, 103.
    static bool IsThemeType(pb::ItemCategory category);
    // Everything but skin, face line and post filter.
    static bool IsDisplayCategory(pb::ItemCategory category);

    // The editor and inventory tab of a category; ITEM_TYPE_NONE outside hair, face, dress and room.
    static pb::ItemType GetItemType(pb::ItemCategory category);

    // Categories every avatar wears, in the order defaults are put on (lips before the nose).
    static const std::vector<pb::ItemCategory>& RequiredAvatarItemCategories();
    // Categories every room has.
    static const std::vector<pb::ItemCategory>& RequiredRoomItemCategories();
};

}  // namespace Tamsine
