#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace LocalServer {

// An account the server knows, with the refresh token its holder renews access tokens with.
struct TestAccount {
    std::string uid;
    std::string refreshToken;
};

// The server's accounts, in memory. Tests and tools in the same process create them directly.
// Thread-safe: handlers read it from the server's threads.
class AccountStore {
public:
    // A new account "user-<n>" with a random refresh token.
    TestAccount CreateTestAccount();
    // The uid of the account that holds this refresh token.
    std::optional<std::string> UidOfRefreshToken(std::string_view refreshToken) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> uidByRefreshToken_;
    std::uint64_t created_ = 0;
};

}  // namespace LocalServer
