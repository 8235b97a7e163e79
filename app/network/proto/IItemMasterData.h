#pragma once

#include <cstdint>
#include <string>

#include <google/protobuf/repeated_ptr_field.h>

#include "proto/item_enum.pb.h"
#include "proto/master.pb.h"

namespace Tamsine::Proto {

// Read-only view of one item master row. Callers depend on what a row means, not on the message
// class; every member is the row's own field as received.
class IItemMasterData {
public:
    virtual ~IItemMasterData() = default;

    virtual const std::string& ItemId() const = 0;
    // The row's own list, not a copy; the first entry is the primary theme.
    virtual const google::protobuf::RepeatedPtrField<pb::ItemMaster::ThemeInfo>& ThemeInfos() const = 0;
    virtual const std::string& Name() const = 0;
    virtual pb::ItemType Type() const = 0;
    virtual pb::ItemCategory Category() const = 0;
    virtual pb::ItemRarity::Enum Rarity() const = 0;
    // Milliseconds since 1970 UTC, server clock.
    virtual std::int64_t StartedTime() const = 0;
    virtual std::int64_t CreatedTime() const = 0;
    virtual bool CanPresent() const = 0;
    virtual bool IsInitItem() const = 0;
};

}  // namespace Tamsine::Proto
