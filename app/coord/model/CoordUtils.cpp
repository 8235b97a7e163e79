/*
 * Converts outfit items, avatar placements and decorations between the editor's records, the saved
 * draft and the protobuf messages. The functions keep no state and can be called in any order.
 * Face items in either form are first reduced to one common view, so a single loop reads both, and
 * placements go through X100Rule to become integers. Values that may not fit, such as slot offsets
 * and coordinates, are held to the int32 range, and missing or unreadable input gives a default
 * instead of an error.
 */
#include "app/coord/model/CoordUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/avatar/Avatar.h"
#include "app/coord/Define.h"
#include "app/coord/X100Rule.h"
#include "app/coord/DecoTypeExtension.h"
#include "engine/core/Debug.h"

namespace Tamsine::Coord {

namespace {

// GetEquipItem refuses these categories, so a new place category must be added here as well.
bool IsPlaceType(pb::ItemCategory category) {
    return category == pb::PLACE || category == pb::COUPLE_PLACE || category == pb::TRIPLE_PLACE ||
           category == pb::QUAD_PLACE;
}


// The face values of one item in either form.
struct FaceItemView {
    pb::ItemCategory category;
    std::int32_t scale;
    std::int32_t offset;
    std::int32_t eyeDistance;
    bool isEyebrowOnHair;
    std::int32_t hairBrightness;
    std::int32_t eyeColorTint;
};

// The client item's scale is brought to a whole step here, while the wire item below already holds
// an integer and is copied as it is.
FaceItemView ViewOf(const ClientEquippedItem& item) {
    return {item.Category,        X100Rule::TruncateStep(item.Scale), item.Offset,      item.EyeDistance,
            item.IsEyebrowOnHair, item.HairBrightness,       item.EyeColorTint};
}

FaceItemView ViewOf(const pb::EquippedItem& item) {
    return {item.category(),           item.scale(),           item.offset(),        item.eye_distance(),
            item.is_eyebrow_on_hair(), item.hair_brightness(), item.eye_color_tint()};
}

// Walks the items once and picks the matching ViewOf overload by item type. Categories that do not
// occur leave their fields as FaceParam initialises them.
template <class Item>
FaceParam FaceParamOf(std::span<const Item> items) {
    FaceParam face;
    // Eye, eyebrow, nose, lip and hair: the first of each counts.
    bool seen[5] = {};
    bool seenFaceline = false;
    for (const Item& item : items) {
        const FaceItemView view = ViewOf(item);
        switch (view.category) {
            case pb::EYE:
                // This break leaves the switch, not the loop, so a repeated item is skipped and
                // the rest are still read. With two eye items of scale 110 and 90, the result
                // keeps 110.
                if (seen[0]) break;
                seen[0] = true;
                face.EyeOffset = {view.scale, view.offset, view.eyeDistance};
                face.EyeColorTint = view.eyeColorTint;
                break;
            case pb::EYEBROW:
                if (seen[1]) break;
                seen[1] = true;
                face.EyebrowOffset = view.offset;
                face.IsEyebrowOnHair = view.isEyebrowOnHair;
                break;
            case pb::NOSE:
                if (seen[2]) break;
                seen[2] = true;
                face.NoseOffset = view.offset;
                break;
            case pb::LIP:
                if (seen[3]) break;
                seen[3] = true;
                face.LipOffset = view.offset;
                break;
            case pb::HAIR:
                if (seen[4]) break;
                seen[4] = true;
                face.HairBrightness = view.hairBrightness;
                break;
            case pb::FACELINE:
                // Follows the same first-one-wins rule as the flags above, so a second face line
                // cannot change the head scale.
                if (seenFaceline) break;
                seenFaceline = true;
                face.HeadScale = view.scale;
                break;
            default: break;
        }
    }
    return face;
}

// Scale 100 stands for the normal size, because placements are sent times 100; a scale left at 0
// would not mean that. The offset is a parameter so that a stored slot keeps its place in the
// drawing order even without a placement.
pb::AvatarPosition MissingPlacement(std::int32_t offset) {
    pb::AvatarPosition position;
    position.set_scale(100);
    position.set_offset(offset);
    return position;
}

}  // namespace

// Values that do not belong to the category are ignored: for a nose with offset 5 and scale 120,
// only the offset is set. Categories with no case of their own carry just the id and the category.
std::optional<pb::EquippedItem> CoordUtils::GetEquipItem(std::string_view itemId, pb::ItemCategory category,
                                                         std::int32_t scale, std::int32_t offset,
                                                         std::int32_t eyeDistance, bool isEyebrowOnHair,
                                                         std::int32_t brightness, std::int32_t eyeColorTint) {
    if (itemId.empty() || IsPlaceType(category)) return std::nullopt;
    pb::EquippedItem item;
    item.set_id(std::string(itemId));
    item.set_category(category);
    switch (category) {
        case pb::HAIR: item.set_hair_brightness(brightness); break;
        case pb::EYE:
            item.set_offset(offset);
            item.set_scale(scale);
            item.set_eye_distance(eyeDistance);
            item.set_eye_color_tint(eyeColorTint);
            break;
        case pb::EYEBROW:
            item.set_is_eyebrow_on_hair(isEyebrowOnHair);
            item.set_offset(offset);
            break;
        case pb::NOSE:
        case pb::LIP: item.set_offset(offset); break;
        case pb::FACELINE: item.set_scale(scale); break;
        default: break;
    }
    return item;
}

// The explicit span types let the template deduce the item type; both overloads share the same
// loop and so the same rules.
FaceParam CoordUtils::GetFaceParam(std::span<const ClientEquippedItem> items) { return FaceParamOf(items); }

FaceParam CoordUtils::GetFaceParam(std::span<const pb::EquippedItem> items) { return FaceParamOf(items); }

// Position, rotation and scale are floats and go through ToWire, so a scale of 1.5 is sent as 150.
// The sorting offset is already a whole number and is sent unscaled.
pb::AvatarPosition CoordUtils::GetProtoAvatarPosition(const Avatar* avatar) {
    if (!avatar) return MissingPlacement(0);
    const Engine::Vector3 local = avatar->GetLocalPosition();
    const Engine::Vector3 rotation = avatar->GetRotateVec();
    pb::AvatarPosition position;
    position.set_scale(X100Rule::ToWire(avatar->GetScale()));
    position.set_coordinate_x(X100Rule::ToWire(local.x));
    position.set_coordinate_y(X100Rule::ToWire(local.y));
    position.set_rotate_y(X100Rule::ToWire(rotation.y));
    position.set_rotate_z(X100Rule::ToWire(rotation.z));
    position.set_offset(avatar->SortingOrderOffset());
    position.set_head_rotate(X100Rule::ToWire(avatar->GetHeadRotateZ()));
    return position;
}

// The drawing order comes from the slot index and not from the stored unit, so the caller's
// numbering decides which avatar is in front.
pb::AvatarPosition CoordUtils::ConvertServerAvatarPosition(const SaveData::AvatarMoverUnit* unit, std::int32_t index) {
    // A slot index from storage times the slot step, held to int32.
    const std::int64_t wide = static_cast<std::int64_t>(index) * Define::AvatarOffset;
    // Clamping happens in 64 bits before the cast. Multiplying in int32 could overflow, which is
    // undefined for signed integers.
    const auto offset = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // Tested after the offset is worked out, because a missing unit still needs it.
    if (!unit) return MissingPlacement(offset);
    pb::AvatarPosition position;
    position.set_scale(X100Rule::ToWire(unit->AvatarScale));
    position.set_coordinate_x(X100Rule::ToWire(unit->AvatarPos.x));
    position.set_coordinate_y(X100Rule::ToWire(unit->AvatarPos.y));
    position.set_rotate_y(X100Rule::ToWire(unit->AvatarRotate.y));
    position.set_rotate_z(X100Rule::ToWire(unit->AvatarRotate.z));
    position.set_head_rotate(X100Rule::ToWire(unit->AvatarHeadRotate));
    position.set_offset(offset);
    return position;
}

// Each record carries only the values stored for its category. Unlike FaceParamOf, repeated items
// are not filtered: two lip items give two records.
std::vector<SaveData::FaceCacheDraftData> CoordUtils::GetFaceCacheDraftDataList(
    std::span<const ClientEquippedItem> items) {
    std::vector<SaveData::FaceCacheDraftData> records;
    for (const ClientEquippedItem& item : items) {
        SaveData::FaceCacheDraftData record;
        record.Category = item.Category;
        switch (item.Category) {
            case pb::HAIR: record.Brightness = item.HairBrightness; break;
            case pb::EYE:
                record.PositionY = item.Offset;
                record.Scale = X100Rule::TruncateStep(item.Scale);
                record.EyeDistance = item.EyeDistance;
                record.EyeColorTint = item.EyeColorTint;
                break;
            case pb::EYEBROW: record.IsEyeblowOnHair = item.IsEyebrowOnHair; break;
            case pb::NOSE:
            case pb::LIP: record.PositionY = item.Offset; break;
            case pb::FACELINE: record.HeadScale = X100Rule::TruncateStep(item.Scale); break;
            // This continue moves the loop on to the next item, past the push_back below, so items
            // that are not part of the face leave no record.
            default: continue;
        }
        records.push_back(record);
    }
    return records;
}

namespace {

// The fields every decoration takes from a post's item.
DecoItem DecoFromItem(const ClientEquippedItem& deco, DecoType decoType, bool isInit) {
    DecoItem item;
    item.DecoType = decoType;
    item.TextColor = deco.TextColor;
    item.TextBgColor = deco.TextBgColor;
    // Item coordinates are integers and the decoration's position is a float vector, so both are
    // widened here; RoundPosition does the reverse on the way back.
    item.Position = Engine::Vector3(static_cast<float>(deco.X), static_cast<float>(deco.Y), 0);
    item.Rotate = deco.RotateZ;
    item.Scale = deco.Scale;
    item.IsInit = isInit;
    return item;
}

// Spaces at both ends and one leading plus are removed by hand, since std::from_chars accepts
// neither. So " +2 " reads as 2.
TextStampType StampTypeOf(const std::string& id) {
    std::int32_t value = 0;
    const char* first = id.data();
    const char* last = id.data() + id.size();
    while (first != last && *first == ' ') ++first;
    while (last != first && last[-1] == ' ') --last;
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "3a" stops at the letter and falls back, as do an empty id
    // and a number too large for int32.
    if (error != std::errc() || end != last || first == last) {
        Engine::Debug::LogWarning("A text stamp's style \"" + id + "\" is no number; the first style is used.");
        return TextStampType::White;
    }
    return static_cast<TextStampType>(value);
}

}  // namespace

DecoItem CoordUtils::GetDecoItem(const SaveData::DecoDraftData& data) {
    DecoItem item;
    item.DecoType = data.DecoType;
    item.TextStampType = data.TextStampType;
    item.TextColor = data.TextColor;
    item.TextBgColor = data.TextBgColor;
    item.TextSize = data.TextSize;
    item.TextAlign = data.TextAlign;
    item.BalloonKey = data.BalloonKey;
    item.Value = data.Value;
    item.Position = data.Position;
    item.Rotate = data.Rotate;
    item.Scale = data.Scale;
    item.IsFlip = data.IsFlip;
    item.IsInit = data.IsInit;
    return item;
}

// The two kinds use the id differently. A sticker's id becomes the value and its balloon key stays
// empty; a balloon's id becomes the key and its text the value.
DecoItem CoordUtils::GetDecoGiphyAndBalloon(const ClientEquippedItem& deco, bool isInit) {
    const bool giphy = deco.Category == pb::GIPHY;
    DecoItem item = DecoFromItem(deco, giphy ? DecoType::Giphy : DecoType::Balloon, isInit);
    item.TextSize = deco.TextSize;
    item.TextAlign = deco.TextAlign;
    item.IsFlip = deco.IsFlip;
    item.BalloonKey = giphy ? "" : deco.Id;
    item.Value = giphy ? deco.Id : deco.Text;
    return item;
}

// Here the id holds the style and the text is the content, so the two must not be swapped as they
// can be for stickers.
DecoItem CoordUtils::GetDecoText(const ClientEquippedItem& deco, bool isInit) {
    DecoItem item = DecoFromItem(deco, DecoType::Text, isInit);
    item.TextStampType = StampTypeOf(deco.Id);
    item.Value = deco.Text;
    return item;
}

DecoItem CoordUtils::GetDecoHashTag(const ClientEquippedItem& deco, bool isInit) {
    DecoItem item = DecoFromItem(deco, DecoType::HashTag, isInit);
    item.TextStampType = StampTypeOf(deco.Id);
    item.Value = deco.Text;
    return item;
}

ClientEquippedItem CoordUtils::ConvertEquippedItem(const SaveData::DecoDraftData& data) {
    ClientEquippedItem item;
    // A draft without a value gives an empty id. For a sticker the value is its id, which matches
    // how GetDecoGiphyAndBalloon reads it back.
    item.Id = data.Value.value_or("");
    item.Scale = data.Scale;
    item.RotateZ = data.Rotate;
    item.X = RoundPosition(data.Position.x);
    item.Y = RoundPosition(data.Position.y);
    item.Category = DecoTypeExtension::ToItemCategory(data.DecoType);
    return item;
}

std::int32_t CoordUtils::RoundPosition(float value) {
    // NaN fails every comparison below and would reach the cast, where converting it to an integer
    // is undefined.
    if (std::isnan(value)) return 0;
    // In the default rounding mode, ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(value);
    // The largest int32, 2147483647, has no exact float, so the test uses the next power of two
    // and includes it. The lower limit is exact and may pass, hence the strict comparison there.
    // Infinities are caught by these two tests as well.
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace Tamsine::Coord
