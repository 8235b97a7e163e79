#include "app/ui/profile/ProfilePostFilterItem.h"

#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExToggle.h"
#include "engine/rx/Operators.h"

namespace Tamsine::UI::Profile {

ProfilePostFilterItem::ProfilePostFilterItem() = default;
ProfilePostFilterItem::~ProfilePostFilterItem() = default;

void ProfilePostFilterItem::Awake() {
    const Engine::ObjectRef<ProfilePostFilterItem> self(this);
    for (const FilterToggle& entry : toggles) {
        ExToggle* toggle = entry.toggle.Get();
        if (!toggle) continue;
        const FilterType type = entry.postType;
        // The first value is the toggle's state as built, not a tap.
        ControlEventExtension::OnValueChangedAsObservable(toggle)
            .Skip(1)
            .Subscribe([self, type](bool on) {
                ProfilePostFilterItem* item = self.Get();
                if (!item) return;
                // One filter is always chosen: tapping the chosen one again keeps it on.
                if (!on && item->postType.Value() != type) return;
                item->ShowOnly(type);
                item->postType.SetValue(type);
            })
            .AddTo(disposables);
    }
    ShowOnly(postType.Value());
}

void ProfilePostFilterItem::SelectToggle(FilterType type) {
    bool found = false;
    for (const FilterToggle& entry : toggles) found = found || (entry.toggle && entry.postType == type);
    if (!found) return;
    ShowOnly(type);
    postType.SetValue(type);
}

void ProfilePostFilterItem::ShowOnly(FilterType type) {
    // The first toggle of the type is the chosen one, also when the layout repeats a type.
    bool chosen = false;
    for (const FilterToggle& entry : toggles) {
        ExToggle* toggle = entry.toggle.Get();
        if (!toggle) continue;
        const bool on = !chosen && entry.postType == type;
        chosen = chosen || on;
        toggle->SetIsOnWithoutNotify(on);
    }
}

void ProfilePostFilterItem::OnDestroy() { disposables.Dispose(); }

}  // namespace Tamsine::UI::Profile
