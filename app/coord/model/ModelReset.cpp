#include "app/coord/model/Model.h"

namespace Tamsine::Coord {

Model::ResetStatus Model::GetCoordResetSettingStatus() const { return {}; }

SaveData::Coord::CoordResetStateAccessor::ResetState Model::GetPrevCoordResetState() const {
    return SaveData::Coord::CoordResetStateAccessor::GetDefault();
}

void Model::SaveCoordResetState(SaveData::Coord::CoordResetStateAccessor::ResetType) {}

void Model::SetCoordSetting(pb::ItemCategory, bool) {}

Engine::Task<void> Model::ResetItems(bool, bool) { co_return; }

Engine::Task<std::vector<RecreateItemInfo>> Model::AttachRecreateItemList(std::vector<RecreateItemInfo>, bool) {
    co_return std::vector<RecreateItemInfo>{};
}

}  // namespace Tamsine::Coord
