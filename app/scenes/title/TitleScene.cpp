/*
 * Runs the title scene from loading to sign-in. Load prepares texts, storage and the model, then
 * either signs a known account in by itself and goes to the home scene, or opens the title layer
 * and header, whose taps lead to Login and the settings. The account presenter's success hook runs
 * OnSuccessSignIn, which loads the data for play and fills in missing avatar thumbnails. The scene
 * can be destroyed during an await, so the coroutines test an ObjectRef before touching it again,
 * and clean-up is collected in its Disposable list.
 */
#include "app/scenes/title/TitleScene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/ThumbnailCreator.h"
#include "app/define/ClientBuildKey.h"
#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/define/UserEvent.h"
#include "app/localize/LocalizeService.h"
#include "app/master/MasterHandler.h"
#include "app/network/AwsFileUploader.h"
#include "app/scenes/ISceneHandler.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tamsine::Title {

namespace {

// A function-local static, created on first use. An entry left empty makes the presenter getters
// fall back to MakeAccountPresenter or MakeSettingPresenter.
TitleScene::PresenterFactory& FactoryOfTitle() {
    static TitleScene::PresenterFactory factory;
    return factory;
}

// Empty until set, and then RenderHeadThumbnail does the work.
TitleScene::ThumbnailRenderer& RendererOfTitle() {
    static TitleScene::ThumbnailRenderer renderer;
    return renderer;
}

// Disposes what it holds when the coroutine frame leaves the scope, also by an exception.
struct ScopeOfTitle {
    Engine::Disposable held;
    ~ScopeOfTitle() { held.Dispose(); }
};

// Looks at the keys only, so an entry counts whatever its value is.
bool HasArgumentOfTitle(const Brivel::SceneManagement::SceneArgs& args, std::string_view key) {
    return std::any_of(args.begin(), args.end(), [key](const auto& entry) { return entry.first == key; });
}

}  // namespace

void TitleScene::Register() {
    UI::TitleLayer::RegisterTemplate();
    UI::TitleHeaderView::RegisterTemplate();
    // The lambda runs at a load of the scene and makes a new object with its own TitleScene.
    Engine::SceneManager::RegisterScene(SceneFileName, [] {
        Engine::GameObject::Create("TitleScene")->AddComponent<TitleScene>();
    });
}

// Applies when a presenter is next built; one already cached stays in use.
void TitleScene::SetPresenterFactory(PresenterFactory factory) { FactoryOfTitle() = std::move(factory); }

void TitleScene::SetThumbnailRenderer(ThumbnailRenderer renderer) { RendererOfTitle() = std::move(renderer); }

