/*
 * Fills the three kinds of row in an asynchronous scroll list from their data objects. Each
 * UpdateData casts what it is given to the cell's own nested Data, writes texts, colours or tiles,
 * and then sets the row height. The tile row also keeps icon subscriptions that last until its
 * next update, and sends the taps of its tiles out through one subject.
 */
#include "app/ui/coord/ThemeListItems.h"

#include <algorithm>

#include "app/asset/AssetHelper.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/render/Texture2D.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void SetRowHeight(Brivel::AsyncScrollListView::AsyncListCellView& cell, float height) {
    cell.RectTransform()->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    cell.ForceRebuild();
}

}  // namespace

RowKind ThemeNameItem::DataType() const { return RowKind::Of<Data>(); }

void ThemeNameItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> ThemeNameItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Data of another type casts to null: current is then cleared and the old text stays, but the
    // height is still set.
    current = std::dynamic_pointer_cast<Data>(data);
    if (current && labelText) labelText->SetText(current->label);
    SetRowHeight(*this, RowHeight);
    co_return;
}

RowKind ThemeItemOwnerLabelItem::DataType() const { return RowKind::Of<Data>(); }

void ThemeItemOwnerLabelItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> ThemeItemOwnerLabelItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    if (current) {
        if (labelText) labelText->SetText(current->isRental ? RentalText : OwnText);
        if (bgImage) bgImage->SetColor((current->isRental ? rentalColor : ownColor).Color());
    }
    SetRowHeight(*this, RowHeight);
    co_return;
}

RowKind ThemeItemGroup::DataType() const { return RowKind::Of<Data>(); }

void ThemeItemGroup::OnCreate() {}

Engine::Task<void> ThemeItemGroup::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Ends the icon subscriptions of the row shown before. Without this, a texture arriving late
    // for an old record could land on a tile that now shows another.
    disposables.Clear();
    auto group = std::dynamic_pointer_cast<Data>(data);
    // Unlike in the other two cells, data of the wrong type leaves current, the tiles and the
    // height as they were.
    if (!group) co_return;
    current = group;
    // Hiding every tile first keeps those past the end of a shorter list hidden, and those whose
    // record is null.
    for (const auto& tile : themeItems)
        if (tile) tile->gameObject()->SetActive(false);
    // With 3 items and 5 tiles, 3 are filled; with 7 items, the last two get no tile.
    const std::size_t shown = std::min({group->ItemList.size(), themeItems.size(), TileCount});
    for (std::size_t i = 0; i < shown; ++i) {
        const std::shared_ptr<CoordListItemData>& record = group->ItemList[i];
        Item* tile = themeItems[i].Get();
        if (!record || !tile) continue;
        tile->gameObject()->SetActive(true);
        const std::string id = record->ItemId();
        const bool isRental = record->IsRentalShopItem();
        Engine::Rx::Subject<Selection> select = selectSubject;
        // The callback holds its own copies of the subject, id and rental flag, so it refers
        // neither to this cell nor to the record.
        tile->Setup(id, record->Category(), record->Rarity(),
                    [select, id, isRental](const std::string&) mutable { select.OnNext({id, isRental}); },
                    Tamsine::Size::None, Tamsine::IconSize::S);
        tile->SetCount(record->Count().Value(), false);
        tile->SetOptions(record->ShowFlag());
        if (record->HasOptions(ItemShow::AvatarIcon)) {
            Engine::ObjectRef<Item> ref(tile);
            disposables.Add(record->AvatarIconTexture().Subscribe([ref](const std::shared_ptr<Engine::Texture2D>& texture) {
                if (ref) ref->SetAvatarIcon(texture);
            }));
        }
        if (isRental && record->HasRentaled())
            tile->AddOptions(ItemShow::Disable | ItemShow::Rented);
        else
            tile->RemoveOptions(ItemShow::Disable | ItemShow::Rented);
        if (record->Category() == pb::SKIN) tile->SetColor(AssetHelper::GetColorId(id));
    }
    if (bgImage) {
        // The first record decides the background of the whole row. An empty list or a null first
        // record gives the own colour.
        const bool rentalRow = !group->ItemList.empty() && group->ItemList.front() &&
                               group->ItemList.front()->IsRentalShopItem();
        bgImage->SetColor((rentalRow ? rentalColor : ownColor).Color());
    }
    SetRowHeight(*this, RowHeight);
    // Sent last, so listeners find the row already filled.
    group->NotifyDisplay();
}

void ThemeItemGroup::OnDestroy() {
    disposables.Dispose();
    selectSubject.OnCompleted();
}

}  // namespace Tamsine::UI
