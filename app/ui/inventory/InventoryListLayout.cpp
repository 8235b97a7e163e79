/*
 * Supplies a recycling layout group with item tiles. The row source and wish callback are stored
 * first through SetFunc; the first UpdateList then lays the group out and hands it Create as the
 * maker of its cells, and later calls only pass a new count. Each cell is wired in InitializeCell
 * to ask this grid for its row, so the callbacks live in one place. Taps from the cells meet in
 * one subject, which OnDestroy completes.
 */
#include "app/ui/inventory/InventoryListLayout.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/coord/model/CoordListItemData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/IListItem.h"
#include "framework/ui/LayoutGroup.h"

namespace Tamsine::UI {

InventoryListLayout::InventoryListLayout() = default;
InventoryListLayout::~InventoryListLayout() = default;

// Existing cells are initialised again because a cell learns in InitializeCell whether wishes can
// be toggled at all; the forwarding alone could not add or remove that.
void InventoryListLayout::SetFunc(CoordListItem::GetElement element, Item::WishHandler wish) {
    getElement = std::move(element);
    onWish = std::move(wish);
    // A tile shows a wish toggle only with a callback, a fixed wish mark only without one.
    for (const Engine::ObjectRef<CoordListItem>& cell : cells)
        if (CoordListItem* made = cell.Get()) InitializeCell(*made);
}

void InventoryListLayout::UpdateList(std::int32_t count) {
    // A count of 6000 becomes 5000, and -1 becomes 0.
    const std::int32_t bounded = std::clamp(count, 0, MaxElementCount);
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    Engine::ScrollRect* scroll = ScrollRect();
    // Leaves initialized false, so a later call can still do the first layout.
    if (!group || !scroll) return;
    if (initialized) {
        group->ForceUpdateElementCount(bounded);
        return;
    }
    // Used when there is no sample cell to measure.
    Engine::Vector2 elementSize{128, 128};
    if (CoordListItem* sample = itemPrefab.Get()) {
        sample->gameObject()->SetActive(false);
        elementSize = sample->RectTransform()->sizeDelta();
    }
    group->Initialize(scroll->horizontal(), scroll->vertical(), Rect(), bounded, elementSize,
                      [this]() -> Brivel::UI::IListItem* { return Create(); });
    initialized = true;
}

float InventoryListLayout::Height() { return Rect() ? Rect()->rect().height() : 0; }

std::int32_t InventoryListLayout::ElementCount() {
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    return group && initialized ? group->count() : 0;
}

CoordListItem* InventoryListLayout::Create() {
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    if (!group || !itemSource) return nullptr;
    CoordListItem* cell = itemSource.Instantiate(group->transform());
    cell->gameObject()->SetActive(true);
    // Held as references, so SetFunc can skip a cell that no longer exists.
    cells.emplace_back(cell);
    InitializeCell(*cell);
    return cell;
}

void InventoryListLayout::InitializeCell(CoordListItem& cell) {
    const Engine::ObjectRef<InventoryListLayout> self(this);
    // Cells ask through the grid, so a later SetFunc reaches the cells made before it.
    Item::WishHandler wish;
    if (onWish)
        wish = [self](const std::string& itemId, bool isOn) {
            if (InventoryListLayout* grid = self.Get(); grid && grid->onWish) grid->onWish(itemId, isOn);
        };
    const Engine::Rx::Subject<std::string> to = selectSubject;
    cell.Initialize(
        [self](std::int32_t index) -> std::shared_ptr<CoordListItemData> {
            InventoryListLayout* grid = self.Get();
            // Rows 0 to 4999 reach the source; other indices give a null row.
            if (!grid || !grid->getElement || index < 0 || index >= MaxElementCount) return nullptr;
            return grid->getElement(index);
        },
        [to](const std::string& itemId, bool) { to.OnNext(itemId); }, Tamsine::Size::X128, std::move(wish));
}

std::vector<CoordListItem*> InventoryListLayout::VisibleCells() { return CoordListItem::BoundCells(LayoutGroup()); }

void InventoryListLayout::OnDestroy() {
    selectSubject.OnCompleted();
    LayoutGroupScrollRect::OnDestroy();
}

}  // namespace Tamsine::UI