// False means that the scene went away during an await. A failed automatic sign-in still gives
// true, because the title screen is then shown.
Engine::Task<bool> TitleScene::Load(const Brivel::SceneManagement::SceneArgs& args) {
    Engine::ObjectRef<TitleScene> self(this);
    // Read before the first await, since `args` is a reference and may not outlive a suspension.
    const bool maintenanceCheck = HasArgumentOfTitle(args, "maintenance_check");
    if (LayerHandler* layer = Layer()) layer->ClearToast();
    {
        Engine::Task<bool> base = AbstractScene::Load({});
        co_await base;
    }
    if (!self) co_return false;
    if (LocalizeService* localize = Localize()) {
        Engine::Task<bool> texts = localize->LoadLocalAsync(CancellationToken());
        co_await texts;
        if (!self) co_return false;
    }
    if (AssetHandler* asset = Asset()) {
        Engine::Task<void> clearing = asset->ClearUnusedStorageCache(CancellationToken());
        co_await clearing;
        if (!self) co_return false;
    }
    model = std::make_shared<Model>(*Network(), *LocalData());
    // The disposal entry holds the model weakly, so the list does not prolong its life.
    std::weak_ptr<Model> weakModel = model;
    Disposable().Add(Engine::Disposable::Create([weakModel] {
        if (auto held = weakModel.lock()) held->Dispose();
    }));

    // Set below after a successful automatic sign-in, so that coming back to the title shows its
    // screen and does not sign in again at once.
    const bool autoSignedIn = TemporaryData()->Get<bool>(TemporaryKey::AutoSignedIn, false);
    if (!maintenanceCheck && !autoSignedIn && UserModel()->HasAccount()) {
        // Held until this branch ends, by return or by exception.
        ScopeOfTitle loading{Layer()->LoadingScope()};
        // The session has to exist before SignInAsync, because the account model asks for the
        // client when it makes a call.
        model->CreateNetworkSession();
        bool signedIn = false;
        if (IAccountPresenter* presenter = AccountPresenter()) {
            Engine::Task<bool> signing = presenter->SignInAsync();
            signedIn = co_await signing;
        } else {
            Engine::Debug::LogError("The title has no account screens to sign in with.");
        }
        if (!self) co_return false;
        if (signedIn) {
            // Both notes are stored before LoadScene, so the home scene finds them in place.
            TemporaryData()->Add(TemporaryKey::AutoSignedIn, true);
            TemporaryData()->Add(TemporaryKey::TitleToHome, true);
            // The splash stays: the home scene removes it.
            Scene()->LoadScene(SceneType::Home);
        } else {
            // Neither task is awaited here, so the splash is told to go without waiting for the
            // layer and the header.
            AddTitleLayer().Forget();
            AddTitleHeader().Forget();
            RemoveSplash();
        }
        co_return true;
    }

    Engine::Task<void> titleLayer = AddTitleLayer();
    Engine::Task<void> titleHeader = AddTitleHeader();
    // On this path the splash is removed only after both tasks have finished.
    co_await titleLayer;
    co_await titleHeader;
    if (!self) co_return false;
    UserEventTracker::TrackEvent(UserEvent::NewTitle, "");
    RemoveSplash();
    co_return true;
}

void TitleScene::Open() {
    SetBackKeyIgnore(false);
    AbstractScene::Open();
}

void TitleScene::RemoveSplash() {
    if (LayerHandler* layer = Layer()) layer->RemoveAsync(LayerType::System, {SubLayerType::Splash}).Forget();
}

// Nobody waits for the outcome of a tap. The coroutine gets the scene as a checked reference
// because it can outlast the scene.
void TitleScene::Login() { LoginAsync(Engine::ObjectRef<TitleScene>(this)).Forget(); }

Engine::Task<void> TitleScene::LoginAsync(Engine::ObjectRef<TitleScene> self) {
    // Without a scene, or a model, which Load creates, the tap does nothing.
    if (!self || !self->model) co_return;
    std::shared_ptr<Model> model = self->model;
    LayerHandler* layer = self->Layer();
    model->CreateNetworkSession();
    // Comes before the sign-in: with too little space only the dialog appears, and the next tap
    // checks again.
    if (model->CapacityShortage()) {
        Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::Front);
        UI::DialogLayer* dialog = co_await adding;
        if (dialog) dialog->AddTitle("エラー").AddBody("端末の容量が不足しています").AddPositiveButton("OK");
        co_return;
    }
    if (!self) co_return;
    if (self->UserModel()->HasAccount()) {
        ScopeOfTitle loading{layer->LoadingScope()};
        IAccountPresenter* presenter = self->AccountPresenter();
        if (!presenter) co_return;
        Engine::Task<bool> signing = presenter->SignInAsync();
        const bool signedIn = co_await signing;
        // A failed sign-in leaves the title as it is, ready for another tap. Unlike Load, this
        // path does not set AutoSignedIn.
        if (signedIn && self) self->Scene()->LoadScene(SceneType::Home);
        co_return;
    }
    IAccountPresenter* presenter = self->AccountPresenter();
    if (!presenter) co_return;
    // Lets the account menu show or hide the header; the header is looked up at each call, since
    // it may be gone by then.
    auto changeUi = [self](bool flag) {
        if (TitleScene* scene = self.Get())
            if (UI::TitleHeaderView* header = scene->titleHeaderView.Get()) header->Show(flag);
    };
    auto onClose = [self] {
        if (TitleScene* scene = self.Get())
            if (UI::TitleHeaderView* header = scene->titleHeaderView.Get()) header->Show(false);
    };
    Engine::Task<void> opening = presenter->OpenAccountMenu(changeUi, onClose);
    co_await opening;
    if (!self) co_return;
    // Reached once the opening task has finished, so the header is moved in front of what was
    // added up to then.
    if (UI::TitleHeaderView* header = self->titleHeaderView.Get()) {
        header->Show(true);
        header->MoveFront();
    }
}

