/*
 * Adds icons to the tabs of the base selector: Setup hands the bare values to
 * SetupWithInstantiate, then gives each resulting tab its sprite by position.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/ui/parts/TabSelector.h"

namespace Tamsine::UI {

// Tabs with icons; the selected look is the tabs' toggles'.
class IconTabSelector : public TabSelector {
public:
    template <class T>
    void Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
               const std::vector<std::pair<T, std::shared_ptr<Engine::Sprite>>>& useTypes);
};

template <class T>
void IconTabSelector::Setup(Engine::Rx::ReadOnlyReactiveProperty<T> selected, SelectHandler<T> onSelectTab,
                            const std::vector<std::pair<T, std::shared_ptr<Engine::Sprite>>>& useTypes) {
    // Order is kept, because the icons are matched to tabs by index below.
    std::vector<T> values;
    for (const auto& entry : useTypes) values.push_back(entry.first);
    SetupWithInstantiate<T>(selected, std::move(onSelectTab), values);
    // The shorter list sets the limit, and tabs that aren't an IconTabItem are passed over without
    // an icon.
    for (std::size_t i = 0; i < tabItems.size() && i < useTypes.size(); ++i)
        if (auto* tab = dynamic_cast<IconTabItem*>(tabItems[i].Get())) tab->SetIcon(useTypes[i].second);
}

}  // namespace Tamsine::UI
