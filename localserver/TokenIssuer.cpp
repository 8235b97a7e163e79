/*
 * Makes tokens and answers whether a given text is valid, expired or unknown. Two containers hold
 * the same tokens, a hash map by text and an index sorted by expiry. A map record carries the
 * iterator of its index row, so both must change together under the mutex.
 */
#include "localserver/TokenIssuer.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace LocalServer {

std::string RandomTokenText() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // The high half of the byte goes first: 0x3a becomes "3a", and 32 bytes make 64
        // characters.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0f]);
    }
    return text;
}

namespace {

bool IsForgotten(ServerClock::TimePoint expiresAt, ServerClock::TimePoint now) {
    return now >= expiresAt + TokenIssuer::ExpiredRetention;
}

}  // namespace

IssuedToken TokenIssuer::IssueToken(std::string subject, std::chrono::seconds lifetime) {
    const auto now = clock_.Now();
    std::lock_guard lock(mutex_);
    IssuedToken issued{namedInOrder_ ? "t" + std::to_string(++namedCount_) : RandomTokenText(), std::move(subject),
                       now + lifetime};
    PurgeForgotten(now);
    auto [kept, added] = issued_.try_emplace(issued.token);
    // When the text is already kept, its old index row must go first; left behind, a later purge
    // of that row would erase the renewed token.
    if (!added) byExpiry_.erase(kept->second.expiry);
    kept->second = Kept{issued, byExpiry_.emplace(issued.expiresAt, issued.token)};
    return issued;
}

void TokenIssuer::NameTokensInOrder() {
    std::lock_guard lock(mutex_);
    namedInOrder_ = true;
}

std::optional<IssuedToken> TokenIssuer::ValidateToken(std::string_view token) const {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(std::string(token));
    if (it == issued_.end() || clock_.Now() >= it->second.issued.expiresAt) return std::nullopt;
    return it->second.issued;
}

TokenCheck TokenIssuer::Check(std::string_view token) const {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(std::string(token));
    const auto now = clock_.Now();
    // A token past its retention counts as unknown even before a purge removes it, so the answer
    // does not depend on when a token was last issued.
    if (it == issued_.end() || IsForgotten(it->second.issued.expiresAt, now)) return TokenCheck::Unknown;
    return now >= it->second.issued.expiresAt ? TokenCheck::Expired : TokenCheck::Valid;
}

void TokenIssuer::RevokeToken(std::string_view token) {
    std::lock_guard lock(mutex_);
    auto it = issued_.find(std::string(token));
    if (it == issued_.end()) return;
    byExpiry_.erase(it->second.expiry);
    issued_.erase(it);
}

std::size_t TokenIssuer::KeptCount() const {
    std::lock_guard lock(mutex_);
    return issued_.size();
}

void TokenIssuer::PurgeForgotten(ServerClock::TimePoint now) {
    // The soonest expiry comes first, so the loop can stop at the first row still remembered.
    while (!byExpiry_.empty() && IsForgotten(byExpiry_.begin()->first, now)) {
        issued_.erase(byExpiry_.begin()->second);
        byExpiry_.erase(byExpiry_.begin());
    }
}

}  // namespace LocalServer
