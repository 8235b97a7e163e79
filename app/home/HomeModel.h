#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/EditMode.h"
#include "app/coord/NewPostType.h"
#include "app/post/Model.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Brivel::Net {
class GrpcClient;
class IGrpcClient;
}  // namespace Brivel::Net

namespace Tamsine {
namespace Account {
class Model;
}
namespace Comment {
class Model;
}
namespace Fan {
class Model;
}
namespace FollowList {
class Model;
}
namespace LikeList {
class Model;
}
namespace NativeChat {
class Model;
}
namespace Profile {
class ProfilePostModel;
}
namespace TalkList {
class Model;
}
namespace UserBlock {
class UserBlockModel;
}
namespace UserSearch {
class Model;
}
namespace Achievement {
class AchievementModel;
}
namespace Challenge {
class Model;
}
namespace GiftBox {
class Model;
}
namespace Inventory {
class Model;
}
namespace ItemShop {
class Model;
}
namespace Notification {
class ActivityModel;
class NewsModel;
class ScheduleModel;
}  // namespace Notification
namespace Present {
class Model;
}
namespace Setting {
class Model;
}
namespace SubMenu {
class Model;
}
namespace Trade {
class TradeModel;
}
namespace Tutorial {
class Model;
}
class AwsFileUploader;
class IMasterHandler;
class LocalPushService;
class MyAvatarProfileEditModel;
class TemporaryData;
class UserPrefs;
namespace ClientUser {
class ClientUserAvatarModel;
class IReadOnlyClientUserAvatarModel;
}  // namespace ClientUser
namespace CoordUsingList {
class CoordUsingListModel;
}
namespace Post {
class FavoritePostModel;
class HashTagPostModel;
class HomePostModel;
class MixListPostModel;
class NewArrivalPostModel;
class OnePostModel;
class TrendPostModel;
}  // namespace Post
namespace SaveData {
class CoordPostSettingAccessor;
class ICoordDraftAccessor;
class LocalDbAccessor;
}  // namespace SaveData
namespace Stamp {
class Model;
}
namespace ThumbnailDownload {
class ThumbnailDownloadModel;
}
namespace User {
class IReadOnlyAccount;
class UserModel;
}  // namespace User
}  // namespace Tamsine

namespace Tamsine::Home {

// The feature models behind the home scene's presenters, each built on its first request and then
// shared by every presenter that asks. It owns the post event stream every post list shares, and
// turns three changes of the signed-in user's state (a post un-favourited, a user blocked, an
// avatar renamed) into post events; a block also drops the user from the social lists. Main thread.
class HomeModel {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;
    using PostEvent = Post::Model::PostEvent;

    // Everything given is borrowed and must outlive the bundle. The uploader and the post-setting
    // accessor may be null; the masters and the local notification service may not
    // (ArgumentNullException).
    HomeModel(ClientGetter getClient, SaveData::LocalDbAccessor& localDbAccessor, User::UserModel& userModel,
              const IMasterHandler* masterHandler, const User::IReadOnlyAccount& account, AwsFileUploader* uploader,
              UserPrefs& localData, TemporaryData& temporaryData, SaveData::ICoordDraftAccessor& coordDraftAccessor,
              SaveData::CoordPostSettingAccessor* coordPostSettingAccessor, LocalPushService* localPushService);
    ~HomeModel();
    HomeModel(const HomeModel&) = delete;
    HomeModel& operator=(const HomeModel&) = delete;

    Post::HomePostModel& HomePostModel();
    Post::HashTagPostModel& HashTagPostModel();
    Post::TrendPostModel& TrendPostModel();
    Post::NewArrivalPostModel& NewArrivalPostModel();
    Post::MixListPostModel& MixListPostModel();
    Post::FavoritePostModel& FavoritePostModel();
    Post::OnePostModel& OnePostModel();
    Profile::ProfilePostModel& ProfileModel();
    NativeChat::Model& NativeChatModel();
    LikeList::Model& LikeListModel();
    FollowList::Model& FollowListModel();
    Fan::Model& FanModel();
    TalkList::Model& TalkListModel();
    Comment::Model& CommentModel();
    UserSearch::Model& UserSearchModel();
    UserBlock::UserBlockModel& UserBlockModel();
    Stamp::Model& StampModel();
    Tamsine::MyAvatarProfileEditModel& MyAvatarProfileEditModel();
    CoordUsingList::CoordUsingListModel& CoordUsingListModel();
    ThumbnailDownload::ThumbnailDownloadModel& ThumbnailDownloadModel();
    Present::Model& PresentModel();
    Inventory::Model& InventoryModel();
    ItemShop::Model& ItemShopModel();
    Trade::TradeModel& TradeModel();
    GiftBox::Model& GiftBoxModel();
    Tutorial::Model& TutorialModel();
    Challenge::Model& ChallengeModel();
    Notification::ActivityModel& ActivityModel();
    Notification::NewsModel& NewsModel();
    Notification::ScheduleModel& ScheduleModel();
    Account::Model& AccountModel();
    Setting::Model& SettingModel();
    SubMenu::Model& SubMenuModel();
    // A new model at each request (each achievement presenter gets its own); all are released
    // with the bundle.
    Achievement::AchievementModel& AchievementModel();

