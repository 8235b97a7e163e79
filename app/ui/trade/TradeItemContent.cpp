/*
 * Switches between an empty slot and a tile for one chosen item, and emits taps on the tile, its
 * delete mark and the add button. Awake connects the add button once, while SetItem connects the
 * tile's callbacks whenever it shows an item.
 */
#include "app/ui/trade/TradeItemContent.h"

#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TradeItemContent::Awake() {
    if (addItemButton) {
        auto subject = onAddItemSubject;
        OnClickAsObservable(addItemButton.Get())
            .Subscribe([subject](Engine::Rx::Unit) mutable { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
}

void TradeItemContent::OnDestroy() {
    lifetime.Dispose();
    onSelectItemSubject.OnCompleted();
    onUnselectItemSubject.OnCompleted();
    onAddItemSubject.OnCompleted();
}

// A null item shows the empty root and leaves the hidden tile untouched. The add button follows
// canAdd alone, whether or not there is an item.
void TradeItemContent::SetItem(const std::shared_ptr<const Proto::IItemMasterData>& itemMasterData, bool canDelete,
                               bool canAdd) {
    if (noItemRoot) noItemRoot->SetActive(itemMasterData == nullptr);
    if (itemSelectedRoot) itemSelectedRoot->SetActive(itemMasterData != nullptr);
    if (itemMasterData && selectedItemObject) {
        Item* tile = selectedItemObject.Get();
        // The tile and its info are set up again only for a different id; the delete mark and its
        // callback are refreshed on each call, as canDelete may change for the same item.
        if (tile->ItemId() != itemMasterData->ItemId()) {
            auto select = onSelectItemSubject;
            tile->Setup(itemMasterData->ItemId(), itemMasterData->Category(),
                        static_cast<pb::ItemRarity_Enum>(itemMasterData->Rarity()),
                        [select](const std::string& id) mutable { select.OnNext(id); }, Tamsine::Size::None,
                        Tamsine::IconSize::L);
            if (itemInfoContent) itemInfoContent->Setup(*itemMasterData, false);
        }
        tile->SetOptions(canDelete ? ItemShow::Delete : ItemShow::None);
        auto unselect = onUnselectItemSubject;
        tile->SetFunctions(nullptr, nullptr, [unselect](const std::string& id) mutable { unselect.OnNext(id); });
    }
    if (addItemButton) addItemButton->gameObject()->SetActive(canAdd);
}

// Changes only the wish mark, so it can be toggled without another SetItem.
void TradeItemContent::SetWish(bool isWish) {
    if (!selectedItemObject) return;
    if (isWish)
        selectedItemObject->AddOptions(ItemShow::WishIcon);
    else
        selectedItemObject->RemoveOptions(ItemShow::WishIcon);
}

}  // namespace Tamsine::UI
