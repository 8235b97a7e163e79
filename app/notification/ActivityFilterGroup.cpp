/*
 * Keeps one marker lit in the filter bar: each item's taps and outside callers go through the
 * group's SetOn, which moves the marker and then publishes the filter. Start only wires the taps,
 * so no marker changes until SetOn is called.
 */
#include "app/notification/ActivityFilterGroup.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Notification {

void ActivityFilterItem::SetOn(bool on) {
    if (Engine::GameObject* marker = onObject.Get()) marker->SetActive(on);
}

bool ActivityFilterItem::IsOn() const {
    Engine::GameObject* marker = onObject.Get();
    return marker && marker->activeSelf();
}

Engine::Rx::Observable<Engine::Rx::Unit> ActivityFilterItem::OnClickAsObservable() const {
    return UI::OnClickAsObservable(button.Get());
}

void ActivityFilterGroup::Start() {
    for (const Engine::ObjectRef<ActivityFilterItem>& ref : filterItems) {
        ActivityFilterItem* item = ref.Get();
        if (!item) continue;
        const FilterTypeValue type = item->FilterType();
        // The type is captured by value, so a tap does not need the item pointer.
        clicks.Add(item->OnClickAsObservable().Subscribe([this, type](Engine::Rx::Unit) { SetOn(type); }));
    }
}

void ActivityFilterGroup::SetOn(FilterTypeValue filterType) {
    ActivityFilterItem* chosen = nullptr;
    for (const Engine::ObjectRef<ActivityFilterItem>& ref : filterItems) {
        ActivityFilterItem* item = ref.Get();
        if (!item) continue;
        item->SetOn(false);
        // The first match wins: if two items share a type, tapping the second marks the first.
        if (!chosen && item->FilterType() == filterType) chosen = item;
    }
    if (!chosen) return;
    chosen->SetOn(true);
    currentFilterTypeRp.SetValue(filterType);
}

// The tap handlers hold this, so they must end with the group.
void ActivityFilterGroup::OnDestroy() { clicks.Dispose(); }

}  // namespace Tamsine::UI::Notification
