#include "app/user/UserInventoryModel.h"

#include <algorithm>

#include "app/utility/TimeUtility.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine {

UserInventoryModel::UserInventoryModel(ClientGetter getClient, MasterLookup lookupMaster, NewItemRecorder recordNewItem)
    : getClient_(std::move(getClient)),
      lookupMaster_(std::move(lookupMaster)),
      recordNewItem_(std::move(recordNewItem)) {}

UserItemChange UserInventoryModel::Upsert(const pb::ItemIdAndAmount& item) {
    return Apply(item.item_id(), item.amount(), 0);
}

UserItemChange UserInventoryModel::Upsert(const std::string& id, int count) { return Apply(id, count, 0); }

std::vector<UserItemChange> UserInventoryModel::Upsert(const std::vector<UpsertItemData>& data) {
    std::vector<UserItemChange> records;
    records.reserve(data.size());
    for (const auto& change : data) records.push_back(Apply(change.Id, change.Count, change.LastUseTime));
    return records;
}

UserItemDataGroup UserInventoryModel::Upsert(const std::vector<std::string>& idList, int count) {
    std::vector<UserItemChange> records;
    records.reserve(idList.size());
    for (const auto& id : idList) records.push_back(Apply(id, count, 0));
    return UserItemDataGroup(std::move(records));
}

UserItemChange UserInventoryModel::Apply(const std::string& id, int count, std::int64_t lastUseTime) {
    // Every path returns this one record, so it is built in place in the caller's.
    UserItemChange record;
    if (id.empty()) return record;
    // One look-up of the entry. An entry keeps the master row it was made with, so the master is
    // asked only for an id without an entry or an entry made before the master knew the id.
    Slot* slot = Find(id);
    UserItemData::MasterData looked;
    pb::ItemCategory category;
    if (slot && slot->Data->Master) {
        if (slot->CategoryRow != slot->Data->Master) {
            slot->CategoryRow = slot->Data->Master;
            slot->Category = slot->CategoryRow->Category();
        }
        category = slot->Category;
    } else {
        looked = LookUp(id);
        if (!looked) return record;
        category = looked->Category();
    }
    if (category == pb::COIN || category == pb::TICKET) {
        record.Master = looked ? std::move(looked) : slot->Data->Master;
        record.Count = count;
        record.AcquisitionTime = TimeUtility::GetCurrentUnixTimestampMillis();
        return record;
    }
    if (!slot)
        slot = &Set(id, std::make_shared<UserItemData>(std::move(looked), -1, UserItemData::UnknownAcquisitionTime, 0,
                                                       false));
    UserItemData& entry = *slot->Data;
    const int current = entry.Count.Value();
    const bool isNew = current < 0 && count > 0;
    // Saturates instead of overflowing: a count never wraps to a negative "not owned".
    const auto sum = static_cast<std::int64_t>(current) + count;
    const int stored = current < 0 ? std::max(0, count)
                                   : static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    // Taken before the count changes: an observer of the count may replace or drop the entry.
    record.Master = entry.Master;
    record.Count = count;
    record.AcquisitionTime = current < 0 ? TimeUtility::GetCurrentUnixTimestampMillis() : entry.AcquisitionTime;
    record.LastUseTime = lastUseTime;
    record.IsNew = isNew;
    entry.Count.SetValue(stored);
    if (isNew && recordNewItem_) recordNewItem_(id);
    return record;
}

UserInventoryModel::Slot* UserInventoryModel::Find(const std::string& id) {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second;
}

UserInventoryModel::Slot& UserInventoryModel::Set(const std::string& id, std::shared_ptr<UserItemData> entry) {
    auto [at, added] = items_.try_emplace(id);
    at->second.Data = std::move(entry);
    if (added) order_.push_back(&*at);
    return at->second;
}

void UserInventoryModel::UpdateUseTime(const std::string& id, std::int64_t lastUseTime) {
    if (auto entry = GetOrDefault(id)) entry->LastUseTime = lastUseTime;
}

std::vector<std::shared_ptr<UserItemData>> UserInventoryModel::AllItems() const {
    std::vector<std::shared_ptr<UserItemData>> owned;
    for (const auto* item : order_)
        if (item->second.Data->Count.Value() >= 0) owned.push_back(item->second.Data);
    return owned;
}

std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> UserInventoryModel::AllItemEntries() const {
    std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> owned;
    for (const auto* item : order_)
        if (item->second.Data->Count.Value() >= 0) owned.emplace_back(item->first, item->second.Data);
    return owned;
}

std::shared_ptr<UserItemData> UserInventoryModel::GetOrDefault(const std::string& itemId) {
    if (itemId.empty()) return nullptr;
    if (auto* found = Find(itemId)) return found->Data;
    auto placeholder = std::make_shared<UserItemData>(LookUp(itemId), -1, UserItemData::UnknownAcquisitionTime, 0, false);
    Set(itemId, placeholder);
    return placeholder;
}

int UserInventoryModel::PossessCount(const std::string& itemId) {
    auto entry = GetOrDefault(itemId);
    return entry ? entry->Count.Value() : -1;
}

Engine::Task<void> UserInventoryModel::LoadAsync(Engine::CancellationToken cancellationToken) {
    auto alive = alive_;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return;
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cancellationToken);
    Engine::Task<Brivel::Net::RpcResult<pb::OwnedItemResponse>> loading =
        core->UserItemService().OwnedItemsAsync(google::protobuf::Empty(), args);
    auto result = co_await loading;
    if (result.HasError()) throw *result.Error;
    if (!*alive) co_return;
    UpdateOwnItems(*result.Result);
}

void UserInventoryModel::UpdateOwnItems(const pb::OwnedItemResponse& reply) {
    for (const auto& item : reply.items())
        Set(item.id(), std::make_shared<UserItemData>(LookUp(item.id()), item.count(), item.acquisition_time(),
                                                             item.use_time(), false));
}

}  // namespace Tamsine
