#include "app/usersearch/Model.h"

#include <utility>

namespace Tamsine::UserSearch {

Model::Model(GetClient getClient, UserFollowModel& followModel, UserFanModel& fanModel)
    : getClient(std::move(getClient)), followModel(followModel), fanModel(fanModel) {}

Model::~Model() = default;

}  // namespace Tamsine::UserSearch
