/*
 * Builds the home scene's presenters and shared helpers when they are first asked for. A getter
 * answers null while the registry is not open, returns the cached object if there is one, and
 * otherwise builds it, often through other getters, and hands it to Keep. The post viewers go
 * through MakeViewer and so share one texture factory and one avatar chooser. Wiring callbacks
 * subscribe the scene to presenter events and put the subscriptions in Disposable(). Handlers that
 * touch the scene test a captured `alive` flag first. Since getters can return null, callers have
 * to test the result.
 */
#include <type_traits>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/avatar/MyAvatarProfileEditPresenter.h"
#include "app/coord/presenter/CoordUsingListModel.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/define/LayerType.h"
#include "app/define/UserEvent.h"
#include "app/post/PostThumbInfo.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/post/presenter/FavoritePostThumbPresenter.h"
#include "app/post/presenter/MixListPostThumbPresenter.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/post/HomePostModel.h"
#include "app/post/HashTagPostModel.h"
#include "app/post/TrendPostModel.h"
#include "app/post/NewArrivalPostModel.h"
#include "app/post/MixListPostModel.h"
#include "app/post/FavoritePostModel.h"
#include "app/post/OnePostModel.h"
#include "app/savedata/TrackEventCountAccessor.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/thumbnaildownload/ThumbnailDownloadModel.h"
#include "app/thumbnaildownload/presenter/ThumbnailDownloadPresenter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/master/IMasterHandler.h"
#include "app/master/MasterHandler.h"
#include "app/postsharing/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/IServiceProvider.h"
#include "app/user/IClearable.h"
#include "app/user/UserModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

// The own profile's avatar; null without the own profile.
const ClientUser::IReadOnlyClientUserAvatarModel* OwnAvatar(User::UserModel* user) {
    // Null stands for two cases, no user model and no own profile. The returned address points
    // into the profile's model, so the caller does not own it.
    if (!user) return nullptr;
    const ClientUser::IReadOnlyClientUserModel* myself = user->ProfileEntity.MyselfClientUserModel();
    return myself ? &myself->Basic().Avatar() : nullptr;
}

}  // namespace

// The post viewers and the thumbnail download presenter all take their factory from here. Testing
// the cache before building is what makes them share one object.
Tamsine::ThumbTextureFactory* HomeScene::ThumbFactory() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(thumbFactoryCache)) return thumbFactoryCache.value;
    auto factory = std::make_unique<Tamsine::ThumbTextureFactory>(SceneId().ToString(), false, 3);
    return Keep(thumbFactoryCache, "ThumbFactory", std::move(factory), {}, false);
}

Tamsine::AvatarInfoService* HomeScene::AvatarInfoService() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(avatarInfoServiceCache)) return avatarInfoServiceCache.value;
    const ClientUser::IReadOnlyClientUserAvatarModel* avatar = OwnAvatar(UserModel());
    // Returning before Keep leaves the cache empty, so a call made after the own profile has
    // appeared can still build the service.
    if (!avatar) return nullptr;
    auto service = std::make_unique<Tamsine::AvatarInfoService>(SceneId().ToString(), *avatar);
    return Keep(avatarInfoServiceCache, "AvatarInfoService", std::move(service), {}, false);
}

Coord::CoordAvatarSelectPresenter* HomeScene::CoordAvatarSelectPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(avatarSelectPresenterCache)) return avatarSelectPresenterCache.value;
    // Either dependency may be null here: the avatar service without an own profile, the accessor
    // without a database. The presenter is built all the same, and once cached it is the one later
    // calls get, even if the dependency has turned up since.
    Tamsine::AvatarInfoService* avatars = AvatarInfoService();
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    auto presenter = std::make_unique<Coord::CoordAvatarSelectPresenter>(
        SceneId(), *Layer(), avatars, db ? &db->CoordPostSettingAccessor() : nullptr);
    return Keep(avatarSelectPresenterCache, "CoordAvatarSelectPresenter", std::move(presenter), {}, false);
}

