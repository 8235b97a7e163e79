/*
 * Builds the app's services, connects them and takes them down again. Construct() creates them in
 * dependency order and puts most of them, with the subscriptions between them, on one list of
 * named registrations. While the app runs, events from the session, the user model, assets and
 * scenes arrive at the reaction methods near the end, which update other services, open dialogs or
 * return to the title. Dispose() runs the list from front to back; ReleaseServices() then frees
 * the objects, users before what they use. Work that waits is done in static coroutines that share
 * the alive flag and test it before they touch the operator again.
 */
#include "app/application/ApplicationOperator.h"

#include <utility>

#include "app/asset/cache/LocalCacheLoader.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/asset/facade/LocalAssetService.h"
#include "app/asset/facade/SoundWaiter.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/SoundEffectPlayer.h"
#include "app/avatar/AvatarCreator.h"
#include "app/avatar/AvatarDef.h"
#include "app/config/LocalizeConfiguration.h"
#include "app/config/ServerConfiguration.h"
#include "app/config/UIConfiguration.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/hashtag/HashTagService.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/localize/LocalizeService.h"
#include "app/login/LoginEvents.h"
#include "app/master/MasterHandler.h"
#include "app/network/AwsFileUploader.h"
#include "app/notification/PushService.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/LocalPushCacheAccessor.h"
#include "app/scenes/SceneHandler.h"
#include "app/system/ApplicationErrorProcessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/TextProvider.h"
#include "app/user/UserModel.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/animation/AnimationEventReceiver.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/MessageBroker.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/core/R7Debug.h"
#include "framework/core/SecureKey.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RpcResult.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine {
namespace {

// A return after at most this long counts as immediate.
constexpr double ImmediateFocusSeconds = 7.0;

// The fallback is a function static, so the returned reference stays valid after the call, unlike
// one to a temporary.
const UIConfiguration& UiOrDefault(const ApplicationConfiguration& configuration) {
    static const UIConfiguration defaults;
    return configuration.UI() ? *configuration.UI() : defaults;
}

// Turns a null server configuration into an empty one, so callers can read the list without a null
// check. The list may still be empty, which Construct() tests before it asks for the default
// server.
std::shared_ptr<const ServerConfiguration> ServersOrEmpty(const ApplicationConfiguration& configuration) {
    return configuration.Server() ? configuration.Server() : std::make_shared<const ServerConfiguration>();
}

}  // namespace

// The registration keeps a raw pointer and owns nothing. The service must therefore exist until
// Dispose() has run the list, which is why ReleaseServices() comes after it.
template <class T>
void ApplicationOperator::RegisterService(std::string name, T* service, bool tied) {
    Register(std::move(name), Engine::Disposable::Create([service] { service->Dispose(); }), tied);
}

ApplicationOperator::ApplicationOperator(Engine::GameObject* managerObject, Engine::Transform* canvasRoot,
                                         const ApplicationConfiguration& configuration, Options options)
    : managerObject(managerObject) {
    // A constructor that throws never gets its destructor called, so the clean-up has to happen
    // here before the exception goes on to the manager.
    try {
        Construct(canvasRoot, configuration, std::move(options));
    } catch (...) {
        // What was built and wired goes again, so no subscription outlives the half-built operator.
        Dispose();
        ReleaseServices();
        throw;
    }
}

