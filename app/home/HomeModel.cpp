/*
 * Builds the feature models behind the home screens on request and keeps them for its own
 * lifetime. Nearly all accessors go through Keep, which fills an empty slot, registers the model
 * for disposal and returns the stored object. The post lists and the profile model are given the
 * same postEventSubject, so an event published by the constructor's reactions reaches them through
 * one stream. Those reactions listen to un-favourites, blocks and avatar renames for as long as
 * the shared disposable lives. Most models borrow state from userModel, localDbAccessor and
 * masterHandler, and those that talk to the server get a client getter rather than a client.
 */
#include "app/home/HomeModel.h"

#include <utility>

#include "app/achievement/AchievementModel.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/challenge/Model.h"
#include "app/comment/Model.h"
#include "app/fan/Model.h"
#include "app/followlist/Model.h"
#include "app/likelist/Model.h"
#include "app/nativechat/Model.h"
#include "app/profile/ProfilePostModel.h"
#include "app/talklist/Model.h"
#include "app/userblock/UserBlockModel.h"
#include "app/usersearch/Model.h"
#include "app/giftbox/Model.h"
#include "app/inventory/Model.h"
#include "app/itemshop/Model.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/ScheduleModel.h"
#include "app/present/Model.h"
#include "app/setting/AccountModel.h"
#include "app/setting/SettingModel.h"
#include "app/submenu/Model.h"
#include "app/trade/TradeModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/master/IMasterHandler.h"
#include "app/post/FavoritePostModel.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/HomePostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/OnePostModel.h"
#include "app/post/TrendPostModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/stamp/Model.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/user/UserModel.h"
#include "engine/core/Exceptions.h"
#include "framework/net/GrpcClient.h"

