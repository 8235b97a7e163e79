/*
 * Brings up the home scene in a fixed order: base load, model bundle, then the first-use shop or
 * the second-avatar introduction, and otherwise the feed with its viewer, header and footer, a
 * post-load message and perhaps a rental shop. The shop and the introduction each end the load
 * early with true. After an await the run checks that it is still wanted and otherwise returns
 * false without a report. A load that reaches an end reports which one through loadEndSubject.
 */
#include <cstddef>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "app/define/LayerType.h"
#include "app/define/LocalSaveKey.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/HomeSceneParam.h"
#include "app/home/Presenter.h"
#include "app/initialtrial/Model.h"
#include "app/initialtrial/Presenter.h"
#include "app/itemshop/Presenter.h"
#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "app/notification/PushService.h"
#include "app/post/HomePostModel.h"
#include "app/post/presenter/PostThumbPresenter.h"
#include "app/ui/post/PostMixListView.h"
#include "app/ui/post/PostThumbListView.h"
#include "app/savedata/PromptDataAccessor.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/secondtrial/SecondTrialStart.h"
#include "app/system/IServiceProvider.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/UserPrefs.h"
#include "app/utility/time/TimeUtility.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "framework/net/GrpcClient.h"
#include "proto/avatar.pb.h"

namespace Tamsine::Home {
namespace {

// What the outfit scene handed back, on one line; empty for a pair of another key or type.
std::string DescribeReturn(const std::string& key, const std::any& value) {
    const auto postId = [](const std::shared_ptr<const pb::PostInfo>& post) { return post ? post->post_id() : std::string("-"); };
    if (key == HomeSceneParam::ReturnFromCoordParamKey) {
        // The pointer form of any_cast gives null for another type where the reference form would
        // throw, so a mismatched value falls through to the empty string.
        if (const auto* back = std::any_cast<ReturnFromCoordParam>(&value))
            return "returnPostId=\"" + back->returnPostId + "\" rentalShopId=\"" + back->rentalShopId + "\"";
    } else if (key == HomeSceneParam::CollabFinishedParamKey) {
        if (const auto* collab = std::any_cast<CollabFinishedParam>(&value))
            return "targetPostId=\"" + collab->targetPostId + "\" targetMid=\"" + collab->targetMid +
                   "\" isMashup=" + (collab->isMashup ? "true" : "false") + " newPost=" + postId(collab->newPostInfo);
    } else if (key == HomeSceneParam::SoloPostFinishedParamKey) {
        if (const auto* solo = std::any_cast<SoloPostFinishedParam>(&value)) return "newPost=" + postId(solo->newPostInfo);
    }
    return {};
}

}  // namespace

// LoadCore gets its own copies of the flag and the arguments because it is a coroutine: args may
// be gone before it ends, and the flag must stay readable when the scene isn't.
Engine::Task<bool> HomeScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    return LoadCore(this, alive, args);
}

// Needs the provider, the database, the user model and the local and temporary data to be there,
// since they are dereferenced untested. Only the network and the push service may be null.
void HomeScene::BuildModel() {
    IServiceProvider* provider = Provider();
    INetwork* network = Network();
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    User::UserModel* user = UserModel();
    // A getter and not the client itself, so the network is asked at each call. It gives null
    // without a network, or when the client is of another type.
    HomeModel::ClientGetter getClient = [network]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
        return network ? std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()) : nullptr;
    };
    PushService* push = Push();
    auto bundle = std::make_unique<HomeModel>(getClient, *db, *user, provider->Master(), user->AccountEntity,
                                              provider->AwsFileUploader(), *LocalData(), *TemporaryData(), *db,
                                              &db->CoordPostSettingAccessor(), push ? &push->Local() : nullptr);
    // The scene owns the bundle through Own, and model only points at it, so model is good just as
    // long as the scene's owned objects are.
    model = &Own(std::move(bundle));
    LayerHandler* layer = Layer();
    Disposable().Add(model->MessageObs().Subscribe([layer](const std::string& message) {
        if (layer) layer->AddTopToast(message, 1.5f).Forget();
    }));
    Disposable().Add(model->NeedUpdateObservable().Subscribe([provider](Engine::Rx::Unit) {
        if (VersionCheckService* check = provider->VersionCheck()) check->OpenForceUpdateDialogAsync(true).Forget();
    }));
}

void HomeScene::SetPromptClocks() {
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    if (!db) return;
    SaveData::PromptData::PromptDataAccessor& prompts = db->PromptDataAccessor();
    const auto review = prompts.GetReviewData();
    const auto linkage = prompts.GetLinkageData();
    const std::int64_t now = TimeUtility::GetCurrentUnixTimestampMillis();
    // A base time of 0 means the clock hasn't started. One already running keeps its time, and a
    // prompt that is switched off or completed gets none. Both clocks started here share the same
    // now.
    if (!review->NoShow && review->BaseTimeStampMillis == 0) review->BaseTimeStampMillis = now;
    if (!linkage->IsComplete && linkage->BaseTimeStampMillis == 0) linkage->BaseTimeStampMillis = now;
    prompts.Save();
}

