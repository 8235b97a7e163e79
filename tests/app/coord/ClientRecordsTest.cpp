#include <gtest/gtest.h>

#include <string>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/FaceParam.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"

namespace ClientRecordsTesting {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::FaceParam;

TEST(ClientEquippedItemTest, WireItemComesInFieldByField) {
    pb::EquippedItem wire;
    wire.set_category(pb::TEXT);
    wire.set_id("deco-1");
    wire.set_offset(-3);
    wire.set_scale(150);
    wire.set_coordinate_x(-40);
    wire.set_coordinate_y(75);
    wire.set_rotate_y(-2);
    wire.set_rotate_z(1234);
    wire.set_text("#keep");
    wire.set_deco_category("TEXT_ITEM");
    wire.set_is_eyebrow_on_hair(true);
    wire.set_textcolor("#FF800040");
    wire.set_textbgcolor("#00ff00");
    wire.set_text_size(2);
    wire.set_text_align(4);
    wire.set_is_flip(true);
    wire.set_eye_distance(3);
    wire.set_hair_brightness(-2);
    wire.set_eye_color_tint(5);

    const ClientEquippedItem item(wire, true);
    EXPECT_EQ(item.Category, pb::TEXT);
    EXPECT_EQ(item.Id, "deco-1");
    EXPECT_EQ(item.Offset, -3);
    EXPECT_FLOAT_EQ(item.Scale, 1.5f);
    EXPECT_EQ(item.X, -40);
    EXPECT_EQ(item.Y, 75);
    EXPECT_FLOAT_EQ(item.RotateY, -0.02f);
    EXPECT_FLOAT_EQ(item.RotateZ, 12.34f);
    EXPECT_EQ(item.Text, "#keep");
    EXPECT_EQ(item.DecoCategory, "TEXT_ITEM");
    EXPECT_TRUE(item.IsEyebrowOnHair);
    EXPECT_EQ(Engine::Color32(item.TextColor), Engine::Color32(255, 128, 0, 64));
    EXPECT_EQ(Engine::Color32(item.TextBgColor), Engine::Color32(0, 255, 0, 255));
    EXPECT_EQ(item.TextSize, Tamsine::Coord::TextSize::L);
    EXPECT_EQ(item.TextAlign, Brivel::Input::NativeEditText::HAlign::Right);
    EXPECT_TRUE(item.IsFlip);
    EXPECT_EQ(item.EyeDistance, 3);
    EXPECT_EQ(item.HairBrightness, -2);
    EXPECT_EQ(item.EyeColorTint, 5);

    // Without correction the scale is the step itself.
    EXPECT_FLOAT_EQ(ClientEquippedItem(wire, false).Scale, 150.0f);
}

TEST(ClientEquippedItemTest, HashtagsGainTheirHashSign) {
    struct Case {
        const char* what;
        pb::ItemCategory category;
        const char* decoCategory;
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"by category", pb::HASH_TAG, "", "summer", "#summer"},
        {"by decoration kind", pb::ITEM_CATEGORY_NONE, "HASH_TAG_ITEM", "summer", "#summer"},
        {"empty hashtag", pb::HASH_TAG, "", "", "#"},
        {"a text keeps its own", pb::TEXT, "TEXT_ITEM", "#summer", "#summer"},
    };
    for (const Case& c : cases) {
        pb::EquippedItem wire;
        wire.set_category(c.category);
        wire.set_deco_category(c.decoCategory);
        wire.set_text(c.text);
        EXPECT_EQ(ClientEquippedItem(wire, true).Text, c.want) << c.what;
    }
}

