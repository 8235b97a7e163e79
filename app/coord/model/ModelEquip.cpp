// The equip rules of the outfit model: whether an item may be worn, putting items on and taking
// them off the current avatar of mine, the accessory and layering lists, the drawing-order swap,
// the rental items in use, and the reduction of a stored id list to what can still be worn.

#include <algorithm>
#include <cstddef>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/Room.h"
#include "app/user/AvatarData.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Coord {
namespace {

// InitializeAccessoryList clears exactly these categories, while it fills whichever ones
// IsAccessoryType accepts. The two have to agree: an accessory category absent from this array
// would keep its old ids and gather them a second time on the next rebuild.
constexpr std::array<pb::ItemCategory, 5> AccessoryCategories{pb::HAIR_ACC, pb::FACE_ACC, pb::BODY_ACC,
                                                              pb::FRONT_BODY, pb::BACK_BODY};

// A missing body counts as wearing nothing, so the caller can pass an avatar that has not been
// built.
std::int32_t CountWorn(const Tamsine::Avatar* body, std::string_view itemId) {
    if (!body) return 0;
    return static_cast<std::int32_t>(std::count_if(body->AttachItemList().begin(), body->AttachItemList().end(),
                                                   [itemId](const auto& item) { return item->ItemId() == itemId; }));
}

// Removes one occurrence at most, so a duplicate further back stays in the list. An id that is not
// there changes nothing.
void EraseFirst(std::vector<std::string>& list, std::string_view id) {
    const auto found = std::find(list.begin(), list.end(), id);
    if (found != list.end()) list.erase(found);
}

}  // namespace

// 0 stands for "no current avatar", so callers that compare stored ids with this result need no
// separate null test.
std::int64_t Model::CurrentMyAvatarId() const {
    const auto& current = avatar->CurrentMyAvatarData();
    return current ? current->AvatarId : 0;
}

// The dictionary holds one avatar id per item id. An entry counts here only if it names the
// current avatar; a rental copy held by another avatar gives false, as does having no current
// avatar.
bool Model::IsRentalCopyOfCurrent(std::string_view itemId) const {
    if (!avatar || !avatar->CurrentMyAvatarData()) return false;
    const auto entry = useRentalShopItemIdAndAvatarIdDict.find(std::string(itemId));
    return entry != useRentalShopItemIdAndAvatarIdDict.end() && entry->second == CurrentMyAvatarId();
}

// History steps must read IsRentalCopyOfCurrent before this call, because afterwards the rental
// flag of the removed copy can no longer be recovered.
void Model::RemoveRentalOfCurrent(std::string_view itemId) {
    if (IsRentalCopyOfCurrent(itemId)) useRentalShopItemIdAndAvatarIdDict.erase(std::string(itemId));
}

// Rental copies and owned copies follow separate rules. A rental is refused only when it is a
// fashion item held by a different avatar. An owned copy needs a master row and an owned item, and
// then a copy left over after what the other avatar wears: with 2 owned and 1 worn there, 1 < 2
// allows it; with 1 owned and 1 worn, 1 < 1 refuses it. The out parameter is set on every path,
// whichever kind was asked about.
bool Model::CanEquip(std::string_view itemId, bool isRentalItem, bool& isRentalEquippedCurrent) const {
    const Master::IItemMaster::ItemData master = MasterOf(itemId);
    const pb::ItemCategory category = master ? master->Category() : pb::ITEM_CATEGORY_NONE;
    const std::int64_t currentId = CurrentMyAvatarId();
    bool blocked = false;
    isRentalEquippedCurrent = false;
    if (const auto entry = useRentalShopItemIdAndAvatarIdDict.find(std::string(itemId));
        entry != useRentalShopItemIdAndAvatarIdDict.end()) {
        // Room items belong to no single avatar, so any entry counts as in use here. With an entry
        // for avatar 7 and current avatar 3, a fashion item gives false here and becomes blocked
        // below.
        isRentalEquippedCurrent = ItemTypeExtension::IsRoomType(category) || entry->second == currentId;
        // One rental copy: worn by one avatar of mine at a time.
        blocked = ItemTypeExtension::IsFashionType(category) && entry->second != currentId;
    }
    if (isRentalItem) return !blocked;
    const ItemDataPtr item = master ? FindOwnedItem(itemId) : nullptr;
    if (!item) return false;
    // Initial items skip the copy count, so both avatars may wear the same one.
    if (master->IsInitItem()) return true;
    const std::int64_t owned = item->Count().Value();
    // An opponent on stage is counted from its live body. The stored outfit further down is
    // consulted only when there is none.
    if (const auto opponent = avatar->GetOpponent()) {
        // With the rental copy on the other avatar, no owned copy is taken.
        if (blocked) return owned > 0;
        return CountWorn(opponent->Avatar(), itemId) < owned;
    }
    const auto other = userAvatarModel.GetOpponent(currentId);
    if (!other) return owned > 0;
    const auto& equipped = other->FashionInfo().EquippedItems();
    // Without stored equipment the other avatar's outfit is unknown: nothing is lent out.
    if (equipped.Count() == 0) return false;
    const std::int64_t worn =
        std::count_if(equipped.begin(), equipped.end(), [itemId](const pb::EquippedItem& entry) { return entry.id() == itemId; });
    return worn < owned;
}

