// Setting up the avatars of mine when the editor opens: their start items (the initial trial's
// model post, the working draft, the last stored outfit), the required categories, the start face
// options and head tilt, the placements read back from the working draft and the one-time start
// placement.

#include <algorithm>
#include <cstddef>
#include <limits>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarDef.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/AvatarData.h"
#include "engine/render/Camera.h"

namespace Tamsine::Coord {

// Looks for start items in a fixed order: the initial trial's post, the avatar's entry in the
// working draft, the last stored outfit. Failed items are reported from the draft alone; the other
// two sources return an empty failed list.
Model::AttachableAndFailedItems Model::GetInitFashionItemIdList(std::int64_t avatarId) {
    if (initShopData) return {GetInitShopItems(true, false, avatarId), {}};
    if (coordDraftAccessor && HasTempDraft()) {
        const std::vector<SaveData::CoordItemDraftData> entries = GetTempDraftCoordItemDrafts();
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [avatarId](const auto& e) { return e.AvatarId == avatarId; });
        // A draft that has no entry for this avatar falls through to the last stored outfit below.
        if (entry != entries.end()) {
            AttachableAndFailedItems result = GetAttachableAndFailedItems(&entry->AvatarItemIdList, avatarId);
            // An entry stored without items starts from the last stored outfit.
            if (entry->AvatarItemIdList.empty()) result.attachable = GetLastCoord(avatarId, true, false);
            return result;
        }
    }
    return {GetLastCoord(avatarId, true, false), {}};
}

// Reads the first model's post and leaves out ids without a master row. Fashion and room items go
// into one list, fashion first. Missing shop data, an empty model list or a missing post gives an
// empty list.
std::vector<std::string> Model::GetInitShopItems(bool fashion, bool room, std::int64_t avatarId) const {
    std::vector<std::string> list;
    if (!initShopData || initShopData->modelList.empty()) return list;
    const std::shared_ptr<Post::PostThumbInfo>& source = initShopData->modelList.front().thumbInfo;
    if (!source) return list;
    const auto own = [&](const ClientEquippedItem& item) {
        const Master::IItemMaster::ItemData master = MasterOf(item.Id);
        if (master) AddListOnlyOwnItem(list, item.Id, master->Category(), avatarId);
    };
    if (fashion) {
        // Gathers pointers into both avatar lists of the post and dresses from the avatar with the
        // lowest id. With ids 7 and 3 the clothes of 3 are taken; on equal ids the post's own list
        // wins over the origin's, as it is gathered first.
        std::vector<const Post::PostThumbAvatarInfo*> avatars;
        for (const auto* infos : {&source->postThumbAvatarInfos, &source->originPostThumbAvatarInfos})
            for (const Post::PostThumbAvatarInfo& info : *infos) avatars.push_back(&info);
        const auto lowest = std::min_element(avatars.begin(), avatars.end(),
                                             [](const auto* a, const auto* b) { return a->avatarId < b->avatarId; });
        if (lowest != avatars.end())
            for (const ClientEquippedItem& item : (*lowest)->fashionItems) own(item);
    }
    if (room)
        for (const ClientEquippedItem& item : source->roomItems) own(item);
    return list;
}

// Returns the stored outfit, the room, or both in one list. An avatar that is not stored yet gets
// a skin and the newest faceline instead, whatever the two flags say.
std::vector<std::string> Model::GetLastCoord(std::int64_t avatarId, bool fashion, bool room) {
    std::vector<std::string> list;
    const auto stored = userAvatarModel.GetAvatar(avatarId);
    if (!stored) {
        const auto& current = avatar->CurrentMyAvatarData();
        const bool hasSkin = current && !current->SkinItemId().empty();
        // Before any avatar of mine exists the body wears the default skin.
        list.push_back(hasSkin ? current->SkinItemId() : std::string(AvatarDef::DEFAULT_SKIN_ITEM_ID));
        if (const auto faceline = GetNewestItemIdByCategory(pb::FACELINE))
            if (const ItemDataPtr entry = FindOwnedItem(*faceline)) {
                // This changes more than the returned list: the owned entry itself is marked too.
                entry->AddOptions(ItemShow::SelectFrame);
                list.push_back(*faceline);
            }
        return list;
    }
    if (fashion)
        for (const pb::EquippedItem& item : stored->FashionInfo().EquippedItems()) {
            const Master::IItemMaster::ItemData master = MasterOf(item.id());
            // The master's category wins over the one stored with the item, which serves when the
            // master has no row for the id.
            const pb::ItemCategory category = master ? master->Category() : item.category();
            if (!ItemTypeExtension::IsFashionType(category)) continue;
            // The limit counts what is in the list, not what was read, so skipped items take no
            // place. Once it is reached the remaining items are not looked at.
            if (list.size() >= MaxWornItems) break;
            AddListOnlyOwnItem(list, item.id(), category, avatarId);
        }
    if (room) {
        const auto own = [&](const std::string& id, pb::ItemCategory fallback) {
            const Master::IItemMaster::ItemData master = MasterOf(id);
            // The limit covers the whole list, fashion included. When both flags are set and 5
            // fashion items are listed, the room has 2 * MaxWornItems - 5 places left.
            if (list.size() < 2 * MaxWornItems) AddListOnlyOwnItem(list, id, master ? master->Category() : fallback, 0);
        };
        // A collaborator's room replaces the user's own even when it is empty; a null pointer is
        // what selects the stored room.
        if (const auto* source = GetCollaboratorRoomItems()) {
            for (const ClientEquippedItem& item : *source) own(item.Id, item.Category);
        } else {
            for (const pb::EquippedItem& item : userAvatarModel.RoomInfo().EquippedItems()) own(item.id(), item.category());
        }
    }
    return list;
}

