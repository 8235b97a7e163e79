/*
 * Keeps the device's account signed in by combining three sources: the stored uid or login token,
 * the identity provider behind the auth manager, and the game server reached through the current
 * client core. Sign-up stores a guest uid, sign-in trades the uid or a provider ID token for an
 * access and a refresh token, and the core later calls back to renew the access token. The core is
 * fetched anew through the getter for each operation, since there may be none. Coroutines that
 * touch members after a wait hold a copy of the shared alive flag and test it first, because the
 * object can be destroyed while they are suspended.
 */
#include "app/user/UserAuth.h"

#include "app/system/PushAnalyticsCore.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

#include <cstdlib>
#include <string_view>

namespace Tamsine::User {
namespace {

// The app's id on the game server (the application manager's AppId).
constexpr int userAuthAppId = 300005;

// Two ASCII letters, upper-cased; nothing for anything else.
std::optional<std::string> RegionLettersOfUserAuth(std::string_view text) {
    // Both region sources pass through here: "jp" becomes "JP", while "J1", "JPN" and an empty
    // text give nothing, so the caller falls through to its next choice.
    if (text.size() != 2) return std::nullopt;
    std::string region(text);
    for (char& c : region) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
    }
    return region;
}

}  // namespace

// The refresh arguments are built once and shared by each token refresh; the other calls use their
// caller's arguments or none.
UserAuth::UserAuth(const IReadOnlyAccount& accountModel, UserPrefs& localData, std::shared_ptr<PushAnalyticsCore> core,
                   ClientGetter getClient)
    : accountModel_(accountModel), localData_(localData), getClient_(std::move(getClient)),
      authManager_(std::make_unique<Auth::AuthManager>(std::move(core))),
      refreshTokenArgs_(std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Retryable,
                                                                         Brivel::Net::ErrorNotifyRule::Open)) {}

// The flag is cleared before the auth manager is disposed, so a coroutine that resumes from then
// on sees that the object is going and leaves its members alone.
UserAuth::~UserAuth() {
    *alive_ = false;
    Dispose();
}

void UserAuth::UpdateAccessToken(const pb::AccessToken& token) {
    // The callback may be kept by the core for longer than this object exists, so it holds its own
    // copy of the flag and tests that before it uses the captured this.
    if (auto core = getClient_ ? getClient_() : nullptr)
        core->UpdateToken(token.token(), token.expire_at(), [this, alive = alive_]() -> Engine::Task<bool> {
            if (!*alive) return Engine::Tasks::FromResult(false);
            return RefreshTokenAsync();
        });
    // Observers hear the token even when no core took it, and after the core has been given it
    // when there is one.
    accessTokenSubject_.OnNext(token);
}

// Works in three steps: settle whether there is an identity, send the refresh token with the
// device id, then publish the answer and install the new access token. The renewed ID token only
// serves the first step and is not part of the request.
Engine::Task<bool> UserAuth::RefreshTokenAsync() {
    auto alive = alive_;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return false;
    std::optional<std::string> idToken;
    if (!LoginToken().empty()) {
        Engine::Task<std::pair<std::optional<std::string>, int>> refreshing = authManager_->RefreshProviderIdToken();
        auto [token, errorCode] = co_await refreshing;
        if (!*alive) co_return false;
        // A provider error is announced but does not end the refresh: with a stored uid it still
        // goes on to the server.
        if (errorCode > 0) providerErrorSubject_.OnNext(errorCode);
        if (token && !token->empty()) idToken = std::move(token);
    }
    if (!idToken && Uid().empty()) co_return false;

    pb::RefreshAccessTokenRequest request;
    request.set_device_id(DeviceIdWrapper::DeviceUniqueIdentifier());
    request.set_refresh_token(refreshToken_);
    Brivel::Net::RpcResult<pb::RefreshAccessTokenResponse> result;
    {
        // The surrounding braces hold this scope until the answer has arrived and end it before
        // the answer is handled.
        auto scope = core->NoAuthScope();
        Engine::Task<Brivel::Net::RpcResult<pb::RefreshAccessTokenResponse>> sending =
            core->AuthService().RefreshAccessTokenAsync(request, refreshTokenArgs_);
        result = co_await sending;
    }
    // A failed call returns without publishing, so observers of the refresh result hear only what
    // the server answered.
    if (!*alive || result.HasError()) co_return false;
    auto answered = result.Result->result();
    // A success without a new token cannot go on: the shell hears it as a failed refresh.
    if (answered == pb::RefreshAccessTokenResponse::SUCCESS && result.Result->access_token().token().empty())
        answered = pb::RefreshAccessTokenResponse::FAILED;
    refreshResultSubject_.OnNext(answered);
    // Observers run inside the publish above and may destroy this object, so the flag is tested
    // again before the token is installed.
    if (!*alive || answered != pb::RefreshAccessTokenResponse::SUCCESS) co_return false;
    // This also hands the core a fresh refresh callback. The refresh token itself stays as it was.
    UpdateAccessToken(result.Result->access_token());
    co_return true;
}

