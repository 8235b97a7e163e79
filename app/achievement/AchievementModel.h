/*
 * Bundles what achievement work needs: borrowed access to a user's account, inventory, wallet and
 * tickets, a getter for the network client, and a flag that records disposal.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class UserInventoryModel;
namespace User {
class IReadOnlyAccount;
class UserTicketModel;
class UserWalletModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Achievement {

// The achievements of a user and the rewards they give. Main thread.
class AchievementModel : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    AchievementModel(ClientGetter getClient, const User::IReadOnlyAccount& account, UserInventoryModel& inventory,
                     User::UserWalletModel& wallet, User::UserTicketModel& ticket)
        : getClient(std::move(getClient)), account(account), inventory(inventory), wallet(wallet), ticket(ticket) {}
    AchievementModel(const AchievementModel&) = delete;
    AchievementModel& operator=(const AchievementModel&) = delete;

    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    // A getter rather than a client, so the current client can be looked up per call instead of
    // being fixed at construction.
    ClientGetter getClient;
    // Borrowed, like the three references below: they must outlive this model, and Dispose()
    // leaves them untouched.
    const User::IReadOnlyAccount& account;
    UserInventoryModel& inventory;
    User::UserWalletModel& wallet;
    User::UserTicketModel& ticket;
    bool disposed = false;
};

}  // namespace Tamsine::Achievement
