/*
 * Keeps a room's items in a vector whose order is the attach order, and derives the drawing order
 * of tops and bottoms from it. Every change to the vector is followed by RefreshSortingOrder,
 * which renumbers all pieces from the start. Layers are set afterwards for a newly added item,
 * because ApplyRoomItemLayer reads the sorting orders to tell front from back.
 */
#include "app/room/Room.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/define/LayerDefine.h"
#include "app/room/RoomDefine.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/Exceptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

bool IsPlaceCategoryRoom(pb::ItemCategory category) {
    return category == pb::PLACE || category == pb::COUPLE_PLACE || category == pb::TRIPLE_PLACE ||
           category == pb::QUAD_PLACE;
}

// The place types count as one group: PLACE matches TRIPLE_PLACE, while TOP matches only TOP.
bool MatchesCategoryRoom(pb::ItemCategory wanted, pb::ItemCategory category) {
    if (IsPlaceCategoryRoom(wanted)) return IsPlaceCategoryRoom(category);
    return wanted == category;
}

void DestroyObjectRoom(const RoomItem& item) {
    // Destroys the whole game object, not just the component. An item without an object is passed
    // over.
    if (RoomItemObject* object = item.RoomItemObject()) Engine::Object::Destroy(object->gameObject());
}

// The sorting order of a top or bottom piece's named renderer at the given base; none for
// renderers with other names, which keep their template order.
std::optional<int> NamedOrderRoom(const std::string& rendererName, int base) {
    if (rendererName == RoomDefine::BackBottomName) return base + RoomDefine::BackBottomOrder;
    if (rendererName == RoomDefine::BackTopName) return base + RoomDefine::BackTopOrder;
    if (rendererName == RoomDefine::FrontBottomName) return base + RoomDefine::FrontBottomOrder;
    if (rendererName == RoomDefine::FrontTopName) return base + RoomDefine::FrontTopOrder;
    return std::nullopt;
}

}  // namespace

Room::Room(Engine::Transform* root) : root_(root) {}

Engine::Transform* Room::Root() const { return root_.Get(); }

void Room::Add(std::string itemId, pb::ItemCategory category, RoomItemObject* roomItemObject) {
    roomItems_.emplace_back(std::move(itemId), category, roomItemObject);
    // Must come before the layer step, which compares the new renderers' sorting orders with
    // BackMaxOrder. A null object is accepted, as both steps skip it.
    RefreshSortingOrder();
    ApplyRoomItemLayer(roomItems_.back());
}

std::optional<RoomItem> Room::Remove(std::string_view itemId) {
    auto found = std::find_if(roomItems_.begin(), roomItems_.end(),
                              [itemId](const RoomItem& item) { return item.ItemId() == itemId; });
    if (found == roomItems_.end()) return std::nullopt;
    // Copied before the erase, which invalidates the iterator. The caller gets the id and
    // category, but the object is already given up for destruction.
    RoomItem removed = *found;
    DestroyObjectRoom(removed);
    roomItems_.erase(found);
    RefreshSortingOrder();
    return removed;
}

std::vector<std::string> Room::Remove(pb::ItemCategory category) {
    std::vector<std::string> removed;
    // Runs from the back so that an erase shifts only items already visited: with three items the
    // indexes are 2, 1, 0. An empty room never enters the loop.
    for (std::size_t i = roomItems_.size(); i-- > 0;) {
        if (!MatchesCategoryRoom(category, roomItems_[i].Category())) continue;
        DestroyObjectRoom(roomItems_[i]);
        removed.push_back(roomItems_[i].ItemId());
        roomItems_.erase(roomItems_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    RefreshSortingOrder();
    return removed;
}

std::vector<std::string> Room::GetFromCategory(pb::ItemCategory category) const {
    std::vector<std::string> ids;
    // Compares exactly, unlike Remove by category: asking for PLACE does not return a COUPLE_PLACE
    // item.
    for (const auto& item : roomItems_)
        if (item.Category() == category) ids.push_back(item.ItemId());
    return ids;
}

void Room::ChangeAttachOrder(std::string_view itemId1, std::string_view itemId2) {
    auto indexOf = [this](std::string_view id) {
        return std::find_if(roomItems_.begin(), roomItems_.end(),
                            [id](const RoomItem& item) { return item.ItemId() == id; });
    };
    // Both ids are looked up before anything moves, so a throw leaves the order as it was. The
    // same id twice swaps an item with itself.
    auto first = indexOf(itemId1);
    auto second = indexOf(itemId2);
    if (first == roomItems_.end())
        throw Engine::ArgumentException("The room has no item '" + std::string(itemId1) + "'.", "itemId1");
    if (second == roomItems_.end())
        throw Engine::ArgumentException("The room has no item '" + std::string(itemId2) + "'.", "itemId2");
    std::iter_swap(first, second);
    // The ids are copied because the sort moves the items, and the span must not look into strings
    // that are being moved.
    std::vector<std::string> order;
    order.reserve(roomItems_.size());
    for (const auto& item : roomItems_) order.push_back(item.ItemId());
    ReorderAllItems(order);
}

void Room::ReorderAllItems(std::span<const std::string> itemIds) {
    auto rank = [itemIds](const RoomItem& item) -> std::ptrdiff_t {
        auto found = std::find(itemIds.begin(), itemIds.end(), item.ItemId());
        // Unlisted ids rank -1 and so come first, keeping their order among themselves. With items
        // a, b, c, d and ids d, a the ranks are 1, -1, -1, 0, which gives b, c, d, a.
        return found == itemIds.end() ? -1 : found - itemIds.begin();
    };
    std::stable_sort(roomItems_.begin(), roomItems_.end(),
                     [&rank](const RoomItem& a, const RoomItem& b) { return rank(a) < rank(b); });
    RefreshSortingOrder();
}

void Room::RefreshSortingOrder() {
    // Tops and bottoms are counted separately: TOP, BOTTOM, TOP get the bases 0, 0, 1. All
    // renderers of one piece share its base.
    int tops = 0;
    int bottoms = 0;
    for (const auto& item : roomItems_) {
        const bool isTop = item.Category() == pb::TOP;
        if (!isTop && item.Category() != pb::BOTTOM) continue;
        RoomItemObject* object = item.RoomItemObject();
        // A piece that draws nothing is passed over like one without an object; the pieces
        // after it still get their orders.
        if (!object || object->SpriteRenderers().empty()) continue;
        const int base = isTop ? tops : bottoms;
        for (const auto& renderer : object->SpriteRenderers()) {
            if (!renderer) continue;
            if (auto order = NamedOrderRoom(renderer->gameObject()->name(), base)) renderer->SetSortingOrder(*order);
        }
        ++(isTop ? tops : bottoms);
    }
}

void Room::ApplyRoomItemLayer(const RoomItem& roomItem) {
    RoomItemObject* object = roomItem.RoomItemObject();
    if (!object) return;
    const int backLayer = Engine::LayerMask::NameToLayer(LayerDefine::RoomBack);
    const int frontLayer = Engine::LayerMask::NameToLayer(LayerDefine::RoomFront);
    const bool isSpace = roomItem.Category() == pb::SPACE;
    for (const auto& renderer : object->SpriteRenderers()) {
        if (!renderer) continue;
        const bool isFront = renderer->sortingOrder() >= RoomDefine::BackMaxOrder;
        const int layer = isFront ? frontLayer : backLayer;
        // Back renderers of other items keep the layer their template gives them.
        if ((isFront || isSpace) && layer >= 0) renderer->gameObject()->SetLayer(layer);
    }
}

}  // namespace Tamsine
