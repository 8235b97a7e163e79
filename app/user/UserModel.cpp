#include "app/user/UserModel.h"

#include "app/login/LoginEvents.h"
#include "app/network/GrpcActivityClient.h"
#include "app/utility/DeviceIdWrapper.h"
#include "app/utility/TimeUtility.h"
#include "app/utility/UserPrefs.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/MessageBroker.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::User {

UserModel::UserModel(UserPrefs& localData, std::vector<std::string> availableLocales, ClientGetter getClient,
                     LayerHandler& layerHandler, std::shared_ptr<PushAnalyticsCore> pushAnalyticsCore,
                     Master::IItemMaster&, TemporaryData& temporaryData, SaveData::ActivityTimestampAccessor&,
                     LocalPushService& localPushService, SaveData::NotificationDataAccessor&,
                     SaveData::SimpleStringAccessor&)
    : AccountEntity(localData), InventoryEntity(getClient), localData_(localData),
      availableLocales_(std::move(availableLocales)), getClient_(std::move(getClient)), layerHandler_(layerHandler),
      temporaryData_(temporaryData), localPushService_(localPushService) {
    fcmToken_ = localData_.GetString(LocalSaveKey::FcmToken);
    clearableList_ = {&AccountEntity, &InventoryEntity, &ProfileEntity, &WishEntity, &FavoritePost};
    auth_ = std::make_unique<UserAuth>(AccountEntity, localData_, std::move(pushAnalyticsCore), getClient_);
    activityClient_ = std::make_unique<Activity::GrpcActivityClient>(
        [get = getClient_]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return get ? get() : nullptr; },
        auth_->UpdateAccessTokenObs());
    UpdateLanguageCode();
    Clear();
}

UserModel::~UserModel() {
    *alive_ = false;
    Dispose();
}

Engine::Task<Title::SignUpResult> UserModel::SignUpAsync(UserAuth::ArgsPointer args) {
    auto alive = alive_;
    Engine::Task<Title::SignUpResult> signingUp = auth_->SignUpAsync(std::move(args));
    auto result = co_await signingUp;
    if (*alive && result.Success) signUpSubject_.OnNext(Engine::Rx::Unit{});
    co_return result;
}

Engine::Task<UserModel::SignInResult> UserModel::SignInAsync(UserAuth::ArgsPointer args) {
    auto alive = alive_;
    signInSubscriptions_.Clear();
    Engine::Task<UserAuth::SignInResult> signingIn = auth_->SignInAsync(std::move(args));
    auto [response, errorCode] = co_await signingIn;
    if (!response) co_return SignInResult{pb::SignInResponse::NONE, errorCode};
    if (response->result() != pb::SignInResponse::SUCCESS) co_return SignInResult{response->result(), 0};
    if (!*alive) co_return SignInResult{pb::SignInResponse::SUCCESS, 0};
    ApplySignIn(*response);
    co_return SignInResult{pb::SignInResponse::SUCCESS, 0};
}

void UserModel::ApplySignIn(const pb::SignInResponse& response) {
    TimeUtility::UpdateServerTime(response.server_time());
    SyncFcmToken(fcmToken_);
    // Every successful sign-in speaks Japanese. An answer without a profile keeps the stored mid
    // and the avatars rather than emptying them.
    if (response.has_profile()) {
        AccountEntity.UpdateInfo(response.profile().mid(), "ja");
    } else {
        AccountEntity.UpdateLanguage("ja");
    }
    AccountEntity.PostPinCountProperty().SetValue(response.post_pin_count());
    AccountEntity.UpdateInitialTrial(response.initial_trial());
    if (response.has_profile()) {
        ProfileEntity.UpdateProfile(response.profile());
        AccountEntity.UpdateUserId(response.profile().player_code());
        AccountEntity.UpdateUserName(response.profile().name());
    }
    activityClient_->Initialize();
}

Engine::Task<bool> UserModel::SignInGoogle() {
    Engine::Task<std::optional<std::string>> signingIn = auth_->SignInGoogleAsync();
    auto token = co_await signingIn;
    co_return token && !token->empty();
}

Engine::Task<bool> UserModel::SignInApple() {
    Engine::Task<std::optional<std::string>> signingIn = auth_->SignInAppleAsync();
    auto token = co_await signingIn;
    co_return token && !token->empty();
}

void UserModel::UpdateFcmToken(const std::string& token) {
    if (token.empty()) return;
    const std::string stored = localData_.GetString(LocalSaveKey::FcmToken);
    if (!stored.empty() && stored == token) return;
    fcmToken_ = token;
    SyncFcmToken(token);
}

void UserModel::SyncFcmToken(const std::string& token) {
    if (token.empty() || !getClient_ || !getClient_()) return;
    SendFcmToken(alive_, this, token).Forget();
}

Engine::Task<void> UserModel::SendFcmToken(std::shared_ptr<bool> alive, UserModel* self, std::string token) {
    auto core = self->getClient_();
    pb::UpdateFCMTokenRequest request;
    request.set_fcm_token(token);
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Retryable,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore);
    Engine::Task<Brivel::Net::RpcResult<google::protobuf::Empty>> sending =
        core->AuthService().UpdateFCMTokenAsync(request, args);
    auto result = co_await sending;
    if (!*alive || result.HasError()) co_return;
    self->localData_.SetString(LocalSaveKey::FcmToken, token);
}

void UserModel::UpdateLanguageCode() {
    const std::string stored = localData_.GetString(LocalSaveKey::Language);
    for (const auto& locale : availableLocales_)
        if (!stored.empty() && stored == locale) return;
    if (availableLocales_.empty()) return;
    const std::string device = LanguageUtils::GetDeviceLanguage();
    std::string chosen = availableLocales_.front();
    for (const auto& locale : availableLocales_) {
        if (device.starts_with(locale)) {
            chosen = locale;
            break;
        }
    }
    localData_.SetString(LocalSaveKey::Language, chosen);
}

void UserModel::ChangeUser() {
    UpdateLanguageCode();
    Clear();
}

void UserModel::UserDelete() {
    auth_->SignOutProvider();
    const std::string pushToken = localData_.GetString(LocalSaveKey::FcmToken);
    const std::string userKey = localData_.UserKey();
    localData_.DeleteUser(userKey);
    Engine::Rx::MessageBroker::Default().Publish(Login::Model::DeleteUserEvent{});
    localData_.ChangeUser(userKey);
    localData_.SetString(LocalSaveKey::FcmToken, pushToken);
    UpdateLanguageCode();
    Clear();
    Engine::Rx::MessageBroker::Default().Publish(Login::Model::ChangeUserEvent{localData_.UserKey()});
}

void UserModel::Clear() {
    for (IClearable* model : clearableList_) model->Clear();
    activityClient_->Dispose();
    signInSubscriptions_.Clear();
}

void UserModel::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Clear();
    auth_->Dispose();
}

}  // namespace Tamsine::User
