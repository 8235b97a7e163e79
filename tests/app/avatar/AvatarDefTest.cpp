/*
 * Checks the constant tables and lookups of AvatarDef: mesh orders, face part orders, bone names,
 * skin palettes and direction names, plus the names and values of a few enumerations. Expected
 * values are written out by hand, so a changed table entry has to be changed here too. Several
 * tests tie two tables together, such as eyebrow order against hair order. Lookups that miss have
 * their own fixed answers, which are tested beside the hits: order 0, the palette of skin 1, and
 * Direction::Max.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "app/avatar/AvatarDef.h"
#include "app/avatar/HidePart.h"

namespace AvatarDefTesting {

using Tamsine::AvatarDef;
using Direction = AvatarDef::Direction;

// The 8-bit channel values of a colour, as the tables are written.
std::array<int, 3> Bytes(Engine::Color c) {
    // Rounding matters here: a channel stored as 232/255 in a float can come back as slightly less
    // than 232, and a plain cast would then give 231.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

struct MeshOrderCase {
    std::string_view meshName;
    std::int32_t order;
};

TEST(AvatarDefTest, MeshOrderMatchesOnlyTheExactName) {
    const MeshOrderCase cases[] = {
        {"wallF", 900},  {"dressF", 860}, {"acc_headF", 720}, {"hairF", 700}, {"faceEF2", 525},
        {"faceEF", 520}, {"head", 500},   {"body3", 440},     {"uparmRB", 440}, {"acc_bodyB", 420},
        {"hairB", 60},   {"bg", 20},      {"shadow", 8},
        // Callers strip digits and suffixes; the lookup itself does not.
        {"hairF1", 0},   {"HairF", 0},    {"HAIRF", 0},       {"dressF@color", 0}, {"acc_headF1@ld", 0},
        {"hair", 0},     {"", 0},         {"hairF ", 0},      {"eyeL", 0},
    };
    // An unlisted name yields 0, the same type as a real order, so 0 has to stay free to mean "not
    // in the table".
    for (const auto& c : cases) EXPECT_EQ(AvatarDef::GetMeshSortingOrder(c.meshName), c.order) << c.meshName;
}

TEST(AvatarDefTest, MeshOrderTableHasEachNameOnceAndCoversTheBody) {
    std::set<std::string_view> names;
    for (const auto& entry : AvatarDef::MeshOrderList()) {
        // The set's insert reports false for a name it already holds, which is how a duplicate row
        // shows up.
        EXPECT_TRUE(names.insert(entry.meshName).second) << entry.meshName;
        EXPECT_GT(entry.order, 0) << entry.meshName;
    }
    // Adding or removing a mesh order row means changing this count as well.
    EXPECT_EQ(names.size(), 49u);
    for (auto mesh : AvatarDef::BodyMeshNameList) EXPECT_TRUE(names.contains(mesh)) << mesh;
}

TEST(AvatarDefTest, EyebrowsOverTheHairLieBetweenFrontHairAndHeadAccessory) {
    std::map<pb::ItemCategory, std::int32_t> base(AvatarDef::BodyItemTypeOrderList.begin(),
                                                  AvatarDef::BodyItemTypeOrderList.end());
    // The map drops repeated keys, so a size of four also shows that no category is listed twice.
    ASSERT_EQ(base.size(), 4u);
    EXPECT_EQ(base.at(pb::NOSE), 660);
    EXPECT_EQ(base.at(pb::EYE), 620);
    EXPECT_EQ(base.at(pb::LIP), 600);
    // The adjusted order must fall strictly between hairF at 700 and acc_headF at 720; moving
    // either of those rows can break it without touching the eyebrow values.
    const auto onHair = base.at(pb::EYEBROW) + AvatarDef::EyebrowOnHairOrderAdjust;
    EXPECT_EQ(onHair, 710);
    EXPECT_GT(onHair, AvatarDef::GetMeshSortingOrder("hairF"));
    EXPECT_LT(onHair, AvatarDef::GetMeshSortingOrder("acc_headF"));
    // Without the adjustment the eyebrows stay behind the front hair.
    EXPECT_LT(base.at(pb::EYEBROW), AvatarDef::GetMeshSortingOrder("hairF"));
}

TEST(AvatarDefTest, BoneListPutsEveryBoneBeforeItsParent) {
    // Maps each bone to the one above it. b_root has no entry, because nothing stands above it.
    const std::map<std::string_view, std::string_view> parent = {
        {"b_footL", "b_legL"},   {"b_legL", "b_root"},    {"b_footR", "b_legR"},  {"b_legR", "b_root"},
        {"b_handL", "b_armL"},   {"b_armL", "b_uparmL"},  {"b_uparmL", "b_body"}, {"b_handR", "b_armR"},
        {"b_armR", "b_uparmR"},  {"b_uparmR", "b_body"},  {"b_eye", "b_head"},    {"b_hair", "b_head"},
        {"b_face", "b_head"},    {"b_head", "b_body"},    {"b_body", "b_root"},
    };
    std::map<std::string_view, std::size_t> position;
    for (std::size_t i = 0; i < AvatarDef::BoneNameList.size(); ++i) {
        EXPECT_TRUE(position.emplace(AvatarDef::BoneNameList[i], i).second) << AvatarDef::BoneNameList[i];
    }
    // Fifteen bones with a parent plus b_root. The check is fatal because the lookups below need
    // the positions to be complete.
    ASSERT_EQ(position.size(), 16u);
    for (const auto& [bone, up] : parent) {
        ASSERT_TRUE(position.contains(bone)) << bone;
        EXPECT_LT(position.at(bone), position.at(up)) << bone << " before " << up;
    }
    EXPECT_EQ(AvatarDef::BoneNameList.back(), AvatarDef::BONE_BODY_ROOT);
}

TEST(AvatarDefTest, PalettesCoverSkinsOneToThirtyFiveAndNinetyNine) {
    std::set<std::int32_t> skins;
    for (const auto& [skin, palette] : AvatarDef::BodyColorList()) {
        // Skins are collected first and compared as a whole set below, so a missing skin and an
        // extra one both fail.
        EXPECT_TRUE(skins.insert(skin).second) << skin;
        for (const auto& c : palette) EXPECT_EQ(c.a, 1.0f) << skin;
    }
    std::set<std::int32_t> expected{AvatarDef::TORSO_BODY_COLOR};
    for (int skin = 1; skin <= 35; ++skin) expected.insert(skin);
    EXPECT_EQ(skins, expected);
}

struct PaletteCase {
    std::int32_t skinNo;
    std::array<std::array<int, 3>, 4> colors;
};

TEST(AvatarDefTest, UnknownSkinsFallBackToSkinOne) {
    const std::array<std::array<int, 3>, 4> skin1{{{250, 232, 224}, {251, 212, 201}, {220, 180, 177}, {137, 106, 107}}};
    // The unknown numbers sit just outside the listed range (0 and 36), just below 99, and far out
    // at -1 and INT_MAX.
    const PaletteCase cases[] = {
        {1, skin1},
        {36, skin1},
        {0, skin1},
        {-1, skin1},
        {98, skin1},
        {INT_MAX, skin1},
        {20, {{{70, 70, 70}, {59, 59, 59}, {46, 46, 46}, {32, 30, 32}}}},
        {35, {{{123, 123, 123}, {106, 106, 106}, {88, 88, 88}, {55, 53, 55}}}},
        {99, {{{233, 238, 245}, {209, 221, 230}, {178, 190, 200}, {119, 121, 144}}}},
    };
    for (const auto& c : cases) {
        const auto& palette = AvatarDef::GetBodyColorList(c.skinNo);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Bytes(palette[i]), c.colors[i]) << "skin " << c.skinNo << " colour " << i + 1;
        // The single body colour is the first of the palette's four, for fallback skins too.
        EXPECT_EQ(Bytes(AvatarDef::GetBodyColor(c.skinNo)), c.colors[0]) << "skin " << c.skinNo;
    }
    // The fallback is the shared entry of skin 1, not a copy.
    EXPECT_EQ(&AvatarDef::GetBodyColorList(36), &AvatarDef::GetBodyColorList(AvatarDef::DEFAULT_BODY_COLOR));
}

TEST(AvatarDefTest, SourceRampAndEyebrowDefaults) {
    const std::array<std::array<int, 3>, 4> ramp{{{0xED, 0xED, 0xED}, {0xCC, 0xCC, 0xCC}, {0xAD, 0xAD, 0xAD}, {0x8F, 0x8F, 0x8F}}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bytes(AvatarDef::BodySrcColor()[i]), ramp[i]) << i;
    EXPECT_EQ(Bytes(AvatarDef::EyebrowDefaultColor()[0]), (std::array<int, 3>{141, 95, 95}));
    EXPECT_EQ(Bytes(AvatarDef::EyebrowDefaultColor()[1]), (std::array<int, 3>{115, 77, 77}));
}

struct DirectionCase {
    std::string_view text;
    Direction direction;
};

TEST(AvatarDefTest, DirectionNamesAreExact) {
    const DirectionCase cases[] = {
        {"left_down", Direction::LeftDown}, {"right_down", Direction::RightDown}, {"", Direction::Max},
        {"Left_Down", Direction::Max},      {"RIGHT_DOWN", Direction::Max},      {"right_down ", Direction::Max},
        {"right", Direction::Max},          {"Max", Direction::Max},             {"1", Direction::Max},
    };
    // Max doubles as the answer for unknown text, so the text "Max" gives it like any other miss.
    for (const auto& c : cases) EXPECT_EQ(AvatarDef::GetDirectionFromString(c.text), c.direction) << c.text;
    EXPECT_EQ(AvatarDef::GetDirectionFromString(AvatarDef::RIGHT_DOWN), Direction::RightDown);
    static_assert(sizeof(Direction) == 1);
}

TEST(AvatarDefTest, OnlyRightDownIsRight) {
    EXPECT_FALSE(AvatarDef::IsRight(Direction::LeftDown));
    EXPECT_TRUE(AvatarDef::IsRight(Direction::RightDown));
    EXPECT_FALSE(AvatarDef::IsRight(Direction::Max));
    // 7 is no named direction. Testing for "not LeftDown" would wrongly call it right; only a
    // comparison with RightDown passes.
    EXPECT_FALSE(AvatarDef::IsRight(static_cast<Direction>(7)));
}

TEST(AvatarDefTest, EnumerationsReflectTheirValues) {
    using Tamsine::HidePart;
    EXPECT_EQ(Engine::Enums::Members<HidePart>().size(), 16u);
    for (const auto& m : Engine::Enums::Members<HidePart>()) {
        // Parsing a member's own name has to lead back to its value, so the names must be unique.
        EXPECT_EQ(Engine::Enums::Parse<HidePart>(m.name), m.value) << m.name;
    }
    EXPECT_EQ(Engine::Enums::ToString(HidePart::HairF), "HairF");
    // The number itself is pinned, so inserting a member before HairB fails here.
    EXPECT_EQ(static_cast<int>(HidePart::HairB), 14);
    EXPECT_EQ(Engine::Enums::ToString(AvatarDef::CustomFacePartsType::LIP), "LIP");
    EXPECT_EQ(static_cast<int>(AvatarDef::CustomFacePartsType::MAX), 4);
    EXPECT_EQ(Engine::Enums::ToString(Direction::RightDown), "RightDown");
}

}  // namespace AvatarDefTesting
