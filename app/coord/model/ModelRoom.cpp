// The room of the outfit model: building it when the editor opens, putting room items in and
// taking them out with their undo steps, the layout templates that place the avatars, and the
// room's music.

#include <algorithm>
#include <numeric>

#include "app/audio/AudioPlayer.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/TemplateSlots.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/Room.h"
#include "app/room/RoomCreator.h"
#include "app/room/RoomItemObject.h"
#include "app/user/AvatarData.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Coord {
namespace {

std::vector<std::string> RoomIdsOf(const std::vector<ClientEquippedItem>& items) {
    std::vector<std::string> ids;
    for (const ClientEquippedItem& item : items) ids.push_back(item.Id);
    return ids;
}

// A layer category can hold several room items at once, up to Define::MaxLayeringNum and tracked
// in layeringList. In the other room categories AttachRoomItem swaps the present item for the new
// one.
bool IsLayer(pb::ItemCategory category) { return ItemTypeExtension::IsLayeringRoomType(category); }

// Takes out the first match and leaves the order of the rest, which AttachRoomItem reads as oldest
// to newest. An id that is not in the list changes nothing.
void Erase(std::vector<std::string>& list, std::string_view id) {
    if (const auto found = std::find(list.begin(), list.end(), id); found != list.end()) list.erase(found);
}

}  // namespace

std::vector<std::string> Model::StartRoomItemsOf(const std::vector<std::string>& ids, std::int64_t avatarId) const {
    // Source rooms are other users' data: ids without a room row are dropped, the list is cut.
    std::vector<std::string> list;
    for (const std::string& id : ids) {
        // Measured on the list kept so far, so ids that were skipped do not use up the limit.
        if (list.size() >= RoomCreator::MaxRoomItemIds) break;
        const Master::IItemMaster::ItemData row = MasterOf(id);
        // The row is tested first because an unknown id has no category to ask for.
        if (!row || !ItemTypeExtension::IsRoomType(row->Category())) continue;
        AddListOnlyOwnItem(list, id, row->Category(), avatarId);
    }
    return list;
}

std::vector<std::string> Model::GetInitSecondAvatarTutorialRoomItemIdList() const {
    if (!secondAvatarTutorialModel) return {};
    return StartRoomItemsOf(secondAvatarTutorialModel->InitRoomParameter().ItemIds, 0);
}

// The first source that applies decides the room: shop data, then the second avatar tutorial, the
// working draft, the source post, and last the stored room. Shop data without a model or picture
// gives an empty list; it does not fall through to the next source.
std::vector<std::string> Model::GetInitRoomItemIdList(std::int64_t avatarId) const {
    if (initShopData) {
        const auto& models = initShopData->modelList;
        if (models.empty() || !models.front().thumbInfo) return {};
        return StartRoomItemsOf(RoomIdsOf(models.front().thumbInfo->roomItems), avatarId);
    }
    if (secondAvatarTutorialModel) return GetInitSecondAvatarTutorialRoomItemIdList();
    if (coordDraftAccessor) {
        const auto draft = ReadRoutedDraft(currentPostIndex);
        // A draft without room data or without an item list is passed over, and the source post or
        // stored room is used instead.
        if (draft && draft->CoordRoomDraftData && draft->CoordRoomDraftData->RoomItemIdList)
            return GetAttachableAndFailedItems(&*draft->CoordRoomDraftData->RoomItemIdList, avatarId).attachable;
    }
    // The source post's room in a mix or mash-up, else the user's stored room.
    const auto& source = mixInfo ? mixInfo : mashupInfo;
    // A mix or mash-up whose picture is null starts with no items; the user's stored room does not
    // stand in for it.
    if (source) return source->info ? StartRoomItemsOf(RoomIdsOf(source->info->roomItems), 0) : std::vector<std::string>{};
    std::vector<std::string> stored;
    for (const pb::EquippedItem& item : userAvatarModel.RoomInfo().EquippedItems()) stored.push_back(item.id());
    return StartRoomItemsOf(stored, 0);
}

