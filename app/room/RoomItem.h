#pragma once

#include <string>

#include "app/room/RoomItemType.h"
#include "engine/core/Object.h"
#include "proto/item_enum.pb.h"

namespace Tamsine {
class RoomItemObject;

// One item of a room: its id, its category and its instance in the scene (null when it could not
// be made or has been destroyed since).
class RoomItem {
public:
    RoomItem(std::string itemId, pb::ItemCategory category, ::Tamsine::RoomItemObject* roomItemObject);

    const std::string& ItemId() const { return itemId_; }
    pb::ItemCategory Category() const { return category_; }
    ::Tamsine::RoomItemObject* RoomItemObject() const;

    // The room category of a template's item type; ITEM_CATEGORY_NONE for None, Max and any
    // other value.
    static pb::ItemCategory RoomItemTypeToCategory(RoomItemType roomItemType);

private:
    std::string itemId_;
    pb::ItemCategory category_;
    Engine::ObjectRef<::Tamsine::RoomItemObject> roomItemObject_;
};

}  // namespace Tamsine
