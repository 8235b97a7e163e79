#pragma once

#include <functional>
#include <memory>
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

namespace Tamsine::LikeList {

// The users who liked one post. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // Everything is borrowed and must outlive the model.
    Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
          UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const std::vector<pb::UserProfileSummary>& Rows() const { return rows; }

    // Forgets the rows.
    void Dispose() { rows.clear(); }

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] const User::IReadOnlyAccount& account;
    [[maybe_unused]] UserFollowModel& followModel;
    [[maybe_unused]] UserFanModel& fanModel;
    std::vector<pb::UserProfileSummary> rows;
};

}  // namespace Tamsine::LikeList
