#include "app/user/UserInventoryModel.h"

#include <algorithm>

#include "app/utility/TimeUtility.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine {
namespace {

std::shared_ptr<UserItemData> EmptyRecordOfInventory(UserItemData::MasterData master = nullptr) {
    return std::make_shared<UserItemData>(std::move(master), 0, 0, 0, false);
}

}  // namespace

UserInventoryModel::UserInventoryModel(ClientGetter getClient, MasterLookup lookupMaster, NewItemRecorder recordNewItem)
    : getClient_(std::move(getClient)),
      lookupMaster_(std::move(lookupMaster)),
      recordNewItem_(std::move(recordNewItem)) {}

std::shared_ptr<UserItemData> UserInventoryModel::Upsert(const pb::ItemIdAndAmount& item) {
    return Upsert(item.item_id(), item.amount());
}

std::shared_ptr<UserItemData> UserInventoryModel::Upsert(const std::string& id, int count) {
    return Apply(UpsertItemData{id, count, 0});
}

std::vector<std::shared_ptr<UserItemData>> UserInventoryModel::Upsert(const std::vector<UpsertItemData>& data) {
    std::vector<std::shared_ptr<UserItemData>> records;
    records.reserve(data.size());
    for (const auto& change : data) records.push_back(Apply(change));
    return records;
}

UserItemDataGroup UserInventoryModel::Upsert(const std::vector<std::string>& idList, int count) {
    std::vector<std::shared_ptr<UserItemData>> records;
    records.reserve(idList.size());
    for (const auto& id : idList) records.push_back(Upsert(id, count));
    return UserItemDataGroup(std::move(records));
}

std::shared_ptr<UserItemData> UserInventoryModel::Apply(const UpsertItemData& change) {
    if (change.Id.empty()) return EmptyRecordOfInventory();
    auto master = LookUp(change.Id);
    if (!master) return EmptyRecordOfInventory();
    const auto category = master->Category();
    if (category == pb::COIN || category == pb::TICKET)
        return std::make_shared<UserItemData>(master, change.Count, TimeUtility::GetCurrentUnixTimestampMillis(), 0,
                                              false);
    const bool isNew = PossessCount(change.Id) < 0 && change.Count > 0;
    auto entry = GetOrDefault(change.Id);
    const int current = entry->Count.Value();
    // Saturates instead of overflowing: a count never wraps to a negative "not owned".
    const auto sum = static_cast<std::int64_t>(current) + change.Count;
    const int stored = current < 0 ? std::max(0, change.Count)
                                   : static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    entry->Count.SetValue(stored);
    auto record = std::make_shared<UserItemData>(
        entry->Master, change.Count, current < 0 ? TimeUtility::GetCurrentUnixTimestampMillis() : entry->AcquisitionTime,
        change.LastUseTime, isNew);
    if (isNew && recordNewItem_) recordNewItem_(change.Id);
    return record;
}

void UserInventoryModel::UpdateUseTime(const std::string& id, std::int64_t lastUseTime) {
    if (auto entry = GetOrDefault(id)) entry->LastUseTime = lastUseTime;
}

std::vector<std::shared_ptr<UserItemData>> UserInventoryModel::AllItems() const {
    std::vector<std::shared_ptr<UserItemData>> owned;
    for (const auto& [id, entry] : items_)
        if (entry->Count.Value() >= 0) owned.push_back(entry);
    return owned;
}

std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> UserInventoryModel::AllItemEntries() const {
    std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> owned;
    for (const auto& [id, entry] : items_)
        if (entry->Count.Value() >= 0) owned.emplace_back(id, entry);
    return owned;
}

std::shared_ptr<UserItemData> UserInventoryModel::GetOrDefault(const std::string& itemId) {
    if (itemId.empty()) return nullptr;
    if (auto* found = items_.Find(itemId)) return *found;
    auto placeholder = std::make_shared<UserItemData>(LookUp(itemId), -1, UserItemData::UnknownAcquisitionTime, 0, false);
    items_.Set(itemId, placeholder);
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
        items_.Set(item.id(), std::make_shared<UserItemData>(LookUp(item.id()), item.count(), item.acquisition_time(),
                                                             item.use_time(), false));
}

}  // namespace Tamsine
