/*
 * Fills two pools of views from wish records, small tiles and large cells, and forwards their taps
 * through three subjects. Pool entries are hidden and reused, not destroyed, and entry i belongs
 * to record i. Count subscriptions last until the next SetupItemList call, while tap subscriptions
 * last until the destroy. SetupSelectedItem frames tiles that SetupItemList has already made, so
 * the list has to be set up before a selection.
 */
#include "app/ui/trade/TradeWishItemContent.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/network/proto/IItemMasterData.h"
#include "app/trade/TradeWishItemInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

// Comparing with the flag itself asks for all its bits, so a flag made of several bits does not
// match on one of them.
bool HasOfWish(ItemShow options, ItemShow flag) { return (options & flag) == flag; }

void ShowOfWish(Engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

void TradeWishItemContent::Awake() {
    if (addItemButton) {
        // The callback holds the subject and not this object, so it needs no check that the
        // content still exists.
        auto subject = onAddItemSubject;
        OnClickAsObservable(addItemButton.Get())
            .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
}

void TradeWishItemContent::OnDestroy() {
    // Subscriptions end before the subjects complete, so no tap or count arrives after listeners
    // have been told the stream is over.
    disposable.Dispose();
    lifetime.Dispose();
    onAddItemSubject.OnCompleted();
    onSelectItemSubject.OnCompleted();
    onUnselectItemSubject.OnCompleted();
}

void TradeWishItemContent::SetTitle(const std::string& title) {
    if (titleLabel) titleLabel->SetText(title);
}

void TradeWishItemContent::SetBody(const std::string& body, const std::string& subBody) {
    if (bodyLabel) bodyLabel->SetText(body);
    if (subBodyLabel) {
        subBodyLabel->SetText(subBody);
        subBodyLabel->gameObject()->SetActive(!subBody.empty());
    }
    ShowOfWish(bodyRoot.Get(), !body.empty() || !subBody.empty());
}

void TradeWishItemContent::ShowNoItemLabel(bool show) { ShowOfWish(noItemLabelRoot.Get(), show); }

void TradeWishItemContent::SetShow(bool showList, bool showLarge) {
    if (itemRoot) itemRoot->gameObject()->SetActive(showList);
    if (largeItemRoot) largeItemRoot->gameObject()->SetActive(showLarge);
}

void TradeWishItemContent::SetupItemList(const ItemInfos& itemInfos, ItemShow option, bool showCanTrade) {
    // Counts of the previous list must stop first: their callbacks hold tiles that may be given
    // another item below. Clear leaves the group usable for the new subscriptions.
    disposable.Clear();
    // Going from five records to three leaves tiles 3 and 4 hidden, since the loop shows only
    // those it fills.
    for (Item* tile : itemObjects) tile->gameObject()->SetActive(false);
    const bool showCount = HasOfWish(option, ItemShow::Count);
    for (std::size_t i = 0; i < itemInfos.size(); ++i) {
        const auto& info = itemInfos[i];
        // Runs before the check for an empty record, so such a record still takes up a tile and
        // the indexes stay in step.
        while (itemObjects.size() < i + 1) {
            if (!itemTemplate || !itemRoot) return;
            Item* made = itemTemplate.Instantiate(itemRoot.Get());
            auto unselect = onUnselectItemSubject;
            // The delete handler passes on the id it is given, so setting it once at creation
            // serves whatever item the tile shows later.
            made->SetFunctions(nullptr, nullptr, [unselect](const std::string& id) { unselect.OnNext(id); });
            made->gameObject()->SetActive(false);
            itemObjects.push_back(made);
        }
        // A record without an item keeps its tile hidden.
        if (!info || !info->ItemMasterData()) continue;
        Item* tile = itemObjects[i];
        const auto& data = *info->ItemMasterData();
        // A reused tile that already holds this item skips the setup; its options and count are
        // still applied below, because they can differ between calls.
        if (tile->ItemId() != data.ItemId()) {
            auto select = onSelectItemSubject;
            tile->Setup(data.ItemId(), data.Category(), static_cast<pb::ItemRarity_Enum>(data.Rarity()),
                        [select](const std::string& id) { select.OnNext(id); }, Tamsine::Size::None,
                        Tamsine::IconSize::L);
        }
        tile->SetOptions(option);
        if (info->HaveCount()) {
            // The callback can outlive the tile, so it holds a reference that turns null on
            // destroy. Capturing the record keeps it alive for the in-use and trade checks.
            const Engine::ObjectRef<Item> target(tile);
            info->HaveCount()
                ->Subscribe([target, info, showCanTrade, showCount](std::int32_t count) {
                    Item* shown = target.Get();
                    if (!shown) return;
                    const bool inUse = info->IsAvatarInUse();
                    if (showCanTrade) {
                        // Each branch also removes the other's mark, because the same tile is
                        // updated again whenever the count changes. An avatar item in use is
                        // greyed even if a copy could be traded.
                        if (inUse || !info->CanTrade()) {
                            shown->AddOptions(ItemShow::Disable);
                            shown->RemoveOptions(ItemShow::NewBadge);
                        } else {
                            shown->AddOptions(ItemShow::NewBadge);
                            shown->RemoveOptions(ItemShow::Disable);
                        }
                    }
                    // A negative count is shown as 0.
                    if (showCount) shown->SetCount(std::max(count, 0), true);
                    if (inUse) shown->AddOptions(ItemShow::AvatarInUse);
                })
                .AddTo(disposable);
        } else {
            // Without a count source the item is treated as not owned: greyed when trading
            // matters, with a count of 0.
            if (showCanTrade) tile->AddOptions(ItemShow::Disable);
            if (showCount) tile->SetCount(0, true);
        }
        tile->gameObject()->SetActive(true);
    }
    if (addItemButton) {
        const bool editable = HasOfWish(option, ItemShow::Delete);
        // The limit counts records, including empty ones: with four the button shows, with five it
        // hides. Without the Delete option the list is read-only and the button stays hidden.
        addItemButton->gameObject()->SetActive(editable && itemInfos.size() < static_cast<std::size_t>(MaxItemCount));
        // Tiles made in this call are added after existing children, so the button is moved to the
        // end again each time.
        addItemButton->transform()->SetAsLastSibling();
    }
}

void TradeWishItemContent::SetupLargeItemList(const ItemInfos& itemInfos, bool canDelete, bool canAdd) {
    ItemInfos shown = itemInfos;
    // The add slot is a record without an item: three items give four cells, five give five and no
    // slot.
    if (canAdd && shown.size() < static_cast<std::size_t>(MaxItemCount))
        shown.push_back(std::make_shared<const Trade::TradeWishItemInfo>(nullptr, std::nullopt, 0));
    for (TradeItemContent* cell : largeItemObjects) cell->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (largeItemObjects.size() < i + 1) {
            if (!largeItemTemplate || !largeItemRoot) return;
            TradeItemContent* made = largeItemTemplate.Instantiate(largeItemRoot.Get());
            made->gameObject()->SetActive(true);
            auto select = onSelectItemSubject;
            auto unselect = onUnselectItemSubject;
            auto add = onAddItemSubject;
            // These go to lifetime, not disposable: cells are wired once and reused, and
            // SetupItemList clears disposable, which would leave existing cells without taps.
            made->OnSelectItemObservable().Subscribe([select](const std::string& id) { select.OnNext(id); }).AddTo(lifetime);
            made->OnUnselectItemObservable()
                .Subscribe([unselect](const std::string& id) { unselect.OnNext(id); })
                .AddTo(lifetime);
            made->OnAddItemObservable().Subscribe([add](Engine::Rx::Unit) { add.OnNext(Engine::Rx::Unit{}); }).AddTo(lifetime);
            largeItemObjects.push_back(made);
        }
        TradeItemContent* cell = largeItemObjects[i];
        // An empty record and a record without an item both reach the cell as null, so it shows no
        // item.
        cell->SetItem(shown[i] ? shown[i]->ItemMasterData() : nullptr, canDelete, canAdd);
        cell->gameObject()->SetActive(true);
    }
}

void TradeWishItemContent::SetupSelectedItem(const std::shared_ptr<const Trade::TradeWishItemInfo>& itemInfo,
                                             ItemShow option) {
    SetupSelectedItem(itemInfo ? itemInfo->ItemMasterData() : nullptr, option);
}

void TradeWishItemContent::SetupSelectedItem(const std::shared_ptr<const Proto::IItemMasterData>& itemData,
                                             ItemShow option) {
    // Hidden tiles are visited too, and every tile with the same id gets the frame. With null data
    // the frame is removed from all of them.
    for (Item* tile : itemObjects) {
        if (itemData && tile->ItemId() == itemData->ItemId())
            tile->AddOptions(ItemShow::SelectFrame);
        else
            tile->RemoveOptions(ItemShow::SelectFrame);
    }
    // The list always holds one record, even for null data, so one cell shows. Adding is off,
    // which keeps a second, empty slot from appearing behind the item.
    SetupLargeItemList({std::make_shared<const Trade::TradeWishItemInfo>(itemData, std::nullopt, 0)},
                       HasOfWish(option, ItemShow::Delete), false);
}

}  // namespace Tamsine::UI
