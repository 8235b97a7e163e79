/*
 * Runs the outfit editing scene: builds the models of a load, applies the scene arguments, opens
 * the editor, asks before work is discarded and goes back to home. Presenters are built on first
 * use through Lazy, keyed by the scene id, and hold raw pointers or references to the models and
 * to one another, so BuildModels has to run before them and ReleaseAll has to follow a fixed
 * order. The editor reports back through three callbacks and an event stream. Load, the dialogs
 * and those callbacks keep a copy of the alive flag and check it before touching a scene that may
 * have gone.
 */
#include "app/coord/scene/CoordScene.h"

#include "app/asset/facade/AssetHandler.h"
#include "app/coord/Define.h"

#include <utility>
#include <vector>

#include "app/avatar/AvatarInfoService.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/draft/Model.h"
#include "app/coord/draft/Presenter.h"
#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/presenter/CoordUsingListPresenter.h"
#include "app/coord/presenter/CoordUsingListReactions.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordSceneArgs.h"
#include "app/coord/scene/CoordSceneDialogs.h"
#include "app/define/SceneType.h"
#include "app/home/HomeSceneParam.h"
#include "app/initialtrial/ShopDetailDisplayModel.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/master/MasterHandler.h"
#include "app/network/INetwork.h"
#include "app/post/OnePostModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/scenes/SceneHandler.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserModel.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "app/ui/stamp/StampView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"

namespace Tamsine::Coord {

// Pairs an object with the scene id it was built under, which is how Lazy notices that it belongs
// to an earlier load.
template <class T>
struct CoordScene::Cached {
    Engine::Guid id;
    std::unique_ptr<T> value;
};

namespace {

// Holds one factory for the whole process. While it is empty, CoordPresenter() builds the app's
// own editor.
CoordScene::EditorFactory& EditorFactoryOverride() {
    static CoordScene::EditorFactory factory;
    return factory;
}

// The app's editor behind the scene's view of it.
class PresenterEditor final : public CoordScene::IEditor {
public:
    explicit PresenterEditor(std::unique_ptr<CoordPresenter> presenter) : presenter(std::move(presenter)) {}
    // Refresh may have disposed the presenter already, so CoordPresenter::Dispose has to bear a
    // second call.
    ~PresenterEditor() override { presenter->Dispose(); }

    const Engine::Guid& Id() const override { return presenter->Id(); }
    Engine::Task<bool> Open(EditMode editMode) override { return presenter->Open(editMode); }
    Engine::Task<void> OpenNewPostMenu(std::int32_t index) override { return presenter->OpenNewPostMenu(index); }
    Engine::Task<void> OnUiEvent(UiEvent uiEvent, bool isInitialized) override {
        return presenter->OnUiEvent(uiEvent, isInitialized);
    }
    void CloseMenuLayer() override { presenter->CloseMenuLayer(); }
    void OnNetworkError(const Brivel::Net::GrpcClientException& exception) override {
        presenter->OnNetworkError(exception);
    }
    Engine::Rx::Observable<UiEventPair> UiEventObs() const override { return presenter->UiEventObs(); }
    void Dispose() override { presenter->Dispose(); }
    CoordPresenter* Presenter() override { return presenter.get(); }

private:
    std::unique_ptr<CoordPresenter> presenter;
};

// The cached object of the current load, built on first use; an object of an earlier load is
// replaced.
template <class T, class Build>
T& Lazy(std::unique_ptr<CoordScene::Cached<T>>& cache, const Engine::Guid& sceneId, Build&& build) {
    // The build runs before the cache is filled, and a replaced object dies only after the new one
    // exists. A build may call other getters, but two that ask for each other would recurse
    // without end.
    if (!cache || !cache->value || cache->id != sceneId) {
        auto fresh = std::make_unique<CoordScene::Cached<T>>();
        fresh->id = sceneId;
        fresh->value = build();
        cache = std::move(fresh);
    }
    return *cache->value;
}

void DestroyChildren(Engine::Transform* parent) {
    if (!parent) return;
    // Counts down so that the indexes still to come stay valid even if a child leaves the parent
    // at once. With 3 children it visits 2, 1, 0; with none the body never runs.
    for (std::size_t i = parent->childCount(); i-- > 0;) Engine::Object::Destroy(parent->GetChild(i)->gameObject());
}

}  // namespace

// Takes effect when an editor is next built; one already cached for the current load stays.
void CoordScene::SetEditorFactory(EditorFactory factory) { EditorFactoryOverride() = std::move(factory); }

void CoordScene::Register() {
    // The editor's screens open from their templates.
    UI::CoordScreenTemplates::Register();
    UI::NewPostView::RegisterTemplate();
    // The choose-avatar list of the menu, the past posts and the new-post menu.
    UI::Avatar::AvatarScreenTemplates::Register();
    // The sticker picker of the decoration screen.
    UI::StampView::StampView::RegisterTemplates();
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject* root = Engine::GameObject::Create("CoordScene");
        auto* scene = root->AddComponent<CoordScene>();
        // Placements are local to these parents, which stand where the picture camera looks:
        // 1000 units above the origin, apart from other pictures.
        scene->avatarRoot = Engine::GameObject::Create("avatarRoot", root->transform())->transform();
        scene->roomRoot = Engine::GameObject::Create("roomRoot", root->transform())->transform();
        scene->avatarRoot->SetLocalPosition(Coord::Define::DefaultAvatarPos);
        scene->roomRoot->SetLocalPosition(Coord::Define::DefaultAvatarPos);
    });
}

