// The item lists of the outfit model: owned, rental-shop and initial-trial list items, the
// display list of a category, scroll positions, tab badges, new marks, selection frames and the
// counts the model answers as an avatar inventory.

#include <algorithm>
#include <cstdint>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/Model.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/room/Room.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/time/TimeUtility.h"

namespace Tamsine::Coord {
namespace {

// The categories of a theme tab start at the top of their list; every other grid at 1.
bool IsThemeScrollCategory(pb::ItemCategory category) {
    return category == pb::THEME_AVATAR || category == pb::THEME_SCENE || category == pb::THEME_ALL;
}

// Copies the repeated field into a plain vector, the form the list item takes.
std::vector<pb::ItemMaster::ThemeInfo> ThemeInfosOf(const Proto::IItemMasterData& master) {
    return {master.ThemeInfos().begin(), master.ThemeInfos().end()};
}

// The sort is stable, so entries that share an id keep the order in which they were added.
void SortByItemId(std::vector<Model::ItemDataPtr>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Model::ItemDataPtr& a, const Model::ItemDataPtr& b) { return a->ItemId() < b->ItemId(); });
}

}  // namespace

// Answers null when there is no item master at all, so callers need just one check for an id they
// cannot resolve.
Master::IItemMaster::ItemData Model::MasterOf(std::string_view itemId) const {
    return itemMaster ? itemMaster->GetOrDefault(itemId) : nullptr;
}

// Turns an inventory record into a grid entry. A missing record or master row gives null, which
// the builders use to drop the entry.
Model::ItemDataPtr Model::CreateItemData(const std::shared_ptr<UserItemData>& item, bool isRental, bool isNewGet,
                                         bool hasRentaled) {
    if (!item || !item->Master) return nullptr;
    const Proto::IItemMasterData& master = *item->Master;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> wish;
    // An item the wish model does not know yet is registered there as not wished, so the entry
    // holds a property that belongs to the wish model.
    if (userWishModel && !userWishModel->TryGetWishInfo(master.ItemId(), wish))
        wish = userWishModel->AddWishInfoReturnReactiveProperty(master.ItemId(), false);
    // Reached without a wish when there is no wish model; the entry then carries a property of its
    // own that starts as false.
    if (!wish) wish = Engine::Rx::ReactiveProperty<bool>(false);
    // A rental entry does not get the new mark, even if its id was newly acquired.
    const bool isNew = isNewGet && !isRental;
    ItemShow flags = ItemShow::Bg;
    // The grid shows no count on initial items and room items.
    if (!master.IsInitItem() && !ItemTypeExtension::IsRoomType(master.Category())) flags = flags | ItemShow::Count;
    if (isNew) flags = flags | ItemShow::NewBadge;
    return std::make_shared<UI::CoordListItemData>(master.ItemId(), ThemeInfosOf(master), master.Category(),
                                                   master.Rarity(), item->Count, master.StartedTime(),
                                                   item->AcquisitionTime, item->LastUseTime, *wish, flags, isRental,
                                                   hasRentaled);
}

// A rental item has no inventory record, so one is made up with a count of 1 and the current time.
Model::ItemDataPtr Model::CreateRentalItemData(const Master::IItemMaster::ItemData& master, bool hasRentaled) {
    if (!master) return nullptr;
    auto record = std::make_shared<UserItemData>(master, 1, TimeUtility::GetCurrentUnixTimestampMillis(), 0, false);
    return CreateItemData(record, true, false, hasRentaled);
}

// Made up like a rental record, but the entry is flagged as not rental and as already rented.
Model::ItemDataPtr Model::CreateInitItemData(const Master::IItemMaster::ItemData& master) {
    if (!master) return nullptr;
    auto record = std::make_shared<UserItemData>(master, 1, TimeUtility::GetCurrentUnixTimestampMillis(), 0, false);
    return CreateItemData(record, false, false, true);
}

