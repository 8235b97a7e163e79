#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/CoordHistory.h"
#include "app/coord/DecoTypeExtension.h"
#include "app/coord/IAvatarInventory.h"
#include "app/coord/PublishOptionExtension.h"
#include "app/coord/X100Rule.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"

namespace RecordConversionsTesting {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::ClientEquippedItemExtension;
using Tamsine::Coord::X100Rule;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// Out: times 100 in single precision, then down; back: divided by 100. Values that are not exact in
// binary drift by one step a trip, and products past the int32 range stop at its limits.
TEST(X100RuleTest, OutwardRoundsDownAndSaturates) {
    struct Case {
        float value;
        std::int32_t wire;
        float back;
    };
    // Down means towards minus infinity, not towards zero: 12.345 gives 1234 but -12.345 gives
    // -1235, and -0.005 gives -1. Converting a float outside the int32 range, an infinity or a
    // not-a-number to an integer is undefined in C++, so these must be caught before the cast;
    // they give the nearer limit or 0.
    const Case cases[] = {
        {12.345f, 1234, 12.34f},
        {-12.345f, -1235, -12.35f},
        {-0.015f, -2, -0.02f},
        {-0.005f, -1, -0.01f},
        {0.0f, 0, 0.0f},
        {1.5f, 150, 1.5f},
        // 0.53f is just under 0.53: it goes out one step low and comes back as 0.52.
        {0.53f, 52, 0.52f},
        {3.0e8f, Int32Max, 21474836.47f},
        {-3.0e8f, Int32Min, -21474836.48f},
        {std::numeric_limits<float>::infinity(), Int32Max, 21474836.47f},
        {-std::numeric_limits<float>::infinity(), Int32Min, -21474836.48f},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X100Rule::ToWire(c.value), c.wire) << c.value;
        EXPECT_FLOAT_EQ(X100Rule::FromWire(X100Rule::ToWire(c.value)), c.back) << c.value;
    }
    // A reused value may drift more than once: 1.06 goes out as 105, its 1.05 as 104, and 1.04 stays.
    float value = 1.06f;
    std::vector<std::int32_t> trips;
    for (int trip = 0; trip < 3; ++trip) {
        trips.push_back(X100Rule::ToWire(value));
        // The result goes into the next trip, as when a record is loaded and saved again; a single
        // trip would not show that the loss can repeat.
        value = X100Rule::FromWire(trips.back());
    }
    EXPECT_EQ(trips, (std::vector<std::int32_t>{105, 104, 104}));
}

// An item with nearly every field set away from its default, so a field that is forgotten on the
// way out shows up. Its DecoCategory is no valid kind, which would give it away if it were copied.
ClientEquippedItem TextDecoration() {
    ClientEquippedItem item;
    item.Category = pb::TEXT;
    item.Id = "deco-7";
    item.Offset = -3;
    item.Scale = 1.5f;
    item.X = -40;
    item.Y = 75;
    item.RotateY = -0.015f;
    item.RotateZ = 12.345f;
    item.Text = "#hello";
    item.DecoCategory = "ignored on the way out";
    item.IsEyebrowOnHair = true;
    item.TextColor = Engine::Color(1, 0.5f, 0, 0.25f);
    item.TextBgColor = Engine::Color(0, 1, 0, 1);
    item.TextSize = Tamsine::Coord::TextSize::LL;
    item.TextAlign = Brivel::Input::NativeEditText::HAlign::Center;
    item.IsFlip = true;
    item.EyeDistance = 4;
    item.HairBrightness = 3;
    item.EyeColorTint = -6;
    return item;
}

