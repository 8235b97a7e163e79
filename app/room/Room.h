#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/room/RoomItem.h"
#include "engine/core/Object.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class Transform;
}

namespace Tamsine {
class RoomItemObject;

// The items of one room under its root, in attach order. Gives top and bottom pieces their
// sorting orders by that order and puts renderers on the back or front room layer. Main thread.
class Room {
public:
    explicit Room(Engine::Transform* root);

    // Null once the root object is destroyed.
    Engine::Transform* Root() const;
    const std::vector<RoomItem>& RoomItems() const { return roomItems_; }

    // Appends the item, refreshes the sorting orders, then puts the new item's renderers on
    // their layers.
    void Add(std::string itemId, pb::ItemCategory category, RoomItemObject* roomItemObject);
    // Removes the first item with the id, destroying its object; none when there is no such item.
    std::optional<RoomItem> Remove(std::string_view itemId);
    // Removes every item the category matches (any place type matches every place type) and
    // returns their ids, last one first.
    std::vector<std::string> Remove(pb::ItemCategory category);
    // The ids of the items of exactly that category, in attach order.
    std::vector<std::string> GetFromCategory(pb::ItemCategory category) const;
    // Swaps the two items' places in the attach order. ArgumentException when either id is not
    // in the room.
    void ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2);
    // Sorts the items stably by the position of their id in `itemIds` (ids not listed first).
    void ReorderAllItems(std::span<const std::string> itemIds);
    // Gives the n-th top and bottom piece (in attach order) their back and front orders.
    void RefreshSortingOrder();
    // Moves the item's front renderers (and a space's back ones) to their room layer.
    static void ApplyRoomItemLayer(const RoomItem& roomItem);

private:
    Engine::ObjectRef<Engine::Transform> root_;
    std::vector<RoomItem> roomItems_;
};

}  // namespace Tamsine
