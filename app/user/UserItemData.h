#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/network/proto/IItemMasterData.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine {

// One item as the inventory hands it out. Count -1 marks an item that is not owned.
class UserItemData {
public:
    using MasterData = std::shared_ptr<const Proto::IItemMasterData>;
    static constexpr std::int64_t UnknownAcquisitionTime = std::numeric_limits<std::int64_t>::max();

    UserItemData(MasterData master, int count, std::int64_t acquisitionTime, std::int64_t lastUseTime, bool isNew)
        : Master(std::move(master)),
          Count(count),
          AcquisitionTime(acquisitionTime),
          LastUseTime(lastUseTime),
          IsNew(isNew) {}

    // May be null.
    MasterData Master;
    Engine::Rx::ReactiveProperty<int> Count;
    // Unix milliseconds on the server clock.
    std::int64_t AcquisitionTime;
    // Unix milliseconds; 0 when never worn.
    std::int64_t LastUseTime;
    // The record reports a first-time grant.
    bool IsNew;
};

// One inventory change: the amount to add (negative to remove).
struct UpsertItemData {
    std::string Id;
    int Count = 0;
    std::int64_t LastUseTime = 0;
};

// The record one inventory change hands back, for the draw-result and item-get animations: a plain
// value, since nothing observes it (the stored entry's Count is the observable one).
struct UserItemChange {
    // May be null.
    UserItemData::MasterData Master;
    // The amount of this change, not the new total.
    int Count = 0;
    // Unix milliseconds on the server clock.
    std::int64_t AcquisitionTime = 0;
    std::int64_t LastUseTime = 0;
    // The change is a first-time grant.
    bool IsNew = false;
};

// What a grant gave, as an item: its count is the amount given, not the new total.
inline std::shared_ptr<UserItemData> ItemDataOfChange(const UserItemChange& change) {
    return std::make_shared<UserItemData>(change.Master, change.Count, change.AcquisitionTime, change.LastUseTime,
                                          change.IsNew);
}

// The records of one grant of several ids, in grant order.
class UserItemDataGroup {
public:
    explicit UserItemDataGroup(std::vector<UserItemChange> items) : items_(std::move(items)) {}
    const std::vector<UserItemChange>& Items() const { return items_; }
    bool IsMulti() const { return items_.size() > 1; }

private:
    std::vector<UserItemChange> items_;
};

}  // namespace Tamsine
