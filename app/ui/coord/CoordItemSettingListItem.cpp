#include "app/ui/coord/CoordItemSettingListItem.h"

namespace Tamsine::UI {

void CoordItemSettingListItem::Setup(pb::ItemCategory category, bool toggleOn,
                                     Engine::Rx::Subject<ICoordItemSetting::Setting>* onChangeSetting) {
    this->category = category;
    this->onChangeSetting = onChangeSetting;
}
void CoordItemSettingListItem::SetToggle(bool isOn) {}
void CoordItemSettingListItem::SetNoticeLabel(bool isOn) {}
bool CoordItemSettingListItem::IsOn() const { return false; }
bool CoordItemSettingListItem::IsIndented() const { return false; }
bool CoordItemSettingListItem::IsNoticeShown() const { return false; }
void CoordItemSettingListItem::PressToggle() {}

}  // namespace Tamsine::UI
