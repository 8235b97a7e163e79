#include "app/savedata/CoordPostSettingAccessor.h"

namespace Tamsine::SaveData {

namespace {


template <class Change>
void ChangeStoredPostSetting(TypedCollection<CoordPostSettingAccessor::PostSettingData> collection, const Change& change) {
    CoordPostSettingAccessor::PostSettingData setting = collection.Query().First().value_or(CoordPostSettingAccessor::PostSettingData{});
    change(setting);
    collection.Upsert(setting);
}

}  // namespace

CoordPostSettingAccessor::PostSettingData CoordPostSettingAccessor::Get() const {
    return getCollection().Query().First().value_or(PostSettingData{});
}

void CoordPostSettingAccessor::Save(const PostSettingData& data) {
    ChangeStoredPostSetting(getCollection(), [&](CoordPostSettingAccessor::PostSettingData& setting) {
        setting.SwitchOption = data.SwitchOption;
        setting.SwitchWithFan = data.SwitchWithFan;
        setting.PairOption = data.PairOption;
        setting.PairWithFan = data.PairWithFan;
        setting.Save = data.Save;
    });
}

void CoordPostSettingAccessor::SaveApplyCoord(bool isApply) {
    ChangeStoredPostSetting(getCollection(), [&](CoordPostSettingAccessor::PostSettingData& setting) { setting.ApplyCoord = isApply; });
}

void CoordPostSettingAccessor::SaveCoordReset(bool isOn) {
    ChangeStoredPostSetting(getCollection(), [&](CoordPostSettingAccessor::PostSettingData& setting) { setting.ResetCoord = isOn; });
}

void CoordPostSettingAccessor::DropSaveFlag() {
    ChangeStoredPostSetting(getCollection(), [](CoordPostSettingAccessor::PostSettingData& setting) {
        setting.SwitchOption = Tamsine::Coord::PublishOption::All;
        setting.PairOption = Tamsine::Coord::PublishOption::All;
        setting.SwitchWithFan = false;
        setting.PairWithFan = false;
        setting.Save = false;
    });
}

}  // namespace Tamsine::SaveData
