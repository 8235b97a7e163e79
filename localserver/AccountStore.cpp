/*
 * Keeps the local server's accounts, refresh tokens, device counts and provider links in maps held
 * in memory and guarded by one mutex. New accounts go through Add, which also issues their first
 * refresh token. A sign-in then trades that for a token bound to a device, and CheckRefreshToken
 * weighs a token against the account's last device, its ban and the device's suspension. Several
 * maps point back at an account by uid, so code that links, renews or deletes has to change them
 * together under one lock. Edit callbacks run with that lock held, while the deletion log runs
 * after it is released.
 */
#include "localserver/AccountStore.h"

#include <algorithm>
#include <limits>

#include "localserver/TokenIssuer.h"

namespace LocalServer {
namespace {

pb::EquippedItem SeedItemOfAccountStore(pb::ItemCategory category, const std::string& id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

// The number a version part starts with; 0 when it starts with none.
std::int64_t VersionPartOfAccountStore(std::string_view part) {
    // Reading "12b3" gives 12, since the loop stops at the first character that is no digit. The
    // size check runs after each digit, so the value can reach at most 10,000,000,009, far from
    // overflowing 64 bits.
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000) break;  // a longer part counts as this large
    }
    return value;
}

// Cuts the first dotted part off `rest` and returns it: "1.2" gives "1" and leaves "2", and the
// next call gives "2" and leaves nothing. With nothing left it returns an empty part, which reads
// as 0, so the shorter of two versions can go on being compared.
std::string_view NextVersionPartOfAccountStore(std::string_view& rest) {
    const auto dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return part;
}

}  // namespace

// Walks both versions part by part, and the first differing pair decides. "1.9" is below "1.10"
// because 9 < 10 as numbers, while "2" and "2.0.0" run out equal and give false. An empty minimum
// reads as 0 throughout, so no version is below it.
bool ClientVersionBelow(std::string_view version, std::string_view minimum) {
    while (!version.empty() || !minimum.empty()) {
        const auto have = VersionPartOfAccountStore(NextVersionPartOfAccountStore(version));
        const auto need = VersionPartOfAccountStore(NextVersionPartOfAccountStore(minimum));
        if (have != need) return have < need;
    }
    return false;
}

// The caller must have made sure that the uid is free: for a taken one, the lookup would return
// the existing account and its mid, name and code would be overwritten. The returned reference
// stays good while other accounts are added, as std::map does not move its elements.
AccountStore::Account& AccountStore::Add(const std::string& uid, const std::string& refreshToken) {
    auto& account = accounts_[uid];
    // The counter goes up before it is used, so the first account gets "mid-1" and, three lines
    // on, the code "P100001". The mid is stored both here and in the profile.
    account.mid = "mid-" + std::to_string(++created_);
    account.profile.set_mid(account.mid);
    account.profile.set_name("guest");
    account.profile.set_player_code("P" + std::to_string(100000 + created_));
    // The empty device matches the account's initial lastDevice, so this token checks as Valid
    // until a sign-in from a named device makes that device the last one.
    refreshTokens_[refreshToken] = RefreshRecord{uid, std::string(), NeverMs};
    // Also files the token under the empty device, so that a renewal without a device id finds it
    // and retires it.
    refreshTokenOfDevice_[{uid, std::string()}] = refreshToken;
    return account;
}

TestAccount AccountStore::CreateTestAccount() {
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    // Add will raise the counter to this same number, and the lock is held across both steps, so
    // the uid and the mid share it: "user-1" goes with "mid-1".
    TestAccount account{"user-" + std::to_string(created_ + 1), refreshToken};
    Add(account.uid, refreshToken);
    return account;
}

std::optional<std::string> AccountStore::UidOfRefreshToken(std::string_view refreshToken) const {
    std::lock_guard lock(mutex_);
    auto found = refreshTokens_.find(std::string(refreshToken));
    if (found == refreshTokens_.end()) return std::nullopt;
    return found->second.uid;
}

