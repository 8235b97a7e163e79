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
#include "tests/app/OpenStateChecks.h"
#include "tests/app/StandInUser.h"
#include "tests/app/TestAccount.h"
#include "tests/app/ui/UiKitFixture.h"

namespace SocialTesting {

using AppTesting::StandInUser;

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

using AppTesting::ScopeCounter;
using AppTesting::StreamLog;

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