TEST(ClientEquippedItemToProtoTest, EveryFieldGoesOutByItsRule) {
    // The last argument turns the scale correction on, so 1.5 goes out as 150.
    const pb::EquippedItem wire = ClientEquippedItemExtension::ToProto(TextDecoration(), pb::TEXT, true);
    EXPECT_EQ(wire.category(), pb::TEXT);
    EXPECT_EQ(wire.id(), "deco-7");
    EXPECT_EQ(wire.offset(), -3);
    EXPECT_EQ(wire.scale(), 150);
    EXPECT_EQ(wire.coordinate_x(), -40);
    EXPECT_EQ(wire.coordinate_y(), 75);
    // -0.015 is -1.5 hundredths and goes down to -2; 12.345 goes down to 1234.
    EXPECT_EQ(wire.rotate_y(), -2);
    EXPECT_EQ(wire.rotate_z(), 1234);
    // A text decoration keeps a leading hash sign.
    EXPECT_EQ(wire.text(), "#hello");
    // Derived from the category argument; the text in the item's own field does not appear.
    EXPECT_EQ(wire.deco_category(), "TEXT_ITEM");
    EXPECT_TRUE(wire.is_eyebrow_on_hair());
    // Each component is multiplied by 255 and rounded: 0.5 gives 127.5 and then 128, which is 80
    // in hex, and 0.25 gives 63.75 and then 64, which is 40.
    EXPECT_EQ(wire.textcolor(), "#FF800040");
    EXPECT_EQ(wire.textbgcolor(), "#00FF00FF");
    EXPECT_EQ(wire.text_size(), 3);
    EXPECT_EQ(wire.text_align(), 2);
    EXPECT_TRUE(wire.is_flip());
    EXPECT_EQ(wire.eye_distance(), 4);
    EXPECT_EQ(wire.eye_color_tint(), -6);
    // Hair brightness reaches the wire only through the face-option writer.
    EXPECT_EQ(wire.hair_brightness(), 0);

    // Back in, the decoration is the one that went out but for the rotations' floor and the
    // brightness that was never written.
    const ClientEquippedItem back(wire, true);
    EXPECT_FLOAT_EQ(back.Scale, 1.5f);
    EXPECT_FLOAT_EQ(back.RotateY, -0.02f);
    EXPECT_FLOAT_EQ(back.RotateZ, 12.34f);
    EXPECT_EQ(back.Text, "#hello");
    // Compared as bytes because the green of 0.5 went out as 128 and comes back as 128/255,
    // slightly more than one half.
    EXPECT_EQ(Engine::Color32(back.TextColor), Engine::Color32(255, 128, 0, 64));
    EXPECT_EQ(back.HairBrightness, 0);
}

TEST(ClientEquippedItemToProtoTest, ScaleIsTimes100WithCorrectionAndTruncatedWithout) {
    struct Case {
        float scale;
        bool isCorrection;
        std::int32_t wire;
    };
    // With correction the x100 rule applies, so -0.015 goes down to -2. Without it the fraction is
    // cut off towards zero, so -2.9 gives -2 and not -3. Both ways stop at the int32 limits, and
    // not-a-number gives 0 without correction.
    const Case cases[] = {
        {1.5f, true, 150},   {-0.015f, true, -2},        {2.9f, false, 2},     {-2.9f, false, -2},
        {150.0f, false, 150}, {1.0e12f, true, Int32Max}, {1.0e12f, false, Int32Max},
        {-1.0e12f, false, Int32Min}, {std::numeric_limits<float>::quiet_NaN(), false, 0},
    };
    for (const Case& c : cases) {
        ClientEquippedItem item;
        item.Scale = c.scale;
        EXPECT_EQ(ClientEquippedItemExtension::ToProto(item, pb::GIPHY, c.isCorrection).scale(), c.wire)
            << c.scale << " correction " << c.isCorrection;
    }
    // Rotations follow the x100 rule whatever the correction.
    ClientEquippedItem item;
    item.RotateZ = -12.345f;
    // If the flag reached the rotation, -12.345 would go out as -12 instead of -1235.
    EXPECT_EQ(ClientEquippedItemExtension::ToProto(item, pb::DRESS, false).rotate_z(), -1235);
}