Engine::Transform* CoordScene::AvatarRoot() const { return avatarRoot.Get(); }
Engine::Transform* CoordScene::RoomRoot() const { return roomRoot.Get(); }
UI::DialogLayer* CoordScene::EditEndDialog() const { return editEndDialog.Get(); }

// The order of the steps matters: the models come first because the getters point into them, then
// the reactions and the editor, then the arguments' steps on the outfit model, and the opening
// last. Returns false when the base load refuses or the scene is destroyed during a wait.
Engine::Task<bool> CoordScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    // A local copy, since the member cannot be read once the scene has gone.
    const auto alive = this->alive;
    CoordSceneArgs read = CoordSceneArgs::Read(args);
    initShopData = read.initShopData;
    secondAvatarTutorialModel = read.secondAvatarTutorialModel;

    Engine::Task<bool> base = AbstractScene::Load({});
    if (!co_await base || !*alive) co_return false;

    isMultiMode = false;
    BuildModels(read.rentalShopId, std::move(read.rentalShopItem), read.rentalEndTime);
    // The list's reactions hold for the whole load, whichever screen opens the list.
    UsingListReactions();

    if (INetwork* network = Network()) {
        // Looks the editor up when an error arrives, so it reaches the editor of the load current
        // at that time. A null error is ignored.
        const auto onError = [this](const INetwork::ErrorPointer& error) {
            if (error) CoordPresenter().OnNetworkError(*error);
        };
        Disposable().Add(network->SystemErrorObservable().Subscribe(onError));
        Disposable().Add(network->ControllableErrorObservable().Subscribe(onError));
    }
    // Called for its effect: the editor exists before the steps below change the model.
    CoordPresenter();

    returnPostId = read.returnPostId;
    // Steps run in the order given. If there are several DefaultMenu steps, the last one decides
    // isMultiMode.
    for (const CoordSceneArgs::Step& step : read.steps) {
        switch (step.kind) {
        case CoordSceneArgs::Step::Kind::DefaultMenu:
            model->Coord().SetDefaultMenu(step.param.postType, step.param.startEditMode, step.param.avatarId);
            isMultiMode = step.param.postType == UI::NewPostType::Multi;
            break;
        case CoordSceneArgs::Step::Kind::Mix:
            model->Coord().LoadMix(step.param);
            break;
        case CoordSceneArgs::Step::Kind::Mashup:
            model->Coord().LoadMashUp(step.param);
            break;
        }
    }

    // Subscribed before the editor opens, so events raised during the opening are heard too.
    SubscribeEditorEvents();
    SubscribeDraftEvents();

    Engine::Task<bool> opening = CoordPresenter().Open(model->Coord().StartEditMode());
    co_await opening;
    if (!*alive) co_return false;

    // Only a multi post that starts empty gets the new-post menu by itself; with one draft already
    // present the user stays in the editor.
    if (isMultiMode && model->Coord().MultiCoordModel().DraftModels().empty()) OpenNewPostMenuLater();
    co_return true;
}

