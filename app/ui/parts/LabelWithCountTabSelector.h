/*
 * Builds labelled tabs through the base class and then ties a live count to the tab whose value
 * equals countViewType. The selection drives the label colours and the count stream drives the
 * number, each through its own binding on the tab.
 */
#pragma once

#include <cstdint>

#include "app/ui/parts/LabelTabSelector.h"

namespace Tamsine::UI {

// Labelled tabs of which one shows a count.
class LabelWithCountTabSelector : public LabelTabSelector {
public:
    template <class T>
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
               const std::vector<std::pair<T, std::string>>& useTypes, T countViewType,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> count);
};

template <class T>
void LabelWithCountTabSelector::Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                                      const std::vector<std::pair<T, std::string>>& useTypes, T countViewType,
                                      Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> count) {
    // Must come first: the two steps below walk tabItems, pairing tab i with useTypes[i].
    SetupWithInstantiate<T>(selected, std::move(onSelectTab), ValuesOf(useTypes));
    BindLabels<LabelWithCountTabItem>(selected, useTypes);
    for (std::size_t i = 0; i < tabItems.size() && i < useTypes.size(); ++i) {
        // If no pair holds countViewType, no tab is bound and the count is simply not shown.
        if (!(useTypes[i].first == countViewType)) continue;
        auto* tab = dynamic_cast<LabelWithCountTabItem*>(tabItems[i].Get());
        if (!tab) continue;
        Engine::ObjectRef<LabelWithCountTabItem> ref(tab);
        tab->AddSelectorBinding(count.Subscribe([ref](std::int32_t c) {
            if (ref) ref->SetCount(c);
        }));
    }
}

}  // namespace Tamsine::UI