std::string UserAuth::DeviceRegionCode() {
    if (const auto configured = Engine::Settings::Get("Region"))
        if (auto region = RegionLettersOfUserAuth(*configured)) return *region;
    // "ja_JP.UTF-8" names the region JP; the first variable set decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // Unset and empty variables are passed over; the first one with a value ends the search,
        // whether or not it names a region.
        if (!value || !*value) continue;
        const std::string_view locale(value);
        const auto underscore = locale.find('_');
        // A locale such as "C" has no region part and leads straight to the default.
        if (underscore == std::string_view::npos) break;
        // For "en_US.UTF-8" the underscore is at 2, so the two characters from 3 on give "US". For
        // "es_419" they are "41", which is no region, and the default applies. A locale ending in
        // the underscore yields an empty text, which is refused in the same way.
        if (auto region = RegionLettersOfUserAuth(locale.substr(underscore + 1, 2))) return *region;
        break;
    }
    return "JP";
}

std::string UserAuth::LoginToken() const { return localData_.GetString(LocalSaveKey::JwtToken); }
std::string UserAuth::Uid() const { return localData_.GetString(LocalSaveKey::Uid); }

bool UserAuth::HasAccount() const {
    return !Uid().empty() || !LoginToken().empty() || (tempToken_ && !tempToken_->empty());
}

void UserAuth::UpdateLoginToken(const std::optional<std::string>& token) {
    if (token) localData_.SetString(LocalSaveKey::JwtToken, *token);
}

void UserAuth::UpdateUid(const std::optional<std::string>& uid) {
    if (uid) localData_.SetString(LocalSaveKey::Uid, *uid);
}

// The outcome starts as a failure with a limit of -1, and early returns hand it back with whatever
// has been filled in so far.
Engine::Task<Title::SignUpResult> UserAuth::SignUpAsync(ArgsPointer args) {
    auto alive = alive_;
    Title::SignUpResult outcome;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return outcome;
    pb::SignUpRequest request;
    request.set_device_id(DeviceIdWrapper::DeviceUniqueIdentifier());
    request.set_app_id(userAuthAppId);
    request.set_client_version(Engine::SystemInfo::appVersion());
    request.set_language_code(accountModel_.LangProperty().Value());
    request.set_country_code(DeviceRegionCode());
    Engine::Task<Brivel::Net::RpcResult<pb::SignUpResponse>> sending = core->AuthService().SignUpAsync(request, args);
    auto result = co_await sending;
    if (result.HasError()) {
        // With this one message code a failed call is reported as a closed service; with any other
        // the outcome only says that the sign-up failed.
        outcome.IsServiceClosed = result.Error->MessageCode() == "grpc_unknown_err";
        co_return outcome;
    }
    const auto& response = *result.Result;
    // Result and counts are copied before the answer is judged, so a refusal still tells the
    // caller how many accounts were created today and what the limit is.
    outcome.Result = response.result();
    outcome.TodayCreateCount = response.today_create_count();
    outcome.LimitCreateCount = response.limit_create_count();
    outcome.IsServiceClosed = response.result() == pb::SignUpResponse::SERVICE_CLOSED;
    // Only an answer that gives the device an account replaces the stored one: a refusal, an update
    // demand or a result this client does not know leaves the stored account as it was.
    const bool registered =
        response.result() == pb::SignUpResponse::SUCCESS || response.result() == pb::SignUpResponse::ALREADY_REGISTERED;
    // If this object went away during the call, the outcome can carry the result SUCCESS with
    // Success false: the server answered, but no uid was stored.
    if (!registered || !*alive) co_return outcome;
    // Clearing the login token is what makes the account a guest one: SignInAsync takes the guest
    // path only when this entry is empty and no provider token is pending.
    UpdateLoginToken(std::string());
    UpdateUid(response.uid());
    outcome.Success = true;
    co_return outcome;
}