// Gathers the services, leaving null what the provider, network or user cannot give. The
// CoordModel constructor throws without an inventory or local database, so a user model and a
// database are needed in practice. The models made here are handed to the presenters as raw
// pointers or references, so no presenter getter may run earlier in a load.
void CoordScene::BuildModels(const std::string& rentalShopId, std::vector<std::pair<std::string, bool>> rentalShopItem,
                             Engine::DateTime rentalEndTime) {
    IServiceProvider* provider = Provider();
    User::UserModel* user = UserModel();
    MasterHandler* master = provider ? provider->Master() : nullptr;
    INetwork* network = Network();
    const std::shared_ptr<Brivel::Net::IGrpcClient> client = network ? network->Client() : nullptr;

    CoordModel::Services services;
    services.audioPlayer = provider ? provider->Audio() : nullptr;
    if (master) {
        services.itemMaster = &master->Item();
        services.bannedGiphyMaster = &master->BannedGiphy();
        services.themeMaster = &master->Theme();
    }
    services.postService = client ? &client->PostService() : nullptr;
    services.localDbAccessor = LocalDbAccessor();
    ClientUser::ClientUserModel* myself = user ? user->ProfileEntity.MyselfClientUser() : nullptr;
    if (myself) {
        services.userAvatarModel = &myself->BasicModel().avatar;
    } else {
        // The avatar model may not be null, so an empty one takes its place when the user's own
        // record is missing. The scene owns it because the outfit model only borrows it.
        noAvatars = std::make_unique<ClientUser::ClientUserAvatarModel>();
        services.userAvatarModel = noAvatars.get();
    }
    if (user) {
        services.userProfile = &user->ProfileEntity;
        services.userAccountModel = &user->AccountEntity;
        services.inventoryModel = &user->InventoryEntity;
        services.userWishModel = &user->WishEntity;
    }
    services.fileUploader = provider ? provider->AwsFileUploader() : nullptr;

    // This call also builds the thumbnail factory through its getter. The model keeps using that
    // pointer, which is why ReleaseAll drops the factory after the model.
    model = std::make_unique<CoordModel>(services, &ThumbTextureFactory(), rentalShopId, std::move(rentalShopItem),
                                         rentalEndTime, initShopData, secondAvatarTutorialModel);

    // Asks the network for its client at each call instead of keeping one, and yields null when
    // there is no network or the client is of another type.
    auto getClient = [network]() -> std::shared_ptr<Brivel::Net::GrpcClient> {
        return network ? std::dynamic_pointer_cast<Brivel::Net::GrpcClient>(network->Client()) : nullptr;
    };
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    postModel = std::make_unique<Post::OnePostModel>(
        nullptr, user ? &user->UserFanEntity : nullptr, nullptr, nullptr, getClient, Engine::Rx::Subject<Post::Model::PostEvent>(),
        db, db ? &db->TrackEventCountAccessor() : nullptr, master, nullptr);

    stampModel = std::make_unique<Stamp::Model>(db, services.bannedGiphyMaster,
                                                master ? &master->BannedWordGiphySearch() : nullptr, services.postService);
    coordUsingListModel = std::make_unique<CoordUsingList::CoordUsingListModel>(services.bannedGiphyMaster);
}

// The callbacks carry the alive flag, so an editor that calls back after the scene has gone does
// nothing. A factory set through SetEditorFactory takes precedence over the app's editor.
CoordScene::IEditor& CoordScene::CoordPresenter() {
    return Lazy(coordPresenterCache, SceneId(), [this]() -> std::unique_ptr<IEditor> {
        const auto alive = this->alive;
        EditorCallbacks callbacks;
        callbacks.returnToHome = [this, alive] {
            if (*alive) ReturnToHome();
        };
        callbacks.leaveCoord = [this, alive] {
            if (*alive) LeaveCoord();
        };
        callbacks.checkEditEnd = [this, alive](std::function<void()> action) {
            if (*alive) OpenEditEndConfirmationDialog(std::move(action), false).Forget();
        };
        if (const EditorFactory& factory = EditorFactoryOverride()) return factory(*this, std::move(callbacks));
        return MakePresenterEditor(*this, std::move(callbacks));
    });
}