// The numbered steps follow the dependencies: services take references or raw pointers to ones
// built before them, so a step moved up may dereference a null pointer. The order also decides
// disposal, because each Register() call appends to the list that Dispose() walks from the front.
void ApplicationOperator::Construct(Engine::Transform* canvasRoot, const ApplicationConfiguration& configuration,
                                    Options options) {
    // Screens colour themselves from the active palette: the shipped one unless one was chosen.
    if (!Engine::ColorPaletteStore::ActivePalette() && !Engine::ColorPaletteStore::SetActivePalette("Default"))
        Engine::Debug::LogWarning("The colour palette \"Default\" could not be loaded.");
    // 1. The registrations, the cancellation source and the quit stream are members.
    // 2.
    pushAnalyticsCore = std::make_shared<PushAnalyticsCore>(configuration.ProviderWebClientID(),
                                                            configuration.PushAvailable(),
                                                            configuration.AppleLoginAvailable());
    RegisterService("PushAnalyticsCore", pushAnalyticsCore.get());
    // 3.
    UserEventTracker::Initialize(configuration.BuildKey(), pushAnalyticsCore);
    const auto servers = ServersOrEmpty(configuration);
    const ServerConfiguration::Server defaultServer =
        servers->List().empty() ? ServerConfiguration::Server() : servers->Default();
    // 4. The password never leaves the secure strings and the store.
    {
        std::string password = Brivel::SecureKey::Load().Password();
        localData = std::make_unique<UserPrefs>(password);
        Brivel::SecureString assetPass;
        Brivel::SecureStringExtension::Set(assetPass, password);
        // Same length as before, so the characters are overwritten in the existing buffer. The
        // store and the secure string have taken what they need by now; nothing below can read the
        // password from this variable.
        password.assign(password.size(), '\0');
        // 14 below takes it.
        RegisterService("UserPrefs", localData.get());
        // 5.
        Vibration::SetIsPlay(localData->GetBool(LocalSaveKey::Vibration, true));
        // 6.
        temporaryData = std::make_unique<Tamsine::TemporaryData>();
        RegisterService("TemporaryData", temporaryData.get());
        // 7.
        localDbAccessor = std::make_unique<SaveData::LocalDbAccessor>(localData->UserKey());
        RegisterService("LocalDbAccessor", localDbAccessor.get());
        // 8.
        auto& broker = Engine::Rx::MessageBroker::Default();
        // The accessor starts on the user key stored at launch. This event moves it to another
        // user's key without building a new accessor, so the pointers other services take from it
        // later stay in use.
        Register("ChangeUserEvent.ChangeUserKey",
                 broker.Receive<Login::Model::ChangeUserEvent>().Subscribe(
                     [this](const Login::Model::ChangeUserEvent& e) { localDbAccessor->ChangeUserKey(e.UserKey); }));
        Register("DeleteUserEvent.DeleteDB", broker.Receive<Login::Model::DeleteUserEvent>().Subscribe(
                                                 [this](const Login::Model::DeleteUserEvent&) { localDbAccessor->DeleteDB(); }));
        // 9.
        build = BuildInformation(configuration.BuildNo(), configuration.BuildKey(), configuration.BuildBranch(),
                                 configuration.EnableLoginScene());
        // 10.
        layer = std::make_unique<LayerHandler>(canvasRoot, UiOrDefault(configuration), build.IsDevelop());
        RegisterService("LayerHandler", layer.get());
        // 11.
        auto framework = std::make_shared<SceneHandler::FrameworkHandler>(Brivel::R7Debug::Logger());
        // The switcher receives the operator while it is still being built: accessors such as
        // VersionCheck() return null until their step is reached. It is not on the disposal list
        // and ends when ReleaseServices() resets it.
        sceneEntity = std::make_unique<SceneHandler>(*this, std::move(framework), *layer);
        // 12.
        networkEntity = std::make_unique<NetworkHandler>(ServersOrEmpty(configuration), *layer, options.network);
        RegisterService("NetworkHandler", networkEntity.get());
        // 13.
        awsFileUploader = std::make_unique<Tamsine::AwsFileUploader>(*networkEntity,
                                                                     [this] { return layer->LoadingScope(); });
        // 14.
        asset = std::make_unique<AssetHandler>(networkEntity->HttpClient(), defaultServer.AssetServer(), std::move(assetPass), "");
        // The secure string was moved into the handler above, so it must not be used again after
        // this point.
        RegisterService("AssetHandler", asset.get());
    }
    // 15.
    audio = std::make_shared<Audio::AudioPlayer>(
        managerObject.Get(),
        configuration.AudioMixer().empty() ? nullptr : Engine::AudioMixer::Load(configuration.AudioMixer()),
        asset->Audio(), 1.0f, 1.0f, 1.0f);
    // Tied to the manager's object: the player works on that object, so it is disposed as soon as
    // the object is destroyed, even if the operator still exists.
    RegisterService("AudioPlayer", audio.get(), true);
    // 16. Every service that calls the server asks the session for its current client at each call.
    auto getCore = [network = networkEntity.get()] { return network->GetClientEntity(); };
    // The same lookup as getCore, but returning the interface type that the master's getter is
    // declared with. Both ask at call time, so a client replaced by the session is picked up
    // without rebuilding any service.
    MasterHandler::ClientGetter getClient = [network = networkEntity.get()]() -> std::shared_ptr<Brivel::Net::IGrpcClient> {
        return network->GetClientEntity();
    };
    // The options can supply another master. It is given the same arguments as the built-in one,
    // and the steps below use whichever was made without knowing the difference.
    if (options.makeMaster)
        master = options.makeMaster(getClient, &asset->LocalCache(), localData.get(), configuration.WebUrl());
    else
        master = std::make_unique<MasterHandler>(getClient, &asset->LocalCache(), localData.get(), configuration.WebUrl());
    // 17.
    hashTag = std::make_unique<HashTag::HashTagService>(getCore, master->TagCampaign(),
                                                         localDbAccessor->HideCampaignIdAccessor());
    RegisterService("HashTagService", hashTag.get());
    // 18.
    localize = std::make_unique<LocalizeService>(configuration.Localize(), defaultServer.LocalizeCsvServer(),
                                                 asset->Localize(), asset->TextFile(), asset->Font(),
                                                 [a = asset.get()] { return a->IsValid(); });
    RegisterService("LocalizeService", localize.get(), true);
    // 19.
    push = std::make_unique<PushService>(pushAnalyticsCore, localDbAccessor->LocalPushCacheAccessor());
    // 20.
    auto& broker = Engine::Rx::MessageBroker::Default();
    // A second subscriber to the event from step 8: there the database changes its key, here the
    // local notifications of the previous user are cleared. It has to wait until the push service
    // exists.
    Register("ChangeUserEvent.ClearAll", broker.Receive<Login::Model::ChangeUserEvent>().Subscribe(
                                             [this](const Login::Model::ChangeUserEvent&) { push->Local().ClearAll(); }));
    Register("DeleteUserEvent.ClearAll", broker.Receive<Login::Model::DeleteUserEvent>().Subscribe(
                                             [this](const Login::Model::DeleteUserEvent&) { push->Local().ClearAll(); }));
    // 21.
    userModel = std::make_unique<User::UserModel>(
        *localData, localize->GetAvailableLocales(), getCore, *layer, pushAnalyticsCore, master->Item(), *temporaryData,
        localDbAccessor->ActivityTimestampAccessor(), push->Local(), localDbAccessor->NotificationDataAccessor(),
        localDbAccessor->NewGetItemIdCache());
    RegisterService("UserModel", userModel.get());
    // 22.
    itemDetail = std::make_unique<ItemDetail::ItemDetailService>(getCore, *layer, master->Item(), master->Theme(),
                                                                 userModel->WishEntity, userModel->InventoryEntity,
                                                                 localDbAccessor->TutorialDataAccessor());
    // Comes after the user model because it takes that model's wish and inventory entities;
    // ReleaseServices() frees the two the other way round.
    RegisterService("ItemDetailService", itemDetail.get());
    // 23.
    localAsset = std::make_unique<LocalAssetService>(*layer, *asset, std::vector<std::string>{},
                                                     std::vector<std::string>{});
    // 24.
    versionCheck = std::make_unique<VersionCheckService>(*sceneEntity, *layer, master->WebUrl());
    RegisterService("VersionCheckService", versionCheck.get());
    // 25.
    errorProcessor = std::make_unique<ApplicationErrorProcessor>(*networkEntity, *sceneEntity, *layer, master->WebUrl());
    // Has to exist before the wiring below, since the error reactions use it without a null check.
    RegisterService("ApplicationErrorProcessor", errorProcessor.get());
    // 26.
    WireSubscriptions();
    // 27.
    InstallStaticHooks(UiOrDefault(configuration));
    // 28.
    ShowSplashScreen();
    // 29.
    Register("CanvasExtension.SetStaticValues", Engine::Rx::TimerFrame(1).Subscribe([this](std::int64_t) {
        CanvasExtension::SetStaticValues(layer->RealCanvasSize());
    }));
}