// Builds the room from the start ids, fills required categories that are still empty, then
// rebuilds the layer lists and starts the music. Returns null when the build gave nothing or the
// model ended during an await; the model keeps ownership of the returned room.
Engine::Task<Tamsine::Room*> Model::CreateRoomAsync(Engine::Transform* root, Engine::CancellationToken cancellationToken) {
    // The coroutine keeps its own share of the flag, so it can still be read after the model is
    // gone. After each await it has to be tested before any member is touched.
    const std::shared_ptr<bool> living = alive;
    const std::vector<std::string> ids = GetInitRoomItemIdList(CurrentMyAvatarId());
    for (const std::string& id : ids) SetSelectOption(id, true);
    std::unique_ptr<Tamsine::Room> built = co_await RoomCreator::CreateRoomAsync(ids, root, true, cancellationToken);
    // If the model ended meanwhile, the new room is still held by the local pointer and goes with
    // it.
    if (!*living || !built) co_return nullptr;
    room = std::move(built);
    for (const pb::ItemCategory category : ItemTypeExtension::RequiredRoomItemCategories()) {
        if (!room->GetFromCategory(category).empty()) continue;
        const std::optional<std::string> newest = GetNewestItemIdByCategory(category);
        if (!newest) continue;
        // Ignoring the history keeps this filling out of the undo steps: the user did not choose
        // these items.
        co_await AttachRoomItem(*newest, false, true);
        if (!*living || !room) co_return nullptr;
    }
    // The attaches above may have entered layers already, so the lists are emptied before they are
    // initialized from scratch.
    for (auto& [category, list] : layeringList) list.clear();
    InitializeLayeringList();
    // Items that RoomCreator put in did not pass through AttachRoomItem, which is where music
    // otherwise starts.
    for (const RoomItem& item : room->RoomItems())
        if (item.Category() == pb::MUSIC) PlayRoomMusic(item.RoomItemObject());
    co_return room.get();
}

// Makes the object first, then clears its place, adds it, sets the marks and pushes one undo step.
// The id is taken by value because the coroutine still needs it after the await. Returns null for
// an unknown id, an item of another type, a missing room or a failed creation.
Engine::Task<RoomItemObject*> Model::AttachRoomItem(std::string itemId, bool isRentalItem, bool ignoreHistory) {
    const Master::IItemMaster::ItemData row = MasterOf(itemId);
    if (!row || !room || !ItemTypeExtension::IsRoomType(row->Category())) co_return nullptr;
    const pb::ItemCategory category = row->Category();
    const std::shared_ptr<bool> living = alive;
    // Made before anything leaves the room: an item that cannot be made changes nothing.
    RoomItemObject* object = co_await RoomCreator::CreateRoomItemAsync(room->Root(), itemId, true);
    if (!*living || !room || !object) {
        // The object was made but no room has taken it over, so it has to be destroyed here.
        if (object) Engine::Object::Destroy(object->gameObject());
        co_return nullptr;
    }
    // One step holds the attach and the detach of whatever it displaced, so that both are undone
    // together.
    CoordHistory step;
    step.AddAttachHistory(itemId, isRentalItem);
    if (IsLayer(category)) {
        std::vector<std::string>& layers = layeringList[category];
        // New layers go to the back, so the front is the oldest. If the limit were 3 and the list
        // a, b, c, attaching d would take out a and leave b, c, d.
        if (layers.size() >= static_cast<std::size_t>(Define::MaxLayeringNum)) {
            const std::string oldest = layers.front();
            if (room->Remove(oldest)) {
                SetSelectOption(oldest, false);
                step.AddDetachHistory(oldest, useRentalShopItemIdAndAvatarIdDict.contains(oldest));
            }
            // The entry goes even if the room no longer held the item; otherwise the list would
            // grow past its limit.
            layers.erase(layers.begin());
            useRentalShopItemIdAndAvatarIdDict.erase(oldest);
        }
        layers.push_back(itemId);
    } else {
        // The present item and its rental flag are recorded before the detach. DetachRoomItem
        // drops rental entries for layers alone, so the entry of a single item is erased here.
        if (const auto present = room->GetFromCategory(category); !present.empty()) {
            step.AddDetachHistory(present.front(), useRentalShopItemIdAndAvatarIdDict.contains(present.front()));
            useRentalShopItemIdAndAvatarIdDict.erase(present.front());
        }
        DetachRoomItem(category);
    }
    const bool isPlace = ItemTypeExtension::IsPlaceType(category);
    // A place is not kept in the room: its object serves to read the avatar slots and is then
    // destroyed.
    if (!isPlace) room->Add(itemId, category, object);
    // A rental is entered under avatar id 0, as a room item is not worn by an avatar. It does not
    // get the select option that an owned item gets.
    if (isRentalItem)
        useRentalShopItemIdAndAvatarIdDict[itemId] = 0;
    else
        SetSelectOption(itemId, true);
    if (isPlace) {
        PlaceAvatarsOnTemplate(*object);
        // Only its slots were needed; it goes at the end of the frame.
        Engine::Object::Destroy(object->gameObject());
    }
    if (category == pb::MUSIC) PlayRoomMusic(object);
    currentPostType = UI::NewPostType::Room;
    currentEditMode = EditMode::AvatarOrRoom;
    // Last: a listener of the history status may end the model.
    if (!ignoreHistory) historyModel->Push(std::move(step));
    co_return object;
}

