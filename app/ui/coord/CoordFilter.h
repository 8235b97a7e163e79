#pragma once

#include <array>
#include <string>
#include <utility>

#include "app/coord/view/ICoordFilter.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

class ExButton;

// The picture filter and blur panel ("UI/Coord/CoordFilter", CoordFilter 46) in least form: it
// logs the calls, keeps the current tab and the preset ids, and its two tab buttons switch the
// tab. The thumbnail lists come with the panel's own work.
class CoordFilter final : public CoordViewBase, public ICoordFilter {
public:
    // The tabs' labels, by value.
    static const std::array<std::pair<TabType, const char*>, 2>& TabLabelDict();

    // Set by the template, in the order of TabLabelDict.
    std::array<Engine::ObjectRef<ExButton>, 2> tabButtons;
    Engine::Rx::Subject<std::string> filterSelectSubject, blurSelectSubject;

    void Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
               const Coord::Filter::CoordFilterContentModel& blurModel) override;
    void SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) override;
    void ChangeTab(TabType tab) override;
    Engine::Rx::ReadOnlyReactiveProperty<TabType> CurrentTabTypeRp() override { return currentTabTypeRp; }
    Engine::Rx::Observable<std::string> SelectFilterObs() override { return filterSelectSubject; }
    Engine::Rx::Observable<std::string> SelectBlurObs() override { return blurSelectSubject; }

    // The ids last preset.
    const std::string& SelectedFilterId() const { return selectedFilterId; }
    const std::string& SelectedBlurId() const { return selectedBlurId; }

    // A tap on a tab: the tab changes without a logged call.
    void OnTabTapped(TabType tab) { currentTabTypeRp.SetValue(tab); }

private:
    Engine::Rx::ReactiveProperty<TabType> currentTabTypeRp{TabType::Filter};
    std::string selectedFilterId;
    std::string selectedBlurId;
};

}  // namespace Tamsine::UI