// The id is taken by value because the coroutine suspends while the item loads, and a reference to
// the caller's string could dangle by then. False means nothing was changed: no master row, a SKIN
// item, a failed load, no current body, or a model that ended during the wait.
Engine::Task<bool> Model::AttachItem(std::string itemId, bool isRentalItem, bool ignoreHistory) {
    const Master::IItemMaster::ItemData master = MasterOf(itemId);
    if (!master || master->Category() == pb::SKIN) co_return false;
    const pb::ItemCategory category = master->Category();
    CoordHistory step;
    // This copy lives in the coroutine frame, so the flag can still be read after the model itself
    // is gone. No member may be touched between the await and the check of the flag.
    const std::shared_ptr<bool> living = alive;
    std::unique_ptr<AvatarItem> loaded = co_await AvatarCreator::CreateItemAsync(itemId, true, true);
    const auto discard = [&loaded] {
        if (loaded) loaded->DestroyItem();
    };
    if (!*living) {
        discard();
        co_return false;
    }
    // Read after the wait, not before, since the current avatar may have changed while the item
    // was loading.
    const auto current = avatar->CurrentMyAvatarData();
    Tamsine::Avatar* body = current ? current->Avatar() : nullptr;
    if (!loaded || !body) {
        discard();
        co_return false;
    }
    UpdateSelectStatus(false);
    if (ItemTypeExtension::IsAccessoryType(category)) {
        std::vector<std::string>& list = current->AccessoryList[category];
        // Makes room for one more id by dropping from the front, which is the oldest end because
        // new ids are pushed to the back. Empty ids take up a place in the list but have nothing
        // to detach, so they are dropped without a history record.
        while (list.size() >= static_cast<std::size_t>(Define::MaxAccessoryNum)) {
            // Copied before the erase, which would otherwise leave a reference to a removed
            // element.
            const std::string oldest = list.front();
            list.erase(list.begin());
            if (oldest.empty()) continue;
            if (avatar->GetCurrentMyAvatarEquippedItem(oldest)) {
                // Recorded before the detach and before the rental entry is removed, so the step
                // still knows which kind of copy was worn.
                step.AddDetachHistory(oldest, IsRentalCopyOfCurrent(oldest));
                body->DetachItem(oldest);
            }
            // Another avatar of mine may wear the rental copy of the same id; that entry stays.
            RemoveRentalOfCurrent(oldest);
        }
        list.push_back(itemId);
    } else if (const AvatarItem* worn = avatar->GetCurrentMyAvatarEquippedItem(category)) {
        // Other categories hold a single item, so the one being replaced goes into the same
        // history step as the new one. Its rental entry is removed before the new entry is written
        // below; in the reverse order, putting the same rental id on again would erase the entry
        // just made.
        const std::string wornId = worn->ItemId();
        step.AddDetachHistory(wornId, IsRentalCopyOfCurrent(wornId));
        RemoveRentalOfCurrent(wornId);
    }
    // Assignment replaces an existing entry, so the id now belongs to the current avatar and to no
    // other.
    if (isRentalItem) useRentalShopItemIdAndAvatarIdDict[itemId] = current->AvatarId;
    body->AttachItem(std::move(loaded));
    body->ApplyReverseItems(false);
    UpdateSelectStatus(true);
    currentPostType = UI::NewPostType::Avatar;
    currentEditMode = EditMode::AvatarOrRoom;
    // Last: a listener of the history status may end the model.
    if (!ignoreHistory) {
        // The replaced items and the new one travel in one step, so the history treats the
        // exchange as a single change.
        step.AddAttachHistory(itemId, isRentalItem);
        historyModel->Push(std::move(step));
    }
    co_return true;
}