// Deals the template's slots to the avatars at random, no slot twice. Sorting the indices by
// random keys gives the shuffle: keys 0.7, 0.2, 0.5 give the order 1, 2, 0, so the first avatar
// takes slot 1, the second slot 2 and the third slot 0. With two slots, the second avatar would
// not be moved.
void Model::PlaceAvatarsOnTemplate(const RoomItemObject& place) {
    const std::vector<TemplateSlot> slots = TemplateSlots::Read(place);
    const auto& avatars = avatar->Avatars();
    std::vector<std::size_t> order(avatars.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<float> keys(avatars.size());
    // Each key is drawn once before the sort. Drawing inside the comparison would give answers
    // that contradict each other, which std::stable_sort does not allow.
    for (float& key : keys) key = Engine::Random::value();
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // With fewer slots than avatars, the avatars that drew no slot stay where they stand.
    for (std::size_t k = 0; k < avatars.size(); ++k) {
        if (order[k] >= slots.size()) continue;
        const TemplateSlot& slot = slots[order[k]];
        avatar->SetAvatarPosition(avatars[k]->AvatarId, slot.position.x, slot.position.y, slot.position.z, slot.angle.x,
                                  slot.angle.y, slot.angle.z, slot.scale);
    }
}

void Model::PlayRoomMusic(const RoomItemObject* object) {
    if (audioPlayer && object && object->SoundAsset()) audioPlayer->PlayBgm(object->SoundAsset());
}

// Empties a whole category and returns the ids it took out. It writes no undo step; a caller that
// wants one records the items itself, as AttachRoomItem does.
std::vector<std::string> Model::DetachRoomItem(pb::ItemCategory category) {
    if (!room) return {};
    const std::vector<std::string> removed = room->Remove(category);
    for (const std::string& id : removed) {
        SetSelectOption(id, false);
        // For a category that is not layered the rental entry stays, and the caller has to deal
        // with it.
        if (!IsLayer(category)) continue;
        Erase(layeringList[category], id);
        useRentalShopItemIdAndAvatarIdDict.erase(id);
    }
    return removed;
}

void Model::DetachRoomItem(std::string_view itemId) {
    const Master::IItemMaster::ItemData row = MasterOf(itemId);
    // Only layers are taken out one by one; a backdrop, music or place stays.
    if (!room || !row || !IsLayer(row->Category()) || !room->Remove(itemId)) return;
    const std::string id(itemId);
    SetSelectOption(id, false);
    Erase(layeringList[row->Category()], id);
    // The erase count tells whether the item was rented, which the undo step needs and which
    // cannot be looked up afterwards.
    const bool wasRental = useRentalShopItemIdAndAvatarIdDict.erase(id) > 0;
    CoordHistory step;
    step.AddDetachHistory(id, wasRental);
    historyModel->Push(std::move(step));
}

// Clears the four categories named here without writing an undo step. The layer lists are emptied
// as a whole, whatever the detaches returned.
void Model::ResetRoomItem() {
    for (const pb::ItemCategory category : {pb::SPACE, pb::TOP, pb::BOTTOM, pb::PLACE}) DetachRoomItem(category);
    for (auto& [category, list] : layeringList) list.clear();
}

std::vector<std::string> Model::GetAttachRoomItemId(pb::ItemCategory category) const {
    return room ? room->GetFromCategory(category) : std::vector<std::string>{};
}

// Gives the room in its wire form, with zero placement values. Places and items without an id are
// left out, as is an item for which GetEquipItem returns nothing.
std::vector<pb::EquippedItem> Model::GetRoomItems() const {
    std::vector<pb::EquippedItem> items;
    if (!room) return items;
    for (const RoomItem& item : room->RoomItems()) {
        if (item.ItemId().empty() || ItemTypeExtension::IsPlaceType(item.Category())) continue;
        if (auto wire = CoordUtils::GetEquipItem(item.ItemId(), item.Category(), 0, 0, 0, false, 0, 0))
            items.push_back(std::move(*wire));
    }
    return items;
}

bool Model::IsEquippedRoom(std::string_view itemId) const {
    if (!room) return false;
    const auto& items = room->RoomItems();
    return std::any_of(items.begin(), items.end(), [itemId](const RoomItem& item) { return item.ItemId() == itemId; });
}

// Lists the layouts that fit the number of avatars shown: with three shown, index 2 picks
// TRIPLE_PLACE. A count outside 1 to 4 throws, since the table has no entry for it.
std::vector<Master::IItemMaster::ItemData> Model::GetTemplate() const {
    static constexpr pb::ItemCategory byCount[] = {pb::PLACE, pb::COUPLE_PLACE, pb::TRIPLE_PLACE, pb::QUAD_PLACE};
    const std::int32_t shown = avatar->AvatarShowCount();
    if (shown < 1 || shown > 4)
        throw Engine::ArgumentOutOfRangeException("AvatarShowCount", "No layout template for " + std::to_string(shown) +
                                                                         " shown avatars.");
    const pb::ItemCategory category = byCount[shown - 1];
    std::vector<Master::IItemMaster::ItemData> rows;
    for (const auto& row : itemMaster->All())
        if (row && row->Category() == category) rows.push_back(row);
    // Sorting by item id gives a fixed order that does not depend on how the item master hands out
    // its rows.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->ItemId() < b->ItemId(); });
    return rows;
}

}  // namespace Tamsine::Coord
