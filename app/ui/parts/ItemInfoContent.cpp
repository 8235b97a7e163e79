/*
 * Fills an item's info block from its master data and turns taps on the copy button into events
 * that carry the item's name. Setup can run again for another item, because it first drops the
 * click subscription of the run before.
 */
#include "app/ui/parts/ItemInfoContent.h"

#include "app/coord/Define.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

bool ItemInfoContent::IsWearable(pb::ItemType type) {
    return type == pb::FACE || type == pb::AVATAR || type == pb::SCENE;
}

void ItemInfoContent::Setup(const Proto::IItemMasterData& masterData, bool canCopyName) {
    // Without this, a second Setup would keep the old subscription, and one tap would send both
    // the old name and the new one.
    disposables.Clear();
    if (itemNameText) itemNameText->SetText(masterData.Name());
    const bool wearable = IsWearable(masterData.Type());
    if (nameCopyButton) {
        nameCopyButton->gameObject()->SetActive(canCopyName && wearable);
        disposables.Add(OnClickAsObservable(nameCopyButton.Get()).Subscribe(
            [this, name = masterData.Name()](const Engine::Rx::Unit&) { textCopySubject.OnNext(name); }));
    }
    if (rarityCategoryRoot) rarityCategoryRoot->SetActive(wearable);
    // Turns true on an entry of this rarity even if its object is unset; the line then shows.
    bool matched = false;
    for (const RarityObject& entry : rarityObjects) {
        const bool show = entry.rarity == masterData.Rarity();
        matched = matched || show;
        if (entry.object) entry.object->SetActive(show);
    }
    if (lineObject) lineObject->SetActive(matched);
    if (categoryText)
        categoryText->SetText(std::string(Coord::Define::FindCategoryName(masterData.Category()).value_or("")));
}

void ItemInfoContent::OnDestroy() { disposables.Dispose(); }

}  // namespace Tamsine::UI
