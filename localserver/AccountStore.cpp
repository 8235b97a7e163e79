#include "localserver/AccountStore.h"

#include "localserver/TokenIssuer.h"

namespace LocalServer {

TestAccount AccountStore::CreateTestAccount() {
    auto refreshToken = RandomTokenText();
    std::lock_guard lock(mutex_);
    TestAccount account{"user-" + std::to_string(++created_), refreshToken};
    uidByRefreshToken_[account.refreshToken] = account.uid;
    return account;
}

std::optional<std::string> AccountStore::UidOfRefreshToken(std::string_view refreshToken) const {
    std::lock_guard lock(mutex_);
    auto found = uidByRefreshToken_.find(std::string(refreshToken));
    if (found == uidByRefreshToken_.end()) return std::nullopt;
    return found->second;
}

}  // namespace LocalServer