TEST(ClientEquippedItemTest, OnlyHashAndSixOrEightHexDigitsParseAsColours) {
    struct Case {
        const char* text;
        bool parses;
    };
    const Case cases[] = {
        {"#A1b2C3", true}, {"#A1B2C3D4", true}, {"", false},        {"A1B2C3", false},   {"#A1B2C", false},
        {"#A1B2C3D", false}, {"#G1B2C3", false}, {"#A1B2C3D4E5", false}, {"red", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientEquippedItem::ParseHtmlColor(c.text).has_value(), c.parses) << c.text;
    pb::EquippedItem wire;
    wire.set_textcolor("not a colour");
    EXPECT_EQ(Engine::Color32(ClientEquippedItem(wire, false).TextColor), Engine::Color32(0, 0, 0, 0));
}

TEST(ClientAvatarPositionTest, DefaultWireAndRoomSlotPlacements) {
    const ClientAvatarPosition fresh;
    EXPECT_FLOAT_EQ(fresh.Scale, 1.0f);
    EXPECT_FLOAT_EQ(fresh.X, 0.0f);
    EXPECT_EQ(fresh.Offset, 0);

    EXPECT_FLOAT_EQ(ClientAvatarPosition(nullptr).Scale, 0.0f) << "a missing wire record is all zero";
    pb::AvatarPosition wire;
    wire.set_scale(150);
    wire.set_coordinate_x(-235);
    wire.set_coordinate_y(410);
    wire.set_rotate_y(18000);
    wire.set_rotate_z(-2);
    wire.set_offset(100);
    wire.set_head_rotate(-3050);
    const ClientAvatarPosition placed(&wire);
    EXPECT_FLOAT_EQ(placed.Scale, 1.5f);
    EXPECT_FLOAT_EQ(placed.X, -2.35f);
    EXPECT_FLOAT_EQ(placed.Y, 4.1f);
    EXPECT_FLOAT_EQ(placed.RotateY, 180.0f);
    EXPECT_FLOAT_EQ(placed.RotateZ, -0.02f);
    EXPECT_EQ(placed.Offset, 100);
    EXPECT_FLOAT_EQ(placed.HeadRotateZ, -30.5f);

    Engine::TestClock clock;
    auto* go = Engine::GameObject::Create("Sofa");
    auto* room = go->AddComponent<Tamsine::RoomItemObject>();
    room->position = {{1, 2, 3}, {-4, 5, 6}};
    room->scale = {0.9f, 1.1f};
    room->angle = {{0, 0, 0}, {10, 180, -15}};
    const ClientAvatarPosition slot(room, 1, 600);
    EXPECT_FLOAT_EQ(slot.Scale, 1.1f);
    EXPECT_FLOAT_EQ(slot.X, -4.0f);
    EXPECT_FLOAT_EQ(slot.Y, 5.0f);
    EXPECT_FLOAT_EQ(slot.RotateY, 180.0f);
    EXPECT_FLOAT_EQ(slot.RotateZ, -15.0f);
    EXPECT_EQ(slot.Offset, 600);
    EXPECT_FLOAT_EQ(slot.HeadRotateZ, 0.0f);
    EXPECT_FLOAT_EQ(ClientAvatarPosition(nullptr, 0, 600).Scale, 0.0f);
    EXPECT_EQ(ClientAvatarPosition(nullptr, 0, 600).Offset, 0);
    EXPECT_THROW(ClientAvatarPosition(room, 2, 0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ClientAvatarPosition(room, -1, 0), Engine::ArgumentOutOfRangeException);
    room->angle.pop_back();
    EXPECT_THROW(ClientAvatarPosition(room, 1, 0), Engine::ArgumentOutOfRangeException) << "tables of unequal length";
    Engine::Object::DestroyImmediate(go);
}

TEST(FaceParamTest, EqualOptionsHashAlikeAndEveryFieldCounts) {
    const FaceParam base({1, -2, 3}, 4, -4, 2, true, 3, -2, 1);
    EXPECT_EQ(base, FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -2, 1));
    EXPECT_EQ(base.GetHashCode(), FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -2, 1).GetHashCode());
    EXPECT_EQ(FaceParam::DefaultFaceParam(), FaceParam({0, 0, 0}, 0, 0, 0, false, 0, 0, 0));

    // Each field changed alone, and two neighbours swapped, changes the hash.
    const FaceParam changed[] = {
        FaceParam({2, -2, 3}, 4, -4, 2, true, 3, -2, 1), FaceParam({1, -1, 3}, 4, -4, 2, true, 3, -2, 1),
        FaceParam({1, -2, 4}, 4, -4, 2, true, 3, -2, 1), FaceParam({1, -2, 3}, 5, -4, 2, true, 3, -2, 1),
        FaceParam({1, -2, 3}, 4, -3, 2, true, 3, -2, 1), FaceParam({1, -2, 3}, 4, -4, 3, true, 3, -2, 1),
        FaceParam({1, -2, 3}, 4, -4, 2, false, 3, -2, 1), FaceParam({1, -2, 3}, 4, -4, 2, true, 4, -2, 1),
        FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -1, 1), FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -2, 2),
        FaceParam({-2, 1, 3}, 4, -4, 2, true, 3, -2, 1),
    };
    for (const FaceParam& other : changed) {
        EXPECT_NE(base, other);
        EXPECT_NE(base.GetHashCode(), other.GetHashCode());
    }
    EXPECT_EQ(std::hash<FaceParam>()(base), base.GetHashCode());
}

}  // namespace ClientRecordsTesting
