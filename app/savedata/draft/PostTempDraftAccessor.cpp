/*
 * Edits working drafts by reading them, changing a record in memory and writing it back. The
 * setters for single parts of a picture pass a small function to EditPicture, which applies it to
 * the first document with the wanted PostIndex; face values go through SaveFaceValue, which also
 * has to find the avatar's face record. SavePostInfo builds the picture when there is none, so it
 * has to come before those setters for a new picture. ApplyPostDraftData and ApplyDraftId link the
 * working drafts to a saved draft through DraftId.
 */
#include "app/savedata/draft/PostTempDraftAccessor.h"

#include <set>

#include "app/savedata/record/WorkingDraftEdits.h"

namespace Tamsine::SaveData {

namespace {

// Builds the one test for which documents belong to a picture. The index is captured by value, so
// the returned function stays valid after this call ends.
auto PictureOfPostTempStore(std::int32_t index) {
    return [index](const PostTempDraftData& draft) { return draft.PostIndex == index; };
}

}  // namespace

// The two private templates are defined here because the methods that use them follow below; a use
// from another source would find no definition to link with.
template <class Edit>
void PostTempDraftAccessor::EditPicture(std::int32_t index, const Edit& edit) {
    WorkingDraftEdits::EditFirst(getCollection(), PictureOfPostTempStore(index), edit);
}

template <class Setter>
void PostTempDraftAccessor::SaveFaceValue(std::int64_t avatarId, pb::ItemCategory category, std::int32_t index,
                                          const Setter& set) {
    // FaceRecord gives null when there is no entry to hold the value, and then set is not called
    // and the draft stays unchanged.
    EditPicture(index, [&](PostTempDraftData& draft) {
        if (auto* face = WorkingDraftEdits::FaceRecord(draft.CoordItemDraftDataList, avatarId, category)) set(*face);
    });
}

std::optional<PostTempDraftData> PostTempDraftAccessor::GetOrDefault(std::int32_t index) const {
    const auto matches = PictureOfPostTempStore(index);
    // The list belongs to this call, so the match can be moved out instead of copied. If two
    // documents share an index, the earlier key wins.
    for (auto& draft : getCollection().FindAll())
        if (matches(draft)) return std::move(draft);
    return std::nullopt;
}

std::vector<PostTempDraftData> PostTempDraftAccessor::GetAll() const { return getCollection().FindAll(); }

// Counts documents, while Count below counts distinct indexes: two documents with PostIndex 0 make
// the collection count 2 but Count return 1.
bool PostTempDraftAccessor::HasData() const { return getCollection().Count() > 0; }

std::int32_t PostTempDraftAccessor::Count() const {
    std::set<std::int32_t> indexes;
    for (const auto& draft : getCollection().FindAll()) indexes.insert(draft.PostIndex);
    return static_cast<std::int32_t>(indexes.size());
}

void PostTempDraftAccessor::Save(PostTempDraftData& data) { getCollection().Upsert(data); }

void PostTempDraftAccessor::SavePostInfo(const std::vector<CoordItemDraftData>& itemDraftDataList,
                                         const std::optional<CoordRoomDraftData>& roomDraftData, UI::NewPostType type,
                                         bool isMashUp, bool isMix, const std::optional<std::string>& collabPostId,
                                         Tamsine::Coord::EditMode editMode, std::int32_t postIndex) {
    auto collection = getCollection();
    const auto matches = PictureOfPostTempStore(postIndex);
    // Stays a default record when no stored document matches, and the upsert at the end then
    // creates the picture.
    PostTempDraftData draft;
    for (auto& stored : collection.FindAll()) {
        if (!matches(stored)) continue;
        // Taking over the whole stored record keeps its key, so the upsert replaces that document
        // instead of adding a second one for the same index.
        draft = std::move(stored);
        break;
    }
    // The room is replaced as a whole, even by none. Filter options set through SaveFilterOption
    // live on the room record, so they remain only if the room passed in carries them.
    draft.CoordRoomDraftData = roomDraftData;
    draft.CollabPostId = collabPostId;
    draft.CurrentType = type;
    draft.IsMashUp = isMashUp;
    draft.IsMix = isMix;
    draft.EditMode = editMode;
    // Needed for a new picture, which later lookups could not find under its index otherwise.
    draft.PostIndex = postIndex;
    // Merged rather than assigned, because assigning the list would lose face values already
    // stored for an avatar.
    WorkingDraftEdits::MergeItemEntries(draft.CoordItemDraftDataList, itemDraftDataList);
    collection.Upsert(draft);
}

void PostTempDraftAccessor::SaveDeco(const std::vector<Tamsine::Coord::DecoItem>& decoItemList,
                                     std::int32_t postIndex) {
    // Converts the editor's items to their stored form and leaves the write to the other overload.
    std::vector<DecoDraftData> decoList;
    decoList.reserve(decoItemList.size());
    for (const auto& item : decoItemList) decoList.emplace_back(item);
    SaveDeco(decoList, postIndex);
}

void PostTempDraftAccessor::SaveDeco(const std::vector<DecoDraftData>& decoList, std::int32_t postIndex) {
    // The new list takes the place of the old one, so an empty list removes the picture's
    // decorations.
    EditPicture(postIndex, [&](PostTempDraftData& draft) { draft.DecoDraftDataList = decoList; });
}

void PostTempDraftAccessor::SaveMover(const std::vector<AvatarMoverUnit>& units, std::int32_t postIndex) {
    EditPicture(postIndex, [&](PostTempDraftData& draft) {
        // The function runs for avatars that are already placed and leaves AvatarHeadRotate alone,
        // so moving an avatar does not undo a head rotation saved earlier.
        WorkingDraftEdits::MergePlacements(draft.AvatarMoverUnitList, units,
                                           [](AvatarMoverUnit& into, const AvatarMoverUnit& from) {
                                               into.AvatarIndex = from.AvatarIndex;
                                               into.AvatarPos = from.AvatarPos;
                                               into.AvatarRotate = from.AvatarRotate;
                                               into.AvatarScale = from.AvatarScale;
                                           });
    });
}

void PostTempDraftAccessor::SaveHeadRotate(const std::vector<AvatarMoverUnit>& units, std::int32_t postIndex) {
    EditPicture(postIndex, [&](PostTempDraftData& draft) {
        // The counterpart of SaveMover: position, rotation and scale of a placed avatar are not
        // copied, so stale values in the units passed here do no harm.
        WorkingDraftEdits::MergePlacements(draft.AvatarMoverUnitList, units,
                                           [](AvatarMoverUnit& into, const AvatarMoverUnit& from) {
                                               into.AvatarIndex = from.AvatarIndex;
                                               into.AvatarHeadRotate = from.AvatarHeadRotate;
                                           });
    });
}

// This setter and those down to SaveEyeColorTint differ only in the field they write. The value is
// stored as given, and the other fields of the face record are kept.
void PostTempDraftAccessor::SavePositionY(std::int64_t avatarId, pb::ItemCategory category, std::int32_t posY,
                                          std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.PositionY = posY; });
}

