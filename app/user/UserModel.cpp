#include "app/user/UserModel.h"

#include "app/define/LayerType.h"
#include "app/fan/FanDefine.h"
#include "app/login/LoginEvents.h"
#include "app/notification/push/LocalPushService.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/TemporaryData.h"
#include "app/master/IItemMaster.h"
#include "app/network/GrpcActivityClient.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/MessageBroker.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::User {

UserModel::UserModel(UserPrefs& localData, std::vector<std::string> availableLocales, ClientGetter getClient,
                     LayerHandler& layerHandler, std::shared_ptr<PushAnalyticsCore> pushAnalyticsCore,
                     Master::IItemMaster& itemMaster, TemporaryData& temporaryData,
                     SaveData::ActivityTimestampAccessor& activityAccessor, LocalPushService& localPushService,
                     SaveData::NotificationDataAccessor& dataAccessor,
                     SaveData::SimpleStringAccessor& newGetItemIdCacheAccessor)
    : AccountEntity(localData),
      TicketEntity(localPushService, dataAccessor),
      InventoryEntity(
          getClient, [&itemMaster](const std::string& id) { return itemMaster.GetOrDefault(id); },
          [&newGetItemIdCacheAccessor](const std::string& id) { newGetItemIdCacheAccessor.Save(id); }),
      ReportEntity(getClient),
      FollowEntity(getClient, [this](const std::string& text) { ShowMessage(text); }),
      UserFanEntity(getClient),
      WishEntity(
          getClient, [this](const std::string& text) { ShowMessage(text); },
          [this](const std::string& text) { ShowDialog(text); }),
      FavoritePostEntity(getClient, [this](const std::string& text) { ShowMessage(text); }),
      ActivityEntity(activityAccessor),
      NewsEntity(getClient),
      localData_(localData),
      availableLocales_(std::move(availableLocales)),
      getClient_(std::move(getClient)),
      layerHandler_(layerHandler),
      temporaryData_(temporaryData),
      localPushService_(localPushService) {
    fcmToken_ = localData_.GetString(LocalSaveKey::FcmToken);
    clearableList_ = {&AccountEntity,  &WalletEntity, &TicketEntity,  &InventoryEntity,    &ProfileEntity,  &ReportEntity,
                      &FollowEntity,   &UserFanEntity, &WishEntity,   &FavoritePostEntity, &ActivityEntity, &NewsEntity};
    auth_ = std::make_unique<UserAuth>(AccountEntity, localData_, std::move(pushAnalyticsCore), getClient_);
    activityClient_ = std::make_unique<Activity::GrpcActivityClient>(
        [get = getClient_]() -> std::shared_ptr<Brivel::Net::IGrpcClient> { return get ? get() : nullptr; },
        auth_->UpdateAccessTokenObs());
    UpdateLanguageCode();
    Clear();
}

void UserModel::ShowMessage(const std::string& text) { layerHandler_.AddTopToast(text, 1.5f).Forget(); }

void UserModel::ShowDialog(const std::string& text) {
    ShowDialogAsync(alive_, &layerHandler_, text).Forget();
}

Engine::Task<void> UserModel::ShowDialogAsync(std::shared_ptr<bool> alive, LayerHandler* layerHandler,
                                              std::string text) {
    Engine::Task<UI::DialogLayer*> opening = layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || !dialog) co_return;
    dialog->AddBody(text).AddPositiveButton("OK");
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
    // Without the profile there is no user to fill the models with.
    if (!response->has_profile()) co_return SignInResult{pb::SignInResponse::NONE, 0};
    if (!*alive) co_return SignInResult{pb::SignInResponse::SUCCESS, 0};
    ApplySignIn(*response);
    co_return SignInResult{pb::SignInResponse::SUCCESS, 0};
}

void UserModel::ApplySignIn(const pb::SignInResponse& response) {
    localPushService_.ReregisterActiveLocalPushes();
    TimeUtility::UpdateServerTime(response.server_time());
    SyncFcmToken(fcmToken_);
    const auto& profile = response.profile();
    // Every successful sign-in speaks Japanese.
    AccountEntity.UpdateInfo(profile.mid(), "ja");
    AccountEntity.PostPinCountProperty().SetValue(response.post_pin_count());
    AccountEntity.UpdateInitialTrial(response.initial_trial());
    if (response.has_add_avatar_info() && response.add_avatar_info().add_avatar_number() > 0)
        temporaryData_.Add(TemporaryKey::SecondTrialPostData, response.add_avatar_info().SerializeAsString());
    if (response.has_wallet())
        WalletEntity.UpdateCoin(response.wallet().primary_paid_coin(), response.wallet().primary_free_coin());
    TicketEntity.UpdateTickets(response.has_ticket_book() ? &response.ticket_book() : nullptr);
    ProfileEntity.UpdateProfile(profile, {response.avatar_room_items().begin(), response.avatar_room_items().end()});
    const auto& own = ProfileEntity.MyselfClientUserModel()->Basic();
    signInSubscriptions_.Add(own.Id().Subscribe([this](const std::string& id) { AccountEntity.UpdateUserId(id); }));
    signInSubscriptions_.Add(
        own.Name().Subscribe([this](const std::string& name) { AccountEntity.UpdateUserName(name); }));
    activityClient_->Initialize();
    signInSubscriptions_.Add(activityClient_->ReceiveObs().Subscribe(
        [this](const pb::NotifySummary& summary) { ActivityEntity.UpdateNotifySummary(summary); }));
    ActivityEntity.UpdateReadActivityTime(TimeUtility::ServerTimeToUtcDateTime(response.last_read_activity_time()));
    for (const auto& id : response.wish_list()) WishEntity.AddWishInfo(id, true);
    NewsEntity.RegisterForcePopNews({response.force_pop_news_list().begin(), response.force_pop_news_list().end()});
    temporaryData_.Add(TemporaryKey::FanManageStatus,
                       static_cast<std::int32_t>(Fan::FanDefine::GetStatus(response.fanclub_summary())));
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