// The order matters. The registrations call into the services by raw pointer, so they run while
// the services exist; then the flag tells waiting coroutines to stop; only then are the services
// freed.
ApplicationOperator::~ApplicationOperator() {
    Dispose();
    *alive = false;
    ReleaseServices();
}

// The resets spell out the order instead of leaving it to the order of the member declarations.
// The constructor's failure path uses this too: resetting a pointer that was never filled does
// nothing, so any half-built state can be taken down.
void ApplicationOperator::ReleaseServices() {
    // The widgets' class-wide loaders and text provider point into the services: images and
    // labels that outlive them must find nothing rather than what is gone.
    UI::ExImage::SetLoadMethod(nullptr, nullptr, static_cast<ISpriteLoader*>(nullptr));
    UI::ExRawImage::SetLoadMethod(nullptr, static_cast<ITextureLoader*>(nullptr));
    UI::ExTmpText::SetProvider(nullptr);
    UI::ExText::SetLoadMethod(nullptr);
    // Users before what they use: the switcher and the session borrow the layer facade.
    errorProcessor.reset();
    versionCheck.reset();
    localAsset.reset();
    itemDetail.reset();
    hashTag.reset();
    userModel.reset();
    push.reset();
    localize.reset();
    awsFileUploader.reset();
    // After the item detail, user and hashtag services, which were given parts of the master.
    master.reset();
    audio.reset();
    // Audio, localize and master were built on parts of the asset handler, so it goes after all
    // three.
    asset.reset();
    networkEntity.reset();
    sceneEntity.reset();
    layer.reset();
    localDbAccessor.reset();
    temporaryData.reset();
    // The master and the user model borrow this store, so it is among the last to go.
    localData.reset();
    pushAnalyticsCore.reset();
}

