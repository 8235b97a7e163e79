/*
 * Binds one recycled grid tile to the record at an index and keeps it in step with that record.
 * UpdateData looks the record up, draws it through the Item base, subscribes to its changing
 * values and announces the item id; Release undoes the binding so the cell can wait for reuse.
 * DataEquals compares the remembered id and flags with the record now at an index. Initialize has
 * to come first, since without a lookup function no record is found.
 */
#include "app/ui/coord/CoordListItem.h"

#include "app/asset/AssetHelper.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/LayoutGroup.h"

namespace Tamsine::UI {

CoordListItem::CoordListItem() = default;
CoordListItem::~CoordListItem() = default;

void CoordListItem::Initialize(GetElement element, SelectAction onSelectItem, Tamsine::Size size, WishHandler onWish) {
    getElement = std::move(element);
    select = std::move(onSelectItem);
    tileSize = size;
    wishAction = std::move(onWish);
}

Engine::RectTransform* CoordListItem::RectTransform() { return static_cast<Engine::RectTransform*>(transform()); }

bool CoordListItem::TryGetData(int index, std::shared_ptr<CoordListItemData>& record) const {
    record = getElement ? getElement(index) : nullptr;
    return record != nullptr;
}

bool CoordListItem::UpdateData(int index) {
    // Cut before the lookup, so the previous record can no longer write its count or icon into
    // this cell, even when no new record is found.
    recordSubscriptions.Dispose();
    recordSubscriptions = Engine::CompositeDisposable();
    std::shared_ptr<CoordListItemData> record;
    if (!TryGetData(index, record)) return true;

    // Stored before SetFunctions below, which passes a pointer into the record.
    boundRecord = record;
    boundItemId = record->ItemId();
    boundShowFlag = record->ShowFlag();
    boundIsRental = record->IsRentalShopItem();
    const bool isRental = boundIsRental;
    Setup(record->ItemId(), record->Category(), record->Rarity(),
          [this, isRental](const std::string& itemId) {
              if (select) select(itemId, isRental);
          },
          tileSize, Tamsine::IconSize::S);
    SetCount(record->Count().Value(), false);
    SetOptions(record->ShowFlag());
    SetFunctions(&record->IsWish(), wishAction, nullptr);

    if (record->HasOptions(ItemShow::AvatarIcon))
        recordSubscriptions.Add(record->AvatarIconTexture().Subscribe(
            [this](const std::shared_ptr<Engine::Texture2D>& texture) { SetAvatarIcon(texture); }));
    if (record->Category() == pb::SKIN) SetColor(AssetHelper::GetColorId(record->ItemId()));
    recordSubscriptions.Add(
        record->Count().Subscribe([this](const int& value) { SetCount(value, false); }));

    // Raised last, so a listener that looks at the cell finds it fully bound.
    viewSubject.OnNext(boundItemId);
    return true;
}

void CoordListItem::Release() {
    // An empty id makes BoundCells skip the cell while it waits.
    boundItemId.clear();
    boundShowFlag = ItemShow::None;
    boundIsRental = false;
    boundRecord.reset();
    recordSubscriptions.Dispose();
    recordSubscriptions = Engine::CompositeDisposable();
}

bool CoordListItem::DataEquals(int index) {
    std::shared_ptr<CoordListItemData> record;
    if (!TryGetData(index, record)) return false;
    // The count is left out on purpose of this comparison: its subscription already updates the
    // text, so a changed count needs no rebind.
    return record->ItemId() == boundItemId && record->ShowFlag() == boundShowFlag;
}

std::string CoordListItem::CountText() const {
    const ExTmpText* text = count.Get();
    if (!text || !text->gameObject()->activeInHierarchy()) return {};
    return text->text();
}

void CoordListItem::OnDestroy() {
    recordSubscriptions.Dispose();
    boundRecord.reset();
    viewSubject.OnCompleted();
    // The base goes last, after the subscriptions that call its setters are gone.
    Item::OnDestroy();
}

std::vector<CoordListItem*> CoordListItem::BoundCells(Brivel::UI::LayoutGroup* group) {
    std::vector<CoordListItem*> cells;
    if (!group) return cells;
    for (const auto& [index, item] : group->activeItems()) {
        auto* cell = dynamic_cast<CoordListItem*>(item);
        if (cell && cell->gameObject()->activeSelf() && !cell->BoundItemId().empty()) cells.push_back(cell);
    }
    return cells;
}

}  // namespace Tamsine::UI
