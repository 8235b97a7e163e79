#pragma once

#include <functional>
#include <memory>

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine {
class UserFanModel;
class UserFollowModel;
}  // namespace Tamsine

namespace Tamsine::UserSearch {

// The user search's results. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    // The follow and fan models are borrowed and must outlive the model.
    Model(GetClient getClient, UserFollowModel& followModel, UserFanModel& fanModel);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Dispose() { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    [[maybe_unused]] GetClient getClient;
    [[maybe_unused]] UserFollowModel& followModel;
    [[maybe_unused]] UserFanModel& fanModel;
    bool disposed = false;
};

}  // namespace Tamsine::UserSearch