// The steps run one after another, with the scene tested after each load. A missing asset, master
// or text service only skips its own step.
Engine::Task<void> TitleScene::OnSuccessSignIn() {
    Engine::ObjectRef<TitleScene> self(this);
    if (AssetHandler* asset = Asset()) {
        Engine::Task<bool> manifest = asset->LoadManifestAsync();
        co_await manifest;
        if (!self) co_return;
    }
    if (MasterHandler* master = Provider()->Master()) {
        Engine::Task<bool> masters = master->LoadAsync({});
        co_await masters;
        if (!self) co_return;
    }
    {
        Engine::Task<void> inventory = UserModel()->InventoryEntity.LoadAsync();
        co_await inventory;
        if (!self) co_return;
    }
    if (LocalizeService* localize = Localize()) {
        Engine::Task<bool> texts = localize->LoadExternalAsync();
        co_await texts;
        if (!self) co_return;
    }
    // The result is not read, so a failed thumbnail does not fail the sign-in; avatars still
    // without an address are taken up the next time this runs.
    Engine::Task<bool> thumbnails = UpdateAvatarThumbnails();
    co_await thumbnails;
}

// Handles one avatar at a time and returns false at the first failure; the addresses registered
// before it stay set.
Engine::Task<bool> TitleScene::UpdateAvatarThumbnails() {
    Engine::ObjectRef<TitleScene> self(this);
    // A copy: the list may change while the uploads run.
    const std::vector<std::shared_ptr<ClientUser::AvatarData>> avatars = UserModel()->ProfileEntity.OwnAvatars();
    // A share of its own keeps the model alive through the awaits, even if the scene drops it.
    std::shared_ptr<Model> held = model;
    for (const auto& avatar : avatars) {
        // Skips avatars that already have an address.
        if (!avatar || !avatar->ThumbUrl().Value().empty()) continue;
        const auto& equipped = avatar->FashionInfo().EquippedItems();
        // Equal iterators mean that nothing is equipped, and such an avatar gets no thumbnail.
        if (equipped.begin() == equipped.end()) continue;
        Engine::Task<std::optional<std::string>> rendering = UpdateAvatarThumbnail(avatar);
        const std::optional<std::string> url = co_await rendering;
        if (!self || !url || url->empty()) co_return false;
        if (!held) co_return false;
        Engine::Task<bool> registering = held->UpdateAvatarThumbnail(avatar->AvatarId(), *url);
        const bool registered = co_await registering;
        if (!self || !registered) co_return false;
        // Set only after the server has accepted the address. After a failure it stays empty, so
        // the avatar is tried again later.
        avatar->SetThumbUrl(*url);
    }
    co_return true;
}

