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
}

namespace Tamsine::Fan {

// The fan-club lists of the signed-in user: the clubs joined and the own club's members. Main
// thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The fan model is borrowed and must outlive the model.
    Model(GetClient getClient, UserFanModel& userFanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Drops every loaded row of that user (as club owner or as member).
    void RemoveUser(const std::string& mid);
    const std::vector<pb::UserProfileSummary>& Rows() const { return rows; }

    // Forgets the rows.
    void Dispose();

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] UserFanModel& userFanModel;
    std::vector<pb::UserProfileSummary> rows;
};

}  // namespace Tamsine::Fan
