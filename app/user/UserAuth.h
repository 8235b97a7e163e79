#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/auth/AuthManager.h"
#include "app/user/SignUpResult.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {
class GrpcClient;
class RequestArgs;
}  // namespace Brivel::Net

namespace Tamsine {
class PushAnalyticsCore;
class UserPrefs;
}  // namespace Tamsine

namespace Tamsine::User {

class IReadOnlyAccount;

// The account's authentication with the game server: sign-up, guest and provider sign-in, the
// access token the client core sends and its refresh, and linking provider accounts. The stored
// uid and provider ID token are the account; the refresh token lives in memory only. Server and
// transport failures come back as results, never as exceptions. Tokens never reach the log.
// Main thread.
class UserAuth {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using RefreshResult = pb::RefreshAccessTokenResponse::ResultType;
    using ArgsPointer = std::shared_ptr<const Brivel::Net::RequestArgs>;
    // The server's answer (null when none came) and the identity provider's error code (0: none;
    // -1: a provider account without a signed-in provider user).
    using SignInResult = std::pair<std::shared_ptr<pb::SignInResponse>, int>;
    using LinkResult = pb::LinkResponse::ResultType;
    using UnLinkResult = Auth::AuthManager::UnLinkResultType;

    UserAuth(const IReadOnlyAccount& accountModel, UserPrefs& localData, std::shared_ptr<PushAnalyticsCore> core,
             ClientGetter getClient);
    ~UserAuth();
    UserAuth(const UserAuth&) = delete;
    UserAuth& operator=(const UserAuth&) = delete;

    // Each access token handed to the core (no replay).
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const { return accessTokenSubject_; }
    // The result of each answered refresh.
    Engine::Rx::Observable<RefreshResult> RefreshAccessTokenObs() const { return refreshResultSubject_; }
    // The identity provider's positive error code of each failed ID-token refresh.
    Engine::Rx::Observable<int> AuthProviderErrorObs() const { return providerErrorSubject_; }

    // Hands the token, its expiry and RefreshTokenAsync to the current core (when one exists), then
    // publishes the token.
    void UpdateAccessToken(const pb::AccessToken& token);
    // The refresh the core runs: false without a core, without an identity (neither a provider ID
    // token nor a guest uid), on a failed call and for any result but SUCCESS. A SUCCESS without an
    // access token is published and handled as FAILED.
    Engine::Task<bool> RefreshTokenAsync();

    // The stored identity-provider login token and guest uid.
    std::string LoginToken() const;
    std::string Uid() const;
    // A uid, a stored login token or a pending provider token.
    bool HasAccount() const;
    // A provider ID token waiting for the next sign-in; nothing or empty when none.
    const std::optional<std::string>& TempToken() const { return tempToken_; }
    void SetTempToken(std::optional<std::string> token) { tempToken_ = std::move(token); }
    void SetRefreshToken(std::string refreshToken) { refreshToken_ = std::move(refreshToken); }

    // Store the value when there is one (an empty one clears the entry).
    void UpdateLoginToken(const std::optional<std::string>& token);
    void UpdateUid(const std::optional<std::string>& uid);

    // The two-letter code of the device's region sent with a sign-up: the setting Region when it is
    // two letters, else the region of the process locale (LC_ALL, LC_MESSAGES, LANG), else "JP".
    static std::string DeviceRegionCode();

    // Creates a server account for this device; SUCCESS and ALREADY_REGISTERED store its uid and
    // make the account a guest one. Any other answer stores nothing.
    Engine::Task<Title::SignUpResult> SignUpAsync(ArgsPointer args);
    // Signs in with the pending provider token, else as the stored guest, else with a renewed ID
    // token of the provider user. SUCCESS sets the server clock, installs the access token and
    // keeps the refresh token; a SUCCESS lacking either token is a failed call, (null, 0), with
    // nothing stored or installed.
    Engine::Task<SignInResult> SignInAsync(ArgsPointer args);
    // A fresh provider sign-in whose ID token (possibly none) waits for the next SignInAsync.
    Engine::Task<std::optional<std::string>> SignInGoogleAsync();
    Engine::Task<std::optional<std::string>> SignInAppleAsync();
    // Links a provider account to the server account; a refusal is undone on the provider side.
    Engine::Task<LinkResult> LinkToGoogleAsync();
    Engine::Task<LinkResult> LinkToAppleAsync();
    // FAILED without a session or when the call fails.
    Engine::Task<LinkResult> LinkToServerAsync(std::string token, pb::PlatformType::Enum platform);
    // Unlinks on the provider side; on Success and with notifyAp also on the server.
    Engine::Task<UnLinkResult> UnLinkGoogleAsync(bool forceUnlink, bool notifyAp);
    Engine::Task<UnLinkResult> UnLinkAppleAsync(bool forceUnlink, bool notifyAp);
    // False without a session or when the call fails.
    Engine::Task<bool> UnLinkServerAsync(pb::PlatformType::Enum platform);

    void SignOutProvider();
    Engine::Task<bool> DeleteProviderUser();
    Auth::AuthManager::SignInStatus GetSignInStatus() const;

    // Publishes a provider error code above 0, as a failed ID-token refresh does.
    void PublishProviderError(int errorCode);
    // Publishes a refresh result, as an answered refresh does.
    void PublishRefreshResult(RefreshResult result) { refreshResultSubject_.OnNext(result); }

    void Dispose();

private:
    enum class Provider { Google, Apple };
    Engine::Task<std::optional<std::string>> ProviderSignIn(Provider provider, bool isAlreadyLinked);
    Engine::Task<LinkResult> LinkTo(Provider provider);
    Engine::Task<UnLinkResult> UnLink(Provider provider, bool forceUnlink, bool notifyAp);

    const IReadOnlyAccount& accountModel_;
    UserPrefs& localData_;
    ClientGetter getClient_;
    std::unique_ptr<Auth::AuthManager> authManager_;
    std::optional<std::string> tempToken_;
    std::string refreshToken_;
    ArgsPointer refreshTokenArgs_;
    Engine::Rx::Subject<pb::AccessToken> accessTokenSubject_;
    Engine::Rx::Subject<RefreshResult> refreshResultSubject_;
    Engine::Rx::Subject<int> providerErrorSubject_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::User