void PostTempDraftAccessor::SaveScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t scale,
                                      std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.Scale = scale; });
}

void PostTempDraftAccessor::SaveEyeDistance(std::int64_t avatarId, pb::ItemCategory category, std::int32_t distance,
                                            std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.EyeDistance = distance; });
}

void PostTempDraftAccessor::SaveBrightness(std::int64_t avatarId, pb::ItemCategory category, std::int32_t brightness,
                                           std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.Brightness = brightness; });
}

void PostTempDraftAccessor::SaveHeadScale(std::int64_t avatarId, pb::ItemCategory category, std::int32_t headScale,
                                          std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.HeadScale = headScale; });
}

void PostTempDraftAccessor::SaveEyeColorTint(std::int64_t avatarId, pb::ItemCategory category,
                                             std::int32_t colorTint, std::int32_t index) {
    SaveFaceValue(avatarId, category, index, [&](FaceCacheDraftData& face) { face.EyeColorTint = colorTint; });
}

void PostTempDraftAccessor::SaveEyebrowOnHair(std::int64_t avatarId, bool isOnHair, std::int32_t index) {
    // The category is fixed, so code reading the flag has to look in the eyebrow record only.
    SaveFaceValue(avatarId, pb::EYEBROW, index, [&](FaceCacheDraftData& face) { face.IsEyeblowOnHair = isOnHair; });
}

