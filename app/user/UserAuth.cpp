#include "app/user/UserAuth.h"

#include "app/system/PushAnalyticsCore.h"
#include "app/user/AccountModel.h"
#include "app/utility/DeviceIdWrapper.h"
#include "app/utility/UserPrefs.h"
#include "engine/core/Debug.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::User {

UserAuth::UserAuth(AccountModel& accountModel, UserPrefs& localData, std::shared_ptr<PushAnalyticsCore> core,
                   ClientGetter getClient)
    : accountModel_(accountModel), localData_(localData), getClient_(std::move(getClient)),
      authManager_(std::make_unique<Auth::AuthManager>(std::move(core))) {}

UserAuth::~UserAuth() {
    *alive_ = false;
    Dispose();
}

void UserAuth::UpdateAccessToken(const pb::AccessToken& token) {
    if (auto core = getClient_ ? getClient_() : nullptr)
        core->UpdateToken(token.token(), token.expire_at(), [this, alive = alive_]() -> Engine::Task<bool> {
            if (!*alive) return Engine::Tasks::FromResult(false);
            return RefreshTokenAsync();
        });
    accessTokenSubject_.OnNext(token);
}

Engine::Task<bool> UserAuth::RefreshTokenAsync() {
    auto alive = alive_;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return false;
    std::optional<std::string> idToken;
    if (!LoginToken().empty()) {
        Engine::Task<std::pair<std::optional<std::string>, int>> refreshing = authManager_->RefreshProviderIdToken();
        auto [token, errorCode] = co_await refreshing;
        if (!*alive) co_return false;
        if (errorCode > 0) providerErrorSubject_.OnNext(errorCode);
        if (token && !token->empty()) idToken = std::move(token);
    }
    if (!idToken && Uid().empty()) co_return false;

    pb::RefreshAccessTokenRequest request;
    request.set_device_id(DeviceIdWrapper::DeviceUniqueIdentifier());
    request.set_refresh_token(refreshToken_);
    Brivel::Net::RpcResult<pb::RefreshAccessTokenResponse> result;
    {
        auto scope = core->NoAuthScope();
        auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                                     Brivel::Net::ErrorNotifyRule::Ignore);
        Engine::Task<Brivel::Net::RpcResult<pb::RefreshAccessTokenResponse>> sending =
            core->AuthService().RefreshAccessTokenAsync(request, args);
        result = co_await sending;
    }
    if (!*alive || result.HasError()) co_return false;
    refreshResultSubject_.OnNext(result.Result->result());
    if (!*alive || result.Result->result() != pb::RefreshAccessTokenResponse::SUCCESS) co_return false;
    UpdateAccessToken(result.Result->access_token());
    co_return true;
}

std::string UserAuth::LoginToken() const { return localData_.GetString(LocalSaveKey::JwtToken); }
std::string UserAuth::Uid() const { return localData_.GetString(LocalSaveKey::Uid); }

bool UserAuth::HasAccount() const { return !Uid().empty() || !LoginToken().empty() || tempToken_.has_value(); }

void UserAuth::SignOutProvider() {
    try {
        authManager_->SignOutProviderUser();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("Signing out of the identity provider failed: ") + e.what());
    }
}

Engine::Task<bool> UserAuth::DeleteProviderUser() { return authManager_->DeleteProviderUser(); }

Auth::AuthManager::SignInStatus UserAuth::GetSignInStatus() const { return authManager_->GetSignInStatus(); }

void UserAuth::PublishProviderError(int errorCode) {
    if (errorCode > 0) providerErrorSubject_.OnNext(errorCode);
}

void UserAuth::Dispose() {
    if (authManager_) authManager_->Dispose();
}

}  // namespace Tamsine::User
