/*
 * Fills one rarity row: title, rate and tiles are rebuilt from the slots on each set-up, and the
 * tiles then follow their items through subscriptions. The slots go through one of two layouts,
 * single tiles or pairs, and both end in the same per-tile step, which binds the record and keeps
 * a handle to the tile. Later owned-mark updates search those handles, so a tile without one is
 * not reached by them. Taps from the tiles merge into one stream of item ids, which completes when
 * the row is destroyed.
 */
#include "app/ui/shop/ShopItemListItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/asset/AssetHelper.h"
#include "app/asset/IconSize.h"
#include "app/itemshop/ShopUserItemData.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserItemData.h"
#include "engine/core/Object.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::UI {

namespace {

// The children are gathered before any is destroyed, because removing one while walking by index
// would shift the rest and skip some. With immediate destruction the old tiles are gone before new
// ones are created under the same parent.
void DestroyChildrenOfShopRow(Engine::Transform* parent) {
    if (!parent) return;
    std::vector<Engine::GameObject*> children;
    for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (Engine::GameObject* child : children) Engine::Object::DestroyImmediate(child);
}

void ShowOfShopRow(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* go = part.Get()) go->SetActive(shown);
}

void ShowOfShopRow(const Engine::ObjectRef<Engine::Transform>& part, bool shown) {
    if (Engine::Transform* at = part.Get()) at->gameObject()->SetActive(shown);
}

}  // namespace

const std::map<pb::ItemRarity::Enum, std::string>& ShopItemListItem::RarityTitleDict() {
    static const std::map<pb::ItemRarity::Enum, std::string> table{
        {pb::ItemRarity::NONE, ""}, {pb::ItemRarity::N, "N"},     {pb::ItemRarity::R, "R"},
        {pb::ItemRarity::SR, "SR"}, {pb::ItemRarity::SSR, "SSR"},
    };
    return table;
}

std::string ShopItemListItem::TitleOf(pb::ItemRarity::Enum rarity) {
    const auto& table = RarityTitleDict();
    const auto found = table.find(rarity);
    return found == table.end() ? UnknownTitle : found->second;
}

void ShopItemListItem::Setup(const std::string& shopId, pb::ItemRarity::Enum rarity, const Slots& slots,
                             bool isDouble, const std::string& rate, WishHandler onWish,
                             Engine::Rx::Observable<std::string> onWishFailedObs) {
    (void)shopId;
    // Ends the subscriptions of the old tiles before those tiles are destroyed. Clear leaves the
    // container usable for the new tiles, unlike the Dispose in OnDestroy.
    disposables.Clear();
    const std::string title = TitleOf(rarity);
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    ShowOfShopRow(titleIcon, false);

    DestroyChildrenOfShopRow(itemParent.Get());
    DestroyChildrenOfShopRow(itemWParent.Get());
    tiles.clear();
    ShowOfShopRow(itemParent, !isDouble);
    ShowOfShopRow(itemWParent, isDouble);

    for (const ItemShop::ShopUserItemGroupData& slot : slots) {
        const auto& items = slot.UserItemData();
        // Both layouts start from the slot's first item, so a slot without one adds no tile.
        if (items.empty() || !items.front()) continue;
        if (isDouble) {
            Engine::Transform* parent = itemWParent.Get();
            // The template follows the slot's own rarity, not the row's, and the first matching
            // entry wins.
            const pb::ItemRarity::Enum slotRarity = slot.GetItemRarity();
            const ListItemGroupData* pair = nullptr;
            for (const ListItemGroupData& entry : itemWTemplates) {
                if (entry.rarity == slotRarity) {
                    pair = &entry;
                    break;
                }
            }
            // A rarity without its pair template leaves the slot out.
            if (!parent || !pair || !pair->pairTemplate) continue;
            ListItemGroup* group = pair->pairTemplate.Instantiate(parent);
            group->gameObject()->SetActive(true);
            const std::shared_ptr<ItemShop::ShopUserItemData> second = slot.GetWItem();
            if (Tamsine::Item* cell = group->GetItem(0)) SetupTile(*cell, items.front(), true, onWish, onWishFailedObs);
            // Without a second item both cells show the first one, so two handles in tiles can
            // carry the same item id.
            if (Tamsine::Item* cell = group->GetItem(1)) SetupTile(*cell, second ? second : items.front(), true, onWish, onWishFailedObs);
        } else {
            Engine::Transform* parent = itemParent.Get();
            if (!parent || !itemTemplate) continue;
            Tamsine::Item* tile = itemTemplate.Instantiate(parent);
            SetupTile(*tile, items.front(), false, onWish, onWishFailedObs);
        }
    }

    ShowOfShopRow(rateRoot, !rate.empty());
    if (ExTmpText* text = rateText.Get()) text->SetText(rate + "%");
    // Either part is enough to keep the header: an SR row with an empty rate still shows its
    // title.
    ShowOfShopRow(headerRoot, !title.empty() || !rate.empty());
}

