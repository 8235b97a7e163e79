#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/comment/Model.h"
#include "app/comment/Presenter.h"
#include "app/fan/Model.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Model.h"
#include "app/followlist/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/likelist/Model.h"
#include "app/likelist/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/nativechat/Model.h"
#include "app/nativechat/Presenter.h"
#include "app/network/INetwork.h"
#include "app/notification/NewsModel.h"
#include "app/notification/Presenter.h"
#include "app/present/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/report/Presenter.h"
#include "app/stamp/Presenter.h"
#include "app/system/IServiceProvider.h"
#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "app/trade/TradePresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "app/userblock/BlockListPresenter.h"
#include "app/userblock/UserBlockModel.h"
#include "app/usersearch/Model.h"
#include "app/ui/userlist/UserListAccountItem.h"
#include "app/usersearch/UserSearchPresenter.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Tasks.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {

std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()> HomeScene::ClientFactory() const {
    return [network = Network()]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
        return network ? network->Client() : nullptr;
    };
}

HomeScene::GetDisposable HomeScene::LightScopeFactory() {
    return [this, alive = alive]() -> Engine::Disposable {
        if (!*alive) return {};
        Home::Presenter* home = MyHomePresenter();
        return home ? home->UiLightScope() : Engine::Disposable();
    };
}

Profile::ProfilePostThumbPresenter* HomeScene::ProfilePresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(profilePresenterCache)) return profilePresenterCache.value;
    Tamsine::ThumbTextureFactory* factory = ThumbFactory();
    Coord::CoordAvatarSelectPresenter* chooser = CoordAvatarSelectPresenter();
    Tamsine::AvatarInfoService* avatars = AvatarInfoService();
    if (!avatars) return nullptr;
    IServiceProvider* provider = Provider();
    auto presenter = std::make_unique<Profile::ProfilePostThumbPresenter>(
        SceneId(), *Layer(), provider->Master(), model->ProfileModel(), *factory, Scene(), provider->Audio(),
        UserModel()->FollowEntity, chooser, DraftCheck(), *avatars, model->MyAvatarProfileEditModel());
    return Keep<Profile::ProfilePostThumbPresenter>(
        profilePresenterCache, "ProfilePresenter", std::move(presenter),
        [this](Profile::ProfilePostThumbPresenter& profile) {
            SetupAtelier(profile);
            WireProfileEvents(profile);
            if (ItemDetail::ItemDetailService* detail = Provider()->ItemDetail())
                Disposable().Add(detail->OpenProfileObservable().Subscribe([this, alive = alive](const std::string& mid) {
                    if (*alive) OpenProfileAsync(mid).Forget();
                }));
        },
        false);
}

UserSearch::UserSearchPresenter* HomeScene::UserSearchPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(userSearchPresenterCache)) return userSearchPresenterCache.value;
    auto presenter = std::make_unique<UserSearch::UserSearchPresenter>(SceneId(), *Layer(), &model->UserSearchModel(),
                                                                       Provider()->HashTag());
    return Keep<UserSearch::UserSearchPresenter>(
        userSearchPresenterCache, "UserSearchPresenter", std::move(presenter),
        [this](UserSearch::UserSearchPresenter& search) {
            Disposable().Add(search.SelectTagObservable().Subscribe([this, alive = alive](const std::string& tag) {
                if (*alive) InvokeVisit({VisitType::HashTag, tag});
            }));
            Disposable().Add(search.SelectAccountObservable().Subscribe(
                [this, alive = alive](const std::pair<std::string, UserSearch::UserSearchPresenter::SelectAction>& account) {
                    if (*alive) OpenProfileAsync(account.first, account.second).Forget();
                }));
            Disposable().Add(search.OpenNewsObservable().Subscribe([this, alive = alive](const std::string& newsId) {
                if (*alive) OpenNewsDetail(newsId).Forget();
            }));
        },
        true);
}

NativeChat::Presenter* HomeScene::NativeChatPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(nativeChatPresenterCache)) return nativeChatPresenterCache.value;
    Stamp::Presenter* stamps = StampPresenter();
    AssetHandler* asset = Asset();
    if (!asset) return nullptr;
    auto presenter = std::make_unique<NativeChat::Presenter>(SceneId(), *UserModel(), model->NativeChatModel(), *Layer(),
                                                             Provider()->AwsFileUploader(), asset->ChatVoiceLoader(),
                                                             *stamps, ClientFactory());
    return Keep<NativeChat::Presenter>(nativeChatPresenterCache, "NativeChatPresenter", std::move(presenter), {}, false);
}