// Has the parameters of an EditorFactory, so code holding only the scene and the callbacks can
// still get the app's editor.
std::unique_ptr<CoordScene::IEditor> CoordScene::MakePresenterEditor(CoordScene& scene, EditorCallbacks callbacks) {
    return scene.BuildPresenterEditor(std::move(callbacks));
}

// Filling the arguments builds the other presenters through their getters, so they exist before
// the editor and must outlive it. Parts of the provider, masters or database that are absent are
// passed as null.
std::unique_ptr<CoordScene::IEditor> CoordScene::BuildPresenterEditor(EditorCallbacks callbacks) {
    IServiceProvider* provider = Provider();
    MasterHandler* master = provider ? provider->Master() : nullptr;
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    Coord::CoordPresenter::Args presenterArgs;
    presenterArgs.id = SceneId();
    presenterArgs.model = &model->Coord();
    presenterArgs.avatarRoot = avatarRoot.Get();
    presenterArgs.roomRoot = roomRoot.Get();
    presenterArgs.sceneHandler = Scene();
    presenterArgs.assetHandler = Asset();
    presenterArgs.layerHandler = Layer();
    presenterArgs.avatarSelectPresenter = &AvatarSelectPresenter();
    presenterArgs.stampPresenter = &StampList();
    presenterArgs.tutorialPresenter = &Tutorial();
    presenterArgs.hashTagService = provider ? provider->HashTag() : nullptr;
    presenterArgs.itemDetailService = provider ? provider->ItemDetail() : nullptr;
    if (master) {
        presenterArgs.itemMaster = &master->Item();
        presenterArgs.settingMaster = &master->Setting();
        presenterArgs.bannedGiphyMaster = &master->BannedGiphy();
        presenterArgs.tagCampaignMaster = &master->TagCampaign();
    }
    presenterArgs.stampModel = stampModel.get();
    presenterArgs.returnToHome = std::move(callbacks.returnToHome);
    presenterArgs.leaveCoord = std::move(callbacks.leaveCoord);
    presenterArgs.checkEditEnd = std::move(callbacks.checkEditEnd);
    presenterArgs.initShopData = initShopData;
    presenterArgs.trackEventCountAccessor = db ? &db->TrackEventCountAccessor() : nullptr;
    presenterArgs.draftAccessor = db;
    presenterArgs.itemSortAccessor = db ? &db->CoordItemSortAccessor() : nullptr;
    presenterArgs.temporaryData = TemporaryData();
    presenterArgs.usingListReactions = &UsingListReactions();
    presenterArgs.usingListModel = coordUsingListModel.get();
    presenterArgs.coordHashtagSearchPresenter = &CoordHashtagSearchPresenter();
    // Only the presence of the tutorial data counts here; its content went to the outfit model.
    presenterArgs.isSecondAvatarTutorial = secondAvatarTutorialModel != nullptr;
    return std::make_unique<PresenterEditor>(std::make_unique<Coord::CoordPresenter>(std::move(presenterArgs)));
}

Draft::Presenter& CoordScene::DraftPresenter() {
    return Lazy(draftCache, SceneId(), [this] {
        return std::make_unique<Draft::Presenter>(SceneId(), Layer(), model->Draft());
    });
}

CoordAvatarSelectPresenter& CoordScene::AvatarSelectPresenter() {
    return Lazy(avatarSelectPresenterCache, SceneId(), [this] {
        SaveData::LocalDbAccessor* db = LocalDbAccessor();
        // The layer handler is dereferenced here, as in Tutorial(), so one has to exist before the
        // first call. Only the settings accessor may be missing.
        return std::make_unique<CoordAvatarSelectPresenter>(SceneId(), *Layer(), &AvatarInfoService(),
                                                            db ? &db->CoordPostSettingAccessor() : nullptr);
    });
}

Stamp::Presenter& CoordScene::StampList() {
    return Lazy(stampCache, SceneId(), [this] {
        return std::make_unique<Stamp::Presenter>(SceneId(), stampModel.get(), Layer(), Asset());
    });
}

Tutorial::PostCreateTutorialPresenter& CoordScene::Tutorial() {
    return Lazy(tutorialCache, SceneId(), [this] {
        return std::make_unique<Tutorial::PostCreateTutorialPresenter>(SceneId(), model->Tutorial(), *Layer());
    });
}