// Taking the shared pointer by value keeps the avatar alive while the renderer works on a
// reference to it. Nullopt means that a step gave nothing or the scene is gone.
Engine::Task<std::optional<std::string>> TitleScene::UpdateAvatarThumbnail(std::shared_ptr<ClientUser::AvatarData> avatarData) {
    Engine::ObjectRef<TitleScene> self(this);
    if (!avatarData) co_return std::nullopt;
    // A copy, so that SetThumbnailRenderer during the await cannot replace the function that is
    // running.
    const ThumbnailRenderer renderer = RendererOfTitle() ? RendererOfTitle() : &RenderHeadThumbnail;
    const Engine::CancellationToken token = CancellationToken();
    Engine::Task<std::optional<std::string>> rendering = renderer(*avatarData, token);
    std::optional<std::string> jpeg = co_await rendering;
    if (!self || !jpeg) co_return std::nullopt;
    Tamsine::AwsFileUploader* uploader = Provider()->AwsFileUploader();
    if (!uploader) co_return std::nullopt;
    Engine::Task<std::optional<std::string>> uploading =
        uploader->UploadJpegAsync(std::move(*jpeg), pb::AVATAR_THUMB, true, token);
    co_return co_await uploading;
}

// The caller has to keep `avatar` alive until the task ends, as UpdateAvatarThumbnail does.
Engine::Task<std::optional<std::string>> TitleScene::RenderHeadThumbnail(const ClientUser::AvatarData& avatar,
                                                                         Engine::CancellationToken token) {
    auto creator = std::make_shared<ThumbnailCreator>(true);
    // Disposed on every way out, an exception's included.
    ScopeOfTitle disposing{Engine::Disposable::Create([creator] { creator->Dispose(); })};
    Engine::Task<std::optional<std::vector<std::uint8_t>>> creating = creator->CreateSingleThumbnailAsync(
        ThumbnailCreator::CreateParameter::CreateFromAvatarData(avatar), ThumbnailCreator::ThumbnailType::Head,
        ThumbnailCreator::ImageType::Jpg, Engine::Color{1, 1, 1, 1}, token);
    std::optional<std::vector<std::uint8_t>> bytes = co_await creating;
    if (!bytes) co_return std::nullopt;
    // The string serves as a byte container; the iterator pair also copies zero bytes.
    co_return std::string(bytes->begin(), bytes->end());
}

// Builds the presenter on first use and again when the scene id has changed, so calls within one
// load share one. The cache owns the result, so do not keep the pointer across an id change. If
// the factory gives null, the next call tries again.
TitleScene::IAccountPresenter* TitleScene::AccountPresenter() {
    if (!accountPresenterCache || accountPresenterId != SceneId()) {
        // Releases the old presenter before the new one is built.
        accountPresenterCache.reset();
        accountPresenterCache = FactoryOfTitle().account ? FactoryOfTitle().account(*this) : MakeAccountPresenter(*this);
        accountPresenterId = SceneId();
        if (accountPresenterCache) {
            // A weak pointer, so that the disposal list does not keep a replaced presenter alive.
            std::weak_ptr<IAccountPresenter> built = accountPresenterCache;
            Disposable().Add(Engine::Disposable::Create([built] {
                if (auto presenter = built.lock()) presenter->Dispose();
            }));
        }
    }
    return accountPresenterCache.get();
}

// Works like AccountPresenter, with a cache and an id of its own, so either presenter can be built
// without the other.
TitleScene::ISettingPresenter* TitleScene::SettingPresenter() {
    if (!settingPresenterCache || settingPresenterId != SceneId()) {
        settingPresenterCache.reset();
        settingPresenterCache = FactoryOfTitle().setting ? FactoryOfTitle().setting(*this) : MakeSettingPresenter(*this);
        settingPresenterId = SceneId();
        if (settingPresenterCache) {
            std::weak_ptr<ISettingPresenter> built = settingPresenterCache;
            Disposable().Add(Engine::Disposable::Create([built] {
                if (auto presenter = built.lock()) presenter->Dispose();
            }));
        }
    }
    return settingPresenterCache.get();
}

