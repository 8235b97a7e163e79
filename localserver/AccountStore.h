#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "proto/auth.pb.h"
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

// How the server's authentication answers: the sign-ups a device may make a server day, how long
// refresh and access tokens last, whether sign-up is closed, and the lowest client version served
// (dotted numbers; empty: any).
struct AuthPolicy {
    int signUpLimit = 3;
    std::chrono::seconds refreshLifetime{30LL * 24 * 3600};
    std::chrono::seconds tokenLifetime{3600};
    bool serviceClosed = false;
    std::string minClientVersion;
};

// Whether a client of this version must update first: its dotted numbers compare below the
// minimum's (missing parts count as 0, a part's leading digits are its number).
bool ClientVersionBelow(std::string_view version, std::string_view minimum);

// What a refresh token is good for now.
enum class RefreshCheck { Valid, Invalid, OtherDevice, Banned, DeviceSuspended };
struct RefreshLookup {
    RefreshCheck check = RefreshCheck::Invalid;
    std::string uid;
};
enum class ThumbOutcome { Updated, NotFound, InvalidUrl };
enum class AvatarNameOutcome { Updated, NotFound, InvalidLength, NgWord };

// What a player code change came to; `availableDateMs` is when the account's code may change
// again (Unix ms), for Changed and InInterval.
struct PlayerCodeChange {
    enum class Outcome { Changed, NotFound, Duplicate, InInterval };
    Outcome outcome = Outcome::NotFound;
    std::int64_t availableDateMs = 0;
};

// The server's accounts, in memory: guests made per device, the identity-provider users linked to
// them, their profiles with avatars, and their owned items. Tests and tools in the same process
// create them directly. Thread-safe: handlers read it from the server's threads.
class AccountStore {
public:
    static constexpr int DefaultDailyCreateLimit = 3;

    // A new account "user-<n>" with a random refresh token that never expires and is bound to no
    // device.
    TestAccount CreateTestAccount();
    // The uid of the account that holds this refresh token, expired or not.
    std::optional<std::string> UidOfRefreshToken(std::string_view refreshToken) const;

    AuthPolicy Policy() const;
    void SetPolicy(AuthPolicy policy);
    void SetTokenLifetime(std::chrono::seconds lifetime);

    // A new guest account for the device, unless the device has made `DailyCreateLimit` today
    // (`day` counts days of the server's clock). Its uid is random, as it is the guest's credential.
    GuestSignUp SignUpGuest(const std::string& deviceId, std::int64_t day);
    // The policy's signUpLimit.
    void SetDailyCreateLimit(int limit);
    // The device's count of accounts made on `day`, for tests of the daily limit; no account is made.
    void SetDeviceDayCount(const std::string& deviceId, std::int64_t day, int count);
    // The device's count of accounts made that day against the limit, without making one; `uid` is
    // the last account the device made on any day ("" when none).
    GuestSignUp DeviceDay(const std::string& deviceId, std::int64_t day) const;
    // A guest account under `uid` with three avatars: the first with a thumbnail address below
    // `thumbBase`, the other two without one and wearing items the account owns. False when the
    // uid is taken or empty.
    bool SeedGuest(const std::string& uid, const std::string& thumbBase);
    // A guest account under `uid` whose successful sign-ins answer `signIn`, with the server's
    // result, tokens and times in place of its own. Its profile (when it has one) becomes the
    // account's, keeping the generated mid unless it names one; its pins and trial become the
    // account's sign-in facts. False when the uid is taken or empty.
    bool SeedAccount(const std::string& uid, pb::SignInResponse signIn, std::vector<pb::OwnedItem> items);
    // The seeded answer of the account, without its profile; nothing when none was seeded.
    std::optional<pb::SignInResponse> SeededSignIn(const std::string& uid) const;
    // False for a seeded account whose answer has no profile.
    bool SignInHasProfile(const std::string& uid) const;