// Puts a named disposal on the list. Once Dispose() has begun, a newcomer is disposed on the spot
// instead, so the list does not grow while it is being walked and nothing registered late is left
// open.
void ApplicationOperator::Register(std::string name, Engine::Disposable disposable, bool tied) {
    if (disposablesDisposed) {
        disposable.Dispose();
        return;
    }
    // A tied entry gets a second trigger, the destruction of the manager's object, and still goes
    // on the list. Whichever end comes first disposes it. If the object is already gone, only the
    // list applies.
    if (tied && managerObject) {
        if (Engine::GameObject* root = managerObject.Get())
            tiedToRoot.Add(root->transform()->OnDestroyAsObservable().Subscribe(
                [disposable](Engine::Rx::Unit) { disposable.Dispose(); }));
    }
    disposables.push_back({std::move(name), std::move(disposable)});
}

// Connects the services to each other once they all exist. These callbacks capture the operator
// without testing the alive flag; they can, because each subscription is registered and so ends in
// Dispose(), before any service is freed.
void ApplicationOperator::WireSubscriptions() {
    // A new sign-up starts with an empty local database, the same clearing that a deleted user
    // causes in step 8.
    Register("SignUpObs", userModel->SignUpObs().Subscribe([this](Engine::Rx::Unit) { localDbAccessor->DeleteDB(); }));
    Register("LangProperty",
             userModel->AccountEntity.LangProperty().Subscribe([this](const std::string& code) { UpdateLanguageCode(code); }));
    Register("MidProperty",
             userModel->AccountEntity.MidProperty().Subscribe([this](const std::string& mid) { UpdateMid(mid); }));
    // The dialog says that the limit of favourites is reached and the post could not be added.
    Register("FavoriteReachLimitObservable",
             userModel->FavoritePost().FavoriteReachLimitObservable().Subscribe([this](Engine::Rx::Unit) {
                 layer->ShowSimpleDialog("お気に入り登録数上限に達したため、\nお気に入り登録できませんでした").Forget();
             }));
    Register("FavoriteObservable", userModel->FavoritePost().FavoriteObservable().Subscribe(
                                       [this](const std::pair<std::string, bool>& change) {
                                           // Shown only when the flag is true, for 1.5 seconds, to
                                           // say the post was saved to the collection; a change
                                           // that carries false passes silently.
                                           if (change.second) layer->AddTopToast("コレクションに保存しました", 1.5f).Forget();
                                       }));
    Register("RefreshAccessTokenObs", userModel->RefreshAccessTokenObs().Subscribe(
                                          [this](User::UserAuth::RefreshResult result) { OnRefreshAccessToken(result); }));
    Register("AuthProviderErrorObs",
             userModel->AuthProviderErrorObs().Subscribe([this](int code) { OnAuthProviderError(code); }));
    Register("TokenObservable", push->TokenObservable().Subscribe([this](const std::string& t) { UpdateFcmToken(t); }));
    Register("UpdateMasterChecksumObservable",
             networkEntity->HeaderReceiverEntity.UpdateMasterChecksumObservable().Subscribe(
                 [this](const std::string& checksum) { master->UpdateChecksum(checksum); }));
    // The asset handler was built with the session's first HTTP client, so it has to be told when
    // the session replaces it; otherwise it would go on loading through the old one.
    Register("ChangeHttpClientObservable",
             networkEntity->ChangeHttpClientObservable().Subscribe(
                 [this](const std::shared_ptr<Engine::Net::HttpClient>& client) { asset->UpdateHttpClient(client); }));
    Register("SystemErrorObservable",
             networkEntity->SystemErrorObservable().Subscribe(
                 [this](const INetwork::ErrorPointer& e) { OnNetworkSystemError(e); }),
             true);
    Register("ControllableErrorObservable",
             networkEntity->ControllableErrorObservable().Subscribe(
                 [this](const INetwork::ErrorPointer& e) { OnNetworkControllableError(e); }),
             true);
    Register("AssetHandler.ErrorObservable",
             asset->ErrorObservable().Subscribe([this](const Brivel::Asset::LoadException& e) { OnAssetLoadError(e); }),
             true);
    Register("StopBgmObservable",
             audio->StopBgmObservable().Subscribe([this](const std::string& key) { asset->UnloadBgmAssetBundle(key); }),
             true);
    Register("ChangedObservable",
             sceneEntity->ChangedObservable().Subscribe([this](SceneType type) { ChangedScene(type); }), true);
    // Assets and texts started with the addresses of the default server in steps 14 and 18. These
    // two subscriptions move them along when the session reports other addresses.
    Register("UpdateAssetUrl",
             networkEntity->UpdateAssetUrl().Subscribe([this](const std::string& url) { asset->ChangeBaseUrl(url); }));
    Register("UpdateLocalizeCsvUrl", networkEntity->UpdateLocalizeCsvUrl().Subscribe(
                                         [this](const std::string& url) { localize->UpdateAwsServer(url); }));
}