bool Model::IsOwnedLeftOut(const Proto::IItemMasterData& master) const {
    // The initial trial lists owned initial items only where the tutorial asks for a choice.
    return initShopData && master.IsInitItem() && !ItemTypeExtension::IsTutorialRequired(master.Category());
}

// Adds the inventory to allItems without clearing it first, and sets the New badge of the
// categories on the way.
void Model::BuildItemLists() {
    for (const std::shared_ptr<UserItemData>& item : inventoryModel.AllItems()) {
        // Only negative counts are dropped; an item with a count of 0 still gets an entry.
        if (!item || !item->Master || item->Count.Value() < 0) continue;
        if (IsOwnedLeftOut(*item->Master)) continue;
        const std::string& id = item->Master->ItemId();
        const bool isNewGet = newGetItemIds.contains(id);
        // try_emplace keeps a badge that is already there, so flags add up across items. It also
        // registers the category when none of its items is new, with the value None.
        BadgeType& badge = categoryBadgeStatuses.try_emplace(item->Master->Category(), BadgeType::None).first->second;
        if (isNewGet) badge = badge | BadgeType::New;
        if (ItemDataPtr data = CreateItemData(item, false, isNewGet, false)) allItems.push_back(std::move(data));
    }
    SortByItemId(allItems);
}

// Fills rentalShopItems and adds the Rental badge to the categories that still offer something. If
// a category has two shop items and one is already rented, the other still raises the badge; if
// both are rented, neither does.
void Model::BuildRentalItems() {
    for (const auto& [itemId, rented] : rentalShopItem) {
        // A shop id without a master row is a defect of the shop data: no entry, no badge.
        const Master::IItemMaster::ItemData master = MasterOf(itemId);
        if (!master) continue;
        BadgeType& badge = categoryBadgeStatuses.try_emplace(master->Category(), BadgeType::None).first->second;
        if (!rented) badge = badge | BadgeType::Rental;
        if (ItemDataPtr data = CreateRentalItemData(master, rented)) rentalShopItems.push_back(std::move(data));
    }
    SortByItemId(rentalShopItems);
}

// Has to run after BuildItemLists: the check for owned ids reads allItems, and the sort by id
// there would undo the theme order made here.
void Model::AppendInitShopItems() {
    if (!initShopData) return;
    std::vector<std::shared_ptr<const Proto::IItemMasterData>> rows;
    for (const auto* list : {&initShopData->avatarDataList, &initShopData->roomDataList})
        for (const auto& row : *list)
            if (row && !FindOwnedItem(row->ItemId())) rows.push_back(row);
    // Rows are ordered by their first theme id, then by the order within that theme: ("a", 2)
    // comes before ("b", 1). A row without themes gets an empty id and so sorts ahead of the
    // themed ones.
    const auto themeOf = [](const Proto::IItemMasterData& row) {
        return row.ThemeInfos().empty() ? std::pair<std::string, std::int32_t>{"", 0}
                                        : std::pair<std::string, std::int32_t>{row.ThemeInfos().Get(0).theme_id(),
                                                                               row.ThemeInfos().Get(0).theme_order()};
    };
    // Rows with equal keys keep the shop's order, avatar rows before room rows.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return themeOf(*a) < themeOf(*b); });
    for (const auto& row : rows)
        if (ItemDataPtr data = CreateInitItemData(row)) allItems.push_back(std::move(data));
}

