#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/tracking/AuthorizationTrackingStatus.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/user.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class UserPrefs;
namespace User {
class UserModel;
}
}  // namespace Tamsine

namespace Tamsine::Account {

// The server-facing half of the account flows: deleting the account, asking whether the server
// answers at all, and the app-tracking permission. Holds no state of its own; the user model and
// the preference store are kept for its owner. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    Model(ClientGetter getClient, User::UserModel& userModel, UserPrefs& localData)
        : getClient_(std::move(getClient)), userModel_(userModel), localData_(localData) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // True only when the server answered SUCCESS. Every failure, a cancelled call included, is
    // false and shows no dialog: the caller tells the user itself.
    Engine::Task<bool> DeleteUser(pb::DeleteUserReasonCode::Enum reasonCode, std::string reason,
                                  Engine::CancellationToken cancellationToken);
    // True when the server answered without error. Sent without the token check, since it runs
    // before a sign-in; a failure shows the error dialog. No session: false, nothing sent.
    Engine::Task<bool> HealthCheckAsync(Engine::CancellationToken cancellationToken);
    // Never fails: cancelled before the platform answers is Denied, a failed request NotDetermined.
    Engine::Task<AuthorizationTrackingStatus> AppTrackingRequest(Engine::CancellationToken cancellationToken);

    User::UserModel& userModel() { return userModel_; }
    UserPrefs& localData() { return localData_; }

    // Nothing to release; only noted, for owners that check what they disposed.
    void Dispose() override { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }

private:
    ClientGetter getClient_;
    User::UserModel& userModel_;
    UserPrefs& localData_;
    bool disposed_ = false;
};

}  // namespace Tamsine::Account
