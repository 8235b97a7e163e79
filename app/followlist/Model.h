#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/profile.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
namespace User {
class IReadOnlyAccount;
}
}  // namespace Tamsine

namespace Tamsine::FollowList {

// The follower and following lists of one user. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
          UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Drops that user from the loaded following rows.
    void RemoveFollowingUser(const std::string& mid);
    // Drops that user from the loaded follower rows.
    void RemoveFollowerUser(const std::string& mid);
    const std::vector<pb::UserProfileSummary>& FollowingRows() const { return followingRows; }
    const std::vector<pb::UserProfileSummary>& FollowerRows() const { return followerRows; }

    // Forgets the rows.
    void Dispose();

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] const User::IReadOnlyAccount& account;
    [[maybe_unused]] UserFollowModel& followModel;
    [[maybe_unused]] UserFanModel& fanModel;
    std::vector<pb::UserProfileSummary> followingRows;
    std::vector<pb::UserProfileSummary> followerRows;
};

}  // namespace Tamsine::FollowList
