// The item reset and the recreating of an outfit on the current avatar of mine: the reset
// switches kept in the local database, taking off what they name with the newest owned item put
// back where a category may not stay empty, and putting on an outfit with what the user may no
// longer wear replaced.

#include <algorithm>
#include <map>

#include "app/avatar/AvatarItem.h"
#include "app/coord/model/Model.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/room/RoomItemObject.h"
#include "app/savedata/draft/ICoordSettingAccessor.h"

namespace Tamsine::Coord {
namespace {

// A category that has no entry counts as off, and if it is listed twice, one entry that is on is
// enough.
bool IsOn(const Model::ResetStatus& status, pb::ItemCategory category) {
    return std::any_of(status.begin(), status.end(),
                       [category](const auto& entry) { return entry.first == category && entry.second; });
}

// The room categories switched on, in ascending number.
std::vector<pb::ItemCategory> RoomCategoriesOn(const Model::ResetStatus& status) {
    std::vector<pb::ItemCategory> categories;
    for (const auto& [category, on] : status)
        if (on && ItemTypeExtension::IsRoomType(category)) categories.push_back(category);
    // Sorting has to come first because std::unique only drops neighbours that are equal: 5, 3, 5
    // becomes 3, 5, 5 and then 3, 5. Each category is thus handled once per reset.
    std::sort(categories.begin(), categories.end());
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    return categories;
}

}  // namespace

// The default table decides which categories are returned and in what order; a stored row only
// overrides the on/off value, and a row whose id is not in the table is ignored. Without an
// accessor the result is empty, which callers read as every switch being off.
Model::ResetStatus Model::GetCoordResetSettingStatus() const {
    if (!coordSettingAccessor) return {};
    std::map<std::int32_t, bool> stored;
    for (const auto& setting : coordSettingAccessor->CoordResetItemAccessor().GetAll())
        stored[setting.Id] = setting.IsOn;
    ResetStatus status;
    for (const auto& [category, defaultOn] : Define::DefaultResetItem) {
        const auto found = stored.find(static_cast<std::int32_t>(category));
        status.emplace_back(category, found == stored.end() ? defaultOn : found->second);
    }
    return status;
}

SaveData::Coord::CoordResetStateAccessor::ResetState Model::GetPrevCoordResetState() const {
    if (!coordSettingAccessor) return SaveData::Coord::CoordResetStateAccessor::GetDefault();
    return coordSettingAccessor->CoordResetStateAccessor().GetState();
}

void Model::SaveCoordResetState(SaveData::Coord::CoordResetStateAccessor::ResetType type) {
    if (coordSettingAccessor) coordSettingAccessor->CoordResetStateAccessor().SetResetType(type);
}

void Model::SetCoordSetting(pb::ItemCategory category, bool isOn) {
    // The store itself refuses a category outside the default table.
    if (coordSettingAccessor) coordSettingAccessor->CoordResetItemAccessor().SaveSetting(category, isOn);
}

// Both parameters are references held across suspensions, so the caller must keep them alive until
// the task is done; ResetItems does so by holding them in its own frame.
Engine::Task<void> Model::ResetWornItems(const ResetStatus& status, ResetChanges& changes) {
    // This copy of the shared flag stays readable after the model is gone. It has to be tested
    // after each co_await, before any member is touched again.
    const std::shared_ptr<bool> living = alive;
    for (const auto& [itemId, category] : avatar->GetCurrentMyAvatarEquippedItemList()) {
        if (!IsOn(status, category)) continue;
        const bool accessory = ItemTypeExtension::IsAccessoryType(category);
        const bool rental = IsRentalCopyOfCurrent(itemId);
        const bool wearsOwnedCopy = !rental && FindOwnedItem(itemId) != nullptr;
        // Without any free item of the category the worn one stays (an owned copy frees itself).
        if (!accessory && !wearsOwnedCopy && !GetNewestItemIdByCategory(category)) continue;
        changes.takenOff.emplace_back(itemId, rental);
        DetachItem(itemId, true);
        // Accessories may stay empty, so nothing is put back for them.
        if (accessory) continue;
        // The lookup is repeated after the detach because a worn owned copy is free only now. The
        // same item can therefore come back, and then appears in both takenOff and putOn.
        const std::optional<std::string> newest = GetNewestItemIdByCategory(category);
        if (!newest) continue;
        auto attaching = AttachItem(*newest, false, true);
        const bool worn = co_await attaching;
        if (!*living) co_return;
        if (worn) changes.putOn.push_back(*newest);
    }
}

// Skin is swapped, not removed: with no avatar data or no newest skin item, the current one stays
// and nothing is recorded.
void Model::ResetSkin(const ResetStatus& status, ResetChanges& changes) {
    if (!IsOn(status, pb::SKIN)) return;
    const auto current = avatar->CurrentMyAvatarData();
    const std::optional<std::string> newest = current ? GetNewestItemIdByCategory(pb::SKIN) : std::nullopt;
    if (!newest) return;
    // The old id has to be noted before SetBodyColor replaces it; an empty id is not recorded.
    if (!current->SkinItemId().empty()) changes.takenOff.emplace_back(current->SkinItemId(), false);
    SetBodyColor(*newest, true, true);
    changes.putOn.push_back(*newest);
}

Engine::Task<void> Model::ResetRoomItems(const ResetStatus& status, ResetChanges& changes) {
    const std::shared_ptr<bool> living = alive;
    for (const pb::ItemCategory category : RoomCategoriesOn(status)) {
        std::optional<std::string> backdrop;
        if (category == pb::SPACE) {
            backdrop = GetNewestItemIdByCategory(pb::SPACE);
            // The room keeps its backdrop when nothing could replace it.
            if (!backdrop) continue;
        }
        // The ids and their rental flags are collected before the detach, since the loop below
        // erases the entries that the flag is read from.
        for (const std::string& id : GetAttachRoomItemId(category))
            changes.takenOff.emplace_back(id, useRentalShopItemIdAndAvatarIdDict.contains(id));
        // Taking out by category keeps the rental entries of what is not a layer.
        for (const std::string& id : DetachRoomItem(category)) useRentalShopItemIdAndAvatarIdDict.erase(id);
        // Only SPACE ever has a backdrop set, so the other room categories end up empty.
        if (!backdrop) continue;
        auto attaching = AttachRoomItem(*backdrop, false, true);
        RoomItemObject* placed = co_await attaching;
        if (!*living) co_return;
        if (placed) changes.putOn.push_back(*backdrop);
    }
}

// The whole reset becomes one history step. Rental flags of removed items were captured before
// they were detached, while those of the items put on are asked for here.
void Model::PushResetStep(const ResetChanges& changes) {
    CoordHistory step;
    for (const std::string& id : changes.putOn) step.AddAttachHistory(id, IsRentalCopyOfCurrent(id));
    for (const auto& [id, isRental] : changes.takenOff) step.AddDetachHistory(id, isRental);
    historyModel->Push(std::move(step));
}

Engine::Task<void> Model::ResetItems(bool isDefault, bool ignoreHistory) {
    const std::shared_ptr<bool> living = alive;
    const ResetStatus status = isDefault ? ResetStatus(Define::DefaultResetItem.begin(), Define::DefaultResetItem.end())
                                         : GetCoordResetSettingStatus();
    ResetChanges changes;
    {
        auto resetting = ResetWornItems(status, changes);
        co_await resetting;
    }
    if (!*living) co_return;
    ResetSkin(status, changes);
    // Room items are touched only in solo mode with a room present; otherwise their switches have
    // no effect here.
    if (IsSolo() && room) {
        auto resetting = ResetRoomItems(status, changes);
        co_await resetting;
        if (!*living) co_return;
    }
    if (!ignoreHistory && !changes.takenOff.empty()) {
        PushResetStep(changes);
        // A listener of the history status may have ended the model.
        if (!*living) co_return;
    }
    // Face options are reset after the push and are not part of the step built from the changes.
    for (const auto& [category, on] : status)
        if (on && ItemTypeExtension::IsSubCategory(category)) ResetFaceOption(category);
}

// Puts the outfit on item by item and returns the fashion entries the user does not have enough
// of, even where a replacement was worn. The list is taken by value so that it outlives the
// suspensions.
Engine::Task<std::vector<RecreateItemInfo>> Model::AttachRecreateItemList(std::vector<RecreateItemInfo> infos,
                                                                          bool isCheckRequiredItems) {
    const std::shared_ptr<bool> living = alive;
    std::vector<RecreateItemInfo> failed;
    for (const RecreateItemInfo& info : infos) {
        const std::string& id = info.itemId();
        // Outfits come from posts: an id without a master row is left out.
        const Master::IItemMaster::ItemData row = MasterOf(id);
        if (!row) continue;
        const pb::ItemCategory category = row->Category();
        if (category == pb::SKIN) {
            SetBodyColor(id, false, true);
            if (!*living) co_return failed;
            continue;
        }
        if (ItemTypeExtension::IsRoomType(category)) {
            // Place types are never put in, and an item already in the room is not added a second
            // time.
            if (ItemTypeExtension::IsPlaceType(category) || IsEquippedRoom(id)) continue;
            auto attaching = AttachRoomItem(id, info.isRental(), true);
            co_await attaching;
            if (!*living) co_return failed;
            continue;
        }
        if (!ItemTypeExtension::IsFashionType(category)) continue;
        std::optional<std::string> wear;
        bool isRental = info.isRental();
        if (HasEnoughItems(id, 1)) {
            wear = id;
        } else if (ItemTypeExtension::IsAccessoryType(category)) {
            // A missing accessory is dropped without a replacement and is not reported as failed.
            continue;
        } else {
            // The wanted entry is reported, then the newest item of its category stands in, worn
            // as a non-rental whatever the entry said.
            failed.push_back(info);
            wear = GetNewestItemIdByCategory(category);
            isRental = false;
        }
        // With no replacement either, the category is left as it was.
        if (!wear) continue;
        auto attaching = AttachItem(*wear, isRental, true);
        co_await attaching;
        if (!*living) co_return failed;
    }
    // This runs last, so that it sees which required categories the outfit left unfilled.
    if (isCheckRequiredItems) {
        auto filling = AttachAvatarItemLackOfRequiredCategory();
        co_await filling;
    }
    // No check of the flag is needed here, as only a local is returned.
    co_return failed;
}

}  // namespace Tamsine::Coord