CoordUsingList::CoordUsingListPresenter& CoordScene::CoordUsingListPresenter() {
    return Lazy(coordUsingListPresenterCache, SceneId(), [this] {
        IServiceProvider* provider = Provider();
        MasterHandler* master = provider ? provider->Master() : nullptr;
        return std::make_unique<CoordUsingList::CoordUsingListPresenter>(SceneId(), Layer(), master ? &master->Item() : nullptr,
                                                                          *coordUsingListModel);
    });
}

// Building the reactions also builds the list presenter, because they subscribe to it in their
// constructor. Without an item detail service the function stays empty and item taps do nothing.
CoordUsingListReactions& CoordScene::UsingListReactions() {
    return Lazy(usingListReactionsCache, SceneId(), [this] {
        IServiceProvider* provider = Provider();
        CoordUsingListReactions::Services services;
        if (ItemDetail::ItemDetailService* itemDetail = provider ? provider->ItemDetail() : nullptr)
            services.openItemDetail = [itemDetail](const std::string& itemId, bool canGotoShop) {
                return itemDetail->OpenAsync(itemId, canGotoShop, false);
            };
        services.stampModel = stampModel.get();
        services.layerHandler = Layer();
        return std::make_unique<CoordUsingListReactions>(CoordUsingListPresenter(), std::move(services));
    });
}

UserSearch::CoordHashtagSearchPresenter& CoordScene::CoordHashtagSearchPresenter() {
    return Lazy(coordHashtagSearchPresenterCache, SceneId(), [this] {
        return std::make_unique<UserSearch::CoordHashtagSearchPresenter>(
            SceneId(), Layer(), Provider() ? Provider()->HashTag() : nullptr);
    });
}

// Reads the user's own avatars, or an empty model when there is no such user.
Tamsine::AvatarInfoService& CoordScene::AvatarInfoService() {
    return Lazy(avatarInfoServiceCache, SceneId(), [this] {
        const ClientUser::IReadOnlyClientUserAvatarModel* avatars = nullptr;
        if (User::UserModel* user = UserModel())
            if (ClientUser::ClientUserModel* myself = user->ProfileEntity.MyselfClientUser())
                avatars = &myself->BasicModel().avatar;
        if (!avatars) {
            // An empty model made by BuildModels is reused and not replaced, since the outfit
            // model may still refer to it.
            if (!noAvatars) noAvatars = std::make_unique<ClientUser::ClientUserAvatarModel>();
            avatars = noAvatars.get();
        }
        return std::make_unique<Tamsine::AvatarInfoService>(SceneId().ToString(), *avatars);
    });
}

Tamsine::ThumbTextureFactory& CoordScene::ThumbTextureFactory() {
    return Lazy(thumbTextureFactoryCache, SceneId(), [this] {
        return std::make_unique<Tamsine::ThumbTextureFactory>(SceneId().ToString(), true, 1);
    });
}

// Handles only the events that need the scene itself, namely the draft list and saving; the rest
// fall through to the default case.
void CoordScene::SubscribeEditorEvents() {
    const auto alive = this->alive;
    Disposable().Add(CoordPresenter().UiEventObs().Subscribe([this, alive](const UiEventPair& pair) {
        if (!*alive) return;
        switch (pair.uiEvent) {
        case UiEvent::DraftList:
            // Opened on the draft menu from home there is nothing to lose yet.
            if (pair.isInitialized)
                OpenDraftList();
            else
                OpenEditEndConfirmationDialog([this, alive] { if (*alive) OpenDraftList(); }, false).Forget();
            break;
        // Both kinds of save take the same path, and the editor stays open afterwards.
        case UiEvent::SaveDraft:
        case UiEvent::SaveDraftInMultiEdit:
            SaveDraftAndShowSaved().Forget();
            break;
        default:
            break;
        }
    }));
}

