#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/PostDraftData.h"
#include "app/savedata/record/PostTempDraftData.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::SaveData {

// The working drafts of the post being edited, one document per picture, found by its picture
// index (the first document in key order with that PostIndex; the key is never used for
// lookups). Every operation reads afresh and writes whole documents; writes other than
// SavePostInfo, Save and ApplyPostDraftData do nothing when the picture has no working draft.
// Database failures reach the caller. Main thread only.
class PostTempDraftAccessor {
public:
    using PostTempDraftData = SaveData::PostTempDraftData;

    explicit PostTempDraftAccessor(CollectionProvider<PostTempDraftData> getCollection)
        : getCollection(std::move(getCollection)) {}

    std::optional<PostTempDraftData> GetOrDefault(std::int32_t index) const;
    // In key order.
    std::vector<PostTempDraftData> GetAll() const;
    bool HasData() const;
    // The number of distinct picture indexes.
    std::int32_t Count() const;
    // Upserts the document; a new one's key is written back into `data`.
    void Save(PostTempDraftData& data);

    // Creates or updates the picture: room, collab post id, kind, flags, edit mode and index as
    // given; avatars merged by AvatarId (a stored one keeps its face values); DraftId,
    // decorations, placements and caption as stored.
    void SavePostInfo(const std::vector<CoordItemDraftData>& itemDraftDataList,
                      const std::optional<CoordRoomDraftData>& roomDraftData, UI::NewPostType type, bool isMashUp,
                      bool isMix, const std::optional<std::string>& collabPostId, Tamsine::Coord::EditMode editMode,
                      std::int32_t postIndex);
    // Replace the picture's decoration list.
    void SaveDeco(const std::vector<Tamsine::Coord::DecoItem>& decoItemList, std::int32_t postIndex);
    void SaveDeco(const std::vector<DecoDraftData>& decoList, std::int32_t postIndex);
    // A placed avatar takes AvatarIndex, position, rotation and scale; a new one is appended whole.
    void SaveMover(const std::vector<AvatarMoverUnit>& units, std::int32_t postIndex);
    // A placed avatar takes AvatarIndex and the head rotation; a new one is appended whole.
    void SaveHeadRotate(const std::vector<AvatarMoverUnit>& units, std::int32_t postIndex);

    // One face value of (avatar, category); dropped when the avatar has no item entry.
    void SavePositionY(std::int64_t avatarId, pb::ItemCategory category, std::int32_t posY, std::int32_t index);
    void SaveScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t scale, std::int32_t index);
    void SaveEyeDistance(std::int64_t avatarId, pb::ItemCategory category, std::int32_t distance, std::int32_t index);
    void SaveBrightness(std::int64_t avatarId, pb::ItemCategory category, std::int32_t brightness, std::int32_t index);
    void SaveHeadScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t headScale, std::int32_t index);
    void SaveEyeColorTint(std::int64_t avatarId, pb::ItemCategory category, std::int32_t colorTint,
                          std::int32_t index);
    // Always kept in the eyebrow record.
    void SaveEyebrowOnHair(std::int64_t avatarId, bool isOnHair, std::int32_t index);

    // Both options on the picture's room record (an empty one is made when it has none).
    void SaveFilterOption(const std::optional<Tamsine::Coord::PostBlurOptionData>& blurOptionData,
                          const std::optional<Tamsine::Coord::PostFilterOptionData>& filterOptionData,
                          std::int32_t index);
    void SaveCaptionBody(const std::optional<std::string>& body, std::int32_t index);
    void SaveCaptionTags(const std::optional<std::vector<std::string>>& tags, std::int32_t index);
    // Every item entry and placement of the avatar.
    void RemoveAvatar(std::int32_t index, std::int64_t avatarId);

    // Stamps the saved draft's id into every working draft.
    void ApplyDraftId(std::int32_t draftId);
    // Replaces every working draft by the pictures of the saved draft.
    void ApplyPostDraftData(const PostDraftData& postDraftData);
    void Clear(std::int32_t postIndex);
    void ClearAll();

    const CollectionProvider<PostTempDraftData> getCollection;

private:
    template <class Edit>
    void EditPicture(std::int32_t index, const Edit& edit);
    template <class Setter>
    void SaveFaceValue(std::int64_t avatarId, pb::ItemCategory category, std::int32_t index, const Setter& set);
};

}  // namespace Tamsine::SaveData