// Takes off one worn item and keeps the accessory list, the rental entries and the history in line
// with the body. An id that the current avatar does not wear is ignored and leaves no history
// step.
void Model::DetachItem(std::string_view itemId, bool ignoreHistory) {
    const AvatarItem* worn = avatar->GetCurrentMyAvatarEquippedItem(itemId);
    const auto current = avatar->CurrentMyAvatarData();
    Tamsine::Avatar* body = current ? current->Avatar() : nullptr;
    if (!worn || !body) return;
    const Master::IItemMaster::ItemData master = MasterOf(itemId);
    // Settled while the worn item still exists; without a master row the item's own category
    // decides whether an accessory list must be updated.
    const pb::ItemCategory category = master ? master->Category() : worn->ItemCategory();
    // The view may point into the worn item's own string, so the code works on a copy from before
    // the detach onwards.
    const std::string id(itemId);
    UpdateSelectStatus(false);
    body->DetachItem(id);
    body->ApplyReverseItems(false);
    UpdateSelectStatus(true);
    if (ItemTypeExtension::IsAccessoryType(category)) EraseFirst(current->AccessoryList[category], id);
    CoordHistory step;
    step.AddDetachHistory(id, IsRentalCopyOfCurrent(id));
    RemoveRentalOfCurrent(id);
    if (!ignoreHistory) historyModel->Push(std::move(step));
}

// Pushes no history step. Rental entries and accessory lists are cleared even if the current
// avatar has no body, and entries held by other avatars stay.
void Model::DetachAllItems() {
    const auto current = avatar->CurrentMyAvatarData();
    if (!current) return;
    UpdateSelectStatus(false);
    if (Tamsine::Avatar* body = current->Avatar()) body->DetachAllItems();
    std::erase_if(useRentalShopItemIdAndAvatarIdDict,
                  [id = current->AvatarId](const auto& entry) { return entry.second == id; });
    for (auto& [category, list] : current->AccessoryList) list.clear();
}

// Switches a worn item between its owned and its rental copy. The body is left alone, since both
// copies share the id; what changes is the rental entry, the select frame on the owned item and
// the history. If the requested kind is already in use, it returns early and no empty step is
// pushed.
void Model::ChangeStatusSameItem(const std::string& itemId, bool isRental) {
    if (!avatar->CurrentMyAvatarData()) return;
    const bool wearsRental = IsRentalCopyOfCurrent(itemId);
    CoordHistory step;
    if (isRental) {
        if (wearsRental) return;
        for (const ItemDataPtr& item : allItems)
            if (item->ItemId() == itemId) item->RemoveOptions(ItemShow::SelectFrame);
        useRentalShopItemIdAndAvatarIdDict[itemId] = CurrentMyAvatarId();
        // One step holds both halves of the switch: the rental copy put on and the owned copy
        // taken off. The other branch records the reverse.
        step.AddAttachHistory(itemId, true);
        step.AddDetachHistory(itemId, false);
    } else {
        if (!wearsRental) return;
        // The entry can be erased directly, because wearsRental has already shown that it belongs
        // to the current avatar.
        useRentalShopItemIdAndAvatarIdDict.erase(itemId);
        for (const ItemDataPtr& item : allItems)
            if (item->ItemId() == itemId) item->AddOptions(ItemShow::SelectFrame);
        step.AddAttachHistory(itemId, false);
        step.AddDetachHistory(itemId, true);
    }
    historyModel->Push(std::move(step));
}

