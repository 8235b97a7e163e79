#include "app/fan/Model.h"

#include <algorithm>
#include <utility>

namespace Tamsine::Fan {

Model::Model(GetClient getClient, UserFanModel& userFanModel)
    : getClient(std::move(getClient)), userFanModel(userFanModel) {}

Model::~Model() = default;

void Model::RemoveUser(const std::string& mid) {
    std::erase_if(rows, [&](const pb::UserProfileSummary& row) { return row.mid() == mid; });
}

void Model::Dispose() { rows.clear(); }

}  // namespace Tamsine::Fan
