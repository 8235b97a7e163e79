/*
 * Checks the client records made from wire messages: an equipped item, an avatar placement and a
 * set of face options. The tests fill a pb message, a room object or the record itself, build the
 * client form and compare its fields. Wire scales and angles count hundredths, and values beyond
 * the editor's range are pulled in, either while a placement is read from the wire or by a call to
 * ClampToEditorRange. A log capture around such a step counts the warnings: one for a record that
 * changed, none for a record left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/FaceParam.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "tests/support/LogCapture.h"

namespace ClientRecordsTesting {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::FaceParam;

// Fields are copied as they are, except that the rotations, and the scale when correction is on,
// are divided by 100: 150 gives 1.5, 1234 gives 12.34 and -2 gives -0.02. The coordinates -40 and
// 75 stay whole numbers, unlike those of an avatar placement.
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
    // Size and alignment arrive as plain numbers, so 2 has to go on meaning L and 4 Right for
    // messages to read the same.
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
    // Eight digits are read as red, green, blue, alpha: FF 80 00 40 is 255, 128, 0, 64. Six digits
    // get the full alpha of 255. Comparing as Color32 checks whole bytes and leaves float rounding
    // out.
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
    // Either mark alone is enough for the sign to be added: the category HASH_TAG, or the
    // decoration kind "HASH_TAG_ITEM" on an item with no category. An empty hashtag still gets its
    // sign and becomes "#".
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
    // The refused texts cover a missing sign, lengths of five, seven and ten digits, a G that is
    // no hex digit, and a colour name.
    const Case cases[] = {
        {"#A1b2C3", true}, {"#A1B2C3D4", true}, {"", false},        {"A1B2C3", false},   {"#A1B2C", false},
        {"#A1B2C3D", false}, {"#G1B2C3", false}, {"#A1B2C3D4E5", false}, {"red", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientEquippedItem::ParseHtmlColor(c.text).has_value(), c.parses) << c.text;
    pb::EquippedItem wire;
    wire.set_textcolor("not a colour");
    // A text that does not parse leaves transparent black and does not stop the item from being
    // built.
    EXPECT_EQ(Engine::Color32(ClientEquippedItem(wire, false).TextColor), Engine::Color32(0, 0, 0, 0));
}

// Covers the ways a placement comes about: by default, from a wire record and from a slot of a
// room item. The default has scale 1, so it can be drawn at once, whereas a null source gives
// scale 0.
TEST(ClientAvatarPositionTest, DefaultWireAndRoomSlotPlacements) {
    const ClientAvatarPosition fresh;
    EXPECT_FLOAT_EQ(fresh.Scale, 1.0f);
    EXPECT_FLOAT_EQ(fresh.X, 0.0f);
    EXPECT_EQ(fresh.Offset, 0);

    // The zero stays here, although a wire record that is present with scale 0 is lifted to 0.01.
    EXPECT_FLOAT_EQ(ClientAvatarPosition(nullptr).Scale, 0.0f) << "a missing wire record is all zero";
    // Every number but the offset counts hundredths, the coordinates included: -235 is -2.35,
    // 18000 is 180 and -3050 is -30.5. All of these lie inside the editor's range, so nothing is
    // clamped.
    pb::AvatarPosition wire;
    wire.set_scale(150);
    wire.set_coordinate_x(-235);
    wire.set_coordinate_y(410);
    wire.set_rotate_y(18000);
    wire.set_rotate_z(-2);
    wire.set_offset(2000);
    wire.set_head_rotate(-3050);
    const ClientAvatarPosition placed(&wire);
    EXPECT_FLOAT_EQ(placed.Scale, 1.5f);
    EXPECT_FLOAT_EQ(placed.X, -2.35f);
    EXPECT_FLOAT_EQ(placed.Y, 4.1f);
    EXPECT_FLOAT_EQ(placed.RotateY, 180.0f);
    EXPECT_FLOAT_EQ(placed.RotateZ, -0.02f);
    EXPECT_EQ(placed.Offset, 2000);
    EXPECT_FLOAT_EQ(placed.HeadRotateZ, -30.5f);

    Engine::TestClock clock;
    auto* go = Engine::GameObject::Create("Sofa");
    auto* room = go->AddComponent<Tamsine::RoomItemObject>();
    // The three vectors run in parallel, one entry for each slot. Index 1 therefore picks the
    // position (-4, 5, 6), the scale 1.1 and the angles (10, 180, -15).
    room->position = {{1, 2, 3}, {-4, 5, 6}};
    room->scale = {0.9f, 1.1f};
    room->angle = {{0, 0, 0}, {10, 180, -15}};
    // X and Y come from the position, RotateY and RotateZ from the y and z of the angles. The
    // offset 600 is kept as given, although a wire offset of 600 would be moved to the nearest
    // slot, 0.
    const ClientAvatarPosition slot(room, 1, 600);
    EXPECT_FLOAT_EQ(slot.Scale, 1.1f);
    EXPECT_FLOAT_EQ(slot.X, -4.0f);
    EXPECT_FLOAT_EQ(slot.Y, 5.0f);
    EXPECT_FLOAT_EQ(slot.RotateY, 180.0f);
    EXPECT_FLOAT_EQ(slot.RotateZ, -15.0f);
    EXPECT_EQ(slot.Offset, 600);
    EXPECT_FLOAT_EQ(slot.HeadRotateZ, 0.0f);
    // Without a room the result is all zero, and the offset passed in is dropped as well.
    EXPECT_FLOAT_EQ(ClientAvatarPosition(nullptr, 0, 600).Scale, 0.0f);
    EXPECT_EQ(ClientAvatarPosition(nullptr, 0, 600).Offset, 0);
    // Index 2 is the first one past the two entries, and a negative index has to be caught as
    // well.
    EXPECT_THROW(ClientAvatarPosition(room, 2, 0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ClientAvatarPosition(room, -1, 0), Engine::ArgumentOutOfRangeException);
    // Now angle holds one entry while position and scale hold two. Checking the index against one
    // vector only would let index 1 read past the end of the shorter one.
    room->angle.pop_back();
    EXPECT_THROW(ClientAvatarPosition(room, 1, 0), Engine::ArgumentOutOfRangeException) << "tables of unequal length";
    Engine::Object::DestroyImmediate(go);
}

// The ends of what an int32 wire field can carry, used to show that no conversion wraps around
// there.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

struct OffsetCase {
    std::int32_t wire;
    std::int32_t drawn;
};

// Another user's post may say any offset: only the editor's slots 0, 2000, 4000 and 6000 are drawn.
TEST(ClientAvatarPositionTest, AWireOffsetBecomesTheNearestSlot) {
    // The slots lie 2000 apart, and a tie goes down: 1000 becomes 0 while 1001 becomes 2000.
    // Values outside end at 0 or 6000. The case 2147483600 lies so near the limit that rounding by
    // first adding half a step, 1000, would overflow an int32.
    const OffsetCase cases[] = {
        {Int32Min, 0},  {-2000, 0},   {-1, 0},      {0, 0},       {1, 0},       {1000, 0},
        {1001, 2000},   {2000, 2000}, {4000, 4000}, {5999, 6000}, {6000, 6000}, {6001, 6000},
        {2147483600, 6000}, {Int32Max, 6000},
    };
    for (const OffsetCase& c : cases) {
        Engine::Testing::LogCapture log;
        pb::AvatarPosition wire;
        // A scale of 100 is 1.0 and in range. Left at 0, the scale would be corrected too and
        // cause a warning even where the offset is kept.
        wire.set_scale(100);
        wire.set_offset(c.wire);
        const ClientAvatarPosition placed(&wire);
        EXPECT_EQ(placed.Offset, c.drawn) << c.wire;
        EXPECT_EQ(ClientAvatarPosition::ClampOffset(c.wire), c.drawn) << c.wire;
        const bool kept = c.wire == c.drawn;
        // Counted after both the constructor and ClampOffset have run, so the two together may log
        // no more than one warning for a changed offset.
        EXPECT_EQ(log.Count(Engine::LogType::Warning), kept ? 0u : 1u) << c.wire;
        if (!kept) {
            EXPECT_TRUE(log.Contains("Offset " + std::to_string(c.wire) + " -> " + std::to_string(c.drawn)));
        }
    }
}

// Four wire numbers in hundredths, then the four values they must turn into. The flag warned tells
// whether at least one of them had to be changed.
struct PlacementCase {
    const char* name;
    std::int32_t scale;
    std::int32_t rotateY;
    std::int32_t rotateZ;
    std::int32_t headRotate;
    float drawnScale;
    float drawnRotateY;
    float drawnRotateZ;
    float drawnHeadRotateZ;
    bool warned;
};

// Scale, rotations and head tilt at the wire's extremes come to the editor's range, position as
// it was.
TEST(ClientAvatarPositionTest, WireScaleAndAnglesAreHeldToTheEditorsRange) {
    // The range is 0.01 to 10 for the scale and -360 to 360 for the angles. The bounds themselves
    // pass quietly: wire 1 stays 0.01 and 36000 stays 360, while 36001, which is 360.01, is
    // brought back to 360. A negative scale does not mirror the avatar but ends at 0.01, just as a
    // scale of 0 does.
    const PlacementCase cases[] = {
        {"in range", 150, 18000, -3000, 2000, 1.5f, 180, -30, 20, false},
        {"edges", 1, -36000, 36000, -36000, 0.01f, -360, 360, -360, false},
        {"largest", Int32Max, Int32Max, Int32Max, Int32Max, 10, 360, 360, 360, true},
        {"smallest", Int32Min, Int32Min, Int32Min, Int32Min, 0.01f, -360, -360, -360, true},
        {"no scale", 0, 0, 0, 0, 0.01f, 0, 0, 0, true},
        {"mirrored", -100, 36001, -36001, 0, 0.01f, 360, -360, 0, true},
    };
    for (const PlacementCase& c : cases) {
        Engine::Testing::LogCapture log;
        pb::AvatarPosition wire;
        wire.set_scale(c.scale);
        wire.set_rotate_y(c.rotateY);
        wire.set_rotate_z(c.rotateZ);
        wire.set_head_rotate(c.headRotate);
        // The coordinates sit at the limits in every case, also in those that expect no warning,
        // which shows that they are only divided and never clamped.
        wire.set_coordinate_x(Int32Max);
        wire.set_coordinate_y(Int32Min);
        const ClientAvatarPosition placed(&wire);
        EXPECT_FLOAT_EQ(placed.Scale, c.drawnScale) << c.name;
        EXPECT_FLOAT_EQ(placed.RotateY, c.drawnRotateY) << c.name;
        EXPECT_FLOAT_EQ(placed.RotateZ, c.drawnRotateZ) << c.name;
        EXPECT_FLOAT_EQ(placed.HeadRotateZ, c.drawnHeadRotateZ) << c.name;
        EXPECT_FLOAT_EQ(placed.X, static_cast<float>(Int32Max) / 100) << c.name;
        EXPECT_FLOAT_EQ(placed.Y, static_cast<float>(Int32Min) / 100) << c.name;
        // The warning goes with the record, not the field: "largest" changes four values and still
        // logs once.
        EXPECT_EQ(log.Count(Engine::LogType::Warning), c.warned ? 1u : 0u) << c.name;
    }
}

TEST(ClientAvatarPositionTest, ClampingAPlacementMadeHereNamesWhatChanged) {
    Engine::Testing::LogCapture log;
    ClientAvatarPosition position;
    // Not-a-number compares false with both bounds, so a plain clamp would let it through. It
    // needs a rule of its own and becomes the default 1, while infinity goes to the nearer bound,
    // 360.
    position.Scale = std::nanf("");
    position.RotateY = std::numeric_limits<float>::infinity();
    position.Offset = 4000;
    EXPECT_TRUE(position.ClampToEditorRange());
    EXPECT_FLOAT_EQ(position.Scale, 1.0f) << "not a number: the editor's default";
    EXPECT_FLOAT_EQ(position.RotateY, 360.0f);
    EXPECT_EQ(position.Offset, 4000);
    // One message strings the changed fields together, each with its value before and after.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Scale nan -> 1, RotateY inf -> 360"));
    log.Clear();
    // A second pass finds nothing to do, so clamping a placement again has no effect and stays
    // silent.
    EXPECT_FALSE(position.ClampToEditorRange()) << "a placement in range stays as it is";
    EXPECT_EQ(log.Count(), 0u);
}

// The member pointer lets one check write and read whichever field the row names.
struct FaceStepCase {
    const char* name;
    std::int32_t FaceParam::*field;
    FaceParam::StepRange range;
};

// Every step at the int32 extremes and one past its bounds comes to its bound; the bounds and
// zero stay.
TEST(FaceParamTest, EveryStepIsHeldToTheEditorsRange) {
    const FaceStepCase cases[] = {
        {"EyebrowOffset", &FaceParam::EyebrowOffset, FaceParam::PositionRange},
        {"NoseOffset", &FaceParam::NoseOffset, FaceParam::PositionRange},
        {"LipOffset", &FaceParam::LipOffset, FaceParam::PositionRange},
        {"HairBrightness", &FaceParam::HairBrightness, FaceParam::HairBrightnessRange},
        {"HeadScale", &FaceParam::HeadScale, FaceParam::HeadScaleRange},
        {"EyeColorTint", &FaceParam::EyeColorTint, FaceParam::EyeColorTintRange},
    };
    // The three entries of EyeOffset mean different things and have a range each, so this order
    // must match their indices: scale, position, distance.
    const FaceParam::StepRange eyeRanges[] = {FaceParam::EyeScaleRange, FaceParam::PositionRange,
                                              FaceParam::EyeDistanceRange};
    // The setter and getter are passed in because a named field is reached by member pointer and
    // an eye entry by index; the rest of the check is the same for both.
    auto check = [](const std::string& name, auto set, auto get, FaceParam::StepRange range) {
        // Pairs of the step put in and the step expected back. One past a bound and the int32
        // extremes must land on that bound. The pair of zeros requires every range to contain 0.
        const std::pair<std::int32_t, std::int32_t> steps[] = {
            {Int32Min, range.min}, {range.min - 1, range.min}, {range.min, range.min}, {0, 0},
            {range.max, range.max}, {range.max + 1, range.max}, {Int32Max, range.max},
        };
        for (const auto& [step, drawn] : steps) {
            Engine::Testing::LogCapture log;
            // The other options start at 1, which has to lie inside every range. Otherwise
            // clamping would change them too, and the comparison with others would fail.
            FaceParam face({1, 1, 1}, 1, 1, 1, true, 1, 1, 1);
            set(face, step);
            EXPECT_EQ(face.ClampToEditorRange(), step != drawn) << name << " " << step;
            EXPECT_EQ(get(face), drawn) << name << " " << step;
            EXPECT_EQ(log.Count(Engine::LogType::Warning), step != drawn ? 1u : 0u) << name << " " << step;
            // Built from the same ones with just the expected step put in, so comparing whole
            // records shows that clamping one option leaves its neighbours alone.
            FaceParam others({1, 1, 1}, 1, 1, 1, true, 1, 1, 1);
            set(others, drawn);
            EXPECT_EQ(face, others) << name << ": the other options stay";
        }
    };
    for (const FaceStepCase& c : cases)
        check(c.name, [&c](FaceParam& face, std::int32_t step) { face.*c.field = step; },
              [&c](const FaceParam& face) { return face.*c.field; }, c.range);
    for (std::size_t i = 0; i < 3; ++i)
        check("EyeOffset[" + std::to_string(i) + "]", [i](FaceParam& face, std::int32_t step) { face.EyeOffset[i] = step; },
              [i](const FaceParam& face) { return face.EyeOffset[i]; }, eyeRanges[i]);
}

TEST(FaceParamTest, EqualOptionsHashAlikeAndEveryFieldCounts) {
    const FaceParam base({1, -2, 3}, 4, -4, 2, true, 3, -2, 1);
    EXPECT_EQ(base, FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -2, 1));
    EXPECT_EQ(base.GetHashCode(), FaceParam({1, -2, 3}, 4, -4, 2, true, 3, -2, 1).GetHashCode());
    // The default is zero for every step and false for the flag.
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
        // Equality alone does not promise different hashes, as two unequal records may share one.
        // These pairs were seen to differ under the present hash, so another formula could fail
        // here and still be valid.
        EXPECT_NE(base.GetHashCode(), other.GetHashCode());
    }
    // Hashed containers go through std::hash, so it has to agree with GetHashCode.
    EXPECT_EQ(std::hash<FaceParam>()(base), base.GetHashCode());
}

}  // namespace ClientRecordsTesting