    bool Exists(const std::string& uid) const;
    // Every account's uid, in uid order.
    std::vector<std::string> Uids() const;
    // From now on a sign-in of the account is answered with this result (a SignInResponse
    // ResultType other than SUCCESS), for tests of clients' refusals; SUCCESS lifts it.
    void SetSignInRefusal(const std::string& uid, int result);
    // The refusal set for the account; 0 when none.
    int SignInRefusal(const std::string& uid) const;
    // What the account's successful sign-ins tell besides the profile: its pinned posts and whether
    // it is in the initial trial (0 and false until set).
    void SetSignInFacts(const std::string& uid, std::int32_t postPinCount, bool initialTrial);
    std::pair<std::int32_t, bool> SignInFacts(const std::string& uid) const;
    // A banned account's sign-ins and refreshes are refused ACCOUNT_BANNED.
    void SetBanned(const std::string& uid, bool banned);
    bool Banned(const std::string& uid) const;
    // A suspended device's sign-ups, sign-ins and refreshes are refused DEVICE_SUSPENDED.
    void SetDeviceSuspended(const std::string& deviceId, bool suspended);
    bool DeviceSuspended(const std::string& deviceId) const;
    // The account of an identity-provider user, when one is linked.
    std::optional<std::string> UidOfIdentity(const std::string& identityUser) const;
    // The account signed in from `deviceId` at `nowMs` (Unix ms): a new refresh token bound to
    // that device, expiring after the policy's refreshLifetime; the device's previous token of the
    // account stops working, and the tokens of other devices are from now on OtherDevice. Nothing
    // for an unknown uid.
    std::optional<std::string> RenewRefreshToken(const std::string& uid, const std::string& deviceId = {},
                                                 std::int64_t nowMs = 0);
    // The device the account last signed in from ("" for none).
    std::string LastSignInDevice(const std::string& uid) const;
    // Unknown and expired tokens are Invalid; a token of a device the account no longer signs in
    // from is OtherDevice; then the account's ban and the token device's suspension.
    RefreshLookup CheckRefreshToken(std::string_view refreshToken, std::int64_t nowMs) const;
    // The account's profile with its avatars.
    std::optional<pb::UserProfile> Profile(const std::string& uid) const;
    std::vector<pb::OwnedItem> OwnedItems(const std::string& uid) const;

    // Links the identity-provider user to the account for `platform`: AlreadyLinked when the
    // user is another account's or the account links another user on that platform.
    LinkOutcome Link(const std::string& uid, const std::string& identityUser, int platform);
    // False when the account has no link for `platform`. The provider user stays the account's
    // while another platform still links it.
    bool Unlink(const std::string& uid, int platform);

    // A display address the server handed to `uid` (an upload slot's).
    void RecordIssuedUrl(const std::string& uid, const std::string& url);
    // NotFound unless the avatar is one of uid's; InvalidUrl unless the address was issued to uid.
    ThumbOutcome UpdateAvatarThumb(const std::string& uid, std::int64_t avatarId, const std::string& url);
    // Names of 1 to MaxAvatarNameLength UTF-16 units that contain none of the banned words.
    // NotFound unless the avatar is one of uid's; the length is checked before the words.
    static constexpr int MaxAvatarNameLength = 30;
    AvatarNameOutcome UpdateAvatarName(const std::string& uid, std::int64_t avatarId, const std::string& name);
    // The words no avatar name may contain (empty words are dropped); none at first.
    void SetNgWords(std::vector<std::string> words);

    // Edits the account's profile in place under the store's lock; false for an unknown uid.
    bool EditProfile(const std::string& uid, const std::function<void(pb::UserProfile&)>& edit);
    // Gives the account `code` (when `apply`; otherwise only says whether it could), checked in
    // this order: its own code already is no change; before the profile's available date it is
    // InInterval; a code another account holds, or `takenElsewhere`, is Duplicate. A change moves
    // the available date `intervalMs` past `nowMs`.
    PlayerCodeChange ChangePlayerCode(const std::string& uid, const std::string& code, bool takenElsewhere,
                                      std::int64_t nowMs, std::int64_t intervalMs, bool apply);
    // Whether an account holds the player code.
    bool HoldsPlayerCode(const std::string& code) const;