// Widgets are created all over the app without a reference to the operator, so they reach images,
// sounds and texts through class-wide hooks. The services must exist before this runs, and whoever
// adds a hook with a borrowed pointer has to think of ReleaseServices() as well.
void ApplicationOperator::InstallStaticHooks(const UIConfiguration& ui) {
    UI::ExImage::SetLoadMethod(ui.SpriteNoneImage(), ui.SpriteLoadingImage(), asset.get());
    UI::ExRawImage::SetLoadMethod(ui.SpriteLoadingImage(), asset.get());
    // The item tiles' skin swatches read the avatar rig's table, which the UI kit cannot reach.
    Item::SetBodyColorMethod(&AvatarDef::GetBodyColor);
    UI::ItemDetailView::SetBodyColorMethod(&AvatarDef::GetBodyColor);
    AnimatedImage::SetLoader(asset.get());
    AbstractSubLayer::SetStaticMethod(audio.get(), layer->SafeAreaSize());
    // The sound callbacks live in class-wide slots and may outlast the player. A weak pointer
    // keeps them from extending its life, and a click after its end simply plays nothing.
    std::weak_ptr<Audio::AudioPlayer> player = audio;
    auto playSe = [player](const std::string& key, float delay) {
        if (auto p = player.lock()) p->PlaySe(key, delay);
    };
    UI::ExButton::SetPlaySeMethod(playSe);
    UI::ExToggle::SetPlaySeMethod(playSe);
    auto textProvider = std::make_shared<UI::TextProvider>(*localize);
    UI::ExTmpText::SetProvider(textProvider);
    UI::ExText::SetLoadMethod(textProvider);
    Audio::SoundEffectPlayer::SetStaticMethod(audio);
    AnimationEventReceiver::SetStaticMethod(
        [player](Audio::AudioGroup group, const std::string& name, bool loop, float delay) {
            if (auto p = player.lock()) p->Play(group, name, loop, delay);
        });
    AvatarCreator::SetManager(asset.get(), audio.get(), &master->Item());
    RoomCreator::SetManager(asset.get(), &master->Item());
    Post::PostAtelierCreator::SetManager(&master->Item(), &asset->PostFilter());
}

void ApplicationOperator::ShowSplashScreen() { ShowSplashScreenAsync(alive, this).Forget(); }

// The pattern of every coroutine here: static, with the shared flag and the operator passed as
// parameters, so both are copied into the frame. After each wait the flag is read first, because
// the operator pointer may dangle by then. A null splash means there is no layer to register.
Engine::Task<void> ApplicationOperator::ShowSplashScreenAsync(std::shared_ptr<bool> alive, ApplicationOperator* self) {
    Engine::Task<UI::EmptyLayer*> adding = self->layer->AddAsync<UI::EmptyLayer>(LayerType::System, SubLayerType::Splash);
    UI::EmptyLayer* splash = co_await adding;
    if (!*alive || !splash) co_return;
    self->RegisterSubLayer("Splash", splash);
}

