/*
 * Builds the trade top tabs, labels them and ties two live numbers to them: the history number
 * becomes a count, the listing number just a badge.
 */
#include "app/ui/parts/TradeTopTabSelector.h"

namespace Tamsine::UI {

void TradeTopTabSelector::Setup(Engine::Rx::ReadOnlyReactiveProperty<TabType> selected,
                                SelectHandler<TabType> onSelectTab,
                                const std::vector<std::pair<TabType, std::string>>& useTypes,
                                Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> historyCount,
                                Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> listingCount) {
    SetupWithInstantiate<TabType>(selected, std::move(onSelectTab), ValuesOf(useTypes));
    BindLabels<TradeTopTabItem>(selected, useTypes);
    // Tabs were made in the order of useTypes, so index i names the same tab in both lists.
    for (std::size_t i = 0; i < tabItems.size() && i < useTypes.size(); ++i) {
        auto* tab = dynamic_cast<TradeTopTabItem*>(tabItems[i].Get());
        if (!tab) continue;
        Engine::ObjectRef<TradeTopTabItem> ref(tab);
        // Has to follow the set-up above, which clears each tab's selector bindings. A listing
        // count of 3 shows the badge, 0 hides it.
        if (useTypes[i].first == TabType::History)
            tab->AddSelectorBinding(historyCount.Subscribe([ref](std::int32_t c) {
                if (ref) ref->SetCount(c);
            }));
        else if (useTypes[i].first == TabType::Listing)
            tab->AddSelectorBinding(listingCount.Subscribe([ref](std::int32_t c) {
                if (ref) ref->SetBadge(c > 0);
            }));
    }
}

}  // namespace Tamsine::UI
