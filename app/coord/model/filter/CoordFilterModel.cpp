/*
 * Offers the choices of a filter screen and holds what is selected. The two option lists are built
 * in the constructor, one from the inventory and one fixed. The setters store the selected filter
 * id and blur type, which IsFilterSelected combines into one flag and the Create methods copy into
 * messages.
 */
#include "app/coord/model/filter/CoordFilterModel.h"

#include <memory>
#include <vector>

#include "app/user/UserInventoryModel.h"
#include "engine/rx/Operators.h"

namespace Tamsine::Coord::Filter {

namespace {

CoordFilterContentModel OwnedFilters(IUserInventoryModel& inventory) {
    // This entry comes before the owned filters, so the list has an option even when the user owns
    // none.
    std::vector<CoordFilterContentModel::ItemData> options{{"", "オリジナル"}};
    const std::vector<std::shared_ptr<UserItemData>> items = inventory.AllItems();
    // Newest first: the reverse of the inventory's order.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const UserItemData& data = **item;
        // The null test on Master has to come first, as the category is read through it. Items
        // with a count below 1 are left out.
        if (!data.Master || data.Master->Category() != pb::POST_FILTER || data.Count.Value() < 1) continue;
        options.push_back({data.Master->ItemId(), data.Master->Name()});
    }
    return CoordFilterContentModel(std::move(options));
}

CoordFilterContentModel BlurChoices() {
    return CoordFilterContentModel({{"None", "ぼかしなし"}, {"FrontBlur", "前景ぼかし"}, {"BackBlur", "背景ぼかし"}});
}

}  // namespace

CoordFilterModel::CoordFilterModel(IUserInventoryModel& userInventoryModel)
    : userInventoryModel(userInventoryModel),
      filterContentModel(OwnedFilters(userInventoryModel)),
      blurContentModel(BlurChoices()) {}

Engine::Rx::Observable<bool> CoordFilterModel::IsFilterSelected() const {
    return Engine::Rx::Observable<std::string>(selectedFilterId)
        .CombineLatest(Engine::Rx::Observable<pb::BlurOption_BlurTypeEnum>(selectedBlurType),
                       [](const std::string& filterId, pb::BlurOption_BlurTypeEnum blur) {
                           // Either choice is enough: a blur without a filter gives true, and the
                           // flag is false only when both are unset.
                           return !filterId.empty() || blur != pb::BlurOption_BlurTypeEnum_NONE;
                       });
}

void CoordFilterModel::SetSelectedFilterId(const std::optional<std::string>& id) {
    selectedFilterId.SetValue(id.value_or(""));
}

void CoordFilterModel::SetSelectedBlurType(pb::BlurOption_BlurTypeEnum type) { selectedBlurType.SetValue(type); }

// Takes the selection as it is at the call; a later change does not reach an option already
// created.
pb::FilterOption CoordFilterModel::CreateFilterOption() const {
    pb::FilterOption option;
    option.set_filter_id(selectedFilterId.Value());
    return option;
}

pb::BlurOption CoordFilterModel::CreateBlurOption() const {
    pb::BlurOption option;
    option.set_blur_type(selectedBlurType.Value());
    return option;
}

}  // namespace Tamsine::Coord::Filter