// The campaign master is passed as a shared pointer with an empty owner. It has the type the
// constructor takes, but its use count is 0 and releasing it deletes nothing.
PostSharing::Presenter* HomeScene::PostSharingPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(postSharingPresenterCache)) return postSharingPresenterCache.value;
    MasterHandler* master = Provider()->Master();
    // The masters live as long as the process.
    std::shared_ptr<const Master::IPostCampaignMaster> campaigns(std::shared_ptr<void>(), &master->PostCampaign());
    auto presenter = std::make_unique<PostSharing::Presenter>(SceneId(), *Layer(), std::move(campaigns));
    return Keep<PostSharing::Presenter>(
        postSharingPresenterCache, "PostSharingPresenter", std::move(presenter),
        [this](PostSharing::Presenter& sharing) {
            // The handler holds its own copy of `alive`, so it can test the flag without reading
            // the scene. The opened list runs as a detached task, since an event handler cannot
            // await it.
            Disposable().Add(sharing.OpenCoordUsingListObs().Subscribe(
                [this, alive = alive](const PostSharing::Presenter::CoordUsingListRequest& request) {
                    if (*alive) OpenCoordUsingListCore(this, alive, request).Forget();
                }));
            Disposable().Add(sharing.PostShareCloseObs().Subscribe([this, alive = alive](Engine::Rx::Unit) {
                if (!*alive) return;
                // Closing the share view gives the home controls back. The presenter is asked for
                // at that moment rather than captured, and it is null when there is no own
                // profile.
                if (Home::Presenter* home = MyHomePresenter()) home->SetDisableUi(false);
            }));
        },
        false);
}

// The request is taken by value because the event's reference would not last through the waits.
// The copy lives in the coroutine frame, and the names bound to it stay valid until the coroutine
// ends.
Engine::Task<void> HomeScene::OpenCoordUsingListCore(HomeScene* self, std::shared_ptr<bool> alive,
                                                     CoordUsingListRequest request) {
    const auto& [postId, picture, isShopPost, canGotoShop] = request;
    HomeModel* bundle = self->Model();
    if (!bundle || !picture) co_return;
    const Engine::CancellationToken token = self->CancellationToken();
    {
        // The list model is filled before the presenter opens, so the view has this picture's
        // items to show. Opening first could show what an earlier request left in the model.
        Engine::Task<void> setting = bundle->CoordUsingListModel().SetInfoAsync(*picture, isShopPost, token);
        co_await setting;
    }
    // Filling the model may take long enough for the scene to go, and the next line reads the
    // scene again.
    if (!*alive) co_return;
    // The presenter is looked up only after the wait, so a registry that closed meanwhile gives
    // null and nothing opens.
    if (CoordUsingList::CoordUsingListPresenter* list = self->CoordUsingListPresenter()) {
        Engine::Task<void> opening = list->OpenAsync(canGotoShop, LayerType::Middle, token);
        co_await opening;
    }
}

}  // namespace Tamsine::Home

