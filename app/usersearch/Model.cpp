#include "app/usersearch/Model.h"

#include <limits>
#include <utility>

namespace Tamsine::UserSearch {

Model::Model(GetClient getClient, UserFollowModel& followModel, UserFanModel& fanModel)
    : getClient(std::move(getClient)), followModel(followModel), fanModel(fanModel) {}

Model::~Model() {
    Dispose();
    *alive = false;
}

Engine::Task<void> Model::SearchAccountAsync(std::string, bool, Engine::CancellationToken) { co_return; }

void Model::Clear() { accountDataList.SetValue(std::nullopt); }

std::uint64_t Model::DataIndex() {
    dataIndex = dataIndex + 1 == std::numeric_limits<std::uint64_t>::max() ? 0 : dataIndex + 1;
    return dataIndex;
}

void Model::Dispose() {
    if (disposed) return;
    disposed = true;
    Clear();
}

}  // namespace Tamsine::UserSearch
