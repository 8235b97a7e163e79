/*
 * Moves a received row, taken by value, through Create into a const member, so a caller passing a
 * temporary avoids copying the message.
 */
#include "app/network/proto/ItemMasterRow.h"

#include <utility>

namespace Tamsine::Proto {

ItemMasterRow::ItemMasterRow(pb::ItemMaster::Data data) : data_(std::move(data)) {}

std::shared_ptr<const ItemMasterRow> ItemMasterRow::Create(pb::ItemMaster::Data data) {
    return std::make_shared<const ItemMasterRow>(std::move(data));
}

}  // namespace Tamsine::Proto