void PostTempDraftAccessor::SaveFilterOption(const std::optional<Tamsine::Coord::PostBlurOptionData>& blurOptionData,
                                             const std::optional<Tamsine::Coord::PostFilterOptionData>& filterOptionData,
                                             std::int32_t index) {
    // Both options go through one edit, so the document is not written with only one of them
    // updated.
    EditPicture(index,
                [&](PostTempDraftData& draft) { WorkingDraftEdits::SetFilterOptions(draft, blurOptionData, filterOptionData); });
}

void PostTempDraftAccessor::SaveCaptionBody(const std::optional<std::string>& body, std::int32_t index) {
    // Only the body changes and the tags stay. The caption is kept per picture here, but a saved
    // draft has one for the whole post, which UpdatePostDrafts takes from the last working draft.
    EditPicture(index, [&](PostTempDraftData& draft) { WorkingDraftEdits::CaptionOf(draft).Body = body; });
}

void PostTempDraftAccessor::SaveCaptionTags(const std::optional<std::vector<std::string>>& tags, std::int32_t index) {
    EditPicture(index, [&](PostTempDraftData& draft) { WorkingDraftEdits::CaptionOf(draft).Tags = tags; });
}

void PostTempDraftAccessor::RemoveAvatar(std::int32_t index, std::int64_t avatarId) {
    // Limited to the picture with this index; the avatar stays in the others.
    EditPicture(index, [&](PostTempDraftData& draft) { WorkingDraftEdits::RemoveAvatarFrom(draft, avatarId); });
}

void PostTempDraftAccessor::ApplyDraftId(std::int32_t draftId) {
    auto collection = getCollection();
    // The drafts are read into a list first and keep their keys, so each upsert replaces its own
    // document. Once they carry id 7, the next UpdatePostDrafts call updates saved draft 7 rather
    // than creating another.
    for (auto& draft : collection.FindAll()) {
        draft.DraftId = draftId;
        collection.Upsert(draft);
    }
}

void PostTempDraftAccessor::ApplyPostDraftData(const PostDraftData& postDraftData) {
    auto collection = getCollection();
    // Must come before the inserts: an old document with the same PostIndex and a lower key would
    // be found instead of the new one. A saved draft without pictures leaves the collection empty.
    collection.DeleteAll();
    for (const auto& picture : postDraftData.AtelierDraftDataList) {
        PostTempDraftData draft;
        // Ties each working draft to its origin, so saving again writes back to the same draft.
        draft.DraftId = postDraftData.Id;
        // The settings of the whole post are copied into every picture, since WritePicture reads
        // them from whichever working draft it is given.
        draft.CurrentType = postDraftData.CurrentType;
        draft.IsMashUp = postDraftData.IsMashUp;
        draft.IsMix = postDraftData.IsMix;
        draft.CollabPostId = postDraftData.CollabPostId;
        draft.EditMode = postDraftData.EditMode;
        draft.PostIndex = picture.PostIndex;
        draft.CoordItemDraftDataList = picture.CoordItemDraftDataList;
        draft.CoordRoomDraftData = picture.CoordRoomDraftData;
        // A saved picture may lack these lists, while a working draft holds plain ones, so absent
        // becomes empty.
        draft.AvatarMoverUnitList = picture.AvatarMoverUnitList.value_or(std::vector<AvatarMoverUnit>{});
        draft.DecoDraftDataList = picture.DecoDraftDataList.value_or(std::vector<DecoDraftData>{});
        draft.CaptionDraftData = postDraftData.CaptionDraftData;
        collection.Insert(draft);
    }
}

void PostTempDraftAccessor::Clear(std::int32_t postIndex) {
    auto collection = getCollection();
    const auto matches = PictureOfPostTempStore(postIndex);
    // Does not stop at the first match as the lookups do. If a second document with this index
    // were left behind, it would show up as the picture after clearing.
    for (const auto& draft : collection.FindAll())
        if (matches(draft)) collection.Delete(draft.Id);
}

void PostTempDraftAccessor::ClearAll() { getCollection().DeleteAll(); }

}  // namespace Tamsine::SaveData