// Lets Dispose() close a layer that is still open. The user may have closed it long before, while
// its entry stays on the list; the object reference and the Closed() test turn the late disposal
// into a no-op.
void ApplicationOperator::RegisterSubLayer(std::string name, AbstractSubLayer* subLayer) {
    Engine::ObjectRef<AbstractSubLayer> handle(subLayer);
    Register(std::move(name), Engine::Disposable::Create([handle] {
                 if (AbstractSubLayer* open = handle.Get(); open && !open->Closed()) open->Dispose();
             }));
}

// Names in registration order, which is the order Dispose() follows. A name can occur more than
// once, for example when a dialog was opened twice.
std::vector<std::string> ApplicationOperator::DisposalOrder() const {
    std::vector<std::string> names;
    for (const auto& registration : disposables) names.push_back(registration.name);
    return names;
}

// Kept in two places: OnBack() returns on the operator's flag before it asks anyone, and the layer
// facade gets the same value for its own back handling.
void ApplicationOperator::SetBackKeyIgnore(bool ignore) {
    backKeyIgnore = ignore;
    layer->SetIgnoreBack(ignore);
}

ISceneHandler* ApplicationOperator::Scene() { return sceneEntity.get(); }
INetwork* ApplicationOperator::Network() { return networkEntity.get(); }
VersionCheckService* ApplicationOperator::VersionCheck() { return versionCheck.get(); }

// Only announces the wish to quit. The manager listens to this stream and ends the process.
void ApplicationOperator::ApplicationQuit() { applicationQuitSubject.OnNext(Engine::Rx::Unit{}); }

void ApplicationOperator::Initialize() { pushAnalyticsCore->Initialize(); }

void ApplicationOperator::OnBack() {
    if (backKeyIgnore) return;
    // Layers lie over the scene, so they are asked first; the scene gets the key only if no layer
    // took it.
    if (layer->OnBack()) return;
    sceneEntity->OnBack();
}

void ApplicationOperator::ApplicationPause(bool paused) { sceneEntity->ApplicationPause(paused); }

void ApplicationOperator::OnUnobservedTaskException(std::exception_ptr exception) {
    if (errorProcessor) errorProcessor->OnUnobservedTaskException(std::move(exception));
}

// Like the two reactions below, it is reached through a subscription made after the processor was
// built and ended before it is freed, so no null check is needed.
void ApplicationOperator::OnNetworkSystemError(const INetwork::ErrorPointer& exception) {
    errorProcessor->OnNetworkSystemError(exception);
}

void ApplicationOperator::OnNetworkControllableError(const INetwork::ErrorPointer& exception) {
    errorProcessor->OnNetworkControllableError(exception);
}

void ApplicationOperator::OnAssetLoadError(const Brivel::Asset::LoadException& error) {
    errorProcessor->OnAssetLoadError(error);
}

// Ends the operator's activity but keeps the services allocated. It can be called from the
// manager's quit, from its destruction and from the destructor; the flag, set first, makes later
// and nested calls return at once.
void ApplicationOperator::Dispose() {
    if (disposed) return;
    disposed = true;
    // Cancelled before the services are disposed, so a server call or a master load still under
    // way learns that the operator is ending and does not lead back to the title.
    if (!cancellationTokenSource.IsCancellationRequested()) cancellationTokenSource.Cancel();
    disposablesDisposed = true;
    // A disposal may register (a dialog closing): those go at once, after the ones before them.
    for (std::size_t i = 0; i < disposables.size(); ++i) {
        Engine::Disposable disposable = disposables[i].disposable;
        // Caught one by one: a disposal that throws is logged, and the entries after it still run.
        try {
            disposable.Dispose();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
        }
    }
    // Drops the triggers on the manager's object, so its destruction later does not run the tied
    // disposals again.
    tiedToRoot.Dispose();
}

// ---- the reactions

void ApplicationOperator::UpdateLanguageCode(const std::string& code) {
    localize->currentLanguageCode = code;
    master->languageCode = code;
}

void ApplicationOperator::UpdateMid(const std::string& mid) { UserEventTracker::SetUserId(mid); }

void ApplicationOperator::UpdateFcmToken(const std::string& token) {
    UserEventTracker::SetPushToken(token);
    userModel->UpdateFcmToken(token);
}

