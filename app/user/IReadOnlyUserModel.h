#pragma once

#include "engine/rx/Observable.h"
#include "proto/auth.pb.h"

namespace Tamsine {
class IReadOnlyInventoryModel;
class IReadOnlyFollowModel;
class IReadOnlyWishModel;
}  // namespace Tamsine

namespace Tamsine::User {

class IReadOnlyAccount;
class IReadOnlyUserWalletModel;
class IReadOnlyUserTicketModel;
class IReadOnlyProfileModel;

// The signed-in user's state as other parts of the app read it.
class IReadOnlyUserModel {
public:
    virtual ~IReadOnlyUserModel() = default;
    // The user model answers all of them; a stand-in may leave out what it does not keep (null).
    virtual const IReadOnlyAccount* Account() const = 0;
    virtual const IReadOnlyUserWalletModel* Wallet() const = 0;
    virtual const IReadOnlyUserTicketModel* Ticket() const = 0;
    virtual const IReadOnlyInventoryModel* Inventory() const = 0;
    virtual const IReadOnlyProfileModel* Profile() const = 0;
    virtual const IReadOnlyFollowModel* Follow() const = 0;
    virtual const IReadOnlyWishModel* Wish() const = 0;
    virtual Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const = 0;
};

}  // namespace Tamsine::User
