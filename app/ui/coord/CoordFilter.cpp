#include "app/ui/coord/CoordFilter.h"

#include <cstdint>

namespace Tamsine::UI {

const std::array<std::pair<CoordFilter::TabType, const char*>, 2>& CoordFilter::TabLabelDict() {
    static const std::array<std::pair<TabType, const char*>, 2> labels{
        {{TabType::Filter, "フィルター"}, {TabType::Blur, "ぼかし"}}};
    return labels;
}

void CoordFilter::Setup(const Coord::Filter::CoordFilterContentModel& filterModel,
                        const Coord::Filter::CoordFilterContentModel& blurModel) {
    Record("Setup", static_cast<std::int32_t>(filterModel.ItemDataList().size()),
           static_cast<std::int32_t>(blurModel.ItemDataList().size()));
}

void CoordFilter::SetDefaultSelectedFilter(const std::string& filterId, const std::string& blurId) {
    Record("SetDefaultSelectedFilter", filterId, blurId);
    selectedFilterId = filterId;
    selectedBlurId = blurId;
}

void CoordFilter::ChangeTab(TabType tab) {
    Record("ChangeTab", tab);
    currentTabTypeRp.SetValue(tab);
}

}  // namespace Tamsine::UI