TEST(ClientEquippedItemToProtoTest, HashSignRulesBothWays) {
    struct Case {
        const char* what;
        pb::ItemCategory category;
        const char* clientText;
        const char* wireText;
    };
    // Only the category HASH_TAG strips a sign, and just one of them: "##two" leaves "#two". A
    // hashtag of nothing but the sign goes out empty.
    const Case cases[] = {
        {"a hashtag loses its sign", pb::HASH_TAG, "#summer", "summer"},
        {"only the first sign goes", pb::HASH_TAG, "##two", "#two"},
        {"a hashtag without a sign goes as it is", pb::HASH_TAG, "summer", "summer"},
        {"a lone sign leaves nothing", pb::HASH_TAG, "#", ""},
        {"a text keeps its sign", pb::TEXT, "#summer", "#summer"},
        {"a balloon keeps its sign", pb::BALLOON, "#summer", "#summer"},
        {"an empty text is an empty string", pb::TEXT, "", ""},
        {"an empty hashtag is an empty string", pb::HASH_TAG, "", ""},
    };
    for (const Case& c : cases) {
        ClientEquippedItem item;
        item.Text = c.clientText;
        // The category is passed in and never set on the item, so the argument alone has to decide
        // about the sign.
        const pb::EquippedItem wire = ClientEquippedItemExtension::ToProto(item, c.category, true);
        EXPECT_EQ(wire.text(), c.wireText) << c.what;
    }
    // A wire hashtag without its sign comes in with one and goes out without it again.
    pb::EquippedItem wire;
    // The constructor adds one sign and ToProto takes one away, giving "sea", "#sea" and "sea"
    // again. The two have to stay in step, or a hashtag would gain or lose a sign on each trip.
    wire.set_category(pb::HASH_TAG);
    wire.set_text("sea");
    const ClientEquippedItem in(wire, true);
    EXPECT_EQ(in.Text, "#sea");
    EXPECT_EQ(ClientEquippedItemExtension::ToProto(in, pb::HASH_TAG, true).text(), "sea");
    // Texts are carried as they stand, bytes and all.
    wire.set_text(std::string("a\0b\xff", 4));
    EXPECT_EQ(ClientEquippedItemExtension::ToProto(ClientEquippedItem(wire, true), pb::HASH_TAG, true).text(),
              std::string("a\0b\xff", 4));
}

TEST(ClientEquippedItemToProtoTest, DecorationKindFollowsTheCategoryArgument) {
    struct Case {
        pb::ItemCategory category;
        const char* decoCategory;
    };
    const Case cases[] = {{pb::GIPHY, "GIPHY_ITEM"},       {pb::TEXT, "TEXT_ITEM"},
                          {pb::HASH_TAG, "HASH_TAG_ITEM"}, {pb::BALLOON, "BALLOON_ITEM"},
                          {pb::DRESS, ""},                 {pb::POST_FILTER, ""}};
    for (const Case& c : cases) {
        ClientEquippedItem item;
        // The same kind is set for all cases, although it fits only one of them. For a category
        // that is no decoration, such as DRESS, ToProto must send an empty kind and not this
        // leftover.
        item.DecoCategory = "TEXT_ITEM";
        EXPECT_EQ(ClientEquippedItemExtension::ToProto(item, c.category, true).deco_category(), c.decoCategory)
            << c.category;
    }
}

