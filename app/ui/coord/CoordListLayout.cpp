/*
 * Drives the recycling item grid: UpdateList sets the group up on its first successful call and
 * afterwards only changes the element count, and the group calls Create when it needs another
 * cell. Each cell pulls its record through getElement and sends taps and views back through this
 * object's subjects.
 */
#include "app/ui/coord/CoordListLayout.h"

#include <algorithm>

#include "app/coord/model/CoordListItemData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"

namespace Tamsine::UI {

CoordListLayout::CoordListLayout() = default;
CoordListLayout::~CoordListLayout() = default;

void CoordListLayout::SetFunc(CoordListItem::GetElement element) { getElement = std::move(element); }

void CoordListLayout::UpdateList(std::int32_t count, float scrollPos) {
    // Negative counts become 0 and counts above MaxElementCount are cut to it.
    const std::int32_t bounded = std::clamp(count, 0, MaxElementCount);
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    Engine::ScrollRect* scroll = ScrollRect();
    if (!group || !scroll) return;
    if (!initialized) {
        // Used only without a cell template; otherwise the probe's size replaces it. The size is
        // fixed at the first set-up.
        Engine::Vector2 elementSize{150, 150};
        if (itemPrefab) {
            // The cell template's own size; the probe cell is gone before anything draws.
            CoordListItem* probe = itemPrefab.Instantiate(nullptr);
            elementSize = probe->RectTransform()->sizeDelta();
            Engine::Object::DestroyImmediate(probe->gameObject());
        }
        group->Initialize(scroll->horizontal(), scroll->vertical(), Rect(), bounded, elementSize,
                          [this]() -> Brivel::UI::IListItem* { return Create(); });
        initialized = true;
    } else {
        group->ForceUpdateElementCount(bounded);
    }
    // A negative position keeps the current scroll; 1.4 becomes 1.
    if (scrollPos >= 0) SetScrollPos(std::min(scrollPos, 1.0f));
}

void CoordListLayout::SetScrollPos(float scrollPos) {
    if (Engine::ScrollRect* scroll = ScrollRect()) scroll->SetVerticalNormalizedPosition(scrollPos);
}

float CoordListLayout::GetScrollPos() {
    Engine::ScrollRect* scroll = ScrollRect();
    return scroll ? scroll->verticalNormalizedPosition() : 1;
}

float CoordListLayout::Height() { return Rect()->rect().height(); }

std::int32_t CoordListLayout::ElementCount() {
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    return group && initialized ? group->count() : 0;
}

CoordListItem* CoordListLayout::Create() {
    Brivel::UI::LayoutGroup* group = LayoutGroup();
    CoordListItem* cell = itemPrefab.Instantiate(group ? group->transform() : nullptr);
    ++createdCount;
    cell->Initialize(
        [this](std::int32_t index) -> std::shared_ptr<CoordListItemData> {
            // getElement is read at each lookup and not copied into the cell, so a later SetFunc
            // also reaches cells made earlier. Indexes outside the limit yield no record.
            if (!getElement || index < 0 || index >= MaxElementCount) return nullptr;
            return getElement(index);
        },
        [this](const std::string& itemId, bool isRental) { selectSubject.OnNext({itemId, isRental}); },
        Tamsine::Size::None, nullptr);
    // Recycled cells keep this subscription across rebinds, so it is made once per cell and held
    // until OnDestroy.
    cellSubscriptions.Add(
        cell->OnViewItemObservable().Subscribe([this](const std::string& itemId) { viewItemSubject.OnNext(itemId); }));
    return cell;
}

std::vector<CoordListItem*> CoordListLayout::VisibleCells() { return CoordListItem::BoundCells(LayoutGroup()); }

void CoordListLayout::OnDestroy() {
    cellSubscriptions.Dispose();
    LayoutGroupScrollRect::OnDestroy();
}

}  // namespace Tamsine::UI
