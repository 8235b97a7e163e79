#include "localserver/TokenIssuer.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace LocalServer {
namespace {

// 32 random bytes as lower-case hexadecimal.
std::string RandomToken() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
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

IssuedToken TokenIssuer::IssueToken(std::string subject, std::chrono::seconds lifetime) {
    IssuedToken issued{RandomToken(), std::move(subject), clock_.Now() + lifetime};
    std::lock_guard lock(mutex_);
    issued_[issued.token] = issued;
    return issued;
}

std::optional<IssuedToken> TokenIssuer::ValidateToken(std::string_view token) const {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(std::string(token));
    if (it == issued_.end() || clock_.Now() >= it->second.expiresAt) return std::nullopt;
    return it->second;
}

TokenCheck TokenIssuer::Check(std::string_view token) const {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(std::string(token));
    if (it == issued_.end()) return TokenCheck::Unknown;
    return clock_.Now() >= it->second.expiresAt ? TokenCheck::Expired : TokenCheck::Valid;
}

void TokenIssuer::RevokeToken(std::string_view token) {
    std::lock_guard lock(mutex_);
    issued_.erase(std::string(token));
}

}  // namespace LocalServer