AuthPolicy AccountStore::Policy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

void AccountStore::SetPolicy(AuthPolicy policy) {
    std::lock_guard lock(mutex_);
    policy_ = std::move(policy);
}

// Changes one field under the lock. Reading the policy, editing the copy and setting it back would
// take the lock twice and could undo another thread's change made in between.
void AccountStore::SetTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(mutex_);
    policy_.tokenLifetime = lifetime;
}

// The limit check, the count and the new account happen under one lock, so two simultaneous
// sign-ups from a device cannot both take its last place. With a limit of 3 the first three calls
// report counts 1, 2 and 3; the fourth reports 3 with `created` false and an empty uid.
GuestSignUp AccountStore::SignUpGuest(const std::string& deviceId, std::int64_t day) {
    auto uid = RandomTokenText();
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    GuestSignUp outcome;
    outcome.limit = policy_.signUpLimit;
    // A device's first request of the day creates its entry at 0. The reference lets the increment
    // below write straight into the map.
    int& made = madeByDeviceDay_[{deviceId, day}];
    if (made >= policy_.signUpLimit) {
        outcome.todayCount = made;
        return outcome;
    }
    ++made;
    Add(uid, refreshToken);
    lastUidByDevice_[deviceId] = uid;
    outcome.created = true;
    outcome.uid = uid;
    outcome.todayCount = made;
    return outcome;
}

// Looks entries up with find instead of indexing, so asking about an unknown device adds no entry.
// `created` stays false here even when a uid is reported.
GuestSignUp AccountStore::DeviceDay(const std::string& deviceId, std::int64_t day) const {
    std::lock_guard lock(mutex_);
    GuestSignUp outcome;
    outcome.limit = policy_.signUpLimit;
    if (const auto made = madeByDeviceDay_.find({deviceId, day}); made != madeByDeviceDay_.end())
        outcome.todayCount = made->second;
    if (const auto last = lastUidByDevice_.find(deviceId); last != lastUidByDevice_.end()) outcome.uid = last->second;
    return outcome;
}

void AccountStore::SetDailyCreateLimit(int limit) {
    std::lock_guard lock(mutex_);
    policy_.signUpLimit = limit;
}

// Overwrites the count, and SignUpGuest carries on from it: with a limit of 3, a count of 2 leaves
// one sign-up for that day.
void AccountStore::SetDeviceDayCount(const std::string& deviceId, std::int64_t day, int count) {
    std::lock_guard lock(mutex_);
    madeByDeviceDay_[{deviceId, day}] = count;
}

bool AccountStore::SeedGuest(const std::string& uid, const std::string& thumbBase) {
    if (uid.empty()) return false;
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the Add that follows, so no other thread can take the uid in
    // between.
    if (accounts_.contains(uid)) return false;
    auto& account = Add(uid, refreshToken);
    // The six ids are all different, so the account ends up owning six items with a count of 1
    // each.
    const std::vector<std::vector<pb::EquippedItem>> outfits = {
        {SeedItemOfAccountStore(pb::DRESS, "dress_001"), SeedItemOfAccountStore(pb::HAIR, "hair_001")},
        {SeedItemOfAccountStore(pb::DRESS, "dress_002"), SeedItemOfAccountStore(pb::HAIR_ACC, "ribbon_002")},
        {SeedItemOfAccountStore(pb::HAIR, "hair_003"), SeedItemOfAccountStore(pb::FACE_ACC, "glasses_003")},
    };
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        auto* avatar = account.profile.add_avatars();
        // Avatar ids come from one counter shared by all accounts. The first guest seeded gets
        // 1001 to 1003 and the next one starts at 1004.
        avatar->set_avatar_id(nextAvatarId_++);
        avatar->set_name("avatar " + std::to_string(i + 1));
        if (i == 0) {
            const auto url = thumbBase + "/file/seed-" + std::to_string(avatar->avatar_id());
            avatar->set_thumb_url(url);
            // Recording the address as issued lets UpdateAvatarThumb accept it later, just like
            // one from an upload slot.
            account.issuedUrls.insert(url);
        }
        for (const auto& item : outfits[i]) {
            *avatar->add_fashion_list() = item;
            pb::OwnedItem owned;
            owned.set_id(item.id());
            owned.set_count(1);
            account.items.push_back(owned);
        }
    }
    return true;
}