namespace Tamsine::Home {

// The viewers keep this as a plain function and need to know nothing about the scene's lifetime.
// The lambda carries both the scene pointer and the flag that tells whether the pointer may be
// used.
std::function<Engine::Task<bool>()> HomeScene::DraftCheck() {
    // Safe to call after the scene went: it then answers false.
    return [this, alive = alive] { return CheckContinueDraftPostCore(this, alive); };
}

// Callers test RegistryOpen() first, and ThumbFactory() depends on that to give an object. The
// provider, the user model and the layer have to exist as well, because the viewers take
// references reached through them. Only the chooser is passed on as a pointer.
template <class Presenter, class List>
std::unique_ptr<Presenter> HomeScene::MakeViewer(List& list, std::optional<bool> isEmphasizeSelf) {
    IServiceProvider* provider = Provider();
    User::UserModel* user = UserModel();
    Tamsine::ThumbTextureFactory* factory = ThumbFactory();
    Coord::CoordAvatarSelectPresenter* chooser = CoordAvatarSelectPresenter();
    // The choice is made at compile time because the constructors differ: only PostThumbPresenter
    // takes the last flag. For other viewers that branch is discarded, so their constructors need
    // not accept it, and `isEmphasizeSelf` is ignored. An empty optional would mean false.
    if constexpr (std::is_same_v<Presenter, Post::PostThumbPresenter>) {
        return std::make_unique<Presenter>(SceneId(), list, Scene(), *Layer(), provider->Master(), provider->Audio(),
                                           user->FollowEntity, *factory, chooser, DraftCheck(), isEmphasizeSelf.value_or(false));
    } else {
        return std::make_unique<Presenter>(SceneId(), list, Scene(), *Layer(), provider->Master(), provider->Audio(),
                                           user->FollowEntity, *factory, chooser, DraftCheck());
    }
}

Post::PostThumbPresenter* HomeScene::MainPostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(mainPostPresenterCache)) return mainPostPresenterCache.value;
    // The main and hash tag feeds pass false for the emphasis flag, while the trend and new
    // arrival feeds pass true.
    auto presenter = MakeViewer<Post::PostThumbPresenter>(model->HomePostModel(), false);
    // Besides the atelier setup that the other viewers get too, only this one has its likes and
    // swipes counted.
    return Keep<Post::PostThumbPresenter>(mainPostPresenterCache, "MainPostPresenter", std::move(presenter),
                                          [this](Post::PostThumbPresenter& main) {
                                              SetupAtelier(main);
                                              WireMainFeedCounters(main);
                                          },
                                          false);
}

Post::PostThumbPresenter* HomeScene::HashTagPostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(hashTagPostPresenterCache)) return hashTagPostPresenterCache.value;
    auto presenter = MakeViewer<Post::PostThumbPresenter>(model->HashTagPostModel(), false);
    return Keep<Post::PostThumbPresenter>(hashTagPostPresenterCache, "HashTagPostPresenter", std::move(presenter),
                                          [this](Post::PostThumbPresenter& p) { SetupAtelier(p); }, true);
}

Post::PostThumbPresenter* HomeScene::TrendPostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(trendPostPresenterCache)) return trendPostPresenterCache.value;
    auto presenter = MakeViewer<Post::PostThumbPresenter>(model->TrendPostModel(), true);
    return Keep<Post::PostThumbPresenter>(trendPostPresenterCache, "TrendPostPresenter", std::move(presenter),
                                          [this](Post::PostThumbPresenter& p) { SetupAtelier(p); }, true);
}

Post::PostThumbPresenter* HomeScene::NewArrivalPostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(newArrivalPostPresenterCache)) return newArrivalPostPresenterCache.value;
    auto presenter = MakeViewer<Post::PostThumbPresenter>(model->NewArrivalPostModel(), true);
    return Keep<Post::PostThumbPresenter>(newArrivalPostPresenterCache, "NewArrivalPostPresenter", std::move(presenter),
                                          [this](Post::PostThumbPresenter& p) { SetupAtelier(p); }, true);
}

Post::MixListPostThumbPresenter* HomeScene::MixListPostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(mixListPostPresenterCache)) return mixListPostPresenterCache.value;
    // This viewer type has no emphasis flag, so the optional stays empty. The same goes for the
    // favorite and single post viewers.
    auto presenter = MakeViewer<Post::MixListPostThumbPresenter>(model->MixListPostModel(), std::nullopt);
    return Keep<Post::MixListPostThumbPresenter>(mixListPostPresenterCache, "MixListPostPresenter", std::move(presenter),
                                                 [this](Post::MixListPostThumbPresenter& p) { SetupAtelier(p); }, true);
}

Post::FavoritePostThumbPresenter* HomeScene::FavoritePostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(favoritePostPresenterCache)) return favoritePostPresenterCache.value;
    auto presenter = MakeViewer<Post::FavoritePostThumbPresenter>(model->FavoritePostModel(), std::nullopt);
    return Keep<Post::FavoritePostThumbPresenter>(favoritePostPresenterCache, "FavoritePostPresenter",
                                                  std::move(presenter),
                                                  [this](Post::FavoritePostThumbPresenter& p) { SetupAtelier(p); }, true);
}

