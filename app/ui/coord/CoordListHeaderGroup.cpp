/*
 * Fills and marks the rental row, and stacks the header's rows above the item grid. ShowContent
 * switches one row, places the visible ones under each other, sizes the header to fit and turns it
 * off when none is left. LateUpdate then compares the header's size with the last one seen and
 * raises an event on a change, which lets a listener lay out around it. The rental row matches
 * tiles to entries by item id and lets each tile on loan to another avatar follow that avatar's
 * icon through a subscription.
 */
#include "app/ui/coord/CoordListHeaderGroup.h"

#include "app/ui/coord/CoordListUsingItemGroup.h"
#include "app/ui/parts/Item.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

// ---- rental row

CoordListRentalItemGroup::CoordListRentalItemGroup() = default;
CoordListRentalItemGroup::~CoordListRentalItemGroup() = default;

void CoordListRentalItemGroup::Setup(const RentalItems& list, pb::ItemCategory category, OnSelect onSelect) {
    // Old icon subscriptions go before their tiles do. A fresh composite is then needed because,
    // as usual in Rx, a disposed one disposes at once whatever is added to it.
    disposables.Dispose();
    disposables = Engine::CompositeDisposable();
    for (const auto& tile : items)
        if (tile) Engine::Object::DestroyImmediate(tile->gameObject());
    items.clear();
    Engine::RectTransform* root = rentalItemRoot.Get();
    // The old tiles are already gone here, so without a root or a template the row stays empty.
    if (!root || !rentalItem) return;
    for (const Coord::Model::RentalSelectedItem& entry : list) {
        Item* tile = rentalItem.Instantiate(root);
        tile->Setup(entry.itemId, category, entry.rarity, onSelect, Tamsine::Size::None, Tamsine::IconSize::S);
        // Another avatar's use outranks selection: an entry with both isOtherAvatar and selected
        // set gets the icon and no frame. SetSelectFrame keeps the same order.
        tile->SetOptions(entry.isOtherAvatar ? ItemShow::AvatarIcon
                         : entry.selected    ? ItemShow::SelectFrame
                                             : ItemShow::None);
        tile->AddOptions(ItemShow::Bg | ItemShow::Count);
        tile->SetCount(1, false);
        tile->gameObject()->SetActive(true);
        if (entry.hasRentaled)
            tile->AddOptions(ItemShow::Disable | ItemShow::Rented);
        else
            tile->RemoveOptions(ItemShow::Disable | ItemShow::Rented);
        if (tile->HasOption(ItemShow::AvatarIcon)) FollowIcon(tile, entry);
        items.emplace_back(tile);
    }
}

// Leaves tiles, counts and the rented marks as Setup made them and changes only icon and frame.
// All icon subscriptions are dropped first, so a tile that no longer belongs to another avatar
// stops following an icon.
void CoordListRentalItemGroup::SetSelectFrame(const RentalItems& list) {
    disposables.Dispose();
    disposables = Engine::CompositeDisposable();
    for (const Coord::Model::RentalSelectedItem& entry : list)
        for (const auto& tile : items) {
            if (!tile || tile->ItemId() != entry.itemId) continue;
            if (entry.isOtherAvatar) {
                tile->AddOptions(ItemShow::AvatarIcon);
                tile->RemoveOptions(ItemShow::SelectFrame);
                FollowIcon(tile.Get(), entry);
            } else if (entry.selected) {
                tile->RemoveOptions(ItemShow::AvatarIcon);
                tile->AddOptions(ItemShow::SelectFrame);
            } else {
                tile->RemoveOptions(ItemShow::AvatarIcon | ItemShow::SelectFrame);
            }
            // The first tile with the id takes the mark, so ids are taken to be unique within the
            // row.
            break;
        }
}

void CoordListRentalItemGroup::FollowIcon(Item* tile, const Coord::Model::RentalSelectedItem& entry) {
    // The callback holds an ObjectRef and tests it, because an icon may arrive after the tile has
    // been destroyed. The entry itself is not captured and need not outlive this call.
    Engine::ObjectRef<Item> tileRef(tile);
    disposables.Add(entry.avatarIcon.Subscribe([tileRef](const std::shared_ptr<Engine::Texture2D>& texture) {
        if (tileRef) tileRef->SetAvatarIcon(texture);
    }));
}

