// The item undo history of the outfit model: undoing and redoing one step on the current avatar
// of mine and in the room.

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/Model.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"

namespace Tamsine::Coord {
namespace {

// Takes one step from the history and replays it on the current own avatar, the room and the
// rental bookkeeping. ApplyHistory clears the selection frames, walks the entries of the step and
// sets the frames again; worn items and room items go to their own coroutine, skins are switched
// in place. An entry ends up on when its isAttach differs from isPrev. Loading an item suspends,
// so the shared alive flag is read again after each wait before the model is touched.
bool Holds(const std::vector<CoordHistoryData>& entries, const std::string& itemId) {
    for (const CoordHistoryData& entry : entries)
        if (entry.itemId == itemId) return true;
    return false;
}

}  // namespace

Engine::Task<std::optional<std::vector<CoordHistoryData>>> Model::ApplyHistory(bool isPrev) {
    const std::shared_ptr<bool> living = alive;
    const std::optional<CoordHistory> step = isPrev ? historyModel->Prev() : historyModel->Next();
    // A listener of the history status may have ended the model.
    if (!step || !*living) co_return std::nullopt;
    // Frames of the old outfit have to go before the items change, since afterwards the equipped
    // list no longer names what was taken off.
    UpdateSelectStatus(false);
    const std::int64_t currentId = CurrentMyAvatarId();
    // The owner recorded on the way back in is the avatar that is current now.
    for (const CoordHistoryData& entry : step->RentalHistoryList()) {
        // Undoing a put-on or redoing a take-off gives the rental copy back.
        if (isPrev == entry.isAttach)
            useRentalShopItemIdAndAvatarIdDict.erase(entry.itemId);
        else
            useRentalShopItemIdAndAvatarIdDict[entry.itemId] = currentId;
    }
    // Both lists are taken up front: the loop uses them to spot copy switches, and one of them is
    // the return value.
    const std::vector<CoordHistoryData> attached = step->AttachHistoryList();
    const std::vector<CoordHistoryData> detached = step->DetachHistoryList();
    for (const CoordHistoryData& entry : step->HistoryList()) {
        const Master::IItemMaster::ItemData row = MasterOf(entry.itemId);
        if (!row) continue;
        const pb::ItemCategory category = row->Category();
        // An id in both lists only switched between its owned and rental copy: it stays on.
        const bool switchedCopy = Holds(entry.isAttach ? detached : attached, entry.itemId);
        if (ItemTypeExtension::IsRoomType(category)) {
            if (!entry.isRental) SetSelectOption(entry.itemId, entry.isAttach != isPrev);
            if (!switchedCopy) co_await ApplyRoomItemHistory(row, isPrev, !entry.isAttach);
        } else if (category == pb::SKIN) {
            // Only the skin that ends up on is applied; it replaces the other, so there is nothing
            // to take off.
            if (entry.isAttach != isPrev) avatar->SetCurrentMyAvatarSkin(entry.itemId);
            if (!entry.isRental) SetSelectOption(entry.itemId, entry.isAttach != isPrev);
        } else if (!switchedCopy) {
            co_await ApplyItemHistory(row, isPrev, !entry.isAttach);
        }
        if (!*living) co_return std::nullopt;
    }
    UpdateSelectStatus(true);
    // Returns the items the step put on: undoing gives back what had been detached, redoing what
    // had been attached.
    co_return isPrev ? detached : attached;
}

// The caller passes the entry's isAttach negated, so equal flags mean put on. Undoing a take-off
// arrives as true and true and attaches; undoing a put-on arrives as true and false and detaches.
Engine::Task<bool> Model::ApplyItemHistory(Master::IItemMaster::ItemData row, bool isPrev, bool isAttach) {
    if (!row) co_return true;
    const std::string itemId = row->ItemId();
    const pb::ItemCategory category = row->Category();
    const std::shared_ptr<bool> living = alive;
    if (isPrev == isAttach) {
        std::unique_ptr<AvatarItem> loaded = co_await AvatarCreator::CreateItemAsync(itemId, true, true);
        // The current avatar is looked up after the load, because it may have changed or the model
        // may have ended meanwhile.
        const auto current = *living ? avatar->CurrentMyAvatarData() : nullptr;
        Tamsine::Avatar* body = current ? current->Avatar() : nullptr;
        if (!loaded || !body) {
            // An item that found no body is still owned here and has to be destroyed explicitly.
            if (loaded) loaded->DestroyItem();
            co_return true;
        }
        body->AttachItem(std::move(loaded));
        if (ItemTypeExtension::IsAccessoryType(category)) current->AccessoryList[category].push_back(itemId);
        co_return true;
    }
    const auto current = avatar->CurrentMyAvatarData();
    Tamsine::Avatar* body = current ? current->Avatar() : nullptr;
    // An item that is not worn is left alone, which also keeps the accessory list untouched.
    if (!body || !avatar->GetCurrentMyAvatarEquippedItem(itemId)) co_return true;
    body->DetachItem(itemId);
    if (ItemTypeExtension::IsAccessoryType(category)) {
        auto& list = current->AccessoryList[category];
        if (const auto found = std::find(list.begin(), list.end(), itemId); found != list.end()) list.erase(found);
    }
    co_return true;
}

// Uses the same flag convention as ApplyItemHistory, with equal flags placing the item.
Engine::Task<void> Model::ApplyRoomItemHistory(Master::IItemMaster::ItemData row, bool isPrev, bool isAttach) {
    if (!row || !room) co_return;
    const std::string itemId = row->ItemId();
    const pb::ItemCategory category = row->Category();
    const bool layer = category == pb::TOP || category == pb::BOTTOM;
    if (isPrev == isAttach) {
        const std::shared_ptr<bool> living = alive;
        RoomItemObject* object = co_await RoomCreator::CreateRoomItemAsync(room->Root(), itemId, true);
        if (!*living || !room) co_return;
        room->Add(itemId, category, object);
        // A returning top or bottom goes to the end of its layering list, whatever place it had
        // before.
        if (layer) layeringList[category].push_back(itemId);
        co_return;
    }
    room->Remove(itemId);
    if (layer) {
        auto& list = layeringList[category];
        if (const auto found = std::find(list.begin(), list.end(), itemId); found != list.end()) list.erase(found);
    }
}

}  // namespace Tamsine::Coord
