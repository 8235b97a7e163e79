#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/auth/AuthManager.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class PushAnalyticsCore;
class UserPrefs;
}  // namespace Tamsine

namespace Tamsine::User {

class AccountModel;

// The account's authentication with the game server: the access token the client core sends, its
// refresh, and the identity provider behind it. The refresh token lives in memory only. Main thread.
class UserAuth {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using RefreshResult = pb::RefreshAccessTokenResponse::ResultType;

    UserAuth(AccountModel& accountModel, UserPrefs& localData, std::shared_ptr<PushAnalyticsCore> core,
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
    // token nor a guest uid), on a failed call and for any result but SUCCESS.
    Engine::Task<bool> RefreshTokenAsync();

    // The stored identity-provider login token and guest uid.
    std::string LoginToken() const;
    std::string Uid() const;
    bool HasAccount() const;
    // A provider ID token waiting for the next sign-in.
    const std::optional<std::string>& TempToken() const { return tempToken_; }
    void SetTempToken(std::optional<std::string> token) { tempToken_ = std::move(token); }
    void SetRefreshToken(std::string refreshToken) { refreshToken_ = std::move(refreshToken); }

    void SignOutProvider();
    Engine::Task<bool> DeleteProviderUser();
    Auth::AuthManager::SignInStatus GetSignInStatus() const;

    // Publishes a provider error code above 0, as a failed ID-token refresh does.
    void PublishProviderError(int errorCode);
    // Publishes a refresh result, as an answered refresh does.
    void PublishRefreshResult(RefreshResult result) { refreshResultSubject_.OnNext(result); }

    void Dispose();

private:
    AccountModel& accountModel_;
    UserPrefs& localData_;
    ClientGetter getClient_;
    std::unique_ptr<Auth::AuthManager> authManager_;
    std::optional<std::string> tempToken_;
    std::string refreshToken_;
    Engine::Rx::Subject<pb::AccessToken> accessTokenSubject_;
    Engine::Rx::Subject<RefreshResult> refreshResultSubject_;
    Engine::Rx::Subject<int> providerErrorSubject_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::User