// The first id alone decides between avatar and room. For an avatar, the body's order changes
// first and the accessory list of the current category follows: in A, B, C, swapping A and C gives
// C, B, A.
void Model::ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2) {
    const Master::IItemMaster::ItemData master = MasterOf(itemId1);
    if (!master) return;
    if (ItemTypeExtension::IsFashionType(master->Category())) {
        const auto current = avatar->CurrentMyAvatarData();
        Tamsine::Avatar* body = current ? current->Avatar() : nullptr;
        if (!body) return;
        body->ChangeAttachOrder(itemId1, itemId2);
        if (!ItemTypeExtension::IsAccessoryType(currentCategory)) return;
        std::vector<std::string>& list = current->AccessoryList[currentCategory];
        const auto first = std::find(list.begin(), list.end(), itemId1);
        const auto second = std::find(list.begin(), list.end(), itemId2);
        // Both ids must be in this list; otherwise it keeps its order. Since AttachItem drops from
        // the front, a swap also changes which accessory goes next.
        if (first != list.end() && second != list.end()) std::iter_swap(first, second);
    } else if (ItemTypeExtension::IsRoomType(master->Category()) && room) {
        const auto& items = room->RoomItems();
        const auto holds = [&items](std::string_view id) {
            return std::any_of(items.begin(), items.end(), [id](const RoomItem& item) { return item.ItemId() == id; });
        };
        // The room is asked to swap only when both ids are placed in it.
        if (holds(itemId1) && holds(itemId2)) room->ChangeAttachOrder(itemId1, itemId2);
    }
}

// Rebuilds the lists of all avatars from what their bodies wear. Ids keep the order of the attach
// list, so the first one found is the first that AttachItem drops later. Items past the limit stay
// on the body and are merely not listed.
void Model::InitializeAccessoryList() {
    for (const auto& data : avatar->Avatars()) {
        // Cleared ahead of the body check, so an avatar without a body ends up with empty lists
        // instead of old ids.
        for (pb::ItemCategory category : AccessoryCategories) data->AccessoryList[category].clear();
        const Tamsine::Avatar* body = data->Avatar();
        if (!body) continue;
        for (const auto& item : body->AttachItemList()) {
            const Master::IItemMaster::ItemData master = MasterOf(item->ItemId());
            if (!master || !ItemTypeExtension::IsAccessoryType(master->Category())) continue;
            std::vector<std::string>& list = data->AccessoryList[master->Category()];
            if (list.size() < static_cast<std::size_t>(Define::MaxAccessoryNum)) list.push_back(item->ItemId());
        }
    }
}

// Takes room items in their stored order until a category reaches its limit. Ids already in a list
// count towards that limit.
void Model::InitializeLayeringList() {
    if (!room) return;
    for (const RoomItem& item : room->RoomItems()) {
        const pb::ItemCategory category = item.Category();
        if (category != pb::TOP && category != pb::BOTTOM) continue;
        std::vector<std::string>& list = layeringList[category];
        if (list.size() < static_cast<std::size_t>(Define::MaxLayeringNum)) list.push_back(item.ItemId());
    }
}

// Hands out a pointer into the avatar's own data, so edits through it change the real list. A
// category without a list yet gets an empty one; null means no current avatar or a category that
// is not an accessory.
std::vector<std::string>* Model::GetCurrentAvatarAccessoryItems(pb::ItemCategory category) {
    const auto& current = avatar->CurrentMyAvatarData();
    if (!current || !ItemTypeExtension::IsAccessoryType(category)) return nullptr;
    return &current->AccessoryList[category];
}

// The return value tells whether an entry exists; avatarId is 0 when there is none.
bool Model::GetIsRentalEquipped(std::string_view itemId, std::int64_t& avatarId) const {
    const auto entry = useRentalShopItemIdAndAvatarIdDict.find(std::string(itemId));
    avatarId = entry == useRentalShopItemIdAndAvatarIdDict.end() ? 0 : entry->second;
    return entry != useRentalShopItemIdAndAvatarIdDict.end();
}

bool Model::GetIsRentalCurrentMyAvatar(std::string_view itemId) const { return IsRentalCopyOfCurrent(itemId); }

bool Model::GetHasRentedStatus(std::string_view itemId) const {
    const ItemDataPtr item = FindRentalItem(itemId);
    return item && item->HasRentaled();
}