// Waits a moment behind a loading cover before opening the menu.
void CoordScene::OpenNewPostMenuLater() {
    // Shared by the coroutine and the scene's disposables. The coroutine lifts the cover once the
    // menu is open; if the wait is cut short, the disposable registered below does it. Without a
    // layer handler it is an empty scope.
    auto loading = std::make_shared<Engine::Disposable>(Layer() ? Layer()->LoadingScope() : Engine::Disposable());
    Disposable().Add(Engine::Disposable::Create([loading] { loading->Dispose(); }));
    const auto alive = this->alive;
    const Engine::CancellationToken token = CancellationToken();
    // Captures nothing on purpose: a lambda coroutine reads its captures from the closure object,
    // which is gone once this function returns. Parameters are copied into the coroutine's frame
    // and last through the waits.
    auto waiting = [](CoordScene* self, std::shared_ptr<bool> alive, std::shared_ptr<Engine::Disposable> loading,
                      Engine::CancellationToken token) -> Engine::Task<void> {
        Engine::Task<void> delay = Engine::Tasks::Delay(0.4, token);
        co_await delay;
        // The alive flag is tested before self is used, because the scene may have been destroyed
        // during the delay.
        if (!*alive || token.IsCancellationRequested()) co_return;
        Engine::Task<void> opening = self->CoordPresenter().OpenNewPostMenu(0);
        co_await opening;
        loading->Dispose();
    };
    waiting(this, alive, loading, token).Forget();
}

// Trial data comes first: its own dialog opens even if tutorial data is present too. During the
// second avatar's tutorial the scene is not left and only a toast appears. Otherwise CheckModified
// decides.
void CoordScene::LeaveCoord() {
    if (initShopData) {
        ShowInitTrialBackDialog().Forget();
    } else if (!secondAvatarTutorialModel) {
        CheckModified();
    } else if (LayerHandler* layer = Layer()) {
        CoordSceneDialogs::ShowSecondAvatarTutorialToast(*layer).Forget();
    }
}

// Only a multi post without drafts leaves at once. A multi post with one draft, or any other post
// type even when untouched, gets the question first.
void CoordScene::CheckModified() {
    if (!model) return;
    Coord::Model& coord = model->Coord();
    if (coord.DefaultMenuType() != UI::NewPostType::Multi || !coord.MultiCoordModel().DraftModels().empty()) {
        const auto alive = this->alive;
        OpenEditEndConfirmationDialog(
            [this, alive] {
                if (!*alive) return;
                Refresh();
                ReturnToHome();
            },
            true)
            .Forget();
        return;
    }
    // Nothing was made yet.
    coord.DeleteTempDraftAll();
    Refresh();
    ReturnToHome();
}

// The action is taken by value because it has to last through the opening and until a button is
// pressed.
Engine::Task<void> CoordScene::OpenEditEndConfirmationDialog(std::function<void()> returnAction, bool isReturningToHome) {
    LayerHandler* layer = Layer();
    // editEndOpening blocks a second dialog during the wait below, and editEndDialog blocks it
    // while one is shown.
    if (!layer || editEndOpening || editEndDialog) co_return;
    const auto alive = this->alive;
    editEndOpening = true;
    Engine::Task<UI::DialogLayer*> opening = CoordSceneDialogs::OpenEditEnd(*layer, isReturningToHome);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive) co_return;
    // Cleared before the null check, so that a dialog that did not open can be asked for again.
    editEndOpening = false;
    if (!dialog) co_return;
    editEndDialog = dialog;
    // The clean-up holds a reference object and not the bare pointer, so a dialog that has already
    // gone is skipped.
    Engine::ObjectRef<UI::DialogLayer> ref(dialog);
    Disposable().Add(Engine::Disposable::Create([ref] {
        if (UI::DialogLayer* open = ref.Get()) open->Dispose();
    }));
    auto action = std::make_shared<std::function<void()>>(std::move(returnAction));
    Disposable().Add(dialog->ButtonObs().Subscribe([this, alive, action](std::int32_t index) {
        if (!*alive) return;
        // Dropped before the button is handled, so that the action may open this dialog again.
        editEndDialog.Reset();
        OnEditEndButton(index, *action);
    }));
}

// Discarding deletes the working drafts and then runs the action. Saving does so only after the
// save has succeeded. Any other index runs nothing, and the user stays in the editor.
void CoordScene::OnEditEndButton(std::int32_t index, const std::function<void()>& returnAction) {
    if (index == CoordSceneDialogs::EditEndDiscard) {
        if (model) model->Coord().DeleteTempDraftAll();
        if (returnAction) returnAction();
    } else if (index == CoordSceneDialogs::EditEndSaveDraft) {
        // Without captures, for the same reason as in OpenNewPostMenuLater: the closure does not
        // last through the wait.
        auto saving = [](CoordScene* self, std::shared_ptr<bool> alive, std::function<void()> action) -> Engine::Task<void> {
            Engine::Task<SaveDraftResult> save = self->SaveDraft();
            const SaveDraftResult result = co_await save;
            // A failed save ends here, with the working drafts kept and the action not run, so
            // nothing is lost.
            if (!*alive || !std::get<0>(result)) co_return;
            // Tested again after the wait, since ReleaseAll may have dropped the model meanwhile.
            if (self->model) self->model->Coord().DeleteTempDraftAll();
            if (action) action();
        };
        saving(this, alive, returnAction).Forget();
    }
}