Comment::Presenter* HomeScene::CommentPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(commentPresenterCache)) return commentPresenterCache.value;
    Stamp::Presenter* stamps = StampPresenter();
    AssetHandler* asset = Asset();
    if (!asset) return nullptr;
    auto presenter = std::make_unique<Comment::Presenter>(SceneId(), *Layer(), *UserModel(), model->CommentModel(),
                                                          *stamps, asset->RawImage());
    return Keep<Comment::Presenter>(commentPresenterCache, "CommentPresenter", std::move(presenter), {}, false);
}

LikeList::Presenter* HomeScene::LikeListPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(likeListPresenterCache)) return likeListPresenterCache.value;
    auto presenter = std::make_unique<LikeList::Presenter>(SceneId(), *Layer(), *UserModel(), model->LikeListModel());
    return Keep<LikeList::Presenter>(likeListPresenterCache, "LikeListPresenter", std::move(presenter), {}, true);
}

FollowList::Presenter* HomeScene::FollowListPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(followListPresenterCache)) return followListPresenterCache.value;
    auto presenter = std::make_unique<FollowList::Presenter>(SceneId(), *Layer(), model->FollowListModel());
    return Keep<FollowList::Presenter>(
        followListPresenterCache, "FollowListPresenter", std::move(presenter),
        [this](FollowList::Presenter& follows) {
            Disposable().Add(follows.SelectObs().Subscribe([this, alive = alive](const std::string& mid) {
                if (*alive) OpenProfileAsync(mid).Forget();
            }));
            Disposable().Add(follows.OpenFanListObs().Subscribe([this, alive = alive](Engine::Rx::Unit) {
                if (*alive) OpenFanList();
            }));
        },
        true);
}

Fan::Presenter* HomeScene::FanPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(fanPresenterCache)) return fanPresenterCache.value;
    auto presenter = std::make_unique<Fan::Presenter>(SceneId(), *Layer(), UserModel()->FollowEntity, model->FanModel());
    return Keep<Fan::Presenter>(fanPresenterCache, "FanPresenter", std::move(presenter), {}, true);
}

TalkList::Presenter* HomeScene::TalkListPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(talkListPresenterCache)) return talkListPresenterCache.value;
    User::UserModel* user = UserModel();
    auto presenter = std::make_unique<TalkList::Presenter>(SceneId(), *Layer(), *user, model->TalkListModel(),
                                                           user->ActivityEntity, ClientFactory());
    return Keep<TalkList::Presenter>(talkListPresenterCache, "TalkListPresenter", std::move(presenter), {}, false);
}

Report::Presenter* HomeScene::ReportPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(reportPresenterCache)) return reportPresenterCache.value;
    User::UserModel* user = UserModel();
    auto presenter = std::make_unique<Report::Presenter>(SceneId(), *Layer(), user->FollowEntity, user->ReportEntity,
                                                         model->UserBlockModel());
    return Keep<Report::Presenter>(reportPresenterCache, "ReportPresenter", std::move(presenter), {}, false);
}

UserBlock::BlockListPresenter* HomeScene::BlockListPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(blockListPresenterCache)) return blockListPresenterCache.value;
    auto presenter = std::make_unique<UserBlock::BlockListPresenter>(SceneId(), *Layer(), model->UserBlockModel());
    return Keep<UserBlock::BlockListPresenter>(blockListPresenterCache, "BlockListPresenter", std::move(presenter), {},
                                               false);
}

// ---- the openers these presenters serve

void HomeScene::OpenFanJoinDialog(const std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>& profile) {
    if (Fan::Presenter* fans = FanPresenter()) fans->OpenFanJoinDialog(profile, false);
}

void HomeScene::OpenSelectAccount(
    const std::function<void(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>&)>& action) {
    UserSearch::UserSearchPresenter* search = UserSearchPresenter();
    if (!search) return;
    search->OpenSelectAccountModeAsync([action](const std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>& row) {
              const auto* account = dynamic_cast<const UI::UserListAccountItem::Data*>(row.get());
              if (action && account) action(account->clientUserModel);
          })
        .Forget();
}

void HomeScene::OpenDirectMessage(const std::string& mid) {
    if (NativeChat::Presenter* chat = NativeChatPresenter()) chat->Open(mid, "", {}, nullptr);
}

}  // namespace Tamsine::Home