// Besides building the rows, this updates the icon and frame options on the shop items themselves,
// so calling it has a visible side effect.
std::vector<Model::RentalSelectedItem> Model::GetRentalSelectedList(pb::ItemCategory category,
                                                                    const Tamsine::Filter::IFilter& filter) {
    Tamsine::Filter::IFilter::Items items;
    for (const ItemDataPtr& item : rentalShopItems)
        if (item->Category() == category) items.push_back(item);
    const std::int64_t currentId = CurrentMyAvatarId();
    std::vector<RentalSelectedItem> list;
    for (const ItemDataPtr& item : filter.ExecuteFilter(items)) {
        const std::string& id = item->ItemId();
        bool inUse = false;
        if (ItemTypeExtension::IsRoomType(item->Category())) {
            if (room)
                for (const RoomItem& placed : room->RoomItems()) inUse = inUse || placed.ItemId() == id;
        } else {
            inUse = avatar->IsAnyMyAvatarEquipped(id);
        }
        const auto entry = useRentalShopItemIdAndAvatarIdDict.find(id);
        RentalSelectedItem row{id, item->Rarity(), false, false, item->HasRentaled(), item->AvatarIconTexture()};
        // Both conditions are needed: an item may be worn as an owned copy, without a rental
        // entry, or have an entry while it is not worn or placed.
        if (inUse && entry != useRentalShopItemIdAndAvatarIdDict.end()) {
            row.selected = true;
            // With current avatar 3, a fashion item entered for avatar 7 gets the avatar icon, and
            // one entered for 3 gets the select frame. Room items get the frame whatever avatar id
            // is stored.
            if (ItemTypeExtension::IsFashionType(item->Category()) && entry->second > 0 && entry->second != currentId) {
                item->AddOptions(ItemShow::AvatarIcon);
                item->RemoveOptions(ItemShow::SelectFrame);
                row.isOtherAvatar = true;
            } else {
                item->RemoveOptions(ItemShow::AvatarIcon);
                item->AddOptions(ItemShow::SelectFrame);
            }
        } else {
            item->RemoveOptions(ItemShow::AvatarIcon | ItemShow::SelectFrame);
        }
        list.push_back(std::move(row));
    }
    return list;
}

// True means the id was added or may be left out without a replacement. False means the id could
// not be kept and its category needs something in its place; the newest usable item is then
// appended, if there is one.
bool Model::AddListOnlyOwnItem(std::vector<std::string>& list, const std::string& itemId, pb::ItemCategory category,
                               std::int64_t avatarId) const {
    const auto entry = useRentalShopItemIdAndAvatarIdDict.find(itemId);
    // A rental counts only while it is in use: for the given avatar with fashion items, for any
    // avatar with room items.
    const bool rentalInUse = FindRentalItem(itemId) && entry != useRentalShopItemIdAndAvatarIdDict.end() &&
                             (ItemTypeExtension::IsRoomType(category) || entry->second == avatarId);
    if (rentalInUse || HasEnoughItems(itemId, 1)) {
        list.push_back(itemId);
        return true;
    }
    // Several accessories and layers may be worn: a missing one is simply left out.
    if (ItemTypeExtension::IsAccessoryType(category) || ItemTypeExtension::IsLayeringRoomType(category)) return true;
    if (const auto newest = GetNewestItemIdByCategory(category)) list.push_back(*newest);
    return false;
}

// Ids listed by FilterFirstIds are passed over, so the result can be empty even when such an item
// is owned. On equal acquisition times the earlier item in allItems wins, because the comparison
// is strict.
std::optional<std::string> Model::GetNewestItemIdByCategory(pb::ItemCategory category) const {
    const std::vector<std::string_view> first = Define::FilterFirstIds(category);
    ItemDataPtr newest;
    for (const ItemDataPtr& item : allItems) {
        if (item->Category() != category) continue;
        if (std::find(first.begin(), first.end(), item->ItemId()) != first.end()) continue;
        if (!HasEnoughItems(item->ItemId(), 1)) continue;
        if (!newest || item->AcquisitionTime() > newest->AcquisitionTime()) newest = item;
    }
    if (!newest) return std::nullopt;
    return newest->ItemId();
}