std::vector<Item*> CoordListRentalItemGroup::Tiles() const {
    std::vector<Item*> tiles;
    for (const auto& tile : items)
        if (tile) tiles.push_back(tile.Get());
    return tiles;
}

void CoordListRentalItemGroup::OnDestroy() { disposables.Dispose(); }

// ---- header

CoordListHeaderGroup::CoordListHeaderGroup() = default;
CoordListHeaderGroup::~CoordListHeaderGroup() = default;

Engine::RectTransform* CoordListHeaderGroup::RectTransform() const {
    return static_cast<Engine::RectTransform*>(const_cast<CoordListHeaderGroup*>(this)->transform());
}

void CoordListHeaderGroup::Init() {
    for (ContentData& data : contents)
        if (data.content) data.content->SetActive(false);
    gameObject()->SetActive(false);
}

Engine::GameObject* CoordListHeaderGroup::FirstContent(ContentType type) const {
    for (const ContentData& data : contents)
        if (data.type == type && data.content) return data.content.Get();
    return nullptr;
}

// Rows stack in the order of contents, not of ContentType. With visible rows 120 and 90 high, the
// first sits at y 0, the second at -120, and the header becomes 210 high. The switch comes first
// because the stacking reads each row's active state.
void CoordListHeaderGroup::ShowContent(ContentType type, bool isShow) {
    if (Engine::GameObject* content = FirstContent(type)) content->SetActive(isShow);
    // The shown rows stack from the header's top; the header is as tall as they are.
    float height = 0;
    for (const ContentData& data : contents) {
        if (!data.content || !data.content->activeSelf()) continue;
        auto* rect = static_cast<Engine::RectTransform*>(data.content->transform());
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -height});
        height += rect->sizeDelta().y;
    }
    Engine::RectTransform* own = RectTransform();
    own->SetSizeDelta({own->sizeDelta().x, height});
    gameObject()->SetActive(IsAnyContentActive());
}

bool CoordListHeaderGroup::IsAnyContentActive() const {
    // Tests activeSelf and not the state in the hierarchy: while the header is off, its rows are
    // inactive in the hierarchy, and ShowContent could then never turn it on again.
    for (const ContentData& data : contents)
        if (data.content && data.content->activeSelf()) return true;
    return false;
}

CoordListRentalItemGroup* CoordListHeaderGroup::RentalItemGroup() {
    // One lookup serves both groups and is not repeated even when it finds nothing, so contents
    // must be filled before the first call.
    if (!groupsLooked) {
        groupsLooked = true;
        if (Engine::GameObject* content = FirstContent(ContentType::Rental))
            rentalGroup = content->GetComponent<CoordListRentalItemGroup>();
        if (Engine::GameObject* content = FirstContent(ContentType::Using))
            usingGroup = content->GetComponent<CoordListUsingItemGroup>();
    }
    return rentalGroup.Get();
}

CoordListUsingItemGroup* CoordListHeaderGroup::UsingItemGroup() {
    // Called only for its side effect, the shared lookup that also fills usingGroup.
    RentalItemGroup();
    return usingGroup.Get();
}

void CoordListHeaderGroup::LateUpdate() {
    const Engine::Vector2 size = RectTransform()->rect().size();
    if (size.x == lastSize.x && size.y == lastSize.y) return;
    lastSize = size;
    rectChangeSubject.OnNext(Engine::Rx::Unit{});
}

void CoordListHeaderGroup::OnDisable() {
    // No real size equals -1 by -1, so the first LateUpdate after the header is shown again raises
    // a change even if its size is the same as before.
    lastSize = {-1, -1};
    disableSubject.OnNext(Engine::Rx::Unit{});
}

void CoordListHeaderGroup::OnDestroy() {
    rectChangeSubject.OnCompleted();
    disableSubject.OnCompleted();
}

}  // namespace Tamsine::UI