// Entering any scene but the title only compacts the assets. Entering the title drops what belongs
// to the user's session: assets, network state, temporary data and the user model.
void ApplicationOperator::ChangedScene(SceneType sceneType) {
    if (sceneType != SceneType::Title) {
        asset->Compress();
        return;
    }
    // Read before the temporary data is disposed and put back at the end, so this one value
    // survives the reset. A stored true comes back as true; if none was stored, false is written.
    const bool autoSignedIn = temporaryData->Get<bool>(TemporaryKey::AutoSignedIn, false);
    asset->Clear();
    networkEntity->Clear();
    temporaryData->Dispose();
    userModel->Clear();
    temporaryData->Add(TemporaryKey::AutoSignedIn, autoSignedIn);
}

void ApplicationOperator::ApplicationFocus(bool hasFocus) { ApplicationFocusAsync(alive, this, hasFocus).Forget(); }

Engine::Task<void> ApplicationOperator::ApplicationFocusAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                              bool hasFocus) {
    // At the title a focus change is ignored altogether: no time is noted, the scene is not told
    // and no wake-up is sent.
    if (self->disposed || self->sceneEntity->CurrentType() == SceneType::Title) co_return;
    bool toTitle = false;
    try {
        if (!hasFocus) {
            // FocusGainedAsync() measures the length of the absence from this moment.
            self->unfocusTime = TimeUtility::UtcNow();
            self->sceneEntity->ApplicationFocus(Brivel::SceneManagement::AppFocusType::Unfocus);
            self->localDbAccessor->Disconnect();
        } else {
            Engine::Task<void> gaining = FocusGainedAsync(alive, self);
            co_await gaining;
        }
    } catch (const Engine::OperationCanceledException&) {
        // The operator's own cancellation means the process is ending: nothing to return to.
        toTitle = *alive && !self->disposed && !self->cancellationTokenSource.IsCancellationRequested();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        // The flag is read before the operator's own fields, since the wait above may have
        // outlived it. The same order is used in the branch for cancellations.
        toTitle = *alive && !self->disposed;
    }
    // Outside the try block, so an exception from this load is not mistaken for a failed focus
    // change and does not ask for the title again.
    if (toTitle) self->sceneEntity->LoadScene(SceneType::Title);
}

Engine::Task<void> ApplicationOperator::FocusGainedAsync(std::shared_ptr<bool> alive, ApplicationOperator* self) {
    self->push->ClearDeliveredAndBadge();
    // The limit is inclusive. Away from 12:00:00 to 12:00:07 gives 7 seconds and counts as
    // immediate; back at 12:00:08, the scene gets the ordinary Focus and the server is asked
    // below.
    const bool immediate = (TimeUtility::UtcNow() - self->unfocusTime) <= Engine::TimeSpan::FromSeconds(ImmediateFocusSeconds);
    self->sceneEntity->ApplicationFocus(immediate ? Brivel::SceneManagement::AppFocusType::FocusImmediately
                                                  : Brivel::SceneManagement::AppFocusType::Focus);
    // A short absence needs no word from the server, which spares a call for every glance at
    // another app.
    if (immediate) co_return;
    auto core = self->networkEntity->GetClientEntity();
    if (!core) co_return;
    pb::WakeupRequest request;
    request.set_device_id(DeviceIdWrapper::DeviceUniqueIdentifier());
    request.set_device_name(DeviceIdWrapper::GetDeviceName());
    const Engine::CancellationToken token = self->cancellationTokenSource.Token();
    // With the notify rule Ignore and the plain return below, a failed wake-up stays quiet: the
    // user keeps the current scene. The operator's token lets Dispose() cancel the call.
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                 Brivel::Net::ErrorNotifyRule::Ignore, token);
    Engine::Task<Brivel::Net::RpcResult<pb::WakeupResponse>> waking = core->AuthService().WakeupAsync(request, args);
    auto result = co_await waking;
    if (!*alive) co_return;
    if (result.HasError()) {
        // A cancellation by the operator's token still ends the handling as a cancellation.
        if (result.Cancelled() && token.IsCancellationRequested()) throw Engine::OperationCanceledException();
        co_return;
    }
    switch (result.Result->result()) {
        case pb::WakeupResponse::SUCCESS: {
            // After a longer absence the master data may be out of date, so it is loaded again
            // under the operator's token. An exception from it rises to ApplicationFocusAsync(),
            // which logs it and returns to the title.
            Engine::Task<bool> loading = self->master->LoadAsync(token);
            co_await loading;
            break;
        }
        case pb::WakeupResponse::CLIENT_UPDATE_REQUIRED: {
            Engine::Task<void> opening = OpenForceUpdateDialogAsync(alive, self);
            co_await opening;
            break;
        }
        default:
            break;
    }
}