// Suppose a stored list names a missing accessory and a missing hair item. The accessory appears
// in neither result; the hair id goes to failed, and the newest usable hair, if any, goes to
// attachable. A null list gives an empty result without a warning.
Model::AttachableAndFailedItems Model::GetAttachableAndFailedItems(const std::vector<std::string>* itemIdList,
                                                                   std::int64_t avatarId) const {
    AttachableAndFailedItems result;
    if (!itemIdList) return result;
    // Stored lists are outside input: ids without a row or of no wearable kind are dropped and
    // lists past the limits cut, with one warning for the whole list.
    std::size_t dropped = 0;
    std::map<pb::ItemCategory, std::size_t> perCategory;
    for (const std::string& id : *itemIdList) {
        const Master::IItemMaster::ItemData master = MasterOf(id);
        const pb::ItemCategory category = master ? master->Category() : pb::ITEM_CATEGORY_NONE;
        if (!master || (!ItemTypeExtension::IsFashionType(category) && !ItemTypeExtension::IsRoomType(category))) {
            ++dropped;
            continue;
        }
        const std::size_t limit = ItemTypeExtension::IsAccessoryType(category)        ? Define::MaxAccessoryNum
                                  : ItemTypeExtension::IsLayeringRoomType(category) ? Define::MaxLayeringNum
                                                                                      : MaxWornItems;
        if (result.attachable.size() >= MaxWornItems || perCategory[category] >= limit) {
            ++dropped;
            continue;
        }
        const std::size_t before = result.attachable.size();
        if (!AddListOnlyOwnItem(result.attachable, id, category, avatarId)) result.failed.push_back(id);
        // Only an id that was really appended uses up a place, so missing accessories do not push
        // out later ones that can be worn. A replacement counts too.
        if (result.attachable.size() > before) ++perCategory[category];
    }
    if (dropped > 0)
        Brivel::R7Debug::LogWarning("A stored outfit lost " + std::to_string(dropped) +
                                    " item ids: unknown, of no wearable kind, or past the limits.");
    return result;
}

// The adjustment values start at 0 for each item and are filled only where the category has them,
// so one item's values never carry over to the next. In the face part offsets, index 0 is scale, 1
// is offset and 2 is distance.
std::vector<pb::EquippedItem> Model::ToEquippedItemList(const Tamsine::Avatar& body) const {
    std::vector<pb::EquippedItem> list;
    for (const auto& item : body.AttachItemList()) {
        const pb::ItemCategory category = item->ItemCategory();
        std::int32_t scale = 0, offset = 0, distance = 0, brightness = 0, tint = 0;
        bool onHair = false;
        switch (category) {
            case pb::HAIR: brightness = body.HairBrightness(); break;
            case pb::EYE: {
                const auto eye = body.GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYE);
                scale = eye[0];
                offset = eye[1];
                distance = eye[2];
                tint = body.ColorTint();
                break;
            }
            case pb::EYEBROW:
                offset = body.GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYEBROW)[1];
                onHair = body.IsEyebrowOnHair();
                break;
            case pb::NOSE: offset = body.GetFacePartsOffset(AvatarDef::CustomFacePartsType::NOSE)[1]; break;
            case pb::LIP: offset = body.GetFacePartsOffset(AvatarDef::CustomFacePartsType::LIP)[1]; break;
            case pb::FACELINE: scale = body.HeadScale(); break;
            default: break;
        }
        // Items for which no wire entry comes back are left out of the list.
        if (auto wire = CoordUtils::GetEquipItem(item->ItemId(), category, scale, offset, distance, onHair, brightness, tint))
            list.push_back(std::move(*wire));
    }
    return list;
}

// Skin is not put on through AttachItem, so it is added separately from the worn items. An avatar
// of mine supplies it from its own data; for others it is looked up in the post info, and no skin
// entry is added if none is found there.
std::vector<pb::EquippedItem> Model::GetFashionItemsFromAvatar(std::int64_t avatarId) const {
    const auto data = avatar->GetAvatar(avatarId);
    const Tamsine::Avatar* body = data ? data->Avatar() : nullptr;
    if (!body) return {};
    std::vector<pb::EquippedItem> list = ToEquippedItemList(*body);
    std::string skin;
    bool withSkin = data->IsMyAvatar;
    if (data->IsMyAvatar) {
        skin = data->SkinItemId();
    } else if (mixInfo && mixInfo->info) {
        for (const auto& source : mixInfo->info->postThumbAvatarInfos) {
            if (source.avatarId != avatarId) continue;
            for (const ClientEquippedItem& item : source.fashionItems)
                if (item.Category == pb::SKIN) {
                    skin = item.Id;
                    withSkin = true;
                    break;
                }
            // Only the first source with this avatar id is used, whether or not it contained a
            // skin.
            break;
        }
    }
    if (withSkin) {
        pb::EquippedItem entry;
        entry.set_id(skin);
        entry.set_category(pb::SKIN);
        list.push_back(std::move(entry));
    }
    return list;
}

// The model takes ownership and the previous room is destroyed, so references to its items end
// here. Null is allowed: the methods here that read the room test it first. The layering lists are
// not rebuilt by this call.
void Model::SetRoom(std::unique_ptr<Tamsine::Room> newRoom) { room = std::move(newRoom); }

}  // namespace Tamsine::Coord