// Takes the answer apart: the profile, pins and trial go to the account's own fields, and the rest
// is kept as the seeded answer. Everything needed from `signIn` must be read before the final
// move.
bool AccountStore::SeedAccount(const std::string& uid, pb::SignInResponse signIn, std::vector<pb::OwnedItem> items) {
    if (uid.empty()) return false;
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    if (accounts_.contains(uid)) return false;
    auto& account = Add(uid, refreshToken);
    // Remembered before the profile is cleared below, since the stored answer can no longer tell
    // whether it had one.
    account.signInHasProfile = signIn.has_profile();
    if (signIn.has_profile()) {
        // Whichever side supplies the mid, the account and the profile end up with the same one.
        // UidOfMid searches the account's copy, so the two must agree.
        if (signIn.profile().mid().empty())
            signIn.mutable_profile()->set_mid(account.mid);
        else
            account.mid = signIn.profile().mid();
        // Replaces the whole profile, including the guest name and player code that Add had filled
        // in.
        account.profile = std::move(*signIn.mutable_profile());
        // Leaves a single copy of the profile, so that later edits cannot disagree with a stale
        // one inside the seeded answer.
        signIn.clear_profile();
    }
    account.postPinCount = signIn.post_pin_count();
    account.initialTrial = signIn.initial_trial();
    account.items = std::move(items);
    account.seededSignIn = std::move(signIn);
    return true;
}

std::optional<pb::SignInResponse> AccountStore::SeededSignIn(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return std::nullopt;
    return found->second.seededSignIn;
}

bool AccountStore::SignInHasProfile(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    // An unknown uid answers true, the same as an account that was not seeded.
    return found == accounts_.end() || found->second.signInHasProfile;
}

bool AccountStore::Exists(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    return accounts_.contains(uid);
}

std::vector<std::string> AccountStore::Uids() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> uids;
    uids.reserve(accounts_.size());
    for (const auto& [uid, account] : accounts_) uids.push_back(uid);
    return uids;
}

void AccountStore::SetSignInRefusal(const std::string& uid, int result) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    // Result 1 is stored as 0, the value that SignInRefusal reads as no refusal.
    if (found != accounts_.end()) found->second.refusal = result == 1 ? 0 : result;
}

int AccountStore::SignInRefusal(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    return found == accounts_.end() ? 0 : found->second.refusal;
}

void AccountStore::SetSignInFacts(const std::string& uid, std::int32_t postPinCount, bool initialTrial) {
    std::lock_guard lock(mutex_);
    if (auto found = accounts_.find(uid); found != accounts_.end()) {
        found->second.postPinCount = postPinCount;
        found->second.initialTrial = initialTrial;
    }
}

std::pair<std::int32_t, bool> AccountStore::SignInFacts(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return {0, false};
    return {found->second.postPinCount, found->second.initialTrial};
}

// Only the flag changes. The account's refresh tokens stay stored and are judged against the flag
// at each check, so lifting the ban makes an unexpired token of the last device usable again.
void AccountStore::SetBanned(const std::string& uid, bool banned) {
    std::lock_guard lock(mutex_);
    if (auto found = accounts_.find(uid); found != accounts_.end()) found->second.banned = banned;
}

bool AccountStore::Banned(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    return found != accounts_.end() && found->second.banned;
}

// Suspensions are kept by device id apart from the accounts, so a device can be suspended before
// it has signed in, and deleting an account does not lift one.
void AccountStore::SetDeviceSuspended(const std::string& deviceId, bool suspended) {
    std::lock_guard lock(mutex_);
    if (suspended)
        suspendedDevices_.insert(deviceId);
    else
        suspendedDevices_.erase(deviceId);
}

