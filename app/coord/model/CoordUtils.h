#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/coord/ClientEquippedItem.h"
#include "app/coord/DecoItem.h"
#include "app/coord/FaceParam.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/savedata/record/DecoDraftData.h"
#include "app/savedata/record/FaceCacheDraftData.h"
#include "proto/useritem.pb.h"

namespace Tamsine {
class Avatar;
}

namespace Tamsine::Coord {

// Conversions between the client outfit records, the stored draft records and the wire records.
class CoordUtils {
public:
    // The wire item with the fields its category carries; none for an empty id or a layout
    // template category.
    static std::optional<pb::EquippedItem> GetEquipItem(std::string_view itemId, pb::ItemCategory category,
                                                        std::int32_t scale, std::int32_t offset,
                                                        std::int32_t eyeDistance, bool isEyebrowOnHair,
                                                        std::int32_t brightness, std::int32_t eyeColorTint);

    // The face options of the first item of each face category; a category the outfit lacks
    // gives 0 (or false) for its steps.
    static FaceParam GetFaceParam(std::span<const ClientEquippedItem> items);
    static FaceParam GetFaceParam(std::span<const pb::EquippedItem> items);

    // A live avatar's placement, times 100 and rounded down. Without an avatar: scale 100 and
    // every other field 0, as a missing stored placement.
    static pb::AvatarPosition GetProtoAvatarPosition(const Avatar* avatar);
    // A stored placement, times 100 and rounded down, drawn at slot `index`; scale 100 and the
    // rest 0 without one.
    static pb::AvatarPosition ConvertServerAvatarPosition(const SaveData::AvatarMoverUnit* unit, std::int32_t index);

    // One record per face item, in order.
    static std::vector<SaveData::FaceCacheDraftData> GetFaceCacheDraftDataList(
        std::span<const ClientEquippedItem> items);

    // A decoration of the working draft with every stored field and a new id.
    static DecoItem GetDecoItem(const SaveData::DecoDraftData& data);
    // A GIF sticker (category Giphy) or else a balloon from a post's item.
    static DecoItem GetDecoGiphyAndBalloon(const ClientEquippedItem& deco, bool isInit);
    // Text and hashtag stamps carry their style as decimal text in the item's id; a style that
    // does not read as a number is the first one. Size, alignment and flip are not taken.
    static DecoItem GetDecoText(const ClientEquippedItem& deco, bool isInit);
    static DecoItem GetDecoHashTag(const ClientEquippedItem& deco, bool isInit);
    // The common fields of a stored decoration as a post item; the caller adds those of its kind.
    static ClientEquippedItem ConvertEquippedItem(const SaveData::DecoDraftData& data);
    // A decoration's coordinate on the wire: rounded half to even, held to the int32 range, NaN 0.
    static std::int32_t RoundPosition(float value);
};

}  // namespace Tamsine::Coord
