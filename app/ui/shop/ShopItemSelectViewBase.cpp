/*
 * Sorts the items of a shop into owned and not-owned tiles for two blocks and turns a tap on a
 * tile into an event carrying its item. A set-up first runs BeginSetup, which empties the shared
 * tile table, and then FillBlock for each block wanted; filling only appends, so filling a block
 * twice without the reset would double its tiles. Tap callbacks feed one subject, which completes
 * when the layer is destroyed.
 */
#include "app/ui/shop/ShopItemSelectViewBase.h"

#include <algorithm>
#include <string>

#include "app/asset/IconSize.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/ui/parts/Item.h"
#include "app/user/UserItemData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

void ShowOfItemSelect(const Engine::ObjectRef<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

ShopItemSelectViewBase::ShopItemSelectViewBase() = default;
ShopItemSelectViewBase::~ShopItemSelectViewBase() = default;

// First index is the block, second the ownership: owned avatar tiles are at [0][0], not-owned room
// tiles at [1][1]. The const accessor below must keep the same mapping.
std::vector<ShopItemSelectViewBase::Tile>& ShopItemSelectViewBase::TilesOf(Block block, bool owned) {
    return tiles[block == Block::Avatar ? 0 : 1][owned ? 0 : 1];
}

const std::vector<ShopItemSelectViewBase::Tile>& ShopItemSelectViewBase::Tiles(Block block, bool owned) const {
    return tiles[block == Block::Avatar ? 0 : 1][owned ? 0 : 1];
}

void ShopItemSelectViewBase::BeginSetup() {
    setupDisposables.Clear();
    for (auto& ofBlock : tiles)
        for (auto& part : ofBlock) {
            // The tiles are destroyed through their handles before the lists are cleared, as the
            // lists are the only record here of what was created.
            for (const Tile& tile : part)
                if (Item* item = tile.item.Get()) Engine::Object::Destroy(item->gameObject());
            part.clear();
        }
    for (const auto* part : {&avatarRoot, &ownedAvatarItemRoot, &unownedAvatarItemRoot, &sceneRoot, &ownedSceneItemRoot,
                             &unownedSceneItemRoot})
        ShowOfItemSelect(*part, false);
}

void ShopItemSelectViewBase::FillBlock(Block block, const std::vector<const ItemShop::ShopItemListData*>& rows) {
    const bool avatar = block == Block::Avatar;
    Engine::Transform* ownedContent = (avatar ? ownedAvatarItemContentRoot : ownedSceneItemContentRoot).Get();
    Engine::Transform* unownedContent = (avatar ? unownedAvatarItemContentRoot : unownedSceneItemContentRoot).Get();
    std::vector<Tile>& owned = TilesOf(block, true);
    std::vector<Tile>& unowned = TilesOf(block, false);
    for (const ItemShop::ShopItemListData* row : rows) {
        if (!row) continue;
        for (const auto& slot : row->itemGroupData)
            for (const ItemRecord& data : slot.UserItemData()) {
                // The conditional yields a temporary pointer, which the reference keeps alive for
                // the rest of this pass.
                const auto& record = data ? data->UserItemData().Value() : nullptr;
                if (!record || !record->Master) continue;
                // One test picks both the container and the list, so they cannot disagree. Counts
                // of 2, 0 and 1 put the first and third items in the owned part and the second in
                // the other.
                const bool isOwned = record->Count.Value() >= 1;
                Item* tile = CreateTile(isOwned ? ownedContent : unownedContent, data);
                (isOwned ? owned : unowned).push_back({Engine::ObjectRef<Item>(tile), data});
            }
    }
    ShowOfItemSelect(avatar ? ownedAvatarItemRoot : ownedSceneItemRoot, !owned.empty());
    ShowOfItemSelect(avatar ? unownedAvatarItemRoot : unownedSceneItemRoot, !unowned.empty());
    ShowOfItemSelect(avatar ? avatarRoot : sceneRoot, true);
}

// Relies on FillBlock having checked that the record and its master row exist; both are used here
// without a test.
Item* ShopItemSelectViewBase::CreateTile(Engine::Transform* container, const ItemRecord& data) {
    if (!container || !itemTemplate) return nullptr;
    Item* tile = itemTemplate.Instantiate(container);
    if (!tile) return nullptr;
    tile->gameObject()->SetActive(true);
    const auto& record = data->UserItemData().Value();
    const Engine::Rx::Subject<ItemRecord> to = selectSubject;
    // The callback captures the item and the subject by copy, so it keeps the item alive and does
    // not need this object.
    tile->Setup(
        record->Master->ItemId(), record->Master->Category(), record->Master->Rarity(),
        [to, data](const std::string&) {
            if (!to.IsDisposed()) to.OnNext(data);
        },
        Tamsine::Size::None, Tamsine::IconSize::S);
    tile->SetOptions(ItemShow::Count);
    // A negative count is shown as 0.
    tile->SetCount(std::max(record->Count.Value(), 0), true);
    return tile;
}

void ShopItemSelectViewBase::OnDestroy() {
    setupDisposables.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
