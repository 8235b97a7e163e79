#include "localserver/AccountStore.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace LocalServer {
namespace {

// 32 random bytes as lower-case hexadecimal.
std::string RandomRefreshTokenText() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a refresh token");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0f]);
    }
    return text;
}

}  // namespace

TestAccount AccountStore::CreateTestAccount() {
    auto refreshToken = RandomRefreshTokenText();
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