Engine::Task<void> TitleScene::AddTitleLayer() {
    Engine::ObjectRef<TitleScene> self(this);
    Engine::Task<UI::TitleLayer*> adding = Layer()->AddFirstAsync<UI::TitleLayer>(LayerType::Back, SubLayerType::Title);
    UI::TitleLayer* layer = co_await adding;
    if (!layer) co_return;
    // The scene went while the layer was loading and can no longer dispose it, so that happens
    // here.
    if (!self) {
        layer->Dispose();
        co_return;
    }
    // The layer may be destroyed before the list is disposed; the reference is then empty and the
    // entry does nothing.
    Engine::ObjectRef<UI::TitleLayer> ref(layer);
    Disposable().Add(Engine::Disposable::Create([ref] {
        if (UI::TitleLayer* open = ref.Get()) open->Dispose();
    }));
    // The subscription ends with the layer or with the scene's disposal list, whichever comes
    // first.
    Disposable().Add(Engine::TakeUntilDestroy(layer->LoginObservable(), *layer).Subscribe([self](Engine::Rx::Unit) {
        if (TitleScene* scene = self.Get()) scene->Login();
    }));
}

Engine::Task<void> TitleScene::AddTitleHeader() {
    Engine::ObjectRef<TitleScene> self(this);
    Engine::Task<UI::TitleHeaderView*> adding =
        Layer()->AddFirstAsync<UI::TitleHeaderView>(LayerType::Back, SubLayerType::TitleHeader);
    UI::TitleHeaderView* header = co_await adding;
    if (!header) co_return;
    if (!self) {
        header->Dispose();
        co_return;
    }
    Engine::ObjectRef<UI::TitleHeaderView> ref(header);
    Disposable().Add(Engine::Disposable::Create([ref] {
        if (UI::TitleHeaderView* open = ref.Get()) open->Dispose();
    }));
    // The menu callbacks in LoginAsync reach the header through this field and do nothing while it
    // is empty.
    titleHeaderView = header;
    const bool hasAccount = UserModel()->HasAccount();
    // Account() is read only when there is one; otherwise the empty string hides the id line.
    header->SetIdText(hasAccount ? UserModel()->Account()->UserId() : std::string());
    // The presenter is looked up at each tap, so a changed scene id leads to a new one.
    Disposable().Add(Engine::TakeUntilDestroy(header->SettingObservable(), *header).Subscribe([self](Engine::Rx::Unit) {
        if (TitleScene* scene = self.Get())
            if (ISettingPresenter* presenter = scene->SettingPresenter()) presenter->OpenSettingView(true).Forget();
    }));
    // Without an account the header starts hidden, and LoginAsync shows it after the account menu.
    header->Show(hasAccount);
}

void TitleScene::OnBack() {
    const BuildInformation build = Build();
    // A Develop build does not ask about quitting: back opens the login scene if the switch is on
    // and otherwise does nothing.
    if (build.Key == ClientBuildKey::Develop) {
        // This engine has no editor, so only the build's own switch opens the developer login.
        if (build.EnableLoginScene) Scene()->LoadScene(SceneType::Login);
        return;
    }
    ShowQuitDialogAsync(Layer()).Forget();
}

// Gets the layer handler as an argument and uses no scene member after the await, so it needs no
// test of the scene.
Engine::Task<void> TitleScene::ShowQuitDialogAsync(LayerHandler* layer) {
    Engine::Task<UI::DialogLayer*> adding = layer->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    if (!dialog) co_return;
    dialog->AddBody("アプリケーションを終了します").SetupTwoButton("OK", "キャンセル");
    // Ends with the dialog.
    dialog->ButtonObs().Subscribe([](std::int32_t index) {
        // Index 0 is "OK", the first button; any other index leaves the app running.
        if (index == 0) Engine::Application::Quit(0);
    });
}

void TitleScene::OnDestroy() {
    // Cancels a pending thumbnail registration before the base tears down. The disposal list may
    // dispose the model as well, which Model::Dispose allows.
    if (model) model->Dispose();
    AbstractScene::OnDestroy();
}

}  // namespace Tamsine::Title
