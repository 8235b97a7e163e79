#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/TabSelector.h"
#include "app/utility/graphics/PaletteColorProperty.h"

namespace Tamsine::UI {

// Tabs with labels in the active colour under the selection and the inactive one elsewhere.
class LabelTabSelector : public TabSelector {
public:
    // Set by the template.
    PaletteColorProperty activeColor;
    PaletteColorProperty inactiveColor;

    template <class T>
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
               const std::vector<std::pair<T, std::string>>& useTypes, ItemAddedHandler<T> onItemAdded = nullptr);

protected:
    // Labels tab i of class Tab with pair i and binds its colour to the selection; tabs of another
    // class are left alone.
    template <class Tab, class T>
    void BindLabels(const Engine::Rx::ReadOnlyReactiveProperty<T>& selected,
                    const std::vector<std::pair<T, std::string>>& useTypes);

    template <class T>
    static std::vector<T> ValuesOf(const std::vector<std::pair<T, std::string>>& useTypes) {
        std::vector<T> values;
        for (const auto& entry : useTypes) values.push_back(entry.first);
        return values;
    }
};

template <class T>
void LabelTabSelector::Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                             const std::vector<std::pair<T, std::string>>& useTypes, ItemAddedHandler<T> onItemAdded) {
    SetupWithInstantiate<T>(selected, std::move(onSelectTab), ValuesOf(useTypes), std::move(onItemAdded));
    BindLabels<LabelTabItem>(selected, useTypes);
}

template <class Tab, class T>
void LabelTabSelector::BindLabels(const Engine::Rx::ReadOnlyReactiveProperty<T>& selected,
                                  const std::vector<std::pair<T, std::string>>& useTypes) {
    for (std::size_t i = 0; i < tabItems.size() && i < useTypes.size(); ++i) {
        auto* tab = dynamic_cast<Tab*>(tabItems[i].Get());
        if (!tab) continue;
        tab->SetLabel(useTypes[i].second);
        const T v = useTypes[i].first;
        Engine::ObjectRef<Tab> ref(tab);
        const PaletteColorProperty active = activeColor, inactive = inactiveColor;
        tab->AddSelectorBinding(selected.Subscribe([ref, v, active, inactive](const T& s) {
            if (ref) ref->SetLabelColor(s == v ? active.Color() : inactive.Color());
        }));
    }
}

}  // namespace Tamsine::UI