bool AccountStore::DeviceSuspended(const std::string& deviceId) const {
    std::lock_guard lock(mutex_);
    return suspendedDevices_.contains(deviceId);
}

std::optional<std::string> AccountStore::UidOfIdentity(const std::string& identityUser) const {
    std::lock_guard lock(mutex_);
    auto found = uidByIdentity_.find(identityUser);
    if (found == uidByIdentity_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> AccountStore::RenewRefreshToken(const std::string& uid, const std::string& deviceId,
                                                         std::int64_t nowMs) {
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return std::nullopt;
    // Comes after the uid check, so an unknown uid leaves no entry behind. On a device's first
    // sign-in the entry starts as an empty string, meaning there is no older token to retire.
    auto& held = refreshTokenOfDevice_[{uid, deviceId}];
    // The old token has to be erased while `held` still names it; once overwritten, its record
    // could no longer be found from here and would go on being accepted.
    if (!held.empty()) refreshTokens_.erase(held);
    held = refreshToken;
    const auto lifetimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(policy_.refreshLifetime).count();
    // Compares by subtraction because the sum could overflow, and stops at NeverMs. With the
    // default 30 days, a sign-in at 1,000 ms expires at 2,592,001,000 ms.
    const std::int64_t expiresAtMs = nowMs > NeverMs - lifetimeMs ? NeverMs : nowMs + lifetimeMs;
    refreshTokens_[refreshToken] = RefreshRecord{uid, deviceId, expiresAtMs};
    // This alone turns the other devices' tokens into OtherDevice. Their records are kept so that
    // the check can tell them from unknown tokens.
    found->second.lastDevice = deviceId;
    return refreshToken;
}

std::string AccountStore::LastSignInDevice(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    return found == accounts_.end() ? std::string() : found->second.lastDevice;
}

RefreshLookup AccountStore::CheckRefreshToken(std::string_view refreshToken, std::int64_t nowMs) const {
    std::lock_guard lock(mutex_);
    auto token = refreshTokens_.find(std::string(refreshToken));
    // A token is already invalid at the exact millisecond of its expiry. The empty return relies
    // on RefreshLookup's default of Invalid with no uid.
    if (token == refreshTokens_.end() || nowMs >= token->second.expiresAtMs) return {};
    const auto& record = token->second;
    auto account = accounts_.find(record.uid);
    if (account == accounts_.end()) return {};
    // From here on the uid is filled in whatever the verdict, so a caller can tell whose token was
    // refused. The order below matters: a banned account's token from an older device reports
    // OtherDevice, not Banned.
    RefreshLookup lookup{RefreshCheck::Valid, record.uid};
    if (account->second.lastDevice != record.device)
        lookup.check = RefreshCheck::OtherDevice;
    else if (account->second.banned)
        lookup.check = RefreshCheck::Banned;
    else if (suspendedDevices_.contains(record.device))
        lookup.check = RefreshCheck::DeviceSuspended;
    return lookup;
}

std::optional<pb::UserProfile> AccountStore::Profile(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return std::nullopt;
    return found->second.profile;
}

std::vector<pb::OwnedItem> AccountStore::OwnedItems(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return {};
    return found->second.items;
}

// Both conflict checks come before any write, so a refused link changes nothing. Repeating an
// existing link passes both and answers Linked again.
LinkOutcome AccountStore::Link(const std::string& uid, const std::string& identityUser, int platform) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return LinkOutcome::UnknownAccount;
    auto& account = found->second;
    auto owner = uidByIdentity_.find(identityUser);
    if (owner != uidByIdentity_.end() && owner->second != uid) return LinkOutcome::AlreadyLinked;
    // One provider user per platform.
    if (const auto held = account.links.find(platform); held != account.links.end() && held->second != identityUser)
        return LinkOutcome::AlreadyLinked;
    account.links[platform] = identityUser;
    // The account's `links` and this reverse map must mirror each other: Link checks ownership
    // here, and Unlink and DeleteAccount clean it up from `links`.
    uidByIdentity_[identityUser] = uid;
    return LinkOutcome::Linked;
}

bool AccountStore::Unlink(const std::string& uid, int platform) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return false;
    auto& account = found->second;
    const auto link = account.links.find(platform);
    if (link == account.links.end()) return false;
    // Copied because erasing the link destroys the string it refers to, and the name is still
    // needed below.
    const std::string identityUser = link->second;
    account.links.erase(link);
    bool stillLinked = false;
    for (const auto& [otherPlatform, otherUser] : account.links) stillLinked = stillLinked || otherUser == identityUser;
    // If the same provider user is linked on platforms 1 and 2, unlinking 1 keeps this entry and
    // unlinking 2 afterwards removes it.
    if (!stillLinked) uidByIdentity_.erase(identityUser);
    return true;
}