Post::PostPresenter* HomeScene::OnePostPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(onePostPresenterCache)) return onePostPresenterCache.value;
    auto presenter = MakeViewer<Post::PostPresenter>(model->OnePostModel(), std::nullopt);
    return Keep<Post::PostPresenter>(onePostPresenterCache, "OnePostPresenter", std::move(presenter),
                                     [this](Post::PostPresenter& p) { SetupAtelier(p); }, true);
}

// Two independent counters hang on the main feed: likes for the tutorial and swipes for tracking.
// The like counter is wired first, so it works even when there is no database and the method
// returns early.
void HomeScene::WireMainFeedCounters(Post::PostThumbPresenter& main) {
    // Likes count for the viewer tutorial only once the user has swiped.
    Disposable().Add(main.LikePostObservable().Subscribe([this, alive = alive](const Post::PostPresenter::PostInfoPtr&) {
        // The model is tested on each event as well, because the handler runs long after the
        // getter made its own test.
        if (!*alive || !model) return;
        Tutorial::PostViewTutorialModel& tutorial = model->TutorialModel().PostViewModel();
        if (tutorial.IsSwipePostFirst()) tutorial.LikePost();
    }));
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    if (!db) return;
    SaveData::TrackEventCountAccessor& counts = db->TrackEventCountAccessor();
    // A stored count of 100 or more means both milestones are past, so no subscription is made. A
    // count of 99 still subscribes, because the next swipe is the hundredth.
    if (counts.GetCount(UserEvent::ViewSwipe) > 99) return;
    // The first index this subscription receives is not counted; each later one adds one. `counts`
    // is captured by reference, so the accessor has to outlive the subscription.
    Disposable().Add(main.VIndexRp().Skip(1).Subscribe([&counts](std::int32_t) {
        const std::int32_t count = counts.IncrementCount(UserEvent::ViewSwipe);
        // Testing for equality reports a milestone once while the count rises by one: 49 sends
        // nothing, 50 sends the first event, 51 nothing again. After 100 the subscription goes on
        // counting without sending more.
        if (count == 50) UserEventTracker::TrackEvent(UserEvent::ViewSwipe50, "");
        else if (count == 100) UserEventTracker::TrackEvent(UserEvent::ViewSwipe100, "");
    }));
}

Home::Presenter* HomeScene::MyHomePresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(myHomePresenterCache)) return myHomePresenterCache.value;
    User::UserModel* user = UserModel();
    const ClientUser::IReadOnlyClientUserModel* myself = user ? user->ProfileEntity.MyselfClientUserModel() : nullptr;
    // Without an own profile nothing is cached, so a later call tries again. The presenter takes a
    // reference to the profile's basic data and cannot be built without it.
    if (!myself) return nullptr;
    auto presenter = std::make_unique<Home::Presenter>(SceneId(), *Layer(), user->ActivityEntity, myself->Basic(),
                                                       *TemporaryData(), &Provider()->Master()->TagCampaign());
    return Keep<Home::Presenter>(myHomePresenterCache, "MyHomePresenter", std::move(presenter),
                                 [this](Home::Presenter& home) {
                                     // UI events start a coroutine that is left to run by itself,
                                     // while visits below are handled directly within the event.
                                     Disposable().Add(home.UiEventObservable().Subscribe([this, alive = alive](UiEvent e) {
                                         if (*alive) InvokeUiEvent(e, true).Forget();
                                     }));
                                     Disposable().Add(home.VisitObservable().Subscribe(
                                         [this, alive = alive](const std::pair<VisitType, std::string>& visit) {
                                             if (*alive) InvokeVisit(visit);
                                         }));
                                 },
                                 false);
}

