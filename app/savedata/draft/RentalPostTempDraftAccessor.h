#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/PostDraftData.h"
#include "app/savedata/record/RentalPostTempDraftData.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::SaveData {

// The working drafts of posts made with a rental shop's items, one document per shop, found by
// the shop id (the first document in key order whose ShopId equals it exactly). Otherwise as
// PostTempDraftAccessor, except that moving a placed avatar keeps its stored AvatarIndex.
class RentalPostTempDraftAccessor {
public:
    using RentalPostTempDraftData = SaveData::RentalPostTempDraftData;

    explicit RentalPostTempDraftAccessor(CollectionProvider<RentalPostTempDraftData> getCollection)
        : getCollection(std::move(getCollection)) {}

    std::optional<RentalPostTempDraftData> GetOrDefault(const std::string& shopId) const;

    // Creates or updates the shop's draft: room, shop id and a copy of the rented-item map as
    // given; avatars merged by AvatarId.
    void SavePostInfo(const std::vector<CoordItemDraftData>& itemDraftDataList,
                      const std::optional<CoordRoomDraftData>& roomDraftData, const std::string& shopId,
                      const std::map<std::string, std::int64_t>& useRentalShopItemIdAndAvatarIdDict);
    void SaveDeco(const std::vector<Tamsine::Coord::DecoItem>& decoItemList, const std::string& shopId);
    void SaveDeco(const std::vector<DecoDraftData>& decoList, const std::string& shopId);
    // A placed avatar takes position, rotation and scale; a new one is appended whole.
    void SaveMover(const std::vector<AvatarMoverUnit>& units, const std::string& shopId);
    // A placed avatar takes the head rotation; a new one is appended whole.
    void SaveHeadRotate(const std::vector<AvatarMoverUnit>& units, const std::string& shopId);

    void SavePositionY(std::int64_t avatarId, pb::ItemCategory category, std::int32_t posY, const std::string& shopId);
    void SaveScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t scale, const std::string& shopId);
    void SaveEyeDistance(std::int64_t avatarId, pb::ItemCategory category, std::int32_t distance,
                         const std::string& shopId);
    void SaveBrightness(std::int64_t avatarId, pb::ItemCategory category, std::int32_t brightness,
                        const std::string& shopId);
    void SaveHeadScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t headScale,
                       const std::string& shopId);
    void SaveEyeColorTint(std::int64_t avatarId, pb::ItemCategory category, std::int32_t colorTint,
                          const std::string& shopId);
    void SaveEyebrowOnHair(std::int64_t avatarId, bool isOnHair, const std::string& shopId);

    void SaveFilterOption(const std::optional<Tamsine::Coord::PostBlurOptionData>& blurOptionData,
                          const std::optional<Tamsine::Coord::PostFilterOptionData>& filterOptionData,
                          const std::string& shopId);
    void SaveCaptionBody(const std::optional<std::string>& body, const std::string& shopId);
    void SaveCaptionTags(const std::optional<std::vector<std::string>>& tags, const std::string& shopId);
    void RemoveAvatar(const std::string& shopId, std::int64_t avatarId);

    // Stamps the saved draft's id into the shop's draft; nothing when it has none.
    void ApplyDraftId(std::int32_t draftId, const std::string& shopId);
    // Replaces the drafts of the saved draft's shop by one made from its first picture.
    void ApplyPostDraftData(const PostDraftData& postDraftData);
    void Clear(const std::string& shopId);
    void ClearAll();

    const CollectionProvider<RentalPostTempDraftData> getCollection;

private:
    template <class Edit>
    void EditShop(const std::string& shopId, const Edit& edit);
    template <class Setter>
    void SaveFaceValue(std::int64_t avatarId, pb::ItemCategory category, const std::string& shopId,
                       const Setter& set);
};

}  // namespace Tamsine::SaveData
