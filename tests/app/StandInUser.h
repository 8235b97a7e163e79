/*
 * Passes one borrowed account through the user model interface, with null for the other parts and
 * a token stream that this class never feeds.
 */
#pragma once

// The signed-in user as far as the social screens read it: the account only.

#include "app/user/IReadOnlyUserModel.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace AppTesting {

class StandInUser final : public Tamsine::User::IReadOnlyUserModel {
public:
    // Keeps a reference, not a copy, so the account must outlive this object; SocialFixture
    // declares its account before its user for that reason.
    explicit StandInUser(const Tamsine::User::IReadOnlyAccount& account) : account(account) {}
    const Tamsine::User::IReadOnlyAccount* Account() const override { return &account; }
    // Null from here down to Wish(), so code that dereferences one of these parts cannot run
    // against this class.
    const Tamsine::User::IReadOnlyUserWalletModel* Wallet() const override { return nullptr; }
    const Tamsine::User::IReadOnlyUserTicketModel* Ticket() const override { return nullptr; }
    const Tamsine::IReadOnlyInventoryModel* Inventory() const override { return nullptr; }
    const Tamsine::User::IReadOnlyProfileModel* Profile() const override { return nullptr; }
    const Tamsine::IReadOnlyFollowModel* Follow() const override { return nullptr; }
    const Tamsine::IReadOnlyWishModel* Wish() const override { return nullptr; }
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const override { return tokens; }

private:
    const Tamsine::User::IReadOnlyAccount& account;
    // Private and never pushed to here, so subscribers get no token.
    Engine::Rx::Subject<pb::AccessToken> tokens;
};

}  // namespace AppTesting