// First picks one credential, a provider token or the guest uid, then sends it and stores what
// comes back. The flag social records the choice and steers the request, the handling of NOT_FOUND
// and what is stored at the end.
Engine::Task<UserAuth::SignInResult> UserAuth::SignInAsync(ArgsPointer args) {
    auto alive = alive_;
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return SignInResult{nullptr, 0};

    bool social = false;
    int errorCode = 0;
    std::string token;
    if (tempToken_ && !tempToken_->empty()) {
        // The pending token serves exactly one sign-in, whatever comes of it.
        social = true;
        token = std::move(*tempToken_);
        tempToken_.reset();
    } else if (LoginToken().empty()) {
        // A guest sign-in first drops any provider user still signed in on the device.
        SignOutProvider();
    } else if (GetSignInStatus() == Auth::AuthManager::SignInStatus::None) {
        // A stored login token without a provider user cannot be renewed, so the call stops here
        // with -1 and sends nothing.
        co_return SignInResult{nullptr, -1};
    } else {
        social = true;
        Engine::Task<std::pair<std::optional<std::string>, int>> renewing = authManager_->RefreshProviderIdToken();
        auto [renewed, code] = co_await renewing;
        if (!*alive) co_return SignInResult{nullptr, 0};
        // The provider's code reaches the caller only if the renewal brought no token; once a
        // request is sent, the code returned is 0.
        errorCode = code;
        if (renewed) token = std::move(*renewed);
    }
    // The uid stays empty for a provider sign-in, so the request carries either the uid or the ID
    // token, not both.
    const std::string uid = social ? std::string() : Uid();
    if (social ? token.empty() : uid.empty()) co_return SignInResult{nullptr, errorCode};
    // The renewal took frames: send on the session there is now.
    core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return SignInResult{nullptr, 0};

    pb::SignInRequest request;
    request.set_uid(uid);
    request.set_device_id(DeviceIdWrapper::DeviceUniqueIdentifier());
    request.set_app_id(userAuthAppId);
    request.set_client_version(Engine::SystemInfo::appVersion());
    request.set_language_code(accountModel_.LangProperty().Value());
    request.set_idaas_token(social ? token : std::string());
    request.set_sign_in_type(social ? pb::SignInType::SOCIAL : pb::SignInType::GUEST);
    request.set_device_name(DeviceIdWrapper::GetDeviceName());
    Engine::Task<Brivel::Net::RpcResult<pb::SignInResponse>> sending = core->AuthService().SignInAsync(request, args);
    auto result = co_await sending;
    // Without the object nothing may be stored, but the caller still gets the server's answer.
    if (!*alive) co_return SignInResult{result.Result, 0};

    if (social && !result.HasError() && result.Result->result() == pb::SignInResponse::NOT_FOUND) {
        // The provider user has no account here: forget it, so that a stored uid signs in as a guest.
        UpdateLoginToken(std::string());
        Engine::Task<bool> deleting = DeleteProviderUser();
        // Whether the deletion worked is not looked at; the provider user is signed out either
        // way. The caller still receives NOT_FOUND, and the guest attempt is left to a later call.
        co_await deleting;
        if (!*alive) co_return SignInResult{result.Result, 0};
        SignOutProvider();
    }
    if (result.HasError() || result.Result->result() != pb::SignInResponse::SUCCESS)
        co_return SignInResult{result.Result, 0};

    const auto& response = *result.Result;
    // A success without both tokens leaves nothing to stay signed in with: it counts as a failed call.
    if (response.access_token().token().empty() || response.refresh_token().token().empty())
        co_return SignInResult{nullptr, 0};
    TimeUtility::UpdateServerTime(response.server_time());
    // A provider sign-in keeps its ID token, so later refreshes and sign-ins renew it; a guest
    // sign-in leaves the entry empty.
    UpdateLoginToken(social ? token : std::string());
    UpdateAccessToken(response.access_token());
    // RefreshTokenAsync sends this value until the next successful sign-in or SetRefreshToken
    // replaces it.
    refreshToken_ = response.refresh_token().token();
    co_return SignInResult{result.Result, 0};
}

Engine::Task<std::optional<std::string>> UserAuth::ProviderSignIn(Provider provider, bool isAlreadyLinked) {
    if (provider == Provider::Google) return authManager_->SignInGoogle(isAlreadyLinked);
    return authManager_->SignInApple(isAlreadyLinked);
}

Engine::Task<std::optional<std::string>> UserAuth::SignInGoogleAsync() {
    auto alive = alive_;
    Engine::Task<std::optional<std::string>> signingIn = ProviderSignIn(Provider::Google, false);
    auto token = co_await signingIn;
    // The result replaces an earlier pending token even when it is empty or absent, so an
    // unsuccessful provider sign-in leaves none waiting.
    if (*alive) tempToken_ = token;
    co_return token;
}

Engine::Task<std::optional<std::string>> UserAuth::SignInAppleAsync() {
    auto alive = alive_;
    Engine::Task<std::optional<std::string>> signingIn = ProviderSignIn(Provider::Apple, false);
    auto token = co_await signingIn;
    if (*alive) tempToken_ = token;
    co_return token;
}