void AccountStore::RecordIssuedUrl(const std::string& uid, const std::string& url) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found != accounts_.end()) found->second.issuedUrls.insert(url);
}

ThumbOutcome AccountStore::UpdateAvatarThumb(const std::string& uid, std::int64_t avatarId, const std::string& url) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return ThumbOutcome::NotFound;
    auto& account = found->second;
    for (auto& avatar : *account.profile.mutable_avatars()) {
        // The avatar is searched for first, so an unknown avatar gives NotFound even when the
        // address was not issued either.
        if (avatar.avatar_id() != avatarId) continue;
        if (!account.issuedUrls.contains(url)) return ThumbOutcome::InvalidUrl;
        avatar.set_thumb_url(url);
        return ThumbOutcome::Updated;
    }
    return ThumbOutcome::NotFound;
}

namespace {

// UTF-16 units of a UTF-8 text; each byte that does not start a sequence counts one unit.
int Utf16UnitsOfAccountStore(const std::string& utf8) {
    int units = 0;
    for (unsigned char byte : utf8) {
        // Bytes of the form 10xxxxxx continue a character that has already been counted.
        if ((byte & 0xC0) == 0x80) continue;
        // Lead bytes F0 to F4 begin four-byte sequences, whose characters take a surrogate pair in
        // UTF-16. The text "a", "é" and U+1F600 is seven bytes long and counts 1 + 1 + 2 = 4
        // units.
        units += byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
    }
    return units;
}

}  // namespace

AvatarNameOutcome AccountStore::UpdateAvatarName(const std::string& uid, std::int64_t avatarId,
                                                 const std::string& name) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return AvatarNameOutcome::NotFound;
    for (auto& avatar : *found->second.profile.mutable_avatars()) {
        if (avatar.avatar_id() != avatarId) continue;
        const int units = Utf16UnitsOfAccountStore(name);
        if (units == 0 || units > MaxAvatarNameLength) return AvatarNameOutcome::InvalidLength;
        // Words match anywhere in the name, byte for byte, so a different letter case does not
        // match.
        for (const auto& word : ngWords_)
            if (name.find(word) != std::string::npos) return AvatarNameOutcome::NgWord;
        avatar.set_name(name);
        return AvatarNameOutcome::Updated;
    }
    return AvatarNameOutcome::NotFound;
}

void AccountStore::SetNgWords(std::vector<std::string> words) {
    // An empty word would be found at the start of any name and so refuse them all. This works on
    // the caller's copy, so it needs no lock yet.
    std::erase_if(words, [](const std::string& word) { return word.empty(); });
    std::lock_guard lock(mutex_);
    ngWords_ = std::move(words);
}

// The callback runs with the mutex held, and the mutex is not recursive, so `edit` must not call
// the store's locking methods. It must not keep the reference for use after it returns either.
bool AccountStore::EditProfile(const std::string& uid, const std::function<void(pb::UserProfile&)>& edit) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return false;
    edit(found->second.profile);
    return true;
}

