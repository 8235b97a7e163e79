#pragma once

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "localserver/ServerClock.h"

namespace LocalServer {

// 32 random bytes as lower-case hexadecimal, for tokens nobody can guess.
std::string RandomTokenText();

// One access token the server handed out.
struct IssuedToken {
    std::string token;
    std::string subject;  // whom it was issued to (a user id)
    ServerClock::TimePoint expiresAt;
};

enum class TokenCheck { Valid, Unknown, Expired };

// Issues random bearer tokens and recognises them until they expire on the server's clock. An
// expired token is still told apart from an unknown one (so its holder knows to refresh it) for
// `ExpiredRetention`; after that it is forgotten, and issuing purges the forgotten ones.
// Thread-safe: tests issue tokens while handlers validate them.
class TokenIssuer {
public:
    static constexpr std::chrono::seconds DefaultLifetime{3600};
    static constexpr std::chrono::seconds ExpiredRetention{24 * 3600};

    explicit TokenIssuer(const ServerClock& clock) : clock_(clock) {}

    IssuedToken IssueToken(std::string subject, std::chrono::seconds lifetime = DefaultLifetime);
    // From now on tokens are named "t1", "t2", … in the order issued, so that a test can tell
    // them apart in what a client sent; otherwise they are random.
    void NameTokensInOrder();
    // The token's record while it is known and not expired.
    std::optional<IssuedToken> ValidateToken(std::string_view token) const;
    TokenCheck Check(std::string_view token) const;
    void RevokeToken(std::string_view token);
    // How many tokens are kept, the expired ones not yet forgotten included.
    std::size_t KeptCount() const;

private:
    using ExpiryIndex = std::multimap<ServerClock::TimePoint, std::string>;
    struct Kept {
        IssuedToken issued;
        ExpiryIndex::iterator expiry;
    };

    // Call with the lock held.
    void PurgeForgotten(ServerClock::TimePoint now);

    const ServerClock& clock_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Kept> issued_;
    ExpiryIndex byExpiry_;  // token texts by expiry, soonest first
    bool namedInOrder_ = false;
    std::uint64_t namedCount_ = 0;
};

}  // namespace LocalServer
