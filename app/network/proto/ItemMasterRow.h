#pragma once

#include <memory>

#include "app/network/proto/IItemMasterData.h"
#include "proto/master.pb.h"

namespace Tamsine::Proto {

// One item master row behind its view. The row is fixed once made: holders share it through
// std::shared_ptr, so a row replaced by a newer table keeps answering with its old values for
// whoever still holds it.
class ItemMasterRow final : public IItemMasterData {
public:
    explicit ItemMasterRow(pb::ItemMaster::Data data);

    static std::shared_ptr<const ItemMasterRow> Create(pb::ItemMaster::Data data);

    // The received row itself.
    const pb::ItemMaster::Data& Row() const { return data_; }

    const std::string& ItemId() const override { return data_.item_id(); }
    const google::protobuf::RepeatedPtrField<pb::ItemMaster::ThemeInfo>& ThemeInfos() const override {
        return data_.theme_infos();
    }
    const std::string& Name() const override { return data_.name(); }
    pb::ItemType Type() const override { return data_.type(); }
    pb::ItemCategory Category() const override { return data_.category(); }
    pb::ItemRarity::Enum Rarity() const override { return data_.rarity(); }
    std::int64_t StartedTime() const override { return data_.started_time(); }
    std::int64_t CreatedTime() const override { return data_.created_time(); }
    bool CanPresent() const override { return data_.can_present(); }
    bool IsInitItem() const override { return data_.is_init_item(); }

private:
    const pb::ItemMaster::Data data_;
};

}  // namespace Tamsine::Proto
