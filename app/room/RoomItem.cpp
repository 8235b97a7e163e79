#include "app/room/RoomItem.h"

#include <utility>

#include "app/room/RoomItemObject.h"

namespace Tamsine {

RoomItem::RoomItem(std::string itemId, pb::ItemCategory category, ::Tamsine::RoomItemObject* roomItemObject)
    : itemId_(std::move(itemId)), category_(category), roomItemObject_(roomItemObject) {}

::Tamsine::RoomItemObject* RoomItem::RoomItemObject() const { return roomItemObject_.Get(); }

pb::ItemCategory RoomItem::RoomItemTypeToCategory(RoomItemType roomItemType) {
    switch (roomItemType) {
    case RoomItemType::Space: return pb::SPACE;
    case RoomItemType::Top: return pb::TOP;
    case RoomItemType::Bottom: return pb::BOTTOM;
    case RoomItemType::Place: return pb::PLACE;
    case RoomItemType::Music: return pb::MUSIC;
    default: return pb::ITEM_CATEGORY_NONE;
    }
}

}  // namespace Tamsine
