#include "localserver/AccountStore.h"

#include "localserver/TokenIssuer.h"

namespace LocalServer {
namespace {

pb::EquippedItem SeedItemOfAccountStore(pb::ItemCategory category, const std::string& id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

}  // namespace

AccountStore::Account& AccountStore::Add(const std::string& uid, const std::string& refreshToken) {
    auto& account = accounts_[uid];
    account.mid = "mid-" + std::to_string(++created_);
    account.refreshToken = refreshToken;
    account.profile.set_mid(account.mid);
    account.profile.set_name("guest");
    account.profile.set_player_code("P" + std::to_string(100000 + created_));
    uidByRefreshToken_[refreshToken] = uid;
    return account;
}

TestAccount AccountStore::CreateTestAccount() {
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    TestAccount account{"user-" + std::to_string(created_ + 1), refreshToken};
    Add(account.uid, refreshToken);
    return account;
}

std::optional<std::string> AccountStore::UidOfRefreshToken(std::string_view refreshToken) const {
    std::lock_guard lock(mutex_);
    auto found = uidByRefreshToken_.find(std::string(refreshToken));
    if (found == uidByRefreshToken_.end()) return std::nullopt;
    return found->second;
}

GuestSignUp AccountStore::SignUpGuest(const std::string& deviceId, std::int64_t day) {
    auto uid = RandomTokenText();
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    GuestSignUp outcome;
    outcome.limit = dailyCreateLimit_;
    int& made = madeByDeviceDay_[{deviceId, day}];
    if (made >= dailyCreateLimit_) {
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

GuestSignUp AccountStore::DeviceDay(const std::string& deviceId, std::int64_t day) const {
    std::lock_guard lock(mutex_);
    GuestSignUp outcome;
    outcome.limit = dailyCreateLimit_;
    if (const auto made = madeByDeviceDay_.find({deviceId, day}); made != madeByDeviceDay_.end())
        outcome.todayCount = made->second;
    if (const auto last = lastUidByDevice_.find(deviceId); last != lastUidByDevice_.end()) outcome.uid = last->second;
    return outcome;
}

void AccountStore::SetDailyCreateLimit(int limit) {
    std::lock_guard lock(mutex_);
    dailyCreateLimit_ = limit;
}

bool AccountStore::SeedGuest(const std::string& uid, const std::string& thumbBase) {
    if (uid.empty()) return false;
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    if (accounts_.contains(uid)) return false;
    auto& account = Add(uid, refreshToken);
    const std::vector<std::vector<pb::EquippedItem>> outfits = {
        {SeedItemOfAccountStore(pb::DRESS, "dress_001"), SeedItemOfAccountStore(pb::HAIR, "hair_001")},
        {SeedItemOfAccountStore(pb::DRESS, "dress_002"), SeedItemOfAccountStore(pb::HAIR_ACC, "ribbon_002")},
        {SeedItemOfAccountStore(pb::HAIR, "hair_003"), SeedItemOfAccountStore(pb::FACE_ACC, "glasses_003")},
    };
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        auto* avatar = account.profile.add_avatars();
        avatar->set_avatar_id(nextAvatarId_++);
        avatar->set_name("avatar " + std::to_string(i + 1));
        if (i == 0) {
            const auto url = thumbBase + "/file/seed-" + std::to_string(avatar->avatar_id());
            avatar->set_thumb_url(url);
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

bool AccountStore::Exists(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    return accounts_.contains(uid);
}

void AccountStore::SetSignInRefusal(const std::string& uid, int result) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found != accounts_.end()) found->second.refusal = result == 1 ? 0 : result;
}

int AccountStore::SignInRefusal(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    return found == accounts_.end() ? 0 : found->second.refusal;
}

std::optional<std::string> AccountStore::UidOfIdentity(const std::string& identityUser) const {
    std::lock_guard lock(mutex_);
    auto found = uidByIdentity_.find(identityUser);
    if (found == uidByIdentity_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> AccountStore::RenewRefreshToken(const std::string& uid) {
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return std::nullopt;
    uidByRefreshToken_.erase(found->second.refreshToken);
    found->second.refreshToken = refreshToken;
    uidByRefreshToken_[refreshToken] = uid;
    return refreshToken;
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

LinkOutcome AccountStore::Link(const std::string& uid, const std::string& identityUser, int platform) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end()) return LinkOutcome::UnknownAccount;
    auto& account = found->second;
    auto owner = uidByIdentity_.find(identityUser);
    if (owner != uidByIdentity_.end() && owner->second != uid) return LinkOutcome::AlreadyLinked;
    // One identity-provider user per account.
    if (!account.identityUser.empty() && account.identityUser != identityUser) return LinkOutcome::AlreadyLinked;
    account.identityUser = identityUser;
    account.linkedPlatforms.insert(platform);
    uidByIdentity_[identityUser] = uid;
    return LinkOutcome::Linked;
}

bool AccountStore::Unlink(const std::string& uid, int platform) {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end() || !found->second.linkedPlatforms.erase(platform)) return false;
    auto& account = found->second;
    if (account.linkedPlatforms.empty()) {
        uidByIdentity_.erase(account.identityUser);
        account.identityUser.clear();
    }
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
        if (avatar.avatar_id() != avatarId) continue;
        if (!account.issuedUrls.contains(url)) return ThumbOutcome::InvalidUrl;
        avatar.set_thumb_url(url);
        return ThumbOutcome::Updated;
    }
    return ThumbOutcome::NotFound;
}

}  // namespace LocalServer
