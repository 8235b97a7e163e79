#include "app/coord/model/CoordLogModel.h"

namespace Tamsine::Coord {

CoordLogModel::CoordLogModel(const User::IReadOnlyAccount* userAccountModel, Brivel::Net::PostServiceRpcClient* postService,
                             const Master::IBannedGiphyMaster* bannedGiphyMaster)
    : userAccountModel(userAccountModel), postService(postService), bannedGiphyMaster(bannedGiphyMaster) {}

Engine::Task<CoordLogModel::ListResult> CoordLogModel::GetList(UiEvent, bool, Engine::CancellationToken) {
    co_return ListResult{};
}

std::shared_ptr<UI::LogData> CoordLogModel::GetData(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= displayLogDataList.size()) return nullptr;
    return displayLogDataList[static_cast<std::size_t>(index)];
}

std::shared_ptr<UI::LogData> CoordLogModel::GetData(const std::string& postId) const {
    for (const auto& data : displayLogDataList)
        if (data->PostId == postId) return data;
    return nullptr;
}

void CoordLogModel::SelectData(std::int32_t index) {
    logDataSelectIndex = index;
    for (const auto& data : displayLogDataList) data->IsSelect.SetValue(false);
    if (auto data = GetData(index)) data->IsSelect.SetValue(true);
}

Engine::Task<bool> CoordLogModel::UpdateBookmark(std::string, bool, Engine::CancellationToken) { co_return false; }

std::shared_ptr<UI::LogData> CoordLogModel::CreateData(UiEvent, const pb::PostInfo&) const { return nullptr; }

std::optional<LogPostInfo> CoordLogModel::ConvertPostInfo(const pb::PostInfo&) const { return std::nullopt; }

}  // namespace Tamsine::Coord
