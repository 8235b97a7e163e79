/*
 * Keeps a working draft per rental shop in a stored collection, found by a predicate that compares
 * shop ids in memory. SavePostInfo and ApplyPostDraftData write a whole document and can start a
 * draft. The other saves go through EditShop, which changes the first match and does nothing for a
 * shop without one, so one of those two has to run first. Face values take a further step, from
 * the shop's draft to one avatar's record for a category. No draft is held between calls; the
 * collection is fetched through getCollection when needed.
 */
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"

#include "app/savedata/record/WorkingDraftEdits.h"

namespace Tamsine::SaveData {

namespace {

// Shop ids compare exactly, so the lookup runs here and not in the case-blind query. The store
// keeps an empty text as none, so the two are the same id.
auto ShopOfRentalTempStore(const std::optional<std::string>& shopId) {
    // The text is copied into the lambda. Callers pass a plain string, which becomes a temporary
    // optional that is gone once this call's statement ends, while the returned predicate is used
    // in later loops.
    return [wanted = shopId.value_or("")](const RentalPostTempDraftData& draft) {
        // With "" wanted, a draft whose ShopId is unset matches, as does one holding "". With "Ab"
        // wanted, "ab" does not match.
        return draft.ShopId.value_or("") == wanted;
    };
}

}  // namespace

template <class Edit>
void RentalPostTempDraftAccessor::EditShop(const std::string& shopId, const Edit& edit) {
    // The edits passed in capture their arguments by reference, so they are valid only while this
    // call runs and must not be kept.
    WorkingDraftEdits::EditFirst(getCollection(), ShopOfRentalTempStore(shopId), edit);
}

// Shared path of the face setters: the category picks the record within the avatar's entry, and
// the setter then changes one field of it, leaving the others as stored.
template <class Setter>
void RentalPostTempDraftAccessor::SaveFaceValue(std::int64_t avatarId, pb::ItemCategory category,
                                                const std::string& shopId, const Setter& set) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) {
        // FaceRecord can give null, in which case the setter is skipped and the draft's face
        // values stay unchanged.
        if (auto* face = WorkingDraftEdits::FaceRecord(draft.CoordItemDraftDataList, avatarId, category)) set(*face);
    });
}

std::optional<RentalPostTempDraftData> RentalPostTempDraftAccessor::GetOrDefault(const std::string& shopId) const {
    const auto matches = ShopOfRentalTempStore(shopId);
    // Stops at the first match, so if several documents share the shop id, the rest are ignored
    // here. The match is moved out of the fetched list to spare copying its lists.
    for (auto& draft : getCollection().FindAll())
        if (matches(draft)) return std::move(draft);
    return std::nullopt;
}

void RentalPostTempDraftAccessor::SavePostInfo(const std::vector<CoordItemDraftData>& itemDraftDataList,
                                               const std::optional<CoordRoomDraftData>& roomDraftData,
                                               const std::string& shopId,
                                               const std::map<std::string, std::int64_t>& useRentalShopItemIdAndAvatarIdDict) {
    auto collection = getCollection();
    const auto matches = ShopOfRentalTempStore(shopId);
    // Stays default-built when no stored draft matches, and is then written as the shop's first
    // draft.
    RentalPostTempDraftData draft;
    for (auto& stored : collection.FindAll()) {
        if (!matches(stored)) continue;
        // Takes the stored document whole, key included, so that Upsert writes back to the same
        // document. Fields not set below, such as decorations, placements, caption and DraftId,
        // keep their stored values.
        draft = std::move(stored);
        break;
    }
    // Replaces the room whole, along with the blur and filter options it holds. Passing none
    // clears all three, so a caller who wants to keep them has to pass them in.
    draft.CoordRoomDraftData = roomDraftData;
    draft.ShopId = shopId;
    draft.UseRentalShopItemIdAndAvatarIdDict = useRentalShopItemIdAndAvatarIdDict;
    WorkingDraftEdits::MergeItemEntries(draft.CoordItemDraftDataList, itemDraftDataList);
    collection.Upsert(draft);
}