void HomeScene::CountPostForReview() {
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    if (!db) return;
    SaveData::PromptData::PromptDataAccessor& prompts = db->PromptDataAccessor();
    const auto review = prompts.GetReviewData();
    // The count stops at 2147483647, since adding one more would overflow a signed integer. The
    // save follows either way.
    if (review->PostCount < std::numeric_limits<std::int32_t>::max()) ++review->PostCount;
    prompts.Save();
}

Engine::Task<bool> HomeScene::LoadCore(HomeScene* self, std::shared_ptr<bool> alive,
                                       Brivel::SceneManagement::SceneArgs args) {
    // 1. A new scene id and cancellation source.
    {
        Engine::Task<bool> base = self->AbstractScene::Load(args);
        co_await base;
    }
    if (!*alive) co_return false;
    // Set only after the base load, once it is known that the scene still exists.
    self->loaded = true;
    self->unloading = false;
    // An unload (or a newer load) while a step is awaited ends this run quietly: what it built
    // is gone with the disposables.
    const Engine::Guid loadId = self->SceneId();
    // The flag comes first because the other two tests go through self. A newer load gives the
    // scene another id, so the older run fails the comparison even though the scene is alive.
    // loadId has to be read after the base load, which sets the new id.
    const auto stillLoading = [self, alive, loadId] {
        return *alive && self->RegistryOpen() && self->SceneId() == loadId;
    };
    for (const auto& [key, value] : args)
        if (const std::string line = DescribeReturn(key, value); !line.empty())
            Engine::Debug::Log("HomeScene: " + key + " " + line);
    IServiceProvider* provider = self->Provider();
    Tamsine::TemporaryData& temporary = *self->TemporaryData();
    UserPrefs& prefs = *self->LocalData();
    User::UserModel& user = *self->UserModel();
    LayerHandler& layer = *self->Layer();
    MasterHandler& master = *provider->Master();

    // 2. The model bundle.
    self->BuildModel();

    // 3. Right after the account was made.
    const bool fromCreateAccount = temporary.Get<bool>(TemporaryKey::FromCreateAccount, false);
    if (fromCreateAccount) {
        // Removed at once, so it counts for one load. The local copy is needed again in step 6.
        temporary.Remove(TemporaryKey::FromCreateAccount);
        self->SetPromptClocks();
    }

    const ClientUser::IReadOnlyClientUserModel* myself = user.ProfileEntity.MyselfClientUserModel();
    const HomeModel::ClientGetter getClient = [network = self->Network()]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
        return network ? std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()) : nullptr;
    };

    // 4. The first-use shop.
    if (user.AccountEntity.InitialTrialProperty().Value()) {
        auto trialModel = std::make_unique<InitialTrial::Model>(getClient, user.InventoryEntity, master.Item(),
                                                                master.BannedGiphy());
        // trial and shop are taken before the pointers are moved into Own. Moving a unique_ptr
        // doesn't move the object, so both references stay good while the scene owns them.
        InitialTrial::Model& trial = *trialModel;
        auto trialPresenter = std::make_unique<InitialTrial::Presenter>(
            *self->Scene(), layer, trial, *self->ThumbFactory(), *provider->ItemDetail(),
            self->LocalDbAccessor()->TrackEventCountAccessor());
        InitialTrial::Presenter& shop = *trialPresenter;
        self->Own(std::move(trialModel));
        self->Own(std::move(trialPresenter));
        {
            Engine::Task<void> loading = trial.LoadListAsync();
            co_await loading;
        }
        if (!stillLoading()) co_return false;
        {
            // An empty list still opens; the user stays on it until a shop is picked.
            Engine::Task<UI::InitialTrial::InitialShopView*> opening = shop.OpenShopView();
            co_await opening;
        }
        if (!stillLoading()) co_return false;
        // This path ends here with a successful load: the feed, the header and the footer are not
        // opened.
        self->RemoveSplash();
        self->End(LoadEnd::Shop);
        co_return true;
    }

    // 5. The second-avatar introduction; without the own profile the load fails further on.
    if (myself) {
        // Gives the introduction what it works with, a callback that passes the objects it makes
        // to the scene for keeping, and stillLoading, so that it can stop by the same rule as this
        // run.
        SecondTrial::SecondTrialHost host{getClient,
                                          user.AccountEntity,
                                          user.ProfileEntity,
                                          master.BannedGiphy(),
                                          master.Item(),
                                          temporary,
                                          *self->Scene(),
                                          layer,
                                          *self->ThumbFactory(),
                                          [self](std::unique_ptr<Engine::IDisposable> owned) { self->Own(std::move(owned)); },
                                          stillLoading};
        bool shown = false;
        {
            Engine::Task<bool> starting =
                SecondTrial::StartSecondTrialAsync(std::move(host), args, self->CancellationToken());
            shown = co_await starting;
        }
        if (!stillLoading()) co_return false;
        // When nothing was shown, the load goes on to the feed as usual.
        if (shown) {
            self->RemoveSplash();
            self->End(LoadEnd::SecondTrial);
            co_return true;
        }
    }

    // 6. The feed, with what the outfit scene handed back.
    HomeModel* bundle = self->model;
    bool showPostToast = false;
    std::string openShopId;
    {
        Engine::Task<std::pair<bool, std::string>> loading =
            bundle->HomePostModel().LoadListFromCoordAsync(args, VisitType::Recommend, {});
        // The first value says whether a post was just finished, as far as the toast and the
        // review count go; the second is a shop id for step 14, empty when there is none to open.
        std::tie(showPostToast, openShopId) = co_await loading;
    }
    if (!stillLoading()) co_return false;
    // Counted here and not where the toast is shown, so the post counts whichever message step 12
    // picks, and even if the load is stopped later on.
    if (showPostToast) self->CountPostForReview();
    // A new account fetches what the feed's first page wears before the viewer opens.
    if (fromCreateAccount) {
        {
            Engine::Task<void> preloading = self->PreloadAssetDownload();
            co_await preloading;
        }
        if (!stillLoading()) co_return false;
    }

    // 7. The feed viewer.
    Post::PostThumbPresenter* main = self->MainPostPresenter();
    if (main) {
        Engine::Task<void> opening = main->OpenListAsync(true, true);
        co_await opening;
    }
    if (!stillLoading()) co_return false;

    // 8. The header and footer, which need the own profile.
    Home::Presenter* home = self->MyHomePresenter();
    if (!home) {
        // The feed viewer was opened in step 7 and is taken down again, as the scene can't be used
        // without its header and footer.
        if (main) main->Dispose();
        self->End(LoadEnd::False);
        co_return false;
    }

    // 9.
    {
        // IsSignedUp is read here and again in step 12, which clears it. Clearing it any earlier
        // would change what the header and footer are opened with.
        Engine::Task<void> opening = home->OpenAsync(prefs.GetBool(LocalSaveKey::IsSignedUp, false));
        co_await opening;
    }
    if (!stillLoading()) co_return false;

    // 10.
    if (main) {
        // The feed is looked up at each event and not captured, because the scene may hold another
        // presenter, or none, by then.
        self->Disposable().Add(home->ForceUiDisable().Subscribe([self, alive](bool disable) {
            if (!*alive) return;
            if (Post::PostThumbPresenter* feed = self->MainPostPresenter()) feed->SetDisableUi(disable);
        }));
    }

    // 11.
    self->WireLoadEvents();

    // 12. One post-load message.
    if (prefs.GetBool(LocalSaveKey::IsSignedUp, false)) {
        // Cleared so that the next load takes another branch. After a sign-up without a finished
        // post no message is shown at all, because the first matching branch ends the choice.
        prefs.SetBool(LocalSaveKey::IsSignedUp, false);
        if (showPostToast) self->ShowPostDoneToast();
    } else if (temporary.Pop<bool>(TemporaryKey::FromSecondTrialPost, false)) {
        self->ShowPostDoneToast();
    } else {
        // Not awaited, so the rest of the load goes on while this layer is worked out and shown.
        self->ProcessPostLoadingLayer(showPostToast).Forget();
    }

    // 13.
    temporary.Remove(TemporaryKey::TitleToHome);

    // 14. The rental shop the outfit used.
    if (!openShopId.empty()) {
        {
            // The shop screen is selected and awaited first, then the detail opens on it. The
            // splash goes only after both, in step 15.
            Engine::Task<void> selecting = self->InvokeUiEvent(UiEvent::Shop, true);
            co_await selecting;
        }
        if (!stillLoading()) co_return false;
        // Without a shop presenter the detail is left out, and the load still ends as Feed.
        if (ItemShop::Presenter* shop = self->ItemShopPresenter()) {
            Engine::Task<void> opening = shop->OpenDetailAsync(openShopId);
            co_await opening;
        }
        if (!stillLoading()) co_return false;
    }

    // 15.
    self->RemoveSplash();
    // Reported last, when the awaited openings are done. The message from step 12 and the removal
    // of the splash may still be running.
    self->End(LoadEnd::Feed);
    co_return true;
}

void HomeScene::ShowPostDoneToast() {
    // The toast gets the scene's DestroyToken, which the model's messages in BuildModel do
    // without.
    if (LayerHandler* layer = Layer()) layer->AddTopToast(PostDoneToastMessage, 1.5f, DestroyToken()).Forget();
}

// The removal is started and not awaited, so callers go straight on to End. Without a layer
// nothing happens.
void HomeScene::RemoveSplash() {
    if (LayerHandler* layer = Layer()) layer->RemoveAsync(LayerType::System, {SubLayerType::Splash}).Forget();
}

void HomeScene::End(LoadEnd end) { loadEndSubject.OnNext(end); }

}  // namespace Tamsine::Home