// Fills the gaps of the current avatar of mine, one category after another. Each attachment is
// awaited, so the check for the next category sees what the one before it changed.
Engine::Task<void> Model::AttachAvatarItemLackOfRequiredCategory() {
    const std::shared_ptr<bool> living = alive;
    for (pb::ItemCategory category : ItemTypeExtension::RequiredAvatarItemCategories()) {
        // Tested at the start of each pass because the wait at the end of the previous pass may
        // have outlasted the model.
        if (!*living) co_return;
        if (avatar->GetCurrentMyAvatarEquippedItem(category)) continue;
        // The faceline has a fixed default, so it is never skipped for want of an owned item.
        std::optional<std::string> id = category == pb::FACELINE ? std::optional<std::string>(Define::DefaultFacelineId)
                                                                 : GetNewestItemIdByCategory(category);
        // Nothing owned of the category: the avatar goes without it.
        if (!id) continue;
        co_await AttachItem(std::move(*id), false, false);
    }
}

// An avatar that is not stored, or is stored without items, gets the default face even when a
// draft exists. Otherwise the draft's face options win over those of the stored outfit.
FaceParam Model::GetInitFaceParam(std::int64_t avatarId) const {
    const auto stored = userAvatarModel.GetAvatar(avatarId);
    if (!stored || stored->FashionInfo().EquippedItems().Count() == 0) return FaceParam::DefaultFaceParam();
    if (!coordDraftAccessor || !HasTempDraft()) {
        const auto& equipped = stored->FashionInfo().EquippedItems();
        // The helper takes a span, which needs the items side by side in memory, so the repeated
        // field is copied into a vector first.
        const std::vector<pb::EquippedItem> items(equipped.begin(), equipped.end());
        return CoordUtils::GetFaceParam(std::span<const pb::EquippedItem>(items));
    }
    // A category without an entry in the draft yields the default values of the record type. Each
    // call reads the draft again, so eye and eyebrow, which supply several values, are kept in
    // locals.
    const auto entry = [&](pb::ItemCategory category) {
        return GetDraftFacePartPositionData(category, currentPostIndex, avatarId).value_or(SaveData::FaceCacheDraftData{});
    };
    const SaveData::FaceCacheDraftData eye = entry(pb::EYE);
    const SaveData::FaceCacheDraftData eyebrow = entry(pb::EYEBROW);
    // The arguments are matched by position: the three eye values, the heights of eyebrow, nose
    // and lip, the eyebrow flag, hair brightness, head scale and eye tint.
    FaceParam face({eye.Scale, eye.PositionY, eye.EyeDistance}, eyebrow.PositionY, entry(pb::NOSE).PositionY,
                   entry(pb::LIP).PositionY, eyebrow.IsEyeblowOnHair, entry(pb::HAIR).Brightness,
                   entry(pb::FACELINE).HeadScale, eye.EyeColorTint);
    return face;
}

// With a working draft the tilt comes from the draft alone: an avatar it does not place gets 0,
// not its stored tilt.
float Model::GetInitHeadRotation(std::int64_t avatarId) {
    const auto stored = userAvatarModel.GetAvatar(avatarId);
    if (!stored) return 0;
    if (coordDraftAccessor && HasTempDraft()) {
        const auto position = GetActualAvatarPosition(currentPostIndex, avatarId);
        return position ? position->HeadRotateZ : 0.0f;
    }
    return ClientAvatarPosition::ProtoToClientHeadRotateZ(stored->AvatarPosition().Value().head_rotate());
}

// Turns the stored placement of one avatar into a client position. Nothing is returned when the
// page has no placements or the avatar is not among them.
std::optional<ClientAvatarPosition> Model::GetActualAvatarPosition(std::int32_t index, std::int64_t avatarId) {
    const auto units = GetMoverTempDraftData(index);
    if (!units) return std::nullopt;
    const auto unit = std::find_if(units->begin(), units->end(),
                                   [avatarId](const SaveData::AvatarMoverUnit& u) { return u.AvatarId == avatarId; });
    if (unit == units->end()) return std::nullopt;
    // The stored order index is outside input: the offset is computed wide and held to a slot.
    const std::int64_t steps = static_cast<std::int64_t>(units->size()) - 1 - unit->AvatarIndex;
    const std::int64_t offset = std::clamp<std::int64_t>(steps * Define::AvatarOffset, 0, ClientAvatarPosition::MaxOffset);
    return ClientAvatarPosition(*unit, static_cast<std::int32_t>(offset));
}