void RentalPostTempDraftAccessor::SaveDeco(const std::vector<Tamsine::Coord::DecoItem>& decoItemList,
                                           const std::string& shopId) {
    std::vector<DecoDraftData> decoList;
    decoList.reserve(decoItemList.size());
    // The conversion from DecoItem is explicit, so the records are built in place one by one, in
    // the order given.
    for (const auto& item : decoItemList) decoList.emplace_back(item);
    SaveDeco(decoList, shopId);
}

void RentalPostTempDraftAccessor::SaveDeco(const std::vector<DecoDraftData>& decoList, const std::string& shopId) {
    // The list is replaced, not merged: a decoration missing from decoList is gone, and an empty
    // list removes them all.
    EditShop(shopId, [&](RentalPostTempDraftData& draft) { draft.DecoDraftDataList = decoList; });
}

void RentalPostTempDraftAccessor::SaveMover(const std::vector<AvatarMoverUnit>& units, const std::string& shopId) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) {
        // AvatarIndex and AvatarHeadRotate are left out for an avatar already placed. With index 2
        // and head rotation 10 stored, a unit carrying 0 for both changes the position, rotation
        // and scale but leaves 2 and 10.
        WorkingDraftEdits::MergePlacements(draft.AvatarMoverUnitList, units,
                                           [](AvatarMoverUnit& into, const AvatarMoverUnit& from) {
                                               into.AvatarPos = from.AvatarPos;
                                               into.AvatarRotate = from.AvatarRotate;
                                               into.AvatarScale = from.AvatarScale;
                                           });
    });
}

void RentalPostTempDraftAccessor::SaveHeadRotate(const std::vector<AvatarMoverUnit>& units,
                                                 const std::string& shopId) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) {
        // Works on the same list as SaveMover but writes the one field that SaveMover leaves alone
        // along with AvatarIndex, so for a placed avatar the two can run in either order with the
        // same result.
        WorkingDraftEdits::MergePlacements(
            draft.AvatarMoverUnitList, units,
            [](AvatarMoverUnit& into, const AvatarMoverUnit& from) { into.AvatarHeadRotate = from.AvatarHeadRotate; });
    });
}

void RentalPostTempDraftAccessor::SavePositionY(std::int64_t avatarId, pb::ItemCategory category, std::int32_t posY,
                                                const std::string& shopId) {
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.PositionY = posY; });
}

void RentalPostTempDraftAccessor::SaveScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t scale,
                                            const std::string& shopId) {
    // A whole-number step of the face part, separate from the float AvatarScale that SaveMover
    // writes.
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.Scale = scale; });
}

void RentalPostTempDraftAccessor::SaveEyeDistance(std::int64_t avatarId, pb::ItemCategory category,
                                                  std::int32_t distance, const std::string& shopId) {
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.EyeDistance = distance; });
}

void RentalPostTempDraftAccessor::SaveBrightness(std::int64_t avatarId, pb::ItemCategory category,
                                                 std::int32_t brightness, const std::string& shopId) {
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.Brightness = brightness; });
}

void RentalPostTempDraftAccessor::SaveHeadScale(std::int64_t avatarId, pb::ItemCategory category,
                                                std::int32_t headScale, const std::string& shopId) {
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.HeadScale = headScale; });
}

void RentalPostTempDraftAccessor::SaveEyeColorTint(std::int64_t avatarId, pb::ItemCategory category,
                                                   std::int32_t colorTint, const std::string& shopId) {
    SaveFaceValue(avatarId, category, shopId, [&](FaceCacheDraftData& face) { face.EyeColorTint = colorTint; });
}