// Rebuilds displayItems, the list GetData indexes into, so an index obtained before this call may
// name another item afterwards.
void Model::ChangeCategory(pb::ItemCategory itemCategory, const Tamsine::Filter::IFilter& filter) {
    currentCategory = itemCategory;
    // THEME_ALL has no entries of its own here and shows those of THEME_AVATAR.
    const pb::ItemCategory listed = itemCategory == pb::THEME_ALL ? pb::THEME_AVATAR : itemCategory;
    // ITEM_CATEGORY_NONE stands for no restriction and takes the whole of allItems.
    Tamsine::Filter::IFilter::Items source;
    for (const ItemDataPtr& item : allItems)
        if (itemCategory == pb::ITEM_CATEGORY_NONE || item->Category() == listed) source.push_back(item);
    const Tamsine::Filter::IFilter::Items filtered = filter.ExecuteFilter(source);
    // The new ids come from all items, not just the filtered ones; the sort only gets them as a
    // lookup list.
    std::vector<std::string> newIds;
    for (const ItemDataPtr& item : allItems)
        if (item->HasOptions(ItemShow::NewBadge)) newIds.push_back(item->ItemId());
    // Ids that the category wants in front. When there are none, the sort gets a null pointer
    // instead of an empty list.
    std::vector<std::string> firstIds;
    for (std::string_view id : Define::FilterFirstIds(listed)) firstIds.emplace_back(id);
    displayItems = filter.ExecuteSort(filtered, &newIds, firstIds.empty() ? nullptr : &firstIds);
}

// An index outside the displayed list gives null, so a caller with an outdated index has to check
// the result.
Model::ItemDataPtr Model::GetData(std::int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return displayItems[static_cast<std::size_t>(index)];
}

// Counts in allItems, without the current filter and without the rental shop's entries.
std::int32_t Model::GetCountByCategory(pb::ItemCategory category) const {
    return static_cast<std::int32_t>(
        std::count_if(allItems.begin(), allItems.end(), [category](const auto& item) { return item->Category() == category; }));
}

void Model::SetScrollPos(pb::ItemCategory category, float pos) {
    const auto stored = scrollPosList.find(category);
    if (stored != scrollPosList.end()) {
        stored->second = pos;
        return;
    }
    scrollPosList[category] = IsThemeScrollCategory(category) ? 0.0f : 1.0f;
}

// A category without a stored position answers with its starting position, 0 for themes and 1 for
// the rest, and nothing is stored by asking.
float Model::GetScrollPos(pb::ItemCategory category) const {
    const auto stored = scrollPosList.find(category);
    if (stored != scrollPosList.end()) return stored->second;
    return IsThemeScrollCategory(category) ? 0.0f : 1.0f;
}

// The list includes categories whose badge is None, since the builders register a category before
// they know its flags.
std::vector<std::pair<pb::ItemCategory, Model::BadgeType>> Model::GetCategoryBadgeStatuses() const {
    return {categoryBadgeStatuses.begin(), categoryBadgeStatuses.end()};
}

// Changes the set in memory only. The entries already built keep their NewBadge option, and the
// cache on the device follows with UpdateNewGetItem.
void Model::RemoveNewGetItem(const std::vector<std::string>& itemIds) {
    for (const std::string& id : itemIds) newGetItemIds.erase(id);
}

void Model::UpdateNewGetItem() {
    // In a rental shop the cached ids stay as they are.
    if (!rentalShopId.empty()) return;
    const std::vector<std::string> ids(newGetItemIds.begin(), newGetItemIds.end());
    localDbAccessor.NewGetItemIdCache().Update(ids);
}

// Works on allItems alone; frames of rentalShopItems are not touched here.
void Model::SetSelectOption(std::string_view itemId, bool isSelect) {
    // An owned entry whose rental copy the current avatar wears shows no frame.
    const bool select = isSelect && !IsRentalCopyOfCurrent(itemId);
    // The loop does not stop at the first match, so every entry with this id gets the same state.
    for (const ItemDataPtr& item : allItems) {
        if (item->ItemId() != itemId) continue;
        if (select)
            item->AddOptions(ItemShow::SelectFrame);
        else
            item->RemoveOptions(ItemShow::SelectFrame);
    }
}