PlayerCodeChange AccountStore::ChangePlayerCode(const std::string& uid, const std::string& code, bool takenElsewhere,
                                                std::int64_t nowMs, std::int64_t intervalMs, bool apply) {
    using Outcome = PlayerCodeChange::Outcome;
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return {Outcome::NotFound, 0};
    auto& profile = found->second.profile;
    // Asking for the code already held succeeds even inside the waiting interval, and leaves the
    // available date as it was.
    if (profile.player_code() == code) return {Outcome::Changed, profile.available_date()};
    // A change is allowed from the available date itself onwards, since only earlier times are
    // turned away.
    if (nowMs < profile.available_date()) return {Outcome::InInterval, profile.available_date()};
    const bool held = std::any_of(accounts_.begin(), accounts_.end(), [&](const auto& entry) {
        return entry.first != uid && entry.second.profile.player_code() == code;
    });
    if (held || takenElsewhere) return {Outcome::Duplicate, 0};
    // Stops at the largest value instead of overflowing; this expects `intervalMs` not to be
    // negative. A change at 5,000 with an interval of 1,000 is next possible at 6,000.
    const auto next = nowMs > INT64_MAX - intervalMs ? INT64_MAX : nowMs + intervalMs;
    // Without `apply` the caller gets the same answer, including the date a change would set, and
    // nothing is stored.
    if (apply) {
        profile.set_player_code(code);
        profile.set_available_date(next);
    }
    return {Outcome::Changed, next};
}

bool AccountStore::HoldsPlayerCode(const std::string& code) const {
    std::lock_guard lock(mutex_);
    return std::any_of(accounts_.begin(), accounts_.end(),
                       [&](const auto& entry) { return entry.second.profile.player_code() == code; });
}

bool AccountStore::WasIssued(const std::string& uid, const std::string& url) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(uid);
    return found != accounts_.end() && found->second.issuedUrls.contains(url);
}

// Searches the accounts one by one by the account's own mid, not the profile's copy. If two seeded
// accounts name the same mid, the first in uid order is returned.
std::optional<std::string> AccountStore::UidOfMid(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    for (const auto& [uid, account] : accounts_)
        if (account.mid == mid) return uid;
    return std::nullopt;
}

void AccountStore::SetItemUseTimes(const std::string& uid, const std::vector<std::string>& itemIds,
                                   std::int64_t useTimeMs) {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(uid);
    if (found == accounts_.end()) return;
    // Repeated ids collapse in the set, and ids the account does not own simply match nothing.
    const std::set<std::string> used(itemIds.begin(), itemIds.end());
    for (auto& item : found->second.items)
        if (used.contains(item.id())) item.set_use_time(useTimeMs);
}

std::vector<std::string> AccountStore::GrantItems(const std::string& uid, const std::vector<std::string>& itemIds,
                                                  std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> added;
    const auto found = accounts_.find(uid);
    if (found == accounts_.end()) return added;
    auto& items = found->second.items;
    for (const auto& id : itemIds) {
        // Searches the list as it grows, so an id given twice is added and reported once. Items
        // already owned keep their count, unlike in AddOwnedItems.
        const bool owned = std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.id() == id; });
        if (owned) continue;
        pb::OwnedItem item;
        item.set_id(id);
        item.set_count(1);
        item.set_acquisition_time(nowMs);
        items.push_back(std::move(item));
        added.push_back(id);
    }
    return added;
}

bool AccountStore::EditPurse(const std::string& uid, const std::function<void(Purse&)>& edit) {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(uid);
    if (found == accounts_.end()) return false;
    auto& account = found->second;
    auto& seeded = account.seededSignIn;
    // The purse holds references to the stored messages, not copies, so what `edit` changes is
    // kept with nothing to write back. They are meant for the duration of the call only.
    Purse purse{seeded ? *seeded->mutable_wallet() : account.wallet,
                seeded ? *seeded->mutable_ticket_book() : account.tickets, account.items};
    edit(purse);
    return true;
}