void ShopItemListItem::SetupTile(Tamsine::Item& tile, const std::shared_ptr<ItemShop::ShopUserItemData>& data,
                                 bool isDouble, const WishHandler& onWish,
                                 const Engine::Rx::Observable<std::string>& onWishFailedObs) {
    // Leaving early here hides the tile and also keeps it out of tiles and itemId, so Tiles() and
    // UpdateGetOption do not see it.
    const std::shared_ptr<Tamsine::UserItemData> record = data->UserItemData().Value();
    // An item the master does not know has nothing to show.
    if (!record || !record->Master) {
        tile.gameObject()->SetActive(false);
        return;
    }
    const std::string id = record->Master->ItemId();
    const pb::ItemCategory category = record->Master->Category();
    // The tap callback holds its own copy of the subject instead of this, so it does not depend on
    // the row's address.
    const Engine::Rx::Subject<std::string> to = selectSubject;
    tile.Setup(id, category, record->Master->Rarity(), [to](const std::string& tapped) { to.OnNext(tapped); },
               Tamsine::Size::X128, Tamsine::IconSize::S);
    tile.SetOptions(ItemShow::WishToggle);
    tile.SetFunctions(&data->isWish, onWish, {});

    const Engine::ObjectRef<Tamsine::Item> handle(&tile);
    // One failure stream serves the whole row, so each tile filters it by its own id before
    // switching its toggle back off. The handle is resolved when the event arrives and may be
    // empty by then.
    if (onWishFailedObs)
        onWishFailedObs.Where([id](const std::string& failed) { return failed == id; })
        .Subscribe([handle](const std::string&) {
            if (Tamsine::Item* alive = handle.Get()) alive->SetWishToggle(false);
        })
        .AddTo(disposables);
    if (isDouble) tile.AddOptions(ItemShow::Bg);
    if (category == pb::SKIN) tile.SetColor(AssetHelper::GetColorId(id));
    tile.gameObject()->SetActive(true);
    itemId = id;
    tiles.push_back(handle);

    // The count is read once, at set-up; later changes to the mark come through UpdateGetOption.
    // The worn mark below follows its source by subscription instead.
    if (record->Count.Value() >= 1)
        tile.AddOptions(ItemShow::GetBadge);
    else
        tile.RemoveOptions(ItemShow::GetBadge);
    data->isEquipped
        .Subscribe([handle](bool worn) {
            Tamsine::Item* alive = handle.Get();
            if (!alive) return;
            if (worn)
                alive->AddOptions(ItemShow::SelectFrame);
            else
                alive->RemoveOptions(ItemShow::SelectFrame);
        })
        .AddTo(disposables);
}

void ShopItemListItem::UpdateGetOption(const std::string& id, bool isOn) {
    // The loop goes on after a match, since both cells of a pair may show the same item.
    for (const Engine::ObjectRef<Tamsine::Item>& handle : tiles) {
        Tamsine::Item* tile = handle.Get();
        if (!tile || tile->ItemId() != id) continue;
        if (isOn)
            tile->AddOptions(ItemShow::GetBadge);
        else
            tile->RemoveOptions(ItemShow::GetBadge);
    }
}

void ShopItemListItem::OnDestroy() {
    disposables.Dispose();
    selectSubject.OnCompleted();
}

}  // namespace Tamsine::UI