// Sets or clears the frames of what the current own avatar wears. ApplyHistory calls it with false
// before it changes the outfit and with true afterwards. Room items are not covered.
void Model::UpdateSelectStatus(bool status) {
    for (const auto& [id, category] : avatar->GetCurrentMyAvatarEquippedItemList()) SetSelectOption(id, status);
    // The skin id lives in the avatar data, apart from the equipped items, and so needs its own
    // call.
    if (const auto& current = avatar->CurrentMyAvatarData()) SetSelectOption(current->SkinItemId(), status);
}

// Works out every frame in allItems from scratch, whereas SetSelectOption adjusts a single id.
void Model::ResetSelectOption() {
    const auto& current = avatar->CurrentMyAvatarData();
    for (const ItemDataPtr& item : allItems) {
        const std::string& id = item->ItemId();
        // An item counts as selected when the avatar wears it, when it is the avatar's skin, or
        // when it stands in the room.
        bool selected = avatar->IsCurrentMyAvatarEquipped(id) ||
                        (item->Category() == pb::SKIN && current && current->SkinItemId() == id);
        if (!selected && room)
            for (const RoomItem& placed : room->RoomItems()) selected = selected || placed.ItemId() == id;
        // Comes last so that it overrides all three: while the avatar wears the rental copy, the
        // owned entry shows no frame.
        if (IsRentalCopyOfCurrent(id)) selected = false;
        if (selected)
            item->AddOptions(ItemShow::SelectFrame);
        else
            item->RemoveOptions(ItemShow::SelectFrame);
    }
}

// Collects the ids that carry a selection frame, owned entries first and then rental ones. An id
// framed in both lists appears twice.
std::vector<std::string> Model::GetCategoryItems(const std::vector<pb::ItemCategory>& categories) const {
    std::vector<std::string> ids;
    for (const auto* list : {&allItems, &rentalShopItems})
        for (const ItemDataPtr& item : *list)
            if (item->HasOptions(ItemShow::SelectFrame) &&
                std::find(categories.begin(), categories.end(), item->Category()) != categories.end())
                ids.push_back(item->ItemId());
    return ids;
}

