#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/user/AccountModel.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/user/UserAuth.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserNewsModel.h"
#include "app/user/UserNoticeLabelModel.h"
#include "app/user/UserProfileModel.h"
#include "app/user/UserReportModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine {
class LayerHandler;
class LocalPushService;
class PushAnalyticsCore;
class TemporaryData;
class UserPrefs;
namespace Activity {
class GrpcActivityClient;
}
namespace Master {
class IItemMaster;
}
namespace SaveData {
class ActivityTimestampAccessor;
class NotificationDataAccessor;
class SimpleStringAccessor;
}  // namespace SaveData
}  // namespace Tamsine

namespace Tamsine::User {

// The signed-in user's aggregate: the account, wallet, tickets, inventory, own profile, reports,
// follows, fan clubs, wishes, favourite posts, activity and forced news, the account's
// authentication and the activity stream client. Built once at start-up; the sign-in fills it and
// the title clears it. Main thread.
class UserModel final : public IReadOnlyUserModel, public IClearable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    UserModel(UserPrefs& localData, std::vector<std::string> availableLocales, ClientGetter getClient,
              LayerHandler& layerHandler, std::shared_ptr<PushAnalyticsCore> pushAnalyticsCore,
              Master::IItemMaster& itemMaster, TemporaryData& temporaryData,
              SaveData::ActivityTimestampAccessor& activityAccessor, LocalPushService& localPushService,
              SaveData::NotificationDataAccessor& dataAccessor, SaveData::SimpleStringAccessor& newGetItemIdCacheAccessor);
    ~UserModel() override;
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    const IReadOnlyAccount* Account() const override { return &AccountEntity; }
    const IReadOnlyUserWalletModel* Wallet() const override { return &WalletEntity; }
    const IReadOnlyUserTicketModel* Ticket() const override { return &TicketEntity; }
    const IReadOnlyInventoryModel* Inventory() const override { return &InventoryEntity; }
    const IReadOnlyProfileModel* Profile() const override { return &ProfileEntity; }
    const IReadOnlyFollowModel* Follow() const override { return &FollowEntity; }
    const IReadOnlyWishModel* Wish() const override { return &WishEntity; }
    const IReadOnlyFavoritePostModel& FavoritePost() const { return FavoritePostEntity; }
    const IReadOnlyActivity& Activity() const { return ActivityEntity; }
    bool HasAccount() const { return auth_->HasAccount(); }
    UserAuth& Auth() { return *auth_; }
    Activity::GrpcActivityClient& ActivityClient() { return *activityClient_; }

    Engine::Rx::Observable<Engine::Rx::Unit> SignUpObs() const { return signUpSubject_; }
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const override {
        return auth_->UpdateAccessTokenObs();
    }
    Engine::Rx::Observable<UserAuth::RefreshResult> RefreshAccessTokenObs() const {
        return auth_->RefreshAccessTokenObs();
    }
    Engine::Rx::Observable<int> AuthProviderErrorObs() const { return auth_->AuthProviderErrorObs(); }

    using SignInResult = std::pair<pb::SignInResponse::ResultType, int>;

    // Creates a server account; a success is told on SignUpObs.
    Engine::Task<Title::SignUpResult> SignUpAsync(UserAuth::ArgsPointer args);
    // Signs in (NONE with the provider's error code when no answer came, a refusal with 0) and on
    // SUCCESS fills every sub-model from the answer. A success without a profile counts as no
    // answer: (NONE, 0), nothing touched.
    Engine::Task<SignInResult> SignInAsync(UserAuth::ArgsPointer args);
    // True when the provider handed over a token, which waits for the next SignInAsync.
    Engine::Task<bool> SignInGoogle();
    Engine::Task<bool> SignInApple();
    Engine::Task<UserAuth::LinkResult> LinkGoogle() { return auth_->LinkToGoogleAsync(); }
    Engine::Task<UserAuth::LinkResult> LinkApple() { return auth_->LinkToAppleAsync(); }
    // Which providers the identity platform's user has.
    Auth::AuthManager::SignInStatus GetLoginStatus() const { return auth_->GetSignInStatus(); }

    // A non-empty token that differs from the stored one is stored and sent to the server.
    void UpdateFcmToken(const std::string& token);
    // Sends the token (when not empty and a session exists) and stores it once the server took it;
    // failures are silent. Not awaited.
    void SyncFcmToken(const std::string& token);
    const std::string& FcmToken() const { return fcmToken_; }
    // Keeps the stored language when it is one of the available ones; otherwise stores the first
    // one the device language starts with, else the first one.
    void UpdateLanguageCode();
    // After a switch of the preference store's user key.
    void ChangeUser();
    // Deletes the local user: signs out of the identity provider, deletes the user's preferences
    // except the push token, and tells the rest of the app through the message broker.
    void UserDelete();
    void Clear() override;
    void Dispose();

    // In construction order, which is the order they are cleared in.
    AccountModel AccountEntity;
    UserWalletModel WalletEntity;
    UserTicketModel TicketEntity;
    UserInventoryModel InventoryEntity;
    UserProfileModel ProfileEntity;
    UserReportModel ReportEntity;
    UserFollowModel FollowEntity;
    UserFanModel UserFanEntity;
    UserWishModel WishEntity;
    UserFavoritePostModel FavoritePostEntity;
    UserActivityModel ActivityEntity;
    App::Scripts::User::UserNewsModel NewsEntity;
    UserNoticeLabelModel NoticeLabelEntity;

private:
    void ApplySignIn(const pb::SignInResponse& response);
    void ShowMessage(const std::string& text);
    void ShowDialog(const std::string& text);
    static Engine::Task<void> ShowDialogAsync(std::shared_ptr<bool> alive, LayerHandler* layerHandler, std::string text);
    static Engine::Task<void> SendFcmToken(std::shared_ptr<bool> alive, UserModel* self, std::string token);

    UserPrefs& localData_;
    std::vector<std::string> availableLocales_;
    ClientGetter getClient_;
    LayerHandler& layerHandler_;
    TemporaryData& temporaryData_;
    LocalPushService& localPushService_;
    std::vector<IClearable*> clearableList_;
    std::unique_ptr<UserAuth> auth_;
    std::unique_ptr<Activity::GrpcActivityClient> activityClient_;
    Engine::CompositeDisposable signInSubscriptions_;
    Engine::Rx::Subject<Engine::Rx::Unit> signUpSubject_;
    std::string fcmToken_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::User