// Signs in at the provider first, then asks the server to accept the link, and takes the provider
// step back if the server does not.
Engine::Task<UserAuth::LinkResult> UserAuth::LinkTo(Provider provider) {
    auto alive = alive_;
    // Read before the provider sign-in, which can change the status; the undo below depends on how
    // things stood beforehand.
    const bool isLinked = GetSignInStatus() != Auth::AuthManager::SignInStatus::None;
    Engine::Task<std::optional<std::string>> signingIn = ProviderSignIn(provider, isLinked);
    auto token = co_await signingIn;
    // No token at all leaves the stored login token alone, whereas an empty one, handled next,
    // overwrites it. Neither reaches the server.
    if (!*alive || !token) co_return pb::LinkResponse::FAILED;
    if (token->empty()) {
        UpdateLoginToken(*token);
        co_return pb::LinkResponse::FAILED;
    }
    const auto platform = provider == Provider::Google ? pb::PlatformType::GOOGLE : pb::PlatformType::APPLE;
    Engine::Task<LinkResult> asking = LinkToServerAsync(*token, platform);
    const auto result = co_await asking;
    if (!*alive) co_return result;
    if (result == pb::LinkResponse::SUCCESS) {
        // From now on SignInAsync takes the provider path, as the login token is no longer empty.
        UpdateLoginToken(*token);
        co_return result;
    }
    // If no provider user was there before, signing out removes all that this attempt added.
    // Otherwise the user existed already, so only the new provider is unlinked; the server is not
    // told, because it never accepted the link.
    if (!isLinked) {
        SignOutProvider();
    } else {
        Engine::Task<UnLinkResult> undoing = UnLink(provider, false, false);
        co_await undoing;
    }
    co_return result;
}

Engine::Task<UserAuth::LinkResult> UserAuth::LinkToGoogleAsync() { return LinkTo(Provider::Google); }
Engine::Task<UserAuth::LinkResult> UserAuth::LinkToAppleAsync() { return LinkTo(Provider::Apple); }

// The token is taken by value so that the coroutine owns it, whatever happens to the caller's
// string.
Engine::Task<UserAuth::LinkResult> UserAuth::LinkToServerAsync(std::string token, pb::PlatformType::Enum platform) {
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return pb::LinkResponse::FAILED;
    pb::LinkRequest request;
    request.set_jwt_token(std::move(token));
    request.set_platform(platform);
    Engine::Task<Brivel::Net::RpcResult<pb::LinkResponse>> sending = core->AuthService().LinkAsync(request);
    auto result = co_await sending;
    // Success is the wire's zero value: only an answer counts.
    if (result.HasError()) co_return pb::LinkResponse::FAILED;
    co_return result.Result->result();
}

Engine::Task<UserAuth::UnLinkResult> UserAuth::UnLink(Provider provider, bool forceUnlink, bool notifyAp) {
    auto alive = alive_;
    const std::string providerId(provider == Provider::Google ? Engine::Platform::IdentityProvider::GoogleProviderId
                                                              : Engine::Platform::IdentityProvider::AppleProviderId);
    Engine::Task<UnLinkResult> unlinking = authManager_->UnlinkProvider(providerId, forceUnlink);
    const auto result = co_await unlinking;
    // The server is told only once the provider side has succeeded. Its answer is dropped: the
    // caller gets the provider's result even if the server call fails.
    if (*alive && result == UnLinkResult::Success && notifyAp) {
        Engine::Task<bool> telling =
            UnLinkServerAsync(provider == Provider::Google ? pb::PlatformType::GOOGLE : pb::PlatformType::APPLE);
        co_await telling;
    }
    co_return result;
}

Engine::Task<UserAuth::UnLinkResult> UserAuth::UnLinkGoogleAsync(bool forceUnlink, bool notifyAp) {
    return UnLink(Provider::Google, forceUnlink, notifyAp);
}

Engine::Task<UserAuth::UnLinkResult> UserAuth::UnLinkAppleAsync(bool forceUnlink, bool notifyAp) {
    return UnLink(Provider::Apple, forceUnlink, notifyAp);
}

Engine::Task<bool> UserAuth::UnLinkServerAsync(pb::PlatformType::Enum platform) {
    auto core = getClient_ ? getClient_() : nullptr;
    if (!core) co_return false;
    pb::UnlinkRequest request;
    request.set_platform(platform);
    Engine::Task<Brivel::Net::RpcResult<pb::UnlinkResponse>> sending = core->AuthService().UnlinkAsync(request);
    auto result = co_await sending;
    // The answer is read only after this test, so a failed call and a refusal both come back as
    // false.
    if (result.HasError()) co_return false;
    co_return result.Result->success();
}

// Exceptions derived from std::exception end here as a warning, so that SignInAsync and LinkTo can
// carry on after a failed sign-out.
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
    // Filters out 0, which means no error, and negative codes such as the -1 SignInAsync returns.
    if (errorCode > 0) providerErrorSubject_.OnNext(errorCode);
}

// The destructor calls this too. It leaves the alive flag set, so until destruction pending
// coroutines still carry on with their members.
void UserAuth::Dispose() {
    if (authManager_) authManager_->Dispose();
}

}  // namespace Tamsine::User
