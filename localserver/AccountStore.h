#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "proto/avatar.pb.h"
#include "proto/profile.pb.h"
#include "proto/useritem.pb.h"

namespace LocalServer {

// An account the server knows, with the refresh token its holder renews access tokens with.
struct TestAccount {
    std::string uid;
    std::string refreshToken;
};

// What a guest sign-up came to: the new account's uid on SUCCESS, and the device's count of
// accounts made today (the new one included) against the daily limit.
struct GuestSignUp {
    bool created = false;
    std::string uid;
    int todayCount = 0;
    int limit = 0;
};

enum class LinkOutcome { Linked, AlreadyLinked, UnknownAccount };
enum class ThumbOutcome { Updated, NotFound, InvalidUrl };

// The server's accounts, in memory: guests made per device, the identity-provider users linked to
// them, their profiles with avatars, and their owned items. Tests and tools in the same process
// create them directly. Thread-safe: handlers read it from the server's threads.
class AccountStore {
public:
    static constexpr int DefaultDailyCreateLimit = 3;

    // A new account "user-<n>" with a random refresh token.
    TestAccount CreateTestAccount();
    // The uid of the account that holds this refresh token.
    std::optional<std::string> UidOfRefreshToken(std::string_view refreshToken) const;

    // A new guest account for the device, unless the device has made `DailyCreateLimit` today
    // (`day` counts days of the server's clock). Its uid is random, as it is the guest's credential.
    GuestSignUp SignUpGuest(const std::string& deviceId, std::int64_t day);
    void SetDailyCreateLimit(int limit);
    // The device's count of accounts made that day against the limit, without making one; `uid` is
    // the last account the device made on any day ("" when none).
    GuestSignUp DeviceDay(const std::string& deviceId, std::int64_t day) const;
    // A guest account under `uid` with three avatars: the first with a thumbnail address below
    // `thumbBase`, the other two without one and wearing items the account owns. False when the
    // uid is taken or empty.
    bool SeedGuest(const std::string& uid, const std::string& thumbBase);

    bool Exists(const std::string& uid) const;
    // From now on a sign-in of the account is answered with this result (a SignInResponse
    // ResultType other than SUCCESS), for tests of clients' refusals; SUCCESS lifts it.
    void SetSignInRefusal(const std::string& uid, int result);
    // The refusal set for the account; 0 when none.
    int SignInRefusal(const std::string& uid) const;
    // The account of an identity-provider user, when one is linked.
    std::optional<std::string> UidOfIdentity(const std::string& identityUser) const;
    // A new refresh token for the account (the previous one stops working); nothing for an unknown uid.
    std::optional<std::string> RenewRefreshToken(const std::string& uid);
    // The account's profile with its avatars.
    std::optional<pb::UserProfile> Profile(const std::string& uid) const;
    std::vector<pb::OwnedItem> OwnedItems(const std::string& uid) const;

    // Links the identity-provider user to the account for `platform`.
    LinkOutcome Link(const std::string& uid, const std::string& identityUser, int platform);
    // False when the account has no link for `platform`.
    bool Unlink(const std::string& uid, int platform);

    // A display address the server handed to `uid` (an upload slot's).
    void RecordIssuedUrl(const std::string& uid, const std::string& url);
    // NotFound unless the avatar is one of uid's; InvalidUrl unless the address was issued to uid.
    ThumbOutcome UpdateAvatarThumb(const std::string& uid, std::int64_t avatarId, const std::string& url);

private:
    struct Account {
        std::string mid;
        std::string refreshToken;
        std::string identityUser;
        std::set<int> linkedPlatforms;
        pb::UserProfile profile;
        std::vector<pb::OwnedItem> items;
        std::set<std::string> issuedUrls;
        int refusal = 0;
    };
    // Call with the lock held.
    Account& Add(const std::string& uid, const std::string& refreshToken);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> uidByRefreshToken_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> uidByIdentity_;
    // (device, day) -> accounts made
    std::map<std::pair<std::string, std::int64_t>, int> madeByDeviceDay_;
    std::map<std::string, std::string> lastUidByDevice_;
    int dailyCreateLimit_ = DefaultDailyCreateLimit;
    std::uint64_t created_ = 0;
    std::int64_t nextAvatarId_ = 1001;
};

}  // namespace LocalServer
