#pragma once

#include <optional>
#include <string>

#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/coord/model/filter/CoordFilterContentModel.h"
#include "app/coord/view/ICoordFilter.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/post.pb.h"

namespace Tamsine {
class IUserInventoryModel;
}

namespace Tamsine::Coord::Filter {

// The colour filter and the blur chosen for the picture being edited, and the options of the
// filter screen's two tabs. The filter options are those owned when the model is made.
class CoordFilterModel {
public:
    explicit CoordFilterModel(IUserInventoryModel& userInventoryModel);

    const CoordFilterContentModel& FilterContentModel() const { return filterContentModel; }
    const CoordFilterContentModel& BlurContentModel() const { return blurContentModel; }
    UI::ICoordFilter::TabType CurrentTabType() const { return currentTabType; }
    void SetCurrentTabType(UI::ICoordFilter::TabType type) { currentTabType = type; }

    // An owned post-filter item id; empty for none.
    Engine::Rx::ReadOnlyReactiveProperty<std::string> SelectedFilterId() const { return selectedFilterId; }
    Engine::Rx::ReadOnlyReactiveProperty<pb::BlurOption_BlurTypeEnum> SelectedBlurType() const {
        return selectedBlurType;
    }
    // A new stream on each read, starting with the present answer: a filter or a blur is chosen.
    Engine::Rx::Observable<bool> IsFilterSelected() const;

    // None is stored as the empty id. Observers hear only of changes.
    void SetSelectedFilterId(const std::optional<std::string>& id);
    void SetSelectedBlurType(pb::BlurOption_BlurTypeEnum type);

    PostFilterOptionData CreatePostFilterOptionData() const { return PostFilterOptionData(selectedFilterId.Value()); }
    PostBlurOptionData CreatePostBlurOptionData() const { return PostBlurOptionData(selectedBlurType.Value()); }
    pb::FilterOption CreateFilterOption() const;
    pb::BlurOption CreateBlurOption() const;

private:
    [[maybe_unused]] IUserInventoryModel& userInventoryModel;
    CoordFilterContentModel filterContentModel;
    CoordFilterContentModel blurContentModel;
    UI::ICoordFilter::TabType currentTabType = UI::ICoordFilter::TabType::Filter;
    Engine::Rx::ReactiveProperty<std::string> selectedFilterId;
    Engine::Rx::ReactiveProperty<pb::BlurOption_BlurTypeEnum> selectedBlurType{pb::BlurOption_BlurTypeEnum_NONE};
};

}  // namespace Tamsine::Coord::Filter
