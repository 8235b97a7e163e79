#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class LocalPushService;
class UserInventoryModel;
namespace SaveData {
class NotificationDataAccessor;
}
namespace User {
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Challenge {

// The challenges of the signed-in user, their rewards and their reminders. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    Model(ClientGetter getClient, User::UserWalletModel& wallet, User::UserTicketModel& ticket,
          UserInventoryModel& inventory, LocalPushService& localPushService,
          SaveData::NotificationDataAccessor& notificationDataAccessor)
        : getClient(std::move(getClient)),
          wallet(wallet),
          ticket(ticket),
          inventory(inventory),
          localPushService(localPushService),
          notificationDataAccessor(notificationDataAccessor) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    User::UserWalletModel& wallet;
    User::UserTicketModel& ticket;
    UserInventoryModel& inventory;
    LocalPushService& localPushService;
    SaveData::NotificationDataAccessor& notificationDataAccessor;
    bool disposed = false;
};

}  // namespace Tamsine::Challenge
