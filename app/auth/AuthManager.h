#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class PushAnalyticsCore;
}

namespace Tamsine::Auth {

// The app's side of the identity provider: anonymous, Google and Apple sign-in and linking, ID
// tokens, unlinking, reauthentication and deletion of the provider user, and which providers the
// current user has. Everything about the user is read afresh from the identity provider at each
// call; only the two sign-in times are kept here. Main thread only; no call takes a cancellation
// token. Tokens and nonces never reach the log.
//
// Operations still pending when the manager is destroyed run to their end without touching it.
class AuthManager {
public:
    // Flags, combined by bitwise or. There is no 2.
    enum class SignInStatus : std::int32_t { None = 0, Anonymous = 1, Google = 4, Apple = 8 };
    ENGINE_ENUM_IN_CLASS(SignInStatus, None, Anonymous, Google, Apple)

    enum class UnLinkResultType : std::int32_t { None = 0, Success = 1, Error = 2, LessProviderCount = 3, NotLinked = 4 };
    ENGINE_ENUM_IN_CLASS(UnLinkResultType, None, Success, Error, LessProviderCount, NotLinked)

    friend constexpr SignInStatus operator|(SignInStatus a, SignInStatus b) {
        return static_cast<SignInStatus>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
    }
    friend constexpr SignInStatus operator&(SignInStatus a, SignInStatus b) {
        return static_cast<SignInStatus>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
    }
    static constexpr bool HasFlag(SignInStatus status, SignInStatus flag) { return (status & flag) == flag; }

    // ArgumentNullException for a null core.
    explicit AuthManager(std::shared_ptr<PushAnalyticsCore> core);
    // Disposes, unless that was done.
    ~AuthManager();
    AuthManager(const AuthManager&) = delete;
    AuthManager& operator=(const AuthManager&) = delete;

    // The ID token of a new anonymous user; nothing when the core is not usable or on any error.
    Engine::Task<std::optional<std::string>> SignInAnonymous(bool refreshForce);
    // The Google account chosen in the dialog signs in (linked to the current user first when
    // isAlreadyLinked); its ID token after a forced refresh. Nothing when the core is not usable,
    // no account was chosen, a link failed, or on any error.
    Engine::Task<std::optional<std::string>> SignInGoogle(bool isAlreadyLinked);
    // The identity provider's Apple flow signs in, or links to the current user when
    // isAlreadyLinked; the ID token after a forced refresh. Nothing at once when Apple login is
    // off; nothing when the core is not usable or on any error.
    Engine::Task<std::optional<std::string>> SignInApple(bool isAlreadyLinked);
    // (token, 0); ("", 0) without a current user; (nothing, the identity provider's error code) on
    // its error; (nothing, 0) on a cancellation or any other error.
    Engine::Task<std::pair<std::optional<std::string>, int>> RefreshProviderIdToken();
    // Errors are not caught.
    void SignOutProviderUser();
    // Never throws: failures are Error.
    Engine::Task<UnLinkResultType> UnlinkProvider(std::string providerIdString, bool forceUnlink);
    // Reauthenticates, then deletes the current user: true when it was deleted, false without a
    // current user or when a credential could not be had. Errors propagate, cancellations of the
    // Google or Apple dialog included.
    Engine::Task<bool> DeleteProviderUser();
    // Errors propagate.
    SignInStatus GetSignInStatus() const;
    // Asks again (Google first, then Apple) for each linked provider whose last sign-in here is
    // more than 5 minutes ago. False when a credential could not be had; errors propagate.
    Engine::Task<bool> ReauthenticateProvider();
    // Releases the identity provider's instance and disconnects the Google plug-in.
    void Dispose();

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
    bool disposed_ = false;
};

}  // namespace Tamsine::Auth