// Groups the items of one category by the other shown avatars that wear them. It gathers (avatar,
// item) pairs, sorts all the items together, then makes one group for each distinct id. If avatars
// 3 and 7 wear the same hat, the sorted list holds the hat twice: the first one creates a group
// with the icons of 3 and 7, the second is skipped.
std::vector<UI::CoordListUsingItemGroup::ItemData> Model::GetUsingItemList(pb::ItemCategory category,
                                                                           const Tamsine::Filter::IFilter& filter) {
    std::vector<CoordAvatarModel::AvatarDataPtr> sources = avatar->ShowOtherAvatars();
    // This order decides the order of the icons within a group.
    std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a->AvatarId < b->AvatarId; });
    // (avatar, item) in avatar order, the items as the filter keeps them.
    std::vector<std::pair<CoordAvatarModel::AvatarDataPtr, ItemDataPtr>> pairs;
    for (const auto& source : sources) {
        std::vector<std::string> ids;
        // A skin is not looked up among the attached items but read from the avatar data.
        if (category == pb::SKIN) {
            if (!source->SkinItemId().empty()) ids.push_back(source->SkinItemId());
        } else if (const Tamsine::Avatar* body = source->Avatar()) {
            for (const auto& item : body->AttachItemList())
                if (item->ItemCategory() == category) ids.push_back(item->ItemId());
        }
        Tamsine::Filter::IFilter::Items candidates;
        // An id without an inventory record or master row yields no entry and drops out here.
        for (const std::string& id : ids)
            if (ItemDataPtr data = CreateItemData(inventoryModel.GetOrDefault(id), false, false, false))
                candidates.push_back(std::move(data));
        for (const ItemDataPtr& kept : filter.ExecuteFilter(candidates)) pairs.emplace_back(source, kept);
    }
    Tamsine::Filter::IFilter::Items items;
    for (const auto& pair : pairs) items.push_back(pair.second);
    std::vector<UI::CoordListUsingItemGroup::ItemData> groups;
    // No new ids and no preferred ids are passed, so just the filter's own sort order applies.
    for (const ItemDataPtr& sorted : filter.ExecuteSort(items, nullptr, nullptr)) {
        const std::string& id = sorted->ItemId();
        // An item several avatars wear is one group, its icons in avatar order.
        if (std::any_of(groups.begin(), groups.end(), [&id](const auto& group) { return group.ItemId() == id; }))
            continue;
        const Master::IItemMaster::ItemData master = MasterOf(id);
        const auto record = inventoryModel.GetOrDefault(id);
        // The count is -1 when the inventory has no record for the id, which keeps that case apart
        // from a real count of 0.
        UI::CoordListUsingItemGroup::ItemData group(id, master && master->IsInitItem(), sorted->Rarity(),
                                                    record ? record->Count.Value() : -1);
        // Goes through the pairs again because the sorted items no longer tell which avatar each
        // came from.
        for (const auto& [source, item] : pairs) {
            if (item->ItemId() != id) continue;
            const Tamsine::Avatar* body = source->Avatar();
            // The icon shows the whole outfit, not just the grouped item, so everything worn and
            // the skin go into the parameter.
            std::vector<std::string> worn;
            if (body)
                for (const auto& entry : body->AttachItemList()) worn.push_back(entry->ItemId());
            if (!source->SkinItemId().empty()) worn.push_back(source->SkinItemId());
            const ThumbnailCreator::CreateParameter parameter(std::move(worn), body ? body->GetFaceParam() : FaceParam(),
                                                              ClientAvatarPosition());
            group.AddThumbnailTexture(source->AvatarId, avatarThumbFactory->GetAvatarTexture(source->AvatarId, parameter));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Shared by the answers of all three post requests; a null list is accepted and changes nothing.
void Model::UpdateItemUseTime(const google::protobuf::RepeatedPtrField<pb::ItemUseTime>* useTimes) {
    if (!useTimes) return;
    for (const pb::ItemUseTime& useTime : *useTimes) inventoryModel.UpdateUseTime(useTime.item_id(), useTime.use_time());
}

// Searches allItems, which also holds the entries that AppendInitShopItems added, so a hit is not
// proof that the inventory has the item.
Model::ItemDataPtr Model::FindOwnedItem(std::string_view itemId) const {
    for (const ItemDataPtr& item : allItems)
        if (item->ItemId() == itemId) return item;
    return nullptr;
}

Model::ItemDataPtr Model::FindRentalItem(std::string_view itemId) const {
    for (const ItemDataPtr& item : rentalShopItems)
        if (item->ItemId() == itemId) return item;
    return nullptr;
}

// Reads the count from the list entry, so an id without an entry in allItems counts as 0 even if
// it was left out of the list on purpose.
std::int32_t Model::GetInventoryItemCount(std::string_view itemId) const {
    const ItemDataPtr item = FindOwnedItem(itemId);
    return item ? item->Count().Value() : 0;
}

// With two own avatars wearing an item, one of them in the rental copy, the answer is 1.
std::int32_t Model::GetAvatarEquippedCount(std::string_view itemId) const {
    std::int32_t count = avatar ? avatar->GetMyAvatarEquippedCount(itemId) : 0;
    // The rental copy in use is not one of the owned ones.
    if (useRentalShopItemIdAndAvatarIdDict.contains(std::string(itemId))) --count;
    // Keeps the result at 0 when a rental copy is registered but no own avatar counts as wearing
    // the item.
    return std::max(0, count);
}

// An id without a master row is not an initial item.
bool Model::IsInitItem(std::string_view itemId) const {
    const Master::IItemMaster::ItemData master = MasterOf(itemId);
    return master && master->IsInitItem();
}

}  // namespace Tamsine::Coord
