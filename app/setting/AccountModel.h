#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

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

// The account operations of the settings and account screens: the session's client at the
// moment of each call, the signed-in user and the preference store. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    Model(ClientGetter getClient, User::UserModel& userModel, UserPrefs& localData)
        : getClient_(std::move(getClient)), userModel_(userModel), localData_(localData) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Dispose() override { disposed_ = true; }
    bool IsDisposed() const { return disposed_; }

private:
    ClientGetter getClient_;
    User::UserModel& userModel_;
    UserPrefs& localData_;
    bool disposed_ = false;
};

}  // namespace Tamsine::Account
