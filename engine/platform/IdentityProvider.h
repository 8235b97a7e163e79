#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

namespace Detail {
class IdentityUserStore;
}

// The error codes of the local identity provider.
enum class IdentityErrorCode : std::int32_t {
    Failure = 1,
    InvalidCredential = 4,
    OperationNotAllowed = 7,
    CredentialAlreadyInUse = 10,
    UserNotFound = 14,
    ProviderAlreadyLinked = 15,
    NoSuchProvider = 16,
    InvalidUserToken = 17,
    UserTokenExpired = 18,
    UserMismatch = 19,
};

// A failure of the identity provider, with its error code. Messages never carry tokens.
class IdentityProviderException : public Exception {
public:
    IdentityProviderException(std::int32_t errorCode, std::string message)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    IdentityProviderException(IdentityErrorCode errorCode, std::string message)
        : IdentityProviderException(static_cast<std::int32_t>(errorCode), std::move(message)) {}
    std::int32_t ErrorCode() const noexcept { return errorCode_; }

private:
    std::int32_t errorCode_;
};

// Proof of a provider account: its provider id, the provider's ID token and, for Apple, the raw
// nonce whose SHA-256 the token carries. Never log one.
struct IdentityCredential {
    // Not an aggregate: g++ 12 corrupts aggregate temporaries with strings inside co_await.
    IdentityCredential() = default;
    IdentityCredential(std::string providerId, std::string idToken, std::string rawNonce, std::string accessToken)
        : providerId(std::move(providerId)), idToken(std::move(idToken)), rawNonce(std::move(rawNonce)),
          accessToken(std::move(accessToken)) {}

    std::string providerId;
    std::string idToken;
    std::string rawNonce;
    std::string accessToken;
};

class GoogleAuthProvider {
public:
    static IdentityCredential GetCredential(std::string idToken, std::string accessToken);
};

class OAuthProvider {
public:
    static IdentityCredential GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                            std::string accessToken);
};

struct FederatedOAuthProviderData {
    FederatedOAuthProviderData() = default;
    explicit FederatedOAuthProviderData(std::string providerId) : providerId(std::move(providerId)) {}
    std::string providerId;
};

// A provider whose own sign-in flow the identity provider runs (a web dialog of the provider).
class FederatedOAuthProvider {
public:
    explicit FederatedOAuthProvider(FederatedOAuthProviderData data) : data_(std::move(data)) {}
    const std::string& ProviderId() const { return data_.providerId; }

private:
    FederatedOAuthProviderData data_;
};

// One provider account linked to a user.
struct IdentityUserInfo {
    std::string providerId;
    std::string userId;
};

class IdentityUser;

struct AuthResult {
    std::shared_ptr<IdentityUser> user;
};

// A user of the identity provider. A handle: it reads the user afresh on every call, and once the
// user is deleted (or the provider released) every call fails with UserNotFound (or Failure).
class IdentityUser {
public:
    IdentityUser(std::weak_ptr<Detail::IdentityUserStore> store, std::string userId)
        : store_(std::move(store)), userId_(std::move(userId)) {}

    const std::string& UserId() const { return userId_; }
    bool IsAnonymous() const;
    std::vector<IdentityUserInfo> ProviderData() const;

    // An ID token for the user: IdentityToken under the install's IdpSecret, with the provider of
    // its last sign-in ("anonymous", "google" or "apple"), its user id and an expiry one hour ahead
    // on the wall clock. Without a forced refresh the last token comes back while it is good.
    Task<std::string> TokenAsync(bool forceRefresh);
    Task<AuthResult> LinkWithCredentialAsync(IdentityCredential credential);
    Task<AuthResult> LinkWithProviderAsync(FederatedOAuthProvider provider);
    Task<void> ReauthenticateAsync(IdentityCredential credential);
    Task<AuthResult> UnlinkAsync(std::string providerId);
    Task<void> DeleteAsync();

private:
    std::weak_ptr<Detail::IdentityUserStore> store_;
    std::string userId_;
};

// The stand-in for the outside identity-provider client. Its users live in
// <persistent data>/platform/identity.json (owner-only, replaced in one step on every change);
// tokens live only in memory. Every asynchronous call completes one frame later. Provider ids are
// GoogleProviderId and AppleProviderId; linking a provider to an anonymous user makes it
// non-anonymous. Credentials are checked: a provider ID token must be one of the stand-ins' own,
// unexpired, of the credential's provider, and an Apple token's nonce must be the SHA-256 of the
// credential's raw nonce. The Apple provider flow answers as AppleSignIn says. Main thread only.
class IdentityProvider {
public:
    static constexpr std::string_view GoogleProviderId = "google";
    static constexpr std::string_view AppleProviderId = "apple";
    static constexpr std::string_view FileName = "identity.json";
    static constexpr std::uintmax_t MaxFileBytes = 4 << 20;

    // Created on first access, reading the users' file; kept until released or the engine shuts down.
    static IdentityProvider& DefaultInstance();
    static bool HasDefaultInstance();
    // Lets the default instance go; harmless when there is none. Handles of its users stop working.
    static void ReleaseDefaultInstance();

    std::shared_ptr<IdentityUser> CurrentUser() const;
    Task<AuthResult> SignInAnonymouslyAsync();
    Task<std::shared_ptr<IdentityUser>> SignInWithCredentialAsync(IdentityCredential credential);
    Task<AuthResult> SignInWithProviderAsync(FederatedOAuthProvider provider);
    void SignOut();

    // Test hooks, reset when the engine shuts down: the next asynchronous call (of the provider or
    // of a user) fails with an IdentityProviderException of this code, or with the error given
    // (an OperationCanceledException cancels it).
    static void FailNextCall(std::int32_t errorCode);
    static void FailNextCallWith(std::exception_ptr error);
    // The next forced token refresh of a user (TokenAsync(true)) fails with this provider code;
    // other calls are not touched. Reset when the engine shuts down.
    static void FailNextTokenRefresh(std::int32_t errorCode);

    explicit IdentityProvider(std::shared_ptr<Detail::IdentityUserStore> store);
    ~IdentityProvider();
    IdentityProvider(const IdentityProvider&) = delete;
    IdentityProvider& operator=(const IdentityProvider&) = delete;

private:
    std::shared_ptr<Detail::IdentityUserStore> store_;
};

}  // namespace Engine::Platform