// Tells whether placements were set. A mashup sets them on each call; otherwise they are set once,
// and later calls return false and leave the avatars where they are.
bool Model::TrySetInitialMyAvatarPosition() {
    if (mashupInfo) {
        const Post::PostThumbInfo* source = mashupInfo->info.get();
        const bool hasFirst = source && !source->postThumbAvatarInfos.empty();
        for (const auto& data : avatar->MyAvatars()) {
            if (hasFirst) {
                // All avatars of mine get the same placement, that of the source's first avatar.
                avatar->SetAvatarPosition(data->AvatarId, source->postThumbAvatarInfos.front().clientAvatarPosition);
            } else {
                // A source without avatars has no placement to copy: the default placement.
                avatar->SetAvatarPosition(data->AvatarId, 0, 0, 0, 0, 0, 0, 1);
            }
        }
        SetInitialAvatarPosition = true;
        return true;
    }
    if (SetInitialAvatarPosition) return false;
    ClientAvatarPosition standing;
    standing.Scale = 1;
    for (const auto& data : avatar->MyAvatars()) avatar->SetAvatarPosition(data->AvatarId, standing);
    SetInitialAvatarPosition = true;
    return true;
}

// Converts the viewport position, which runs from 0 to 1, to coordinates around the centre of the
// picture. With renderW 400 and v.x 0.75 the result is 300 - 200 = 100. The height is raised by
// half the scaled frame, so the frame stands on the avatar's position.
Engine::Vector3 Model::GetAvatarUIPos(const Tamsine::Avatar& body, const Engine::Camera& camera, float renderW,
                                      float renderH, float frameW, float frameH) {
    (void)frameW;
    const Engine::Vector3 v = camera.WorldToViewportPoint(body.GetPosition());
    return {renderW * v.x - renderW / 2, renderH * v.y - renderH / 2 + frameH * body.GetScale() / 2, 0};
}

// Creates the stored avatars of mine one after another. The result is false when an item could not
// be attached or when the model went away during a wait.
Engine::Task<bool> Model::CreateMyAvatarAsync(Engine::Transform* avatarRoot) {
    const std::shared_ptr<bool> living = alive;
    // The ids are copied so that no iterator into the user's avatar list is held across the waits
    // below.
    std::vector<std::int64_t> ids;
    for (const auto& data : userAvatarModel.Avatars()) ids.push_back(data->AvatarId());
    // A user without stored avatars has nothing to dress yet.
    if (ids.empty()) co_return true;
    const std::vector<SaveData::CoordItemDraftData> entries =
        coordDraftAccessor ? GetTempDraftCoordItemDrafts() : std::vector<SaveData::CoordItemDraftData>{};
    bool failed = false;
    for (const std::int64_t avatarId : ids) {
        AttachableAndFailedItems start = GetInitFashionItemIdList(avatarId);
        // Noted before the body is created, so a failed item counts even if no body results.
        failed = failed || !start.failed.empty();
        Tamsine::Avatar* body =
            co_await AvatarCreator::CreateAsync(avatarRoot, start.attachable, true, true, false, Token());
        // Until AddAvatar below takes the new body, this coroutine is the one that knows it and
        // must destroy it when the model is gone. After AddAvatar a plain return is enough.
        if (!*living) {
            if (body) Engine::Object::Destroy(body->gameObject());
            co_return false;
        }
        if (!body) continue;
        const FaceParam face = GetInitFaceParam(avatarId);
        body->SetFaceParam(&face);
        body->SetHeadRotateZ(GetInitHeadRotation(avatarId));
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [avatarId](const auto& e) { return e.AvatarId == avatarId; });
        // An avatar without a draft entry is added hidden. When the draft has no entries at all,
        // the default avatar is shown after the loop.
        const bool shown = entry != entries.end() && entry->IsShow;
        avatar->AddAvatar(avatarId, body, true, GetAvatarName(avatarId).value_or(""), shown);
        // Runs after AddAvatar because it works on the current avatar of mine and is not handed
        // the body.
        co_await AttachAvatarItemLackOfRequiredCategory();
        if (!*living) co_return false;
        // Applies the first skin among the start items and stops; ids without a master row are
        // passed over.
        for (const std::string& id : start.attachable) {
            const Master::IItemMaster::ItemData master = MasterOf(id);
            if (!master || master->Category() != pb::SKIN) continue;
            // Without an undo step or a post type switch; the skin's list entry takes the frame.
            SetBodyColor(id, true, false);
            break;
        }
        if (Tamsine::Avatar* current = avatar->CurrentMyAvatar()) current->ApplyReverseItems(false);
    }
    if (entries.empty()) avatar->ShowAvatar(defaultAvatarId, true);
    // Comes last because it chooses among the shown avatars, and the line above may have just made
    // the default one visible.
    avatar->SetMyFirstShownAvatarAsCurrent();
    co_return !failed;
}

}  // namespace Tamsine::Coord
