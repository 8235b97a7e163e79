#pragma once

// The borrowed pieces the social presenters and models are built from: the layer facade of the
// UI kit fixture, a signed-in account, follow and fan models without a server, a user stand-in,
// and a scope factory that counts the scopes it handed out and still holds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IBannedGiphyMaster.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "tests/app/TestAccount.h"
#include "tests/app/ui/UiKitFixture.h"

namespace SocialTesting {

// The signed-in user as far as the social screens read it: the account only.
class StandInUser final : public Tamsine::User::IReadOnlyUserModel {
public:
    explicit StandInUser(const Tamsine::User::IReadOnlyAccount& account) : account(account) {}
    const Tamsine::User::IReadOnlyAccount* Account() const override { return &account; }
    const Tamsine::User::IReadOnlyUserWalletModel* Wallet() const override { return nullptr; }
    const Tamsine::User::IReadOnlyUserTicketModel* Ticket() const override { return nullptr; }
    const Tamsine::IReadOnlyInventoryModel* Inventory() const override { return nullptr; }
    const Tamsine::User::IReadOnlyProfileModel* Profile() const override { return nullptr; }
    const Tamsine::IReadOnlyFollowModel* Follow() const override { return nullptr; }
    const Tamsine::IReadOnlyWishModel* Wish() const override { return nullptr; }
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const override { return tokens; }

private:
    const Tamsine::User::IReadOnlyAccount& account;
    Engine::Rx::Subject<pb::AccessToken> tokens;
};

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// Hands out scopes as a getDisposable callback and counts them.
struct ScopeCounter {
    int handedOut = 0;
    int held = 0;
    std::function<Engine::Disposable()> Factory() {
        return [this] {
            ++handedOut;
            ++held;
            return Engine::Disposable::Create([this] { --held; });
        };
    }
};

// Records a stream: its values and whether it completed.
template <class T>
struct StreamLog {
    explicit StreamLog(const Engine::Rx::Observable<T>& stream)
        : subscription(stream.Subscribe([this](const T& value) { values.push_back(value); },
                                        [this] { completed = true; })) {}
    ~StreamLog() { subscription.Dispose(); }
    std::vector<T> values;
    bool completed = false;
    Engine::Disposable subscription;
};

class SocialFixture : public UiKitTest::UiKitFixture {
protected:
    AppTesting::TestAccount account{"self", "uid", "Self"};
    Tamsine::UserFollowModel follows{{}, nullptr};
    Tamsine::UserFanModel fans{{}};
    StandInUser user{account};
    NoBannedGifs bannedGifs;
    ScopeCounter scopes;
};

}  // namespace SocialTesting
