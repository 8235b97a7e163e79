/*
 * Fills a row of pooled tiles from a list of worn items and keeps each tile's avatar icons
 * current. Setup drops the earlier icon subscriptions and returns the earlier tiles before it
 * rents any, so a second call replaces the first. Sibling order carries the list order from Setup
 * to Tiles. SetEquipItems changes the tiles shown at that moment, so it has to be called again
 * after Setup.
 */
#include "app/ui/coord/CoordListUsingItemGroup.h"

#include <algorithm>

#include "app/asset/AssetHelper.h"
#include "app/ui/parts/Item.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

CoordListUsingItemGroup::CoordListUsingItemGroup() = default;
CoordListUsingItemGroup::~CoordListUsingItemGroup() = default;

void CoordListUsingItemGroup::Setup(const std::vector<ItemData>& list, pb::ItemCategory category, OnSelect onSelect) {
    disposables.Dispose();
    // In Rx a disposed composite disposes at once of whatever is added later, so a fresh one takes
    // its place.
    disposables = Engine::CompositeDisposable();
    pool.ReturnAll(true);
    Engine::RectTransform* root = usingItemRoot.Get();
    if (!root || !itemPrefab) return;
    for (const ItemData& data : list) {
        Item* tile = pool.Rent([this, root] {
            ++createdCount;
            return itemPrefab.Instantiate(root);
        });
        // A reused tile still has its old place among the siblings; moving each to the end
        // restores list order.
        tile->transform()->SetAsLastSibling();
        tile->Setup(data.ItemId(), category, data.Rarity(), onSelect, Tamsine::Size::None, Tamsine::IconSize::S);
        if (category == pb::SKIN) tile->SetColor(AssetHelper::GetColorId(data.ItemId()));
        tile->SetOptions(data.IsInitItem() ? ItemShow::Bg : ItemShow::Bg | ItemShow::Count);
        // The -1 of an item not owned is shown as 0.
        tile->SetCount(std::max(data.Count(), 0), true);
        tile->gameObject()->SetActive(true);
        // Every icon change shows the whole current set again.
        auto textures = std::make_shared<std::vector<ItemData::TextureProperty>>();
        for (const auto& [avatarId, icon] : data.ThumbnailTextures()) textures->push_back(icon);
        Engine::ObjectRef<Item> tileRef(tile);
        const auto show = [tileRef, textures] {
            if (!tileRef) return;
            std::vector<std::shared_ptr<Engine::Texture>> current;
            for (const auto& icon : *textures) current.push_back(icon.Value());
            tileRef->SetAvatarIcons(&current);
        };
        // An item without icons gets no subscription, so this call is what hands a reused tile its
        // empty set.
        show();
        for (const auto& icon : *textures)
            disposables.Add(icon.Subscribe([show](const std::shared_ptr<Engine::Texture2D>&) { show(); }));
    }
}

void CoordListUsingItemGroup::SetEquipItems(const std::vector<std::string>& itemIds) {
    for (Item* tile : Tiles()) {
        if (std::find(itemIds.begin(), itemIds.end(), tile->ItemId()) != itemIds.end())
            tile->AddOptions(ItemShow::SelectFrame);
        else
            tile->RemoveOptions(ItemShow::SelectFrame);
    }
}

std::vector<Item*> CoordListUsingItemGroup::Tiles() const {
    std::vector<Item*> tiles;
    for (const auto& entry : pool.ActivePool())
        if (entry && entry->gameObject()->activeSelf()) tiles.push_back(entry.Get());
    std::sort(tiles.begin(), tiles.end(), [](Item* a, Item* b) {
        return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    return tiles;
}

void CoordListUsingItemGroup::OnDestroy() { disposables.Dispose(); }

}  // namespace Tamsine::UI