Stamp::Presenter* HomeScene::StampPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(stampPresenterCache)) return stampPresenterCache.value;
    auto presenter = std::make_unique<Stamp::Presenter>(SceneId(), &model->StampModel(), Layer(), Asset());
    return Keep<Stamp::Presenter>(stampPresenterCache, "StampPresenter", std::move(presenter), {}, false);
}

// The presenter works on the same list model that OpenCoordUsingListCore fills before opening it.
// Building it here only wires the three kinds of selection, and no data is loaded.
CoordUsingList::CoordUsingListPresenter* HomeScene::CoordUsingListPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(coordUsingListPresenterCache)) return coordUsingListPresenterCache.value;
    auto presenter = std::make_unique<CoordUsingList::CoordUsingListPresenter>(
        SceneId(), Layer(), &Provider()->Master()->Item(), model->CoordUsingListModel());
    return Keep<CoordUsingList::CoordUsingListPresenter>(
        coordUsingListPresenterCache, "CoordUsingListPresenter", std::move(presenter),
        [this](CoordUsingList::CoordUsingListPresenter& list) {
            Disposable().Add(list.ItemSelectObs().Subscribe([this, alive = alive](const std::pair<std::string, bool>& item) {
                if (*alive) OpenItemDetail(item.first, item.second, {}, "OK", true);
            }));
            Disposable().Add(list.GiphySelectObs().Subscribe([this, alive = alive](const std::string& url) {
                if (*alive) OnSelectGiphy(url);
            }));
            // A balloon opens no detail view; the user only gets a toast. The layer is fetched
            // when the event arrives, and without one the event is dropped.
            Disposable().Add(list.BalloonSelectObs().Subscribe([this, alive = alive](Engine::Rx::Unit) {
                if (!*alive) return;
                if (LayerHandler* layer = Layer()) layer->AddTopToast(BalloonStampToast, 1.5f).Forget();
            }));
        },
        false);
}

ThumbnailDownload::ThumbnailDownloadPresenter* HomeScene::ThumbnailDownloadPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(thumbnailDownloadPresenterCache)) return thumbnailDownloadPresenterCache.value;
    // Asked for before the presenter is built, because the presenter takes a reference to it. The
    // registry was found open above, which is what ThumbFactory() needs to return an object.
    Tamsine::ThumbTextureFactory* factory = ThumbFactory();
    auto presenter = std::make_unique<ThumbnailDownload::ThumbnailDownloadPresenter>(
        SceneId(), *Layer(), model->ThumbnailDownloadModel(), *factory);
    return Keep<ThumbnailDownload::ThumbnailDownloadPresenter>(thumbnailDownloadPresenterCache,
                                                               "ThumbnailDownloadPresenter", std::move(presenter), {},
                                                               false);
}

Tamsine::MyAvatarProfileEditPresenter* HomeScene::MyAvatarProfileEditPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(myAvatarProfileEditPresenterCache)) return myAvatarProfileEditPresenterCache.value;
    Tamsine::AvatarInfoService* avatars = AvatarInfoService();
    // The avatar service is missing while there is no own profile. Nothing is cached then, so the
    // editor can still be built later.
    if (!avatars) return nullptr;
    // Both live in the scene's keeping longer than the presenter.
    std::shared_ptr<Tamsine::MyAvatarProfileEditModel> editModel(std::shared_ptr<void>(),
                                                                 &model->MyAvatarProfileEditModel());
    // An empty owner makes this pointer non-owning. A plain shared pointer made from `avatars`
    // would delete the service when released, although its unique pointer was already handed to
    // Keep.
    std::shared_ptr<Tamsine::AvatarInfoService> service(std::shared_ptr<void>(), avatars);
    auto presenter = std::make_unique<Tamsine::MyAvatarProfileEditPresenter>(SceneId().ToString(), std::move(editModel),
                                                                             *Layer(), std::move(service));
    return Keep<Tamsine::MyAvatarProfileEditPresenter>(myAvatarProfileEditPresenterCache,
                                                       "MyAvatarProfileEditPresenter", std::move(presenter), {}, false);
}

}  // namespace Tamsine::Home