namespace Tamsine::Home {

// The parameters carry the same names as the members, so inside this body a plain name means the
// parameter. The getClient parameter has been moved from by then; the accessors called below read
// the member instead. Two models, the user block one and the avatar edit one, are built right here
// because their streams are subscribed to, while the others wait for a request.
HomeModel::HomeModel(ClientGetter getClient, SaveData::LocalDbAccessor& localDbAccessor, User::UserModel& userModel,
                     const IMasterHandler* masterHandler, const User::IReadOnlyAccount& account,
                     AwsFileUploader* uploader, UserPrefs& localData, TemporaryData& temporaryData,
                     SaveData::ICoordDraftAccessor& coordDraftAccessor,
                     SaveData::CoordPostSettingAccessor* coordPostSettingAccessor, LocalPushService* localPushService)
    : getClient(std::move(getClient)),
      localDbAccessor(localDbAccessor),
      userModel(userModel),
      masterHandler(masterHandler),
      account(account),
      uploader(uploader),
      localData(localData),
      temporaryData(temporaryData),
      coordDraftAccessor(coordDraftAccessor),
      coordPostSettingAccessor(coordPostSettingAccessor),
      localPushService(localPushService) {
    // Both checks run before the first subscription, so a throw leaves no reaction behind.
    // Accessors further down dereference these two pointers without testing them and rely on this.
    if (!masterHandler) throw Engine::ArgumentNullException("masterHandler");
    if (!localPushService) throw Engine::ArgumentNullException("localPushService");
    userModel.FavoritePostEntity.FavoriteObservable()
        .Subscribe([this](const std::pair<std::string, bool>& change) {
            // The pair is a post id and its new favourite state. Only a removal becomes an event:
            // ("p1", false) publishes UnFavoritePost for "p1", while ("p1", true) publishes
            // nothing.
            if (change.second) return;
            PostEvent postEvent;
            postEvent.OneOf = PostEvent::OneOfCase::UnFavoritePost;
            postEvent.PostId = change.first;
            Publish(std::move(postEvent));
        })
        .AddTo(disposable);
    // Calling the accessor in the constructor works because all members, the empty slots included,
    // are initialised before the body starts. The model built here is the one every later caller
    // gets, so a block made through it is seen by this reaction.
    UserBlockModel()
        .BlockUserObs()
        .Subscribe([this](const std::string& mid) {
            // The post event goes out first, so subscribers of the stream hear of the block before
            // the social lists below are changed.
            PostEvent postEvent;
            postEvent.OneOf = PostEvent::OneOfCase::DeleteByUserMid;
            postEvent.UserMid = mid;
            Publish(std::move(postEvent));
            // Each accessor builds its model if nobody has asked for it yet, so the first block
            // may create the follow, comment, fan and talk list models. The user is removed in
            // both directions, as someone followed and as a follower.
            FollowListModel().RemoveFollowingUser(mid);
            FollowListModel().RemoveFollowerUser(mid);
            CommentModel().RemoveUserComment(mid);
            FanModel().RemoveUser(mid);
            TalkListModel().MessageRequestListModel().RemoveUser(mid);
        })
        .AddTo(disposable);
    MyAvatarProfileEditModel()
        .AvatarNameEditObs()
        .Subscribe([this](const std::shared_ptr<const ClientUser::IReadOnlyAvatarData>& avatar) {
            // The stream can carry a null avatar, which has no id or name to announce.
            if (!avatar) return;
            PostEvent postEvent;
            postEvent.OneOf = PostEvent::OneOfCase::RenameAvatarName;
            // The event names the owner, the avatar and the new name, so a post list can find the
            // affected posts by user and avatar. The explicit this-> is needed: a bare account
            // would name the constructor parameter, which the lambda does not capture.
            postEvent.RenameAvatarEvent.emplace(this->account.Mid(), avatar->AvatarId(), avatar->Name().Value());
            Publish(std::move(postEvent));
        })
        .AddTo(disposable);
}

// The disposal actions hold raw pointers to the models, so they must run here, in the destructor
// body, while the slots still own their objects. Members are destroyed only after this body ends.
HomeModel::~HomeModel() { Dispose(); }

// Returns the object in the slot, or runs build once to fill it. If build throws, the slot stays
// empty and the next request tries again. Disposal does not empty the slot, so a request after
// Dispose returns the already disposed model instead of a new one.
template <class T, bool Released>
T& HomeModel::Keep(std::unique_ptr<T>& slot, std::function<std::unique_ptr<T>()> build) {
    if (slot) return *slot;
    slot = build();
    if constexpr (Released) {
        // The action keeps the address of the model, not of the slot. Moving the unique_ptr
        // elsewhere later leaves that address valid, which AchievementModel depends on.
        T* model = slot.get();
        disposable.Add(Engine::Disposable::Create([model] { model->Dispose(); }));
    }
    return *slot;
}

// The callback captures the subject and not this, so a model that keeps it holds no pointer back
// to the HomeModel.
Post::Model::MessageCallback HomeModel::MessageAction() {
    return [subject = messageSubject](const std::string& message) { subject.OnNext(message); };
}

// Serves the lists whose constructors take exactly these ten arguments in this order; the list
// type is deduced from the slot. A list with other needs, such as the home feed with its two extra
// accessors, has to be built on its own.
template <class List>
List& HomeModel::PostList(std::unique_ptr<List>& slot) {
    return Keep<List>(slot, [this] {
        return std::make_unique<List>(&userModel.FollowEntity, &userModel.UserFanEntity, &userModel.FavoritePostEntity,
                                      &account, getClient, postEventSubject, &coordDraftAccessor,
                                      &localDbAccessor.TrackEventCountAccessor(), masterHandler, MessageAction());
    });
}

Post::HomePostModel& HomeModel::HomePostModel() {
    // Must be read before Keep, which fills the slot. It makes the subscription below happen only
    // on the building call; without it a third request would add a third subscription, and one
    // update notice would be passed on three times.
    const bool built = homePostModel != nullptr;
    auto& model = Keep<Post::HomePostModel>(homePostModel, [this] {
        return std::make_unique<Post::HomePostModel>(
            &localDbAccessor.ViewedPostIdsHistory(), &localDbAccessor.SelfPostLikeCountAccessor(),
            &userModel.FollowEntity, &userModel.UserFanEntity, &userModel.FavoritePostEntity, &account, getClient,
            postEventSubject, &coordDraftAccessor, &localDbAccessor.TrackEventCountAccessor(), masterHandler,
            MessageAction());
    });
    // Forwards the feed's notice into needUpdateSubject, which exists from the start, so observers
    // can subscribe before the feed model is built.
    if (!built)
        model.NeedUpdateObservable()
            .Subscribe([subject = needUpdateSubject](Engine::Rx::Unit unit) { subject.OnNext(unit); })
            .AddTo(disposable);
    return model;
}

Post::HashTagPostModel& HomeModel::HashTagPostModel() { return PostList(hashTagPostModel); }
Post::TrendPostModel& HomeModel::TrendPostModel() { return PostList(trendPostModel); }
Post::NewArrivalPostModel& HomeModel::NewArrivalPostModel() { return PostList(newArrivalPostModel); }
Post::MixListPostModel& HomeModel::MixListPostModel() { return PostList(mixListPostModel); }
Post::FavoritePostModel& HomeModel::FavoritePostModel() { return PostList(favoritePostModel); }
Post::OnePostModel& HomeModel::OnePostModel() { return PostList(onePostModel); }

Profile::ProfilePostModel& HomeModel::ProfileModel() {
    return Keep<Profile::ProfilePostModel>(profileModel, [this] {
        // The own user is looked up when the model is built, not at each request. Without one, the
        // model receives a null basic model.
        auto* own = userModel.ProfileEntity.MyselfClientUser();
        return std::make_unique<Profile::ProfilePostModel>(
            getClient, own ? &own->BasicModel() : nullptr, &userModel.FollowEntity, &userModel.UserFanEntity,
            &userModel.FavoritePostEntity, uploader, &account, postEventSubject, &coordDraftAccessor,
            &localDbAccessor.TrackEventCountAccessor(), masterHandler, MessageAction());
    });
}

// Takes its client through InterfaceClient and reads masterHandler without a test, since the
// constructor has rejected null.
NativeChat::Model& HomeModel::NativeChatModel() {
    return Keep<NativeChat::Model>(nativeChatModel, [this] {
        return std::make_unique<NativeChat::Model>(InterfaceClient(), userModel, localDbAccessor.ChatMessageAccessor(),
                                                   masterHandler->BannedGiphy());
    });
}

LikeList::Model& HomeModel::LikeListModel() {
    return Keep<LikeList::Model>(likeListModel, [this] {
        return std::make_unique<LikeList::Model>(InterfaceClient(), account, userModel.FollowEntity,
                                                 userModel.UserFanEntity);
    });
}

FollowList::Model& HomeModel::FollowListModel() {
    return Keep<FollowList::Model>(followListModel, [this] {
        return std::make_unique<FollowList::Model>(InterfaceClient(), account, userModel.FollowEntity,
                                                   userModel.UserFanEntity);
    });
}

Fan::Model& HomeModel::FanModel() {
    return Keep<Fan::Model>(fanModel,
                            [this] { return std::make_unique<Fan::Model>(InterfaceClient(), userModel.UserFanEntity); });
}

TalkList::Model& HomeModel::TalkListModel() {
    return Keep<TalkList::Model>(talkListModel,
                                 [this] { return std::make_unique<TalkList::Model>(InterfaceClient(), account); });
}

// The false argument makes Keep skip the disposal action, so this model simply lives until its
// slot is destroyed.
Comment::Model& HomeModel::CommentModel() {
    // Holds nothing to release.
    return Keep<Comment::Model, false>(
        commentModel, [this] { return std::make_unique<Comment::Model>(InterfaceClient(), masterHandler->BannedGiphy()); });
}

UserSearch::Model& HomeModel::UserSearchModel() {
    return Keep<UserSearch::Model>(userSearchModel, [this] {
        return std::make_unique<UserSearch::Model>(InterfaceClient(), userModel.FollowEntity, userModel.UserFanEntity);
    });
}

UserBlock::UserBlockModel& HomeModel::UserBlockModel() {
    return Keep<UserBlock::UserBlockModel>(userBlockModel,
                                           [this] { return std::make_unique<UserBlock::UserBlockModel>(InterfaceClient()); });
}

Stamp::Model& HomeModel::StampModel() {
    return Keep<Stamp::Model>(stampModel, [this] {
        return std::make_unique<Stamp::Model>(&localDbAccessor,
                                              masterHandler ? &masterHandler->BannedGiphy() : nullptr,
                                              masterHandler ? &masterHandler->BannedWordGiphySearch() : nullptr,
                                              Stamp::StickerSearchHistoryType::Common);
    });
}

// The edit model takes its avatars by reference, so some avatar model has to exist even when there
// is no own user. The choice is made once, when the model is built.
Tamsine::MyAvatarProfileEditModel& HomeModel::MyAvatarProfileEditModel() {
    return Keep<Tamsine::MyAvatarProfileEditModel>(myAvatarProfileEditModel, [this] {
        ClientUser::ClientUserModel* own = userModel.ProfileEntity.MyselfClientUser();
        if (!own && !noOwnAvatars) noOwnAvatars = std::make_unique<ClientUser::ClientUserAvatarModel>();
        ClientUser::ClientUserAvatarModel& avatars = own ? own->BasicModel().avatar : *noOwnAvatars;
        Tamsine::MyAvatarProfileEditModel::GetClient client = [getter = getClient]() {
            return std::shared_ptr<Brivel::Net::IGrpcClient>(getter ? getter() : nullptr);
        };
        return std::make_unique<Tamsine::MyAvatarProfileEditModel>(std::move(client), avatars);
    });
}

CoordUsingList::CoordUsingListModel& HomeModel::CoordUsingListModel() {
    return Keep<CoordUsingList::CoordUsingListModel>(coordUsingListModel, [this] {
        return std::make_unique<CoordUsingList::CoordUsingListModel>(masterHandler ? &masterHandler->BannedGiphy()
                                                                                   : nullptr);
    });
}

ThumbnailDownload::ThumbnailDownloadModel& HomeModel::ThumbnailDownloadModel() {
    return Keep<ThumbnailDownload::ThumbnailDownloadModel>(thumbnailDownloadModel, [this] {
        return std::make_unique<ThumbnailDownload::ThumbnailDownloadModel>(
            getClient, &account, masterHandler ? &masterHandler->BannedGiphy() : nullptr);
    });
}

// Wraps the getter so that the concrete client is handed out as its interface. The getter runs
// again at each call, so no client is held between calls. An empty getter yields a null client,
// where calling it directly would throw std::bad_function_call.
std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()> HomeModel::InterfaceClient() const {
    return [getter = getClient]() { return std::shared_ptr<Brivel::Net::IGrpcClient>(getter ? getter() : nullptr); };
}

// Callers use this inside their build lambdas, so a model receives the pointer as it stood when
// that model was built; a later change of the own user does not pass through here again.
const ClientUser::IReadOnlyClientUserAvatarModel* HomeModel::OwnAvatar() const {
    const auto* own = userModel.ProfileEntity.MyselfClientUserModel();
    return own ? &own->Basic().Avatar() : nullptr;
}

Present::Model& HomeModel::PresentModel() {
    return Keep<Present::Model>(presentModel, [this] {
        return std::make_unique<Present::Model>(InterfaceClient(), &masterHandler->Item(), &masterHandler->Setting(),
                                                &userModel.InventoryEntity, &userModel.WalletEntity, OwnAvatar());
    });
}

Inventory::Model& HomeModel::InventoryModel() {
    return Keep<Inventory::Model>(inventoryModel, [this] {
        return std::make_unique<Inventory::Model>(InterfaceClient(), &masterHandler->Item(), &userModel.InventoryEntity,
                                                  &userModel.WishEntity, OwnAvatar());
    });
}

ItemShop::Model& HomeModel::ItemShopModel() {
    // Returning early keeps later requests from going through the tutorial model, which is needed
    // only for building the shop.
    if (itemShopModel) return *itemShopModel;
    // The shop's tutorial step lives in the tutorial bundle, which is built first.
    Tutorial::ShopTutorialModel& tutorial = TutorialModel().ShopModel();
    // Capturing the local reference is fine because Keep runs the lambda before it returns and
    // stores nothing of it. The shop itself gets the address of the tutorial step, which belongs
    // to the tutorial model.
    return Keep<ItemShop::Model>(itemShopModel, [this, &tutorial] {
        return std::make_unique<ItemShop::Model>(
            InterfaceClient(), &masterHandler->Item(), OwnAvatar(), &masterHandler->BannedGiphy(),
            &userModel.InventoryEntity, &userModel.WishEntity, &userModel.WalletEntity, &userModel.TicketEntity,
            &userModel.ActivityEntity, &tutorial, MessageAction());
    });
}

Trade::TradeModel& HomeModel::TradeModel() {
    return Keep<Trade::TradeModel>(tradeModel, [this] {
        return std::make_unique<Trade::TradeModel>(&masterHandler->Item(), InterfaceClient(), &userModel.InventoryEntity,
                                                   &userModel.WalletEntity, &account, &userModel.FollowEntity,
                                                   &userModel.WishEntity, &userModel.UserFanEntity, OwnAvatar());
    });
}

GiftBox::Model& HomeModel::GiftBoxModel() {
    return Keep<GiftBox::Model>(giftBoxModel, [this] {
        return std::make_unique<GiftBox::Model>(InterfaceClient(), &masterHandler->Item(), &userModel.InventoryEntity,
                                                &userModel.WalletEntity, &userModel.TicketEntity, &userModel.WishEntity,
                                                &userModel.UserFanEntity);
    });
}

Tutorial::Model& HomeModel::TutorialModel() {
    return Keep<Tutorial::Model>(tutorialModel, [this] {
        return std::make_unique<Tutorial::Model>(localDbAccessor.TutorialDataAccessor());
    });
}

// Dereferences localPushService, which the constructor guarantees to be set.
Challenge::Model& HomeModel::ChallengeModel() {
    return Keep<Challenge::Model>(challengeModel, [this] {
        return std::make_unique<Challenge::Model>(getClient, userModel.WalletEntity, userModel.TicketEntity,
                                                  userModel.InventoryEntity, *localPushService,
                                                  localDbAccessor.NotificationDataAccessor());
    });
}

Notification::ActivityModel& HomeModel::ActivityModel() {
    return Keep<Notification::ActivityModel>(activityModel, [this] {
        return std::make_unique<Notification::ActivityModel>(getClient, userModel.ActivityEntity,
                                                             userModel.FollowEntity, temporaryData);
    });
}

// Passes the masters by reference, so it too depends on the constructor's null check.
Notification::NewsModel& HomeModel::NewsModel() {
    return Keep<Notification::NewsModel>(newsModel, [this] {
        return std::make_unique<Notification::NewsModel>(getClient, *masterHandler);
    });
}

Notification::ScheduleModel& HomeModel::ScheduleModel() {
    return Keep<Notification::ScheduleModel>(scheduleModel,
                                             [this] { return std::make_unique<Notification::ScheduleModel>(getClient); });
}

Account::Model& HomeModel::AccountModel() {
    return Keep<Account::Model>(accountModel,
                                [this] { return std::make_unique<Account::Model>(getClient, userModel, localData); });
}

Setting::Model& HomeModel::SettingModel() {
    return Keep<Setting::Model>(settingModel, [this] {
        return std::make_unique<Setting::Model>(getClient, localDbAccessor.NotificationDataAccessor(),
                                                localDbAccessor.PromptDataAccessor());
    });
}

SubMenu::Model& HomeModel::SubMenuModel() {
    return Keep<SubMenu::Model>(subMenuModel, [this] { return std::make_unique<SubMenu::Model>(getClient); });
}

// Uses an empty local slot in place of a member, so Keep builds a new model and registers its
// disposal at each call. Models pile up in the vector until the HomeModel is destroyed, so three
// requests leave three models alive.
Achievement::AchievementModel& HomeModel::AchievementModel() {
    std::unique_ptr<Achievement::AchievementModel> fresh;
    auto& model = Keep<Achievement::AchievementModel>(fresh, [this] {
        return std::make_unique<Achievement::AchievementModel>(getClient, account, userModel.InventoryEntity,
                                                               userModel.WalletEntity, userModel.TicketEntity);
    });
    // The move hands over ownership only; the model stays at its address. The returned reference
    // and the registered action therefore stay valid, also when the vector grows and relocates its
    // pointers.
    achievementModels.push_back(std::move(fresh));
    return model;
}

bool HomeModel::HasPostDraftData() const { return coordDraftAccessor.PostTempDraftAccessor().HasData(); }

// Entry 0 stands for the whole draft here, and the fallback makes a missing draft look like an
// Avatar one. Call HasPostDraftData to tell the two apart.
UI::NewPostType HomeModel::GetDraftPostType() const {
    const auto draft = coordDraftAccessor.PostTempDraftAccessor().GetOrDefault(0);
    return draft ? draft->CurrentType : UI::NewPostType::Avatar;
}

Coord::EditMode HomeModel::GetEditMode() const {
    const auto draft = coordDraftAccessor.PostTempDraftAccessor().GetOrDefault(0);
    return draft ? draft->EditMode : Coord::EditMode::AvatarOrRoom;
}

void HomeModel::DeleteDraftData() { coordDraftAccessor.PostTempDraftAccessor().ClearAll(); }

// Runs the disposal actions and ends the subscriptions but leaves the slots filled, so references
// handed out earlier still point to existing objects.
void HomeModel::Dispose() { disposable.Dispose(); }

}  // namespace Tamsine::Home