TEST(ClientEquippedItemToProtoTest, ColoursGoOutAsUpperCaseRgbaRoundedAndHeld) {
    struct Case {
        Engine::Color color;
        const char* html;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last row leaves the range of 0 to 1: -0.2 is held at 00, 1.7 and 1e30 at FF, and
    // not-a-number becomes 00. In the third row 0.2 is exactly 51, or 33 in hex.
    const Case cases[] = {
        {Engine::Color(0, 0, 0, 0), "#00000000"},
        {Engine::Color(1, 1, 1, 1), "#FFFFFFFF"},
        // Halves go to the even neighbour: 127.5 to 128, 25.5 to 26, 24.5 to 24.
        {Engine::Color(0.5f, 0.1f, 24.5f / 255.0f, 0.2f), "#801A1833"},
        {Engine::Color(171.0f / 255.0f, 0, 0, 0), "#AB000000"},
        {Engine::Color(-0.2f, 1.7f, nan, 1e30f), "#00FF00FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClientEquippedItem::ToHtmlStringRGBA(c.color), c.html) << c.html;
    // Either case parses, and what parses comes out as it went in.
    for (const char* html : {"#ab12CDef", "#00FF7F80"}) {
        const auto color = ClientEquippedItem::ParseHtmlColor(html);
        // The colour is dereferenced below, which an empty optional does not allow.
        ASSERT_TRUE(color) << html;
        std::string upper = html;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, and a plain char may be negative.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ClientEquippedItem::ToHtmlStringRGBA(*color), upper);
    }
    // Six digits do not come back as six: the missing alpha counts as full and is written out as
    // FF.
    EXPECT_EQ(ClientEquippedItem::ToHtmlStringRGBA(*ClientEquippedItem::ParseHtmlColor("#12ab34")), "#12AB34FF");
}

// Saved floats are taken as they are, without going through hundredths: 12.345 stays 12.345, where
// a trip over the wire would leave 12.34. X and Y come from the position, RotateY and RotateZ from
// the y and z of the rotation, and the offset from the argument.
TEST(ClientAvatarPositionTest, StoredPlacementKeepsItsFloatsAndTakesTheOffset) {
    Tamsine::SaveData::AvatarMoverUnit unit;
    unit.AvatarScale = 0.75f;
    unit.AvatarPos = Engine::Vector3(-1.25f, 3.5f, 9.0f);
    unit.AvatarRotate = Engine::Vector3(7.0f, 12.345f, -30.5f);
    unit.AvatarHeadRotate = 4.25f;
    const ClientAvatarPosition position(unit, 4000);
    EXPECT_FLOAT_EQ(position.Scale, 0.75f);
    EXPECT_FLOAT_EQ(position.X, -1.25f);
    EXPECT_FLOAT_EQ(position.Y, 3.5f);
    EXPECT_FLOAT_EQ(position.RotateY, 12.345f);
    EXPECT_FLOAT_EQ(position.RotateZ, -30.5f);
    EXPECT_FLOAT_EQ(position.HeadRotateZ, 4.25f);
    EXPECT_EQ(position.Offset, 4000);
}

TEST(PublishOptionExtensionTest, LabelsAndWireValues) {
    using Tamsine::Coord::PublishOption;
    using Tamsine::Coord::PublishOptionExtension;
    using Wire = pb::MixMashUpPublishOption;
    // The flag withFan matters for Mutual, which has two labels and two wire values. All gives the
    // same result with and without it.
    struct Case {
        PublishOption option;
        bool withFan;
        const char* name;
        Wire::Enum wire;
    };
    const Case cases[] = {
        {PublishOption::All, false, "全員", Wire::ALL},
        {PublishOption::All, true, "全員", Wire::ALL},
        {PublishOption::Follower, true, "フォロワー", Wire::FOLLOWER},
        {PublishOption::Mutual, false, "相互フォロー", Wire::FRIEND},
        {PublishOption::Mutual, true, "相互フォロー(ファンクラブメンバーを含める)", Wire::FRIEND_WITH_FANCLUB},
        {PublishOption::FanClub, true, "ファンクラブメンバーのみ", Wire::FANCLUB},
        {PublishOption::Disable, false, "なし", Wire::DISABLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PublishOptionExtension::ToName(c.option, c.withFan), c.name);
        EXPECT_EQ(PublishOptionExtension::ToProto(c.option, c.withFan), c.wire) << c.name;
        // The wire value reads back as the same label.
        EXPECT_EQ(PublishOptionExtension::ToName(c.wire), c.name);
    }
    // A wire number with no option of its own reads as the label of All, whereas an invalid client
    // option is an error, as the loop below shows.
    for (int unknown : {0, 7, -1}) EXPECT_EQ(PublishOptionExtension::ToName(static_cast<Wire::Enum>(unknown)), "全員");

    for (int stored : {-1, 5, std::numeric_limits<int>::max()}) {
        const auto option = static_cast<PublishOption>(stored);
        // The unary plus turns each lambda into a plain function pointer. Two lambdas have
        // different types and could not share one list otherwise.
        for (const auto& call : {+[](PublishOption o) { (void)PublishOptionExtension::ToName(o, false); },
                                 +[](PublishOption o) { (void)PublishOptionExtension::ToProto(o, true); }}) {
            try {
                call(option);
                // Reached only when the call returns normally; without this line a missing
                // exception would go unnoticed.
                ADD_FAILURE() << "no error for " << stored;
            } catch (const Engine::ArgumentOutOfRangeException& error) {
                // The error has to name the parameter, and its message has to hold the offending
                // number, so a bad stored value can be traced from the log text alone.
                EXPECT_EQ(error.ParamName(), "option");
                EXPECT_NE(error.Message().find("Invalid PublishOption."), std::string::npos);
                EXPECT_NE(error.Message().find(std::to_string(stored)), std::string::npos);
            }
        }
    }
}

TEST(DecoTypeExtensionTest, KindsMapToHistoryTypesAndCategories) {
    using Tamsine::Coord::DecoHistoryType;
    using Tamsine::Coord::DecoType;
    using Tamsine::Coord::DecoTypeExtension;
    struct Case {
        int decoType;
        DecoHistoryType historyType;
        pb::ItemCategory category;
    };
    // The kinds 0 and 2 both count as text, and so does the unknown 99. Both mappings need the
    // same fallback, or a decoration would be filed under one kind and sent as another.
    const Case cases[] = {
        {0, DecoHistoryType::Text, pb::TEXT},        {1, DecoHistoryType::Sticker, pb::GIPHY},
        {2, DecoHistoryType::Text, pb::TEXT},        {3, DecoHistoryType::HashTag, pb::HASH_TAG},
        {4, DecoHistoryType::Balloon, pb::BALLOON},  {99, DecoHistoryType::Text, pb::TEXT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecoTypeExtension::ToDecoHistoryType(static_cast<DecoType>(c.decoType)), c.historyType) << c.decoType;
        EXPECT_EQ(DecoTypeExtension::ToItemCategory(static_cast<DecoType>(c.decoType)), c.category) << c.decoType;
    }
}

// Owned and worn counts as a table says them.
class CountedInventory final : public Tamsine::IAvatarInventory {
public:
    std::int32_t owned = 0;
    std::int32_t worn = 0;
    bool initial = false;
    // The id is ignored in all three answers, so one object plays a single item whose counts the
    // test sets directly.
    std::int32_t GetInventoryItemCount(std::string_view) const override { return owned; }
    std::int32_t GetAvatarEquippedCount(std::string_view) const override { return worn; }
    bool IsInitItem(std::string_view) const override { return initial; }
};

TEST(AvatarInventoryTest, InUseAndEnoughFollowOwnedMinusWorn) {
    struct Case {
        std::int32_t owned;
        std::int32_t worn;
        bool initial;
        std::int32_t need;
        bool inUse;
        bool enough;
    };
    // An item is in use when some are owned and none is left over: 1 owned and 1 worn is in use, 0
    // and 0 is not. There are enough when owned minus worn reaches the need, so 2 and 1 cover a
    // need of 1 but not of 2. The first extreme case has a difference of 4294967295, which would
    // wrap to -1 in 32 bits and wrongly fall short of the need.
    const Case cases[] = {
        {0, 0, false, 1, false, false},  // unowned: not in use
        {0, 0, true, 5, false, true},    // an initial item is always there
        {1, 1, false, 1, true, false},   {2, 1, false, 1, false, true},
        {2, 1, false, 2, false, false},  {3, 0, false, 0, false, true},
        // Server counts at the extremes must not wrap.
        {Int32Max, Int32Min, false, Int32Max, false, true},
        {Int32Min, Int32Max, false, Int32Min, false, false},
    };
    for (const Case& c : cases) {
        CountedInventory inventory;
        inventory.owned = c.owned;
        inventory.worn = c.worn;
        inventory.initial = c.initial;
        EXPECT_EQ(inventory.IsAvatarInUse("x"), c.inUse) << c.owned << "/" << c.worn;
        EXPECT_EQ(inventory.HasEnoughItems("x", c.need), c.enough) << c.owned << "/" << c.worn << " need " << c.need;
    }
}

TEST(CoordHistoryTest, ViewsGroupAttachBeforeDetach) {
    Tamsine::Coord::CoordHistory step;
    step.AddDetachHistory("a", false);
    step.AddAttachHistory("b", true);
    step.AddDetachHistory("c", true);
    // An entry holds whether it attaches, the item id and whether it is a rental, so this one
    // attaches "d", which is not rented.
    step.AddHistory({{true, "d", false}});
    using Entry = Tamsine::Coord::CoordHistoryData;
    // The list is not in the order of the calls: "a" was added first but comes third. Attached
    // entries go first, then detached ones, and each group keeps the order in which it was filled.
    EXPECT_EQ(step.HistoryList(), (std::vector<Entry>{{true, "b", true}, {true, "d", false}, {false, "a", false},
                                                      {false, "c", true}}));
    // Keeps only the rentals, with the same grouping.
    EXPECT_EQ(step.RentalHistoryList(), (std::vector<Entry>{{true, "b", true}, {false, "c", true}}));
    EXPECT_EQ(step.DetachHistoryList().size(), 2u);
}

}  // namespace RecordConversionsTesting
