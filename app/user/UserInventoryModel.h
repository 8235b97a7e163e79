#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/user/IClearable.h"
#include "app/user/UserItemData.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/common.pb.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {

class IReadOnlyInventoryModel {
public:
    virtual ~IReadOnlyInventoryModel() = default;
    // The owned entries (count 0 or more) in the order their ids first arrived.
    virtual std::vector<std::shared_ptr<UserItemData>> AllItems() const = 0;
    // Null for an empty id; a placeholder (count -1) is made for an id without an entry.
    virtual std::shared_ptr<UserItemData> GetOrDefault(const std::string& itemId) = 0;
};

class IUserInventoryModel : public IReadOnlyInventoryModel {
public:
    virtual UserItemChange Upsert(const pb::ItemIdAndAmount& item) = 0;
    virtual UserItemChange Upsert(const std::string& id, int count) = 0;
    virtual std::vector<UserItemChange> Upsert(const std::vector<UpsertItemData>& data) = 0;
    virtual void UpdateUseTime(const std::string& id, std::int64_t lastUseTime) = 0;
};

// The owned items, loaded after sign-in and kept current by the features that grant or consume
// them; grants of items not owned before are recorded as new. Main thread.
class UserInventoryModel final : public IUserInventoryModel, public User::IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    // The master row of an id, or null.
    using MasterLookup = std::function<UserItemData::MasterData(const std::string&)>;
    using NewItemRecorder = std::function<void(const std::string&)>;

    explicit UserInventoryModel(ClientGetter getClient, MasterLookup lookupMaster = {},
                                NewItemRecorder recordNewItem = {});
    ~UserInventoryModel() override { *alive_ = false; }
    UserInventoryModel(const UserInventoryModel&) = delete;
    UserInventoryModel& operator=(const UserInventoryModel&) = delete;

    UserItemChange Upsert(const pb::ItemIdAndAmount& item) override;
    UserItemChange Upsert(const std::string& id, int count) override;
    // Applies each change in order; the records in the same order.
    std::vector<UserItemChange> Upsert(const std::vector<UpsertItemData>& data) override;
    UserItemDataGroup Upsert(const std::vector<std::string>& idList, int count);
    void UpdateUseTime(const std::string& id, std::int64_t lastUseTime) override;
    std::vector<std::shared_ptr<UserItemData>> AllItems() const override;
    // The same entries with their ids, for the tools that list them.
    std::vector<std::pair<std::string, std::shared_ptr<UserItemData>>> AllItemEntries() const;
    std::shared_ptr<UserItemData> GetOrDefault(const std::string& itemId) override;
    void Clear() override;

    // The count of GetOrDefault (so a placeholder is made); -1 for an empty id.
    int PossessCount(const std::string& itemId);
    // Every owned item (UserItemService.OwnedItems); a failed call ends the task with its
    // GrpcClientException. Without a client it changes nothing.
    Engine::Task<void> LoadAsync(Engine::CancellationToken cancellationToken = {});
    // Replaces the entries of the listed ids; others stay.
    void UpdateOwnItems(const pb::OwnedItemResponse& reply);

private:
    UserItemChange Apply(const std::string& id, int count, std::int64_t lastUseTime);
    UserItemData::MasterData LookUp(const std::string& id) const { return lookupMaster_ ? lookupMaster_(id) : nullptr; }

    ClientGetter getClient_;
    MasterLookup lookupMaster_;
    NewItemRecorder recordNewItem_;
    struct Slot {
        std::string Id;
        std::shared_ptr<UserItemData> Data;
        // The category of CategoryRow, read once rather than on every change: the row an entry holds
        // is public and may be replaced, so the cache is used only while it is still that row (held
        // here, so its address cannot be reused by another).
        UserItemData::MasterData CategoryRow;
        pb::ItemCategory Category = pb::ItemCategory{};
    };
    // Null when the id has no entry.
    Slot* Find(const std::string& id);
    // Replaces the entry of a known id in its place, or adds the id last.
    Slot& Set(const std::string& id, std::shared_ptr<UserItemData> entry);
    // The same with the id's hash; the index must have buckets.
    Slot* Find(const std::string& id, std::uint64_t hash);
    // Puts a slot in the first free bucket from its hash on.
    void Place(std::uint64_t hash, Slot* slot);

    // The entries in first-insertion order: a deque, so a slot stays where it is as others are added
    // (a change holds its slot across the master look-up).
    std::deque<Slot> slots_;
    // The index over slots_: open addressing with linear probing in a power-of-two table, kept at
    // most half full; an empty bucket has no slot. Entries are only ever added or all cleared.
    struct Bucket {
        std::uint64_t Hash = 0;
        Slot* Entry = nullptr;
    };
    std::vector<Bucket> buckets_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
