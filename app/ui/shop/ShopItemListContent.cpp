/*
 * Lists a shop's avatar and room items as rows and shows how many of them are owned. Setup
 * rebuilds both lists and links each row's selection to one shared subject, so listeners needn't
 * know the rows. Owned counts arrive through the observable given to Setup and are measured
 * against the total stored there, while get badges are passed on to the rows kept from the last
 * Setup.
 */
#include "app/ui/shop/ShopItemListContent.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/itemshop/DetailData.h"
#include "app/itemshop/ShopItemListData.h"
#include "app/ui/shop/ShopItemListItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI {

namespace {

void ClearRowsOfShopContent(Engine::Transform* parent) {
    if (!parent) return;
    // Collected first, because destroying a child at once shortens the list being indexed and
    // would skip its neighbour.
    std::vector<Engine::GameObject*> children;
    for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (Engine::GameObject* child : children) Engine::Object::DestroyImmediate(child);
}

}  // namespace

// Negative numbers are shown as 0: -1 of 20 reads "GET  0 / 20".
std::string ShopItemListContent::OwnedText(std::int32_t owned, std::int32_t all) {
    return "GET  " + std::to_string(std::max(owned, 0)) + " / " + std::to_string(std::max(all, 0));
}

void ShopItemListContent::Setup(const ItemShop::DetailData& detailData, Engine::Rx::Observable<std::int32_t> countUpdateObs,
                                WishHandler onWish, Engine::Rx::Observable<std::string> onWishFailedObs) {
    disposables.Clear();
    rows.clear();
    // Stored before the count is subscribed to, since a source may send a value during Subscribe
    // and ShowCount needs the total.
    allItemCount = detailData.allItemCount;
    // Captured by value, so the row callbacks don't hold a pointer to this object.
    const Engine::Rx::Subject<std::string> to = selectSubject;
    const auto fill = [&](const std::vector<ItemShop::ShopItemListData>& list, const Engine::ObjectRef<Engine::Transform>& parentRef) {
        Engine::Transform* parent = parentRef.Get();
        // Rows of an earlier set-up go with it.
        ClearRowsOfShopContent(parent);
        if (!parent) return;
        for (const ItemShop::ShopItemListData& entry : list) {
            if (!rowTemplate) break;
            ShopItemListItem* row = rowTemplate.Instantiate(parent);
            row->gameObject()->SetActive(true);
            row->Setup(detailData.shopId, entry.rarity, entry.itemGroupData, detailData.isGachaW, entry.rate, onWish,
                       onWishFailedObs);
            row->SelectObservable().Subscribe([to](const std::string& id) { to.OnNext(id); }).AddTo(disposables);
            rows.emplace_back(row);
        }
        // A list without entries hides its whole parent.
        parent->gameObject()->SetActive(!list.empty());
    };
    fill(detailData.avatarDataList, avatarItemListParent);
    fill(detailData.roomDataList, roomItemListParent);

    if (countUpdateObs) {
        const Engine::ObjectRef<ShopItemListContent> self(this);
        countUpdateObs
            .Subscribe([self](std::int32_t owned) {
                if (ShopItemListContent* content = self.Get()) content->ShowCount(owned);
            })
            .AddTo(disposables);
    }
}

void ShopItemListContent::ShowCount(std::int32_t owned) {
    if (ExTmpText* text = ownedItemCountText.Get()) text->SetText(OwnedText(owned, allItemCount));
    // At or above the total counts as complete, so a shop with a total of 0 is complete with 0
    // owned.
    const bool complete = owned >= allItemCount;
    if (Engine::GameObject* mark = completeObject.Get()) mark->SetActive(complete);
    if (ExImage* bg = completeBg.Get()) bg->SetColor(complete ? completeColor.Color() : noneCompleteColor.Color());
}

void ShopItemListContent::UpdateGetBadge(const std::string& itemId, bool isOn) {
    // Handles whose row has been destroyed are skipped.
    for (const Engine::ObjectRef<ShopItemListItem>& handle : rows)
        if (ShopItemListItem* row = handle.Get()) row->UpdateGetOption(itemId, isOn);
}

void ShopItemListContent::OnDestroy() {
    disposables.Dispose();
    rows.clear();
    // Tells the selection's listeners that nothing more will come, after the rows' links to it are
    // cut.
    selectSubject.OnCompleted();
}

}  // namespace Tamsine::UI
