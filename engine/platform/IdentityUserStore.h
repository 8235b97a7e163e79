#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform::Detail {

// The identity provider's users as kept in its file:
//   {"currentUser": "<uid>"|null,
//    "users": [{"uid": …, "anonymous": …, "signInProvider": …,
//               "providers": [{"providerId": …, "userId": …}, …]}, …]}
struct StoredIdentityProvider {
    std::string providerId;
    std::string userId;
};

struct StoredIdentityUser {
    std::string uid;
    bool anonymous = false;
    // The provider of the last sign-in or link: "anonymous", "google", "apple" (or "none").
    std::string signInProvider;
    std::vector<StoredIdentityProvider> providers;
};

struct IdentityUserFile {
    std::optional<std::string> currentUser;
    std::vector<StoredIdentityUser> users;

    StoredIdentityUser* Find(std::string_view uid);
    const StoredIdentityUser* Find(std::string_view uid) const;
    const StoredIdentityUser* FindByProvider(std::string_view providerId, std::string_view userId) const;

    std::string ToJson() const;
    // Nothing for a text that is not such a file (a current user that is none of the users
    // counts as none).
    static std::optional<IdentityUserFile> FromJson(std::string_view text);
};

// The users of one identity-provider instance and the one file they are kept in. A change is made
// on a copy and counts only once the copy is stored (Commit). Main thread only.
class IdentityUserStore {
public:
    // Reads the file; one that cannot be read is logged (never its contents), moved aside to
    // "<file>.unreadable" and the store starts empty.
    explicit IdentityUserStore(std::filesystem::path file);

    const IdentityUserFile& Users() const { return users_; }
    // Stores `next` and makes it current; IOException when it cannot be stored (nothing changes).
    // InvalidOperationException once released.
    void Commit(IdentityUserFile next);

    void Release() { released_ = true; }
    bool IsReleased() const { return released_; }

    struct CachedToken {
        std::string token;
        std::int64_t expiresAt = 0;
    };
    // Memory only, by uid.
    std::map<std::string, CachedToken, std::less<>>& Tokens() { return tokens_; }

private:
    std::filesystem::path file_;
    IdentityUserFile users_;
    std::map<std::string, CachedToken, std::less<>> tokens_;
    bool released_ = false;
};

}  // namespace Engine::Platform::Detail
