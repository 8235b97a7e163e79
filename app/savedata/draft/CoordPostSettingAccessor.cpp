/*
 * Reads and changes a single settings document. Every setter goes through one helper that loads
 * the document, alters some members and writes the whole record back, so members a setter does not
 * name keep their stored values.
 */
#include "app/savedata/draft/CoordPostSettingAccessor.h"

namespace Tamsine::SaveData {

namespace {

// The stored document (or the defaults), changed and written back.
template <class Record, class Change>
void ChangeStoredPostSetting(TypedCollection<Record> collection, const Change& change) {
    // A stored record brings its Id along, so the Upsert below replaces that same document. The
    // default record has Id 0 and is inserted under a new key.
    Record setting = collection.Query().First().value_or(Record{});
    change(setting);
    collection.Upsert(setting);
}

}  // namespace

CoordPostSettingAccessor::PostSettingData CoordPostSettingAccessor::Get() const {
    return getCollection().Query().First().value_or(PostSettingData{});
}

void CoordPostSettingAccessor::Save(const PostSettingData& data) {
    // Copied member by member, because assigning the whole of data would also overwrite the Id,
    // ApplyCoord and ResetCoord.
    ChangeStoredPostSetting(getCollection(), [&](auto& setting) {
        setting.SwitchOption = data.SwitchOption;
        setting.SwitchWithFan = data.SwitchWithFan;
        setting.PairOption = data.PairOption;
        setting.PairWithFan = data.PairWithFan;
        setting.Save = data.Save;
    });
}

void CoordPostSettingAccessor::SaveApplyCoord(bool isApply) {
    ChangeStoredPostSetting(getCollection(), [&](auto& setting) { setting.ApplyCoord = isApply; });
}

void CoordPostSettingAccessor::SaveCoordReset(bool isOn) {
    ChangeStoredPostSetting(getCollection(), [&](auto& setting) { setting.ResetCoord = isOn; });
}

void CoordPostSettingAccessor::DropSaveFlag() {
    ChangeStoredPostSetting(getCollection(), [](auto& setting) {
        setting.SwitchOption = Tamsine::Coord::PublishOption::All;
        setting.PairOption = Tamsine::Coord::PublishOption::All;
        setting.SwitchWithFan = false;
        setting.PairWithFan = false;
        setting.Save = false;
    });
}

}  // namespace Tamsine::SaveData
