#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/activity_notify.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Notification {

// One button of the activity filter bar, with the marker it shows while selected.
class ActivityFilterItem : public Engine::MonoBehaviour {
public:
    using FilterTypeValue = pb::ActivityFilterType::Enum;

    // Set by the template.
    FilterTypeValue filterType = pb::ActivityFilterType::ALL;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::GameObject> onObject;

    void SetOn(bool on);
    FilterTypeValue FilterType() const { return filterType; }
    // The button's taps; never emits without a button.
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickAsObservable() const;
    bool IsOn() const;
};

// The filter bar above the activity list: exactly one item is marked, the one of the current filter.
class ActivityFilterGroup : public Engine::MonoBehaviour {
public:
    using FilterTypeValue = pb::ActivityFilterType::Enum;

    // Set by the template, in the bar's order.
    std::vector<Engine::ObjectRef<ActivityFilterItem>> filterItems;

    // Marks the first item of that filter and makes it current; a filter no item has unmarks all
    // and leaves the current filter as it was.
    void SetOn(FilterTypeValue filterType);
    // The selected filter, ALL at first; it reports only changes.
    Engine::Rx::ReadOnlyReactiveProperty<FilterTypeValue> CurrentFilterTypeRp() const { return currentFilterTypeRp; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Rx::ReactiveProperty<FilterTypeValue> currentFilterTypeRp{pb::ActivityFilterType::ALL};
    Engine::CompositeDisposable clicks;
};

}  // namespace Tamsine::UI::Notification