// Shared by the wake-up and the token refresh. The dialog is registered only after it has opened,
// so the operator may be disposed in between; then nothing is registered.
Engine::Task<void> ApplicationOperator::OpenForceUpdateDialogAsync(std::shared_ptr<bool> alive, ApplicationOperator* self) {
    Engine::Task<UI::DialogLayer*> opening = self->versionCheck->OpenForceUpdateDialogAsync(true);
    UI::DialogLayer* dialog = co_await opening;
    if (!*alive || self->disposed || !dialog) co_return;
    self->RegisterSubLayer("ForceUpdateDialog", dialog);
}

void ApplicationOperator::OnRefreshAccessToken(pb::RefreshAccessTokenResponse::ResultType resultType) {
    OnRefreshAccessTokenAsync(alive, this, resultType).Forget();
}

Engine::Task<void> ApplicationOperator::OnRefreshAccessTokenAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                                  pb::RefreshAccessTokenResponse::ResultType resultType) {
    // Success needs no reaction and a required update has its own dialog. Every other result ends
    // in a dialog that leads to the title.
    if (resultType == pb::RefreshAccessTokenResponse::SUCCESS) co_return;
    if (resultType == pb::RefreshAccessTokenResponse::CLIENT_UPDATE_REQUIRED) {
        Engine::Task<void> opening = OpenForceUpdateDialogAsync(alive, self);
        co_await opening;
        co_return;
    }
    Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    if (!*alive || self->disposed || !dialog) co_return;
    self->RegisterSubLayer("RefreshAccessTokenDialog", dialog);
    // The text for results without a case of their own: it only says that the app returns to the
    // title. The cases below name the reason: a login on another device, a suspended device or a
    // banned account.
    std::string body = "タイトルに戻ります";
    switch (resultType) {
        case pb::RefreshAccessTokenResponse::OTHER_DEVICE_LOGGING_IN:
            body = "別の端末でログインされました";
            break;
        case pb::RefreshAccessTokenResponse::DEVICE_SUSPENDED:
            body = "デバイスが凍結されています";
            break;
        case pb::RefreshAccessTokenResponse::ACCOUNT_BANNED:
            body = "アカウントがBANされています";
            break;
        default:
            break;
    }
    dialog->AddTitle("エラー").AddBody(body).AddPositiveButton("OK");
    // This subscription is not on the disposal list, so it has to test the flag itself before it
    // uses the operator. The flag is captured as a shared pointer and stays readable after the
    // operator is gone.
    dialog->ButtonObs().Subscribe([self, alive](std::int32_t) {
        if (*alive && !self->disposed) self->sceneEntity->LoadScene(SceneType::Title);
    });
}

void ApplicationOperator::OnAuthProviderError(int errorCode) { OnAuthProviderErrorAsync(alive, this, errorCode).Forget(); }

Engine::Task<void> ApplicationOperator::OnAuthProviderErrorAsync(std::shared_ptr<bool> alive, ApplicationOperator* self,
                                                                 int errorCode) {
    std::string body;
    // Only these two codes open a dialog: for 14 it says that the account does not exist, for 18
    // that a new login is needed. Any other code, 0 for example, ends the coroutine before a layer
    // is added.
    if (errorCode == 14)
        body = "アカウントが存在しません";
    else if (errorCode == 18)
        body = "再ログインが必要です";
    else
        co_return;
    Engine::Task<UI::DialogLayer*> adding = self->layer->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    if (!*alive || self->disposed || !dialog) co_return;
    self->RegisterSubLayer("AuthProviderErrorDialog", dialog);
    dialog->AddTitle("エラー").AddBody(body).AddPositiveButton("OK");
    // Only the first press counts, so the user is deleted and the title requested once, even if
    // the button is pressed again while the scene changes.
    dialog->ButtonObs().Take(1).Subscribe([self, alive](std::int32_t) {
        if (!*alive || self->disposed) return;
        // Comes before the scene load, so the title is requested only after the rejected user has
        // been deleted.
        self->userModel->UserDelete();
        self->sceneEntity->LoadScene(SceneType::Title);
    });
}

}  // namespace Tamsine
