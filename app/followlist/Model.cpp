#include "app/followlist/Model.h"

#include <algorithm>
#include <utility>

namespace Tamsine::FollowList {

namespace {

void RemoveRows(std::vector<pb::UserProfileSummary>& rows, const std::string& mid) {
    std::erase_if(rows, [&](const pb::UserProfileSummary& row) { return row.mid() == mid; });
}

}  // namespace

Model::Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
             UserFanModel& fanModel)
    : getClient(std::move(getClient)), account(account), followModel(followModel), fanModel(fanModel) {}

Model::~Model() = default;

void Model::RemoveFollowingUser(const std::string& mid) { RemoveRows(followingRows, mid); }

void Model::RemoveFollowerUser(const std::string& mid) { RemoveRows(followerRows, mid); }

void Model::Dispose() {
    followingRows.clear();
    followerRows.clear();
}

}  // namespace Tamsine::FollowList