    // Whether the address was handed to uid by the upload service.
    bool WasIssued(const std::string& uid, const std::string& url) const;
    // The account of a member id; nothing when no account has it.
    std::optional<std::string> UidOfMid(const std::string& mid) const;
    // Sets the last-use time of each of the account's owned items named.
    void SetItemUseTimes(const std::string& uid, const std::vector<std::string>& itemIds, std::int64_t useTimeMs);
    // Adds one of each item the account does not own yet; answers the ids added.
    std::vector<std::string> GrantItems(const std::string& uid, const std::vector<std::string>& itemIds,
                                        std::int64_t nowMs);
    // What a purchase spends and gains, edited together under the store's lock: the diamonds and
    // tickets its sign-ins answer (the seeded answer's, so a later sign-in tells what is left) and
    // the owned items.
    struct Purse {
        pb::Wallet& wallet;
        pb::ShopTicketBook& tickets;
        std::vector<pb::OwnedItem>& items;
    };
    // Runs `edit` on the account's purse; false (and no call) for an unknown uid.
    bool EditPurse(const std::string& uid, const std::function<void(Purse&)>& edit);
    // One more of each id in `items` (a repeated id counts each time; counts stop at the int32
    // limit); an id not owned yet is acquired at `nowMs`.
    static void AddOwnedItems(std::vector<pb::OwnedItem>& items, const std::vector<std::string>& itemIds, std::int64_t nowMs);
    // Replaces the outfit, placement and (when not empty) thumbnail of each of the account's avatars
    // named; answers them as stored. Avatars the account lacks are skipped.
    std::vector<pb::UserAvatarInfo> SaveAvatarOutfits(const std::string& uid, const std::vector<pb::UserAvatarInfo>& avatars);
    // Removes the account with its provider links and refresh tokens, so neither its uid nor a
    // provider user signs in again; the log hears "delete UID CODE" (never the reason text). False
    // for an unknown uid.
    bool DeleteAccount(const std::string& uid, int reasonCode);
    // Told of each line of the store's log, on the serving threads; install before serving starts.
    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // The room items of the account's avatar data; `SetRoomItems` replaces them (sign-ins answer them).
    std::vector<pb::EquippedItem> RoomItems(const std::string& uid) const;
    void SetRoomItems(const std::string& uid, std::vector<pb::EquippedItem> items);

private:
    struct Account {
        std::string mid;
        // platform -> identity-provider user
        std::map<int, std::string> links;
        std::string lastDevice;
        bool banned = false;
        std::int32_t postPinCount = 0;
        bool initialTrial = false;
        pb::UserProfile profile;
        std::vector<pb::OwnedItem> items;
        std::set<std::string> issuedUrls;
        int refusal = 0;
        std::optional<pb::SignInResponse> seededSignIn;  // its profile lives in `profile`
        bool signInHasProfile = true;
        std::optional<std::vector<pb::EquippedItem>> roomItems;  // once a post saved them
        // The purse of an account without a seeded answer.
        pb::Wallet wallet;
        pb::ShopTicketBook tickets;
    };
    // Call with the lock held.
    Account& Add(const std::string& uid, const std::string& refreshToken);

    struct RefreshRecord {
        std::string uid;
        std::string device;
        std::int64_t expiresAtMs = 0;
    };
    static constexpr std::int64_t NeverMs = INT64_MAX;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, RefreshRecord> refreshTokens_;
    // (uid, device) -> the refresh token that device holds
    std::map<std::pair<std::string, std::string>, std::string> refreshTokenOfDevice_;
    std::set<std::string> suspendedDevices_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::string> uidByIdentity_;
    // (device, day) -> accounts made
    std::map<std::pair<std::string, std::int64_t>, int> madeByDeviceDay_;
    std::map<std::string, std::string> lastUidByDevice_;
    AuthPolicy policy_;
    std::uint64_t created_ = 0;
    std::int64_t nextAvatarId_ = 1001;
    std::vector<std::string> ngWords_;
    std::function<void(const std::string&)> log_;
};

}  // namespace LocalServer
