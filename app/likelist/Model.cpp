#include "app/likelist/Model.h"

#include <utility>

namespace Tamsine::LikeList {

Model::Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
             UserFanModel& fanModel)
    : getClient(std::move(getClient)), account(account), followModel(followModel), fanModel(fanModel) {}

Model::~Model() = default;

}  // namespace Tamsine::LikeList
