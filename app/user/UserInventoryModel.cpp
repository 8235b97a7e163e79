#include "app/user/UserInventoryModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/utility/time/TimeUtility.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/net/UserItemServiceRpcClient.h"

namespace Tamsine {
namespace {

std::uint64_t Load64(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
std::uint64_t Load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The hash of an item id, for the index. Ids are short, so eight bytes at a time (the last word
// overlapping the one before), a multiply per word, and a closing mix so that the low bits, which
// pick the bucket, depend on every byte.
[[gnu::always_inline]] inline std::uint64_t HashId(const std::string& id) {
    constexpr std::uint64_t Odd = 0x9E3779B97F4A7C15ULL;
    const char* bytes = id.data();
    const std::size_t size = id.size();
    std::uint64_t hash = (size + 1) * Odd;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * Odd;
        hash ^= hash >> 32;
    };
    if (size >= 8) {
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8) mix(Load64(bytes + at));
        if (at < size) mix(Load64(bytes + size - 8));
    } else if (size >= 4) {
        mix(Load32(bytes) | Load32(bytes + size - 4) << 32);
    } else if (size > 0) {
        mix(static_cast<unsigned char>(bytes[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[size / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[size - 1])) << 16);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ULL;
    hash ^= hash >> 33;
    return hash;
}

}  // namespace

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

[[gnu::always_inline]] inline UserInventoryModel::Slot* UserInventoryModel::Find(const std::string& id) {
    return buckets_.empty() ? nullptr : Find(id, HashId(id));
}

[[gnu::always_inline]] inline UserInventoryModel::Slot* UserInventoryModel::Find(const std::string& id,
                                                                           std::uint64_t hash) {
    // Never full, so the walk ends at an empty bucket.
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Bucket& bucket = buckets_[at];
        if (!bucket.Entry) return nullptr;
        if (bucket.Hash == hash && bucket.Entry->Id == id) return bucket.Entry;
    }
}

void UserInventoryModel::Place(std::uint64_t hash, Slot* slot) {
    const std::size_t mask = buckets_.size() - 1;
    std::size_t at = hash & mask;
    while (buckets_[at].Entry) at = (at + 1) & mask;
    buckets_[at] = {hash, slot};
}

UserInventoryModel::Slot& UserInventoryModel::Set(const std::string& id, std::shared_ptr<UserItemData> entry) {
    const std::uint64_t hash = HashId(id);
    if (!buckets_.empty()) {
        if (Slot* found = Find(id, hash)) {
            found->Data = std::move(entry);
            return *found;
        }
    }
    if ((slots_.size() + 1) * 2 > buckets_.size()) {
        std::vector<Bucket> previous(std::max<std::size_t>(16, buckets_.size() * 2));
        previous.swap(buckets_);
        for (const Bucket& bucket : previous)
            if (bucket.Entry) Place(bucket.Hash, bucket.Entry);
    }
    Slot& slot = slots_.emplace_back();
    slot.Id = id;
    slot.Data = std::move(entry);
    Place(hash, &slot);
    return slot;
}

void UserInventoryModel::Clear() {
    // The index forgets the slots before they go.
    std::fill(buckets_.begin(), buckets_.end(), Bucket{});
    std::deque<Slot> gone;
    gone.swap(slots_);
}

void UserInventoryModel::UpdateUseTime(const std::string& id, std::int64_t lastUseTime) {
    if (auto entry = GetOrDefault(id)) entry->LastUseTime = lastUseTime;
}

std::vector<std::shared_ptr<UserItemData>> UserInventoryModel::AllItems() const {
    std::vector<std::shared_ptr<UserItemData>> owned;
    for (const Slot& slot : slots_)
        if (slot.Data->Count.Value() >= 0) owned.push_back(slot.Data);
    return owned;
}

std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> UserInventoryModel::AllItemEntries() const {
    std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> owned;
    for (const Slot& slot : slots_)
        if (slot.Data->Count.Value() >= 0) owned.emplace_back(slot.Id, slot.Data);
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
