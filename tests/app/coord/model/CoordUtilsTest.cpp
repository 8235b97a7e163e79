/*
 * Pins down how an outfit is turned into wire items, face parameters, avatar positions and face
 * cache records. The functions under test are static and share no state, so each test builds its
 * input, converts it and compares the fields. Most of the cases concern what is lost or limited on
 * the way: fields a category does not carry, fractions, missing items and values beyond 32 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/coord/model/CoordUtils.h"

namespace CoordUtilsTesting {

using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::CoordUtils;
using Tamsine::Coord::FaceParam;

TEST(CoordUtilsTest, EquipItemCarriesOnlyItsCategorysFields) {
    struct Case {
        pb::ItemCategory category;
        std::int32_t scale, offset, eyeDistance, brightness, tint;
        bool onHair;
    };
    // Every value given; which of them the wire item keeps.
    const auto item = [](pb::ItemCategory category) {
        // All the arguments are non-zero or true, so a field that wrongly passes through cannot be
        // mistaken for an empty one. Eyes, for example, keep scale 4, offset -3, eye distance 2
        // and tint -6, but not brightness 5.
        return CoordUtils::GetEquipItem("id-1", category, 4, -3, 2, true, 5, -6);
    };
    const Case cases[] = {
        {pb::DRESS, 0, 0, 0, 0, 0, false},   {pb::HAIR, 0, 0, 0, 5, 0, false},
        {pb::EYE, 4, -3, 2, 0, -6, false},   {pb::EYEBROW, 0, -3, 0, 0, 0, true},
        {pb::NOSE, 0, -3, 0, 0, 0, false},   {pb::LIP, 0, -3, 0, 0, 0, false},
        {pb::FACELINE, 4, 0, 0, 0, 0, false}, {pb::MUSIC, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const std::optional<pb::EquippedItem> wire = item(c.category);
        ASSERT_TRUE(wire) << c.category;
        EXPECT_EQ(wire->id(), "id-1");
        EXPECT_EQ(wire->category(), c.category);
        EXPECT_EQ(wire->scale(), c.scale) << c.category;
        EXPECT_EQ(wire->offset(), c.offset) << c.category;
        EXPECT_EQ(wire->eye_distance(), c.eyeDistance) << c.category;
        EXPECT_EQ(wire->hair_brightness(), c.brightness) << c.category;
        EXPECT_EQ(wire->eye_color_tint(), c.tint) << c.category;
        EXPECT_EQ(wire->is_eyebrow_on_hair(), c.onHair) << c.category;
    }
    // The four place categories have no wire item at all, and neither has an empty id. The result
    // is then an empty optional, so callers must test it before use.
    for (pb::ItemCategory place : {pb::PLACE, pb::COUPLE_PLACE, pb::TRIPLE_PLACE, pb::QUAD_PLACE})
        EXPECT_FALSE(item(place)) << place;
    EXPECT_FALSE(CoordUtils::GetEquipItem("", pb::DRESS, 0, 0, 0, false, 0, 0));
}

ClientEquippedItem Client(pb::ItemCategory category, float scale, std::int32_t offset) {
    ClientEquippedItem item;
    item.Category = category;
    item.Id = "x";
    item.Scale = scale;
    item.Offset = offset;
    return item;
}

TEST(CoordUtilsTest, FaceParamReadsTheFirstItemOfEachFaceCategoryInBothForms) {
    // The second EYE entry, with 7 and 7, must be ignored in favour of the first, and the dress
    // must not count as a face item.
    std::vector<ClientEquippedItem> outfit{Client(pb::DRESS, 9, 9), Client(pb::EYE, 2.9f, -4), Client(pb::EYE, 7, 7),
                                           Client(pb::EYEBROW, 0, 3), Client(pb::NOSE, 0, -1), Client(pb::LIP, 0, 2),
                                           Client(pb::FACELINE, -2.9f, 0), Client(pb::HAIR, 0, 0)};
    outfit[1].EyeDistance = 5;
    outfit[1].EyeColorTint = -7;
    outfit[3].IsEyebrowOnHair = true;
    outfit[7].HairBrightness = 6;
    // Scales lose their fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2. The first group
    // holds the eyes' scale, offset and distance; then come the offsets of eyebrow, nose and lip,
    // the on-hair flag, hair brightness, face line scale and eye tint.
    const FaceParam expected({2, -4, 5}, 3, -1, 2, true, 6, -2, -7);
    EXPECT_EQ(CoordUtils::GetFaceParam(std::span<const ClientEquippedItem>(outfit)), expected);

    std::vector<pb::EquippedItem> wire;
    for (const ClientEquippedItem& item : outfit) {
        pb::EquippedItem proto = Tamsine::Coord::ClientEquippedItemExtension::ToProto(item, item.Category, false);
        // Set by hand, so the expected brightness of 6 does not depend on what ToProto does with
        // that field.
        proto.set_hair_brightness(item.HairBrightness);
        wire.push_back(proto);
    }
    EXPECT_EQ(CoordUtils::GetFaceParam(std::span<const pb::EquippedItem>(wire)), expected);
}

TEST(CoordUtilsTest, FaceParamOfAnOutfitMissingFaceItemsTakesZero) {
    // Another user's post may leave out required categories.
    const std::vector<ClientEquippedItem> onlyEye{Client(pb::EYE, 3, 1)};
    EXPECT_EQ(CoordUtils::GetFaceParam(std::span<const ClientEquippedItem>(onlyEye)), FaceParam({3, 1, 0}, 0, 0, 0, false, 0, 0, 0));
    EXPECT_EQ(CoordUtils::GetFaceParam(std::span<const ClientEquippedItem>()), FaceParam::DefaultFaceParam());
}

// Values are multiplied by 100 and rounded down, not towards zero: -0.5 gives -1, 1234.5 gives
// 1234 and -1234.5 gives -1235. A result too large for 32 bits, such as 1e20 times 100, stops at
// the maximum. The offset is 2000 for each slot, so slot 2 gives 4000.
TEST(CoordUtilsTest, StoredPlacementGoesOutTimes100AtItsSlot) {
    Tamsine::SaveData::AvatarMoverUnit unit;
    unit.AvatarScale = 0.75f;
    unit.AvatarPos = Engine::Vector3(-0.005f, 12.345f, 3);
    unit.AvatarRotate = Engine::Vector3(9, -12.345f, 1e20f);
    unit.AvatarHeadRotate = -0.015f;
    const pb::AvatarPosition wire = CoordUtils::ConvertServerAvatarPosition(&unit, 2);
    EXPECT_EQ(wire.scale(), 75);
    EXPECT_EQ(wire.coordinate_x(), -1);
    EXPECT_EQ(wire.coordinate_y(), 1234);
    EXPECT_EQ(wire.rotate_y(), -1235);
    EXPECT_EQ(wire.rotate_z(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(wire.head_rotate(), -2);
    EXPECT_EQ(wire.offset(), 4000);

    // No stored placement, and no live avatar: drawn at scale 1 at the slot's offset.
    const pb::AvatarPosition missing = CoordUtils::ConvertServerAvatarPosition(nullptr, 1);
    EXPECT_EQ(missing.scale(), 100);
    EXPECT_EQ(missing.offset(), 2000);
    // Joining the five values with a bitwise or gives 0 only if each one is 0, so a single
    // comparison covers them all.
    EXPECT_EQ(missing.coordinate_x() | missing.coordinate_y() | missing.rotate_y() | missing.rotate_z() |
                  missing.head_rotate(),
              0);
    EXPECT_EQ(CoordUtils::GetProtoAvatarPosition(nullptr).scale(), 100);
    // A slot index from storage cannot overflow the offset.
    EXPECT_EQ(CoordUtils::ConvertServerAvatarPosition(nullptr, std::numeric_limits<std::int32_t>::max()).offset(),
              std::numeric_limits<std::int32_t>::max());
}

// Records keep the order of the outfit, and the dress gets none, leaving three. Scales are cut
// towards zero, -2.9 to -2 and 3.5 to 3, and that of the face line is stored as HeadScale instead
// of Scale.
TEST(CoordUtilsTest, FaceCacheRecordsOnePerFaceItem) {
    std::vector<ClientEquippedItem> outfit{Client(pb::HAIR, 0, 0), Client(pb::DRESS, 1, 1), Client(pb::EYE, -2.9f, 4),
                                           Client(pb::FACELINE, 3.5f, 0)};
    outfit[0].HairBrightness = 2;
    const auto records = CoordUtils::GetFaceCacheDraftDataList(outfit);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Category, pb::HAIR);
    EXPECT_EQ(records[0].Brightness, 2);
    EXPECT_EQ(records[1].Scale, -2);
    EXPECT_EQ(records[1].PositionY, 4);
    EXPECT_EQ(records[2].HeadScale, 3);
}

}  // namespace CoordUtilsTesting