// Takes no lock and works on the list it is handed, so it can be called on a purse's items from
// inside an EditPurse callback, where a locking method would block on the mutex already held.
void AccountStore::AddOwnedItems(std::vector<pb::OwnedItem>& items, const std::vector<std::string>& itemIds,
                                 std::int64_t nowMs) {
    for (const auto& id : itemIds) {
        const auto owned = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id() == id; });
        if (owned == items.end()) {
            pb::OwnedItem item;
            item.set_id(id);
            item.set_count(1);
            item.set_acquisition_time(nowMs);
            items.push_back(std::move(item));
        } else if (owned->count() < std::numeric_limits<std::int32_t>::max()) {
            // A negative count is treated as 0 first, so -2 becomes 1 while 4 becomes 5.
            owned->set_count(std::max(owned->count(), 0) + 1);
        }
    }
}

std::vector<pb::UserAvatarInfo> AccountStore::SaveAvatarOutfits(const std::string& uid,
                                                                const std::vector<pb::UserAvatarInfo>& avatars) {
    std::lock_guard lock(mutex_);
    std::vector<pb::UserAvatarInfo> saved;
    const auto found = accounts_.find(uid);
    if (found == accounts_.end()) return saved;
    // Answers follow the order of the request, not of the profile. An avatar named twice is
    // changed and answered twice, and the later outfit stays.
    for (const auto& change : avatars) {
        for (auto& avatar : *found->second.profile.mutable_avatars()) {
            if (avatar.avatar_id() != change.avatar_id()) continue;
            *avatar.mutable_fashion_list() = change.fashion_list();
            *avatar.mutable_avatar_position() = change.avatar_position();
            if (!change.thumb_url().empty()) avatar.set_thumb_url(change.thumb_url());
            // Copied after the changes, so the answer also carries stored fields that the request
            // does not set, such as the name.
            saved.push_back(avatar);
            break;
        }
    }
    return saved;
}

std::vector<pb::EquippedItem> AccountStore::RoomItems(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(uid);
    if (found == accounts_.end()) return {};
    // Tests whether a list was saved, not whether it has items: saving an empty list gives an
    // empty room instead of falling back to the seeded one.
    if (found->second.roomItems) return *found->second.roomItems;
    if (!found->second.seededSignIn) return {};
    const auto& seeded = found->second.seededSignIn->avatar_room_items();
    return {seeded.begin(), seeded.end()};
}

void AccountStore::SetRoomItems(const std::string& uid, std::vector<pb::EquippedItem> items) {
    std::lock_guard lock(mutex_);
    if (const auto found = accounts_.find(uid); found != accounts_.end()) found->second.roomItems = std::move(items);
}

bool AccountStore::DeleteAccount(const std::string& uid, int reasonCode) {
    {
        std::lock_guard lock(mutex_);
        auto found = accounts_.find(uid);
        if (found == accounts_.end()) return false;
        // Has to run before the account is erased, as the links are read from it.
        for (const auto& [platform, identityUser] : found->second.links) {
            const auto owner = uidByIdentity_.find(identityUser);
            if (owner != uidByIdentity_.end() && owner->second == uid) uidByIdentity_.erase(owner);
        }
        accounts_.erase(found);
        // These maps hold the uid as plain text, so they are searched in full. The daily counts
        // are left alone, so deleting a guest does not give the device another sign-up that day.
        std::erase_if(refreshTokens_, [&](const auto& entry) { return entry.second.uid == uid; });
        std::erase_if(refreshTokenOfDevice_, [&](const auto& entry) { return entry.first.first == uid; });
        std::erase_if(lastUidByDevice_, [&](const auto& entry) { return entry.second == uid; });
    }
    // Outside the lock: the log may call back into the store.
    if (log_) log_("delete " + uid + ' ' + std::to_string(reasonCode));
    return true;
}

}  // namespace LocalServer