Engine::Task<void> CoordScene::ShowInitTrialBackDialog() {
    LayerHandler* layer = Layer();
    if (!layer) co_return;
    const auto alive = this->alive;
    Engine::Task<UI::DialogLayer*> opening = CoordSceneDialogs::OpenInitTrialBack(*layer);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || !dialog) co_return;
    Engine::ObjectRef<UI::DialogLayer> ref(dialog);
    Disposable().Add(Engine::Disposable::Create([ref] {
        if (UI::DialogLayer* open = ref.Get()) open->Dispose();
    }));
    Disposable().Add(dialog->ButtonObs().Subscribe([this, alive](std::int32_t index) {
        // Any button but OK leaves the trial as it is.
        if (!*alive || index != CoordSceneDialogs::InitTrialBackOk) return;
        // The trial's working drafts stay: choosing the theme again starts from them.
        Refresh();
        ReturnToHome();
    }));
}

// Ends the editor and empties the picture before the scene is left.
void CoordScene::Refresh() {
    // Disposed but kept in the cache: this can run inside the editor's own leaveCoord callback,
    // where destroying it would pull the object from under its caller. ReleaseAll destroys it
    // later.
    if (coordPresenterCache && coordPresenterCache->value) coordPresenterCache->value->Dispose();
    if (model) model->Coord().UpdateNewGetItem();
    DestroyChildren(avatarRoot.Get());
    DestroyChildren(roomRoot.Get());
}

// Tells home which post and rental shop to return to, with empty strings for what is not known. It
// reads the shop id from the model, so it has to run before ReleaseAll.
void CoordScene::ReturnToHome() {
    Home::ReturnFromCoordParam record{returnPostId.value_or(std::string()),
                                      model ? model->Coord().RentalShopId() : std::string()};
    LoadHome({{Home::HomeSceneParam::ReturnFromCoordParamKey, std::move(record)}});
}

// Goes home without the return record and without asking about unsaved work.
void CoordScene::OnBack() { LoadHome({}); }

// Without a scene handler nothing happens and the scene stays.
void CoordScene::LoadHome(Brivel::SceneManagement::SceneArgs args) {
    if (ISceneHandler* scene = Scene()) scene->LoadScene(SceneType::Home, std::move(args));
}

// Runs on unloading and again on destruction; the second pass finds empty pointers and does
// nothing. The empty avatar model is not dropped here and lives as long as the scene.
void CoordScene::ReleaseAll() {
    // Built after what they use: released the other way round.
    coordPresenterCache.reset();
    coordHashtagSearchPresenterCache.reset();
    // The reactions refer to the list presenter and are subscribed to it, so they go first.
    usingListReactionsCache.reset();
    coordUsingListPresenterCache.reset();
    tutorialCache.reset();
    stampCache.reset();
    avatarSelectPresenterCache.reset();
    draftCache.reset();
    avatarInfoServiceCache.reset();
    // From here on the presenters are gone, so the models they pointed to can follow.
    coordUsingListModel.reset();
    stampModel.reset();
    postModel.reset();
    model.reset();
    thumbTextureFactoryCache.reset();
    editEndDialog.Reset();
    editEndOpening = false;
}

// The presenters and models stay in place until the base class has finished unloading.
Engine::Task<void> CoordScene::Unload() {
    Engine::Task<void> base = AbstractScene::Unload();
    co_await base;
    ReleaseAll();
}

// The flag falls first, so that callbacks raised during the teardown, and coroutines resuming
// after it, leave the scene alone.
void CoordScene::OnDestroy() {
    *alive = false;
    AbstractScene::OnDestroy();
    ReleaseAll();
}

}  // namespace Tamsine::Coord