    // Short texts from the post lists and the item shop (a failed like, ...), for the scene's toasts.
    Engine::Rx::Observable<std::string> MessageObs() const { return messageSubject; }
    // The home feed's notice that the app must be updated, once the feed model is built.
    Engine::Rx::Observable<Engine::Rx::Unit> NeedUpdateObservable() const { return needUpdateSubject; }
    // Every post event of the shared stream, whoever raised it.
    Engine::Rx::Observable<PostEvent> PostEventObservable() const { return postEventSubject; }

    // Over the outfit editor's working draft.
    bool HasPostDraftData() const;
    // The kind of the working draft of the first picture; Avatar without one.
    UI::NewPostType GetDraftPostType() const;
    // The edit mode of the working draft of the first picture; AvatarOrRoom without one.
    Coord::EditMode GetEditMode() const;
    void DeleteDraftData();

    // Releases every model the bundle registered and ends its reactions. The models stay readable
    // until the bundle is destroyed. Safe twice.
    void Dispose();

private:
    // Released: whether the bundle's Dispose disposes the model.
    template <class T, bool Released = true>
    T& Keep(std::unique_ptr<T>& slot, std::function<std::unique_ptr<T>()> build);
    template <class List>
    List& PostList(std::unique_ptr<List>& slot);
    void Publish(PostEvent postEvent) { postEventSubject.OnNext(postEvent); }
    Post::Model::MessageCallback MessageAction();
    // The client factory in the form of the models that take the interface.
    std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()> InterfaceClient() const;
    // The own profile's avatars as they are now; null without an own profile.
    const ClientUser::IReadOnlyClientUserAvatarModel* OwnAvatar() const;

    ClientGetter getClient;
    SaveData::LocalDbAccessor& localDbAccessor;
    User::UserModel& userModel;
    const IMasterHandler* masterHandler;
    const User::IReadOnlyAccount& account;
    AwsFileUploader* uploader;
    UserPrefs& localData;
    TemporaryData& temporaryData;
    SaveData::ICoordDraftAccessor& coordDraftAccessor;
    [[maybe_unused]] SaveData::CoordPostSettingAccessor* coordPostSettingAccessor;
    LocalPushService* localPushService;

    Engine::Rx::Subject<PostEvent> postEventSubject;
    Engine::Rx::Subject<std::string> messageSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> needUpdateSubject;
    Engine::CompositeDisposable disposable;

    // The own avatars' model the rename model works on; an empty one stands in without an own profile.
    std::unique_ptr<ClientUser::ClientUserAvatarModel> noOwnAvatars;

    std::unique_ptr<Post::HomePostModel> homePostModel;
    std::unique_ptr<Post::HashTagPostModel> hashTagPostModel;
    std::unique_ptr<Post::TrendPostModel> trendPostModel;
    std::unique_ptr<Post::NewArrivalPostModel> newArrivalPostModel;
    std::unique_ptr<Post::MixListPostModel> mixListPostModel;
    std::unique_ptr<Post::FavoritePostModel> favoritePostModel;
    std::unique_ptr<Post::OnePostModel> onePostModel;
    std::unique_ptr<Profile::ProfilePostModel> profileModel;
    std::unique_ptr<NativeChat::Model> nativeChatModel;
    std::unique_ptr<LikeList::Model> likeListModel;
    std::unique_ptr<FollowList::Model> followListModel;
    std::unique_ptr<Fan::Model> fanModel;
    std::unique_ptr<TalkList::Model> talkListModel;
    std::unique_ptr<Comment::Model> commentModel;
    std::unique_ptr<UserSearch::Model> userSearchModel;
    std::unique_ptr<UserBlock::UserBlockModel> userBlockModel;
    std::unique_ptr<Stamp::Model> stampModel;
    std::unique_ptr<Tamsine::MyAvatarProfileEditModel> myAvatarProfileEditModel;
    std::unique_ptr<CoordUsingList::CoordUsingListModel> coordUsingListModel;
    std::unique_ptr<ThumbnailDownload::ThumbnailDownloadModel> thumbnailDownloadModel;
    std::unique_ptr<Present::Model> presentModel;
    std::unique_ptr<Inventory::Model> inventoryModel;
    std::unique_ptr<ItemShop::Model> itemShopModel;
    std::unique_ptr<Trade::TradeModel> tradeModel;
    std::unique_ptr<GiftBox::Model> giftBoxModel;
    std::unique_ptr<Tutorial::Model> tutorialModel;
    std::unique_ptr<Challenge::Model> challengeModel;
    std::unique_ptr<Notification::ActivityModel> activityModel;
    std::unique_ptr<Notification::NewsModel> newsModel;
    std::unique_ptr<Notification::ScheduleModel> scheduleModel;
    std::unique_ptr<Account::Model> accountModel;
    std::unique_ptr<Setting::Model> settingModel;
    std::unique_ptr<SubMenu::Model> subMenuModel;
    std::vector<std::unique_ptr<Achievement::AchievementModel>> achievementModels;
};

}  // namespace Tamsine::Home