void RentalPostTempDraftAccessor::SaveEyebrowOnHair(std::int64_t avatarId, bool isOnHair, const std::string& shopId) {
    // The category is fixed because the flag has a meaning only in the eyebrow's record.
    SaveFaceValue(avatarId, pb::EYEBROW, shopId, [&](FaceCacheDraftData& face) { face.IsEyeblowOnHair = isOnHair; });
}

void RentalPostTempDraftAccessor::SaveFilterOption(
    const std::optional<Tamsine::Coord::PostBlurOptionData>& blurOptionData,
    const std::optional<Tamsine::Coord::PostFilterOptionData>& filterOptionData, const std::string& shopId) {
    EditShop(shopId,
             [&](RentalPostTempDraftData& draft) { WorkingDraftEdits::SetFilterOptions(draft, blurOptionData, filterOptionData); });
}

void RentalPostTempDraftAccessor::SaveCaptionBody(const std::optional<std::string>& body, const std::string& shopId) {
    // Writes only the body, so tags saved earlier stay; none as the body unsets it.
    EditShop(shopId, [&](RentalPostTempDraftData& draft) { WorkingDraftEdits::CaptionOf(draft).Body = body; });
}

void RentalPostTempDraftAccessor::SaveCaptionTags(const std::optional<std::vector<std::string>>& tags,
                                                  const std::string& shopId) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) { WorkingDraftEdits::CaptionOf(draft).Tags = tags; });
}

void RentalPostTempDraftAccessor::RemoveAvatar(const std::string& shopId, std::int64_t avatarId) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) { WorkingDraftEdits::RemoveAvatarFrom(draft, avatarId); });
}

void RentalPostTempDraftAccessor::ApplyDraftId(std::int32_t draftId, const std::string& shopId) {
    EditShop(shopId, [&](RentalPostTempDraftData& draft) { draft.DraftId = draftId; });
}

// Deletes before inserting, because lookups take the first match and an older draft left behind
// could be found instead of the new one.
void RentalPostTempDraftAccessor::ApplyPostDraftData(const PostDraftData& postDraftData) {
    auto collection = getCollection();
    const auto matches = ShopOfRentalTempStore(postDraftData.RentalShopId);
    for (const auto& stored : collection.FindAll())
        if (matches(stored)) collection.Delete(stored.Id);

    RentalPostTempDraftData draft;
    // The saved draft's id goes into DraftId, not Id: the working draft has a key of its own in
    // its own collection.
    draft.DraftId = postDraftData.Id;
    draft.ShopId = postDraftData.RentalShopId;
    draft.UseRentalShopItemIdAndAvatarIdDict = postDraftData.UseRentalShopItemIdAndAvatarIdDict;
    // front() is undefined on an empty list. A saved draft without pictures still gives a working
    // draft, with shop, rented items and caption but nothing copied from a picture.
    if (!postDraftData.AtelierDraftDataList.empty()) {
        const auto& picture = postDraftData.AtelierDraftDataList.front();
        draft.CoordItemDraftDataList = picture.CoordItemDraftDataList;
        // A saved picture may have no decoration or placement list at all; both cases become an
        // empty list here.
        draft.DecoDraftDataList = picture.DecoDraftDataList.value_or(std::vector<DecoDraftData>{});
        draft.AvatarMoverUnitList = picture.AvatarMoverUnitList.value_or(std::vector<AvatarMoverUnit>{});
        draft.CoordRoomDraftData = picture.CoordRoomDraftData;
    }
    draft.CaptionDraftData = postDraftData.CaptionDraftData;
    collection.Insert(draft);
}

void RentalPostTempDraftAccessor::Clear(const std::string& shopId) {
    auto collection = getCollection();
    const auto matches = ShopOfRentalTempStore(shopId);
    // Goes on after the first match, unlike the edits, so duplicates for the shop are deleted too.
    for (const auto& draft : collection.FindAll())
        if (matches(draft)) collection.Delete(draft.Id);
}

// Looks at no shop id, so drafts without a shop go as well.
void RentalPostTempDraftAccessor::ClearAll() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
